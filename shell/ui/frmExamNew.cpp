/*
 * Asks for the particulars of a new examination. The caller sets any starting values through the
 * setters, which only fill fields; showEvent supplies what is missing and copies the fields to the
 * controls. OKClicked checks the entries, writes them back to the same fields and to the dialog's
 * own sheet and client definitions, and looks the number up in the examination table if one was
 * given. The caller reads the results after the dialog has been accepted.
 */
#include "shell/ui/frmExamNew.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/SqlUtilities.h"
#include "data/dmOSCEADOData.h"
#include "data/twDataset.h"
#include "model/ClientDef.h"
#include "model/ClientDefs.h"
#include "model/Globals.h"
#include "model/ModelNames.h"
#include "model/SheetDef.h"
#include "model/SheetDefs.h"
#include "model/ui/ScoreChecks.h"
#include "shell/ExamAreas.h"
#include "shell/NewExamChecks.h"

namespace
{
    // The role under which addItem stores its user data by default, so what FillNewDefinitions
    // adds is found again by NewDefinitionOf.
    constexpr int NewDefinitionRole = Qt::UserRole;

    // Works without a session as well, giving an empty label; the constructor needs it before
    // anything is shown.
    QString QuestionLabelOfSession()
    {
        return TGlobals::Instance() != nullptr ? Globals().ExamSettings().QuestionLabel : QString();
    }

    // The entry holds a bare void pointer, so T must be exactly the type that was put in; the cast
    // cannot check it. Returns null when nothing is selected. The list does not own the
    // definition, which must outlive its entry.
    template <class T> T* NewDefinitionOf(const QComboBox* list)
    {
        return list->currentIndex() < 0 ? nullptr
                                        : static_cast<T*>(list->currentData(NewDefinitionRole).value<void*>());
    }

    // Fills the list with the active definitions (and the one named), selects the entry of that description, else
    // the first, and enables it only when there is a choice.
    template <class TList> void FillNewDefinitions(QComboBox* list, const TList& definitions, const QString& name)
    {
        QList<typename TList::TEntry> entries;
        definitions.AssignActive(entries, name);
        list->clear();
        for (const auto& [description, definition] : entries) {
            list->addItem(description, QVariant::fromValue(static_cast<void*>(definition)));
        }
        const int named = list->findText(name);
        // findText returns -1 when the name is not there. With the entries A, B and C, the name B
        // selects 1 and an unknown name selects 0; with no entries the index stays -1 and
        // NewDefinitionOf gives null.
        list->setCurrentIndex(named >= 0 ? named : (list->count() > 0 ? 0 : -1));
        list->setEnabled(list->count() > 1);
    }
} // namespace

// The score edit is created with pnlScore as its parent, so pnlScore must be declared before
// edtScore in the class: members are initialized in the order of declaration, not in the order of
// this list.
TfrmExamNew::TfrmExamNew(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FSheetDef(std::make_unique<TSheetDef>(TdmOSCEADOData::dbOSCEMain(), QuestionLabelOfSession()))
    , FClientDef(std::make_unique<TClientDef>(TdmOSCEADOData::dbOSCEMain(), QuestionLabelOfSession()))
    , lblNumber(new QLabel(this))
    , edtNumber(new QLineEdit(this))
    , lblName(new QLabel(this))
    , edtName(new QLineEdit(this))
    , lblDate(new QLabel(this))
    , dtpDate(new QDateEdit(this))
    , lblStyle(new QLabel(this))
    , cbxStyle(new QComboBox(this))
    , cbxSheet(new QComboBox(this))
    , lblClient(new QLabel(this))
    , cbxClient(new QComboBox(this))
    , pnlScore(new QWidget(this))
    , edtScore(new QLineEdit(QStringLiteral("0"), pnlScore))
    , fraButtons(new TfraButtons(this))
{
    setObjectName(QStringLiteral("frmExamNew"));
    setWindowTitle(QStringLiteral("New Examination"));
    setMinimumWidth(404);
    edtNumber->setObjectName(QStringLiteral("edtNumber"));
    // Nine digits fit in an int, so no entry can overflow when it is turned into a number.
    edtNumber->setMaxLength(9);
    edtNumber->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtNumber));
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(100);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    dtpDate->setCalendarPopup(true);
    cbxStyle->setObjectName(QStringLiteral("cbxStyle"));
    cbxSheet->setObjectName(QStringLiteral("cbxSheet"));
    cbxClient->setObjectName(QStringLiteral("cbxClient"));
    pnlScore->setObjectName(QStringLiteral("pnlScore"));
    edtScore->setObjectName(QStringLiteral("edtScore"));
    MakeScoreBox(edtScore);

    // Extended matching examinations are made elsewhere; every other style may be chosen.
    for (int style = osNone; style <= osWritten; ++style) {
        if (style != osExtended) {
            // The style travels as the entry's data, because leaving one out makes positions and
            // style values differ. SelectedStyle and showEvent both go by the data.
            cbxStyle->addItem(OSCEStyleNames[std::size_t(style)], style);
        }
    }

    auto* score = new QHBoxLayout(pnlScore);
    score->setContentsMargins(0, 0, 0, 0);
    score->addWidget(new QLabel(QStringLiteral("Default Score"), pnlScore));
    score->addWidget(edtScore);
    pnlScore->hide();
    auto* form = new QFormLayout;
    form->addRow(lblNumber, edtNumber);
    form->addRow(lblName, edtName);
    form->addRow(lblDate, dtpDate);
    form->addRow(lblStyle, cbxStyle);
    form->addRow(new QLabel(QStringLiteral("Sheet Type"), this), cbxSheet);
    form->addRow(lblClient, cbxClient);
    form->addRow(pnlScore);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(fraButtons);

    // Connected after the styles are added, so filling the list does not run StyleChanged in the
    // constructor.
    connect(cbxStyle, &QComboBox::currentIndexChanged, this, &TfrmExamNew::StyleChanged);
    fraButtons->btnOK->disconnect();
    connect(fraButtons->btnOK, &QPushButton::clicked, this, &TfrmExamNew::OKClicked);
}

// Defined here, where TSheetDef and TClientDef are complete types, as the unique pointers need
// that to delete them.
TfrmExamNew::~TfrmExamNew() = default;

// Before the dialog is shown this is the number to propose, with 0 asking for the next one in the
// table; after OK it is the number the user settled on.
int TfrmExamNew::Number() const
{
    return FNumber;
}

void TfrmExamNew::SetNumber(int value)
{
    FNumber = value;
}

QString TfrmExamNew::Title() const
{
    return FTitle;
}

void TfrmExamNew::SetTitle(const QString& value)
{
    FTitle = value;
}

QDateTime TfrmExamNew::ExamDate() const
{
    return FExamDate;
}

void TfrmExamNew::SetExamDate(const QDateTime& value)
{
    FExamDate = value;
}

TOSCEStyle TfrmExamNew::Style() const
{
    return FStyle;
}

void TfrmExamNew::SetStyle(TOSCEStyle value)
{
    FStyle = value;
}

// The description to select at first, not the user's later choice; that is read from SheetDef
// after OK.
void TfrmExamNew::SetSheetName(const QString& value)
{
    FSheetName = value;
}

void TfrmExamNew::SetClientName(const QString& value)
{
    FClientName = value;
}

QString TfrmExamNew::Folder() const
{
    return FFolder;
}

void TfrmExamNew::SetFolder(const QString& value)
{
    FFolder = value;
}

// The table is only borrowed and must outlive the dialog's use. With null, the lookup of the
// number in OKClicked is skipped.
void TfrmExamNew::SetExamTable(TtwDataset* table)
{
    FExamTable = table;
}

void TfrmExamNew::SetImporting(bool value)
{
    FImporting = value;
}

void TfrmExamNew::SetCanChangeStyle(bool value)
{
    FCanChangeStyle = value;
}

// The dialog's own object, filled by OKClicked and valid only while the dialog exists.
TSheetDef& TfrmExamNew::SheetDef() const
{
    return *FSheetDef;
}

TClientDef& TfrmExamNew::ClientDef() const
{
    return *FClientDef;
}

// Gives osNone when nothing is selected, as happens when findData in showEvent does not find the
// style.
TOSCEStyle TfrmExamNew::SelectedStyle() const
{
    return cbxStyle->currentIndex() < 0 ? osNone : static_cast<TOSCEStyle>(cbxStyle->currentData().toInt());
}

QString TfrmExamNew::DefaultScore() const
{
    return edtScore->text();
}

QString TfrmExamNew::ExamLabel() const
{
    return TGlobals::Instance() != nullptr ? Globals().ExamSettings().ExamLabel : QStringLiteral("Exam");
}

// Fields that already hold a value are kept and only the missing ones get a default, so showing
// the dialog again does not replace the number. The style must be selected before the client list
// is filled, because the clients on offer depend on it.
void TfrmExamNew::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    const QString exam = ExamLabel();
    setWindowTitle(QStringLiteral("New ") + exam);
    lblNumber->setText(exam + QStringLiteral(" Number"));
    lblDate->setText(exam + QStringLiteral(" Date"));
    lblName->setText(exam + QStringLiteral(" Name"));
    lblStyle->setText(exam + QStringLiteral(" Style"));
    lblClient->setText(exam + QStringLiteral(" Type"));

    // OK is off while the number is fetched, so it cannot be pressed with 0 in place. The second
    // argument of database() is false, so a closed connection is not opened here.
    if (FNumber == 0) {
        fraButtons->btnOK->setEnabled(false);
        QSqlDatabase db = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false);
        FNumber = GetNextId(db, QStringLiteral("exams"), QStringLiteral("examno"));
        fraButtons->btnOK->setEnabled(true);
    }
    edtNumber->setText(QString::number(FNumber));
    edtName->setText(FTitle.isEmpty() ? QStringLiteral("New ") + exam : FTitle);
    if (!FExamDate.isValid()) {
        FExamDate = QDateTime(QDate::currentDate(), QTime(0, 0));
    }
    dtpDate->setDate(FExamDate.date());

    if (FStyle == osNone) {
        FStyle = osOSCE;
    }
    if (TGlobals::Instance() != nullptr) {
        FillNewDefinitions(cbxSheet, Globals().SheetList(), FSheetName);
    }
    {
        // With the signal blocked, the explicit StyleChanged below runs exactly once. Relying on
        // the signal would miss the case where the wanted style is already current and the index
        // does not change.
        const QSignalBlocker block(cbxStyle);
        cbxStyle->setCurrentIndex(cbxStyle->findData(int(FStyle)));
    }
    StyleChanged();
    cbxStyle->setEnabled(FCanChangeStyle);
}

// Refills the clients for the new style. The selection goes back to the description set by the
// caller or else to the first entry, so a client picked earlier by hand is not carried over.
void TfrmExamNew::StyleChanged()
{
    pnlScore->setVisible(SelectedStyle() == osExtended);
    if (TGlobals::Instance() != nullptr) {
        FillNewDefinitions(cbxClient, Globals().ClientList(SelectedStyle()), FClientName);
    }
}

// Cancel closes the whole dialog, while Retry leaves it open with the focus on the box at fault.
// Callers must return straight after this, since the dialog may already be rejected.
void TfrmExamNew::Refuse(const QString& text, QWidget* focus)
{
    const QMessageBox::StandardButton answer = TMessageBox::Show(
        this, QMessageBox::Critical, windowTitle(), text, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry);
    if (answer == QMessageBox::Cancel) {
        reject();
        return;
    }
    if (focus != nullptr && focus->isEnabled()) {
        focus->setFocus();
    }
}

// Works in two stages: first the entries by themselves, then the number against the table. The
// fields are written between the two, so they count as the user's choice only once the dialog has
// been accepted.
void TfrmExamNew::OKClicked()
{
    if (!ValidateScoreBoxes(this)) {
        return;
    }
    const TSheetDef* sheet = NewDefinitionOf<TSheetDef>(cbxSheet);
    const TClientDef* client = NewDefinitionOf<TClientDef>(cbxClient);
    TNewExamChoice choice;
    choice.HasSheet = sheet != nullptr;
    choice.HasClient = client != nullptr;
    choice.NumberText = edtNumber->text();
    choice.Importing = FImporting;
    const int number = ExamNumberOf(choice.NumberText);
    // The null table limits this first call to the entries. The code below dereferences sheet and
    // client without a test of its own, so it depends on a missing one being reported here.
    const TNewExamProblem problem = CheckNewExam(choice, nullptr);
    const QString exam = ExamLabel();
    switch (problem) {
    case nepNoSheet:
        Refuse(NewExamMessage(problem, exam, number), cbxSheet);
        return;
    case nepNoClient:
        // The client list is disabled when it has fewer than two entries and then cannot take the
        // focus. The style list gets it instead, since another style brings other clients.
        Refuse(NewExamMessage(problem, exam, number), cbxClient->isEnabled() ? cbxClient : cbxStyle);
        return;
    case nepBadNumber:
        Refuse(NewExamMessage(problem, exam, number), edtNumber);
        return;
    default:
        break;
    }

    FNumber = number;
    FTitle = edtName->text();
    FExamDate = QDateTime(dtpDate->date(), QTime(0, 0));
    FStyle = SelectedStyle();
    // The chosen definitions come from the session's lists; they are assigned to the dialog's own
    // objects so that CompleteClientAreas is given those. It needs both, so it comes last.
    FSheetDef->Assign(*sheet);
    FClientDef->Assign(*client);
    CompleteClientAreas(*FClientDef, *FSheetDef);

    if (FExamTable != nullptr) {
        choice.Importing = FImporting;
        const TNewExamProblem inUse = CheckNewExam(choice, FExamTable);
        // The number belongs to a deleted examination. If the user agrees, that one is brought
        // back and the dialog ends as rejected, so the caller does not create a new one; otherwise
        // the user can type another number.
        if (inUse == nepDeleted) {
            if (TMessageBox::Confirm(this, NewExamMessage(inUse, exam, number))) {
                ReinstateExam(*FExamTable, number);
                reject();
            } else {
                edtNumber->setFocus();
            }
            return;
        }
        if (inUse == nepInUse) {
            Refuse(NewExamMessage(inUse, exam, number), edtNumber);
            return;
        }
    }
    accept();
}
