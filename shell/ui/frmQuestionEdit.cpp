/*
 * Fills a tabbed dialog from one station of an examination, lets the user edit it, and writes the
 * boxes back only on OK. The caller sets the examination, the station and the new-station flag
 * before showing, since the show event does the loading. Scores, borders and grade texts go
 * through child frames, some of which receive pointers straight into the station's score record.
 * OK validates the number boxes, may ask about a missing maximum score, and then stores. Document
 * actions, page focus and read-only handling meet in one refresh routine that runs whenever page,
 * selection or mode changes.
 */
#include "shell/ui/frmQuestionEdit.h"

#include <cmath>
#include <limits>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpressionValidator>

#include "foundation/NumberFormat.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/NumberBoxes.h"
#include "model/Globals.h"
#include "model/ModelNames.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/StationScoreFigures.h"
#include "model/ui/BorderSidesEditor.h"
#include "model/ui/ScoreChecks.h"
#include "model/ui/fraQuestionBorder.h"
#include "model/ui/fraQuestionGrades.h"
#include "model/ui/fraQuestionScores.h"
#include "model/ui/fraResponseBox.h"
#include "model/ui/fraResponseGroup.h"
#include "model/ui/fraResponseScore.h"
#include "model/ui/fraStationBorder.h"
#include "model/ui/fraStationGrades.h"
#include "reporting/StationScores.h"
#include "reporting/ui/ReportingPort.h"
#include "shell/StationDocuments.h"
#include "shell/StationEditorValues.h"
#include "ui_frmQuestionEdit.h"

namespace
{
    // Stands for "not set" in the score boxes. Comparisons such as NaN > 0 and NaN == NaN are
    // false, so a test for a missing value has to be written with that in mind.
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    // Shared by the loaded score boxes and the calculated pass mark, so both appear with the same
    // precision.
    constexpr int ScoreDecimals = 4;

    // The examination's score record, the parent of the station's.
    const TOSCEScoreDetail& ExamScores(const TOSCE& osce)
    {
        return osce.ScoreDetail();
    }

    // Counterpart of BoxValue: what this writes into a box is what BoxValue later parses on OK, so
    // both have to keep to the user's number format.
    QString Formatted(float value)
    {
        return FormatFloatText(value, ScoreDecimals);
    }

    // The box's number in the user's format; NaN when it holds none.
    float BoxValue(const QLineEdit* edit)
    {
        return UserFloatNumber(edit->text()).value_or(NaN);
    }

    // Drops the time of day. An invalid date gives an empty string, as QDateTime::toString does.
    QString DateText(const QDateTime& date)
    {
        return date.toString(QStringLiteral("d MMM yyyy"));
    }

    // An empty name gives no text at all, so the created and changed labels do not end in a
    // dangling " by ".
    QString ByText(const QString& who)
    {
        return who.isEmpty() ? QString() : QStringLiteral(" by ") + who;
    }
} // namespace

// Builds the actions, connections and input limits only. No station is read here, so the dialog
// can be constructed before SetOSCE and SetQuestion are called.
TfrmQuestionEdit::TfrmQuestionEdit(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmQuestionEdit>())
{
    FUi->setupUi(this);
    // The dialog is the parent of each action and therefore deletes it. The hint serves as both
    // tooltip and status tip.
    const auto action = [this](const QString& name, const QString& caption, const QString& hint) {
        auto* result = new QAction(caption, this);
        result->setObjectName(name);
        result->setToolTip(hint);
        result->setStatusTip(hint);
        return result;
    };
    actOpenDocument =
        action(QStringLiteral("actOpenDocument"), QStringLiteral("Open"), QStringLiteral("Open Document"));
    actPrintDocument =
        action(QStringLiteral("actPrintDocument"), QStringLiteral("Print"), QStringLiteral("Print Document"));
    actNewDocument =
        action(QStringLiteral("actNewDocument"), QStringLiteral("Add"), QStringLiteral("Add New Document"));
    actRemoveDocument =
        action(QStringLiteral("actRemoveDocument"), QStringLiteral("Remove"), QStringLiteral("Remove Document"));
    connect(actOpenDocument, &QAction::triggered, this, [this] { RunDocument(QStringLiteral("open")); });
    connect(actPrintDocument, &QAction::triggered, this, [this] { RunDocument(QStringLiteral("print")); });
    connect(actNewDocument, &QAction::triggered, this, &TfrmQuestionEdit::AddDocument);
    connect(actRemoveDocument, &QAction::triggered, this, &TfrmQuestionEdit::RemoveDocument);
    // Pairs each button with its action, so the enabled rules are written once, on the action, for
    // the button, the context menu and the double click.
    const std::pair<QPushButton*, QAction*> buttons[] = {{FUi->btnOpenDocument, actOpenDocument},
                                                         {FUi->btnPrintDocument, actPrintDocument},
                                                         {FUi->btnNewDocument, actNewDocument},
                                                         {FUi->btnRemoveDocument, actRemoveDocument}};
    for (const auto& [button, command] : buttons) {
        connect(button, &QPushButton::clicked, command, &QAction::trigger);
        // QAction::changed also fires for changes other than the enabled state; copying the state
        // again is harmless then. UpdateDocumentActions relies on this link and does not touch the
        // buttons itself.
        connect(command, &QAction::changed, button, [button, command] { button->setEnabled(command->isEnabled()); });
    }
    FDocumentMenu = new QMenu(this);
    FDocumentMenu->addAction(actOpenDocument);
    FDocumentMenu->addAction(actPrintDocument);
    FDocumentMenu->addSeparator();
    FDocumentMenu->addAction(actNewDocument);
    FDocumentMenu->addAction(actRemoveDocument);
    // The actions are refreshed before the menu opens, so its entries fit the row that is current
    // at that moment. For a scrolling widget the position is relative to the viewport, hence the
    // mapping through viewport() and not through the list.
    connect(FUi->memDocuments, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        UpdateDocumentActions();
        FDocumentMenu->popup(FUi->memDocuments->viewport()->mapToGlobal(pos));
    });
    // Triggering a disabled action does nothing, so a double click obeys the same rule as the
    // button.
    connect(FUi->memDocuments, &QListWidget::itemDoubleClicked, actOpenDocument, &QAction::trigger);
    connect(FUi->memDocuments, &QListWidget::currentRowChanged, this, &TfrmQuestionEdit::UpdateDocumentActions);
    connect(FUi->pgcMain, &QTabWidget::currentChanged, this, &TfrmQuestionEdit::PageChanged);

    // The bank boxes are shown only: entering one moves on to the number.
    for (QLineEdit* bank : {FUi->edtBankName, FUi->edtBankNumber}) {
        // ClickFocus keeps the Tab key from stopping here; a mouse click still gives focus, and
        // eventFilter then passes it on.
        bank->setFocusPolicy(Qt::ClickFocus);
        bank->installEventFilter(this);
    }
    // Digits only, so no sign or decimal point can be typed. An empty box is accepted and is
    // stored as 0.
    FUi->edtTime->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), FUi->edtTime));
    for (QLineEdit* box : {FUi->edtOSCEMaxScore,
                           FUi->edtOSCEBonusScore,
                           FUi->edtOSCEWeightedScore,
                           FUi->edtOSCEPassMark,
                           FUi->edtOSCEPredictedMark,
                           FUi->edtOSCELowest,
                           FUi->edtOSCEHighest}) {
        MakeNumberBox(box);
    }
    connect(FUi->btnCalculatePassMark, &QPushButton::clicked, this, &TfrmQuestionEdit::CalculatePassMark);
    connect(FUi->btnOK, &QPushButton::clicked, this, &TfrmQuestionEdit::OKClicked);
    connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FUi->btnHelp, &QPushButton::clicked, this, [this] { ShowHelpForForm(); });
    // Default picker. A cancelled file dialog returns an empty string, which AddDocument takes as
    // "add nothing".
    FDocumentPicker = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileName(parent, QString(), folder);
    };
}

// Defined here because the unique_ptr needs the complete Ui::frmQuestionEdit to delete it, and
// ui_frmQuestionEdit.h supplies that type in this file.
TfrmQuestionEdit::~TfrmQuestionEdit() = default;

bool TfrmQuestionEdit::NewQuestion() const
{
    return fNewQuestion;
}

// Set before the dialog is shown: ShowQuestion reads the flag to decide whether to call
// CreateQuestion and whether to hide the created and changed labels.
void TfrmQuestionEdit::SetNewQuestion(bool value)
{
    fNewQuestion = value;
}

TOSCE* TfrmQuestionEdit::OSCE() const
{
    return fOSCE;
}

// Needed before the show, together with the station. With either one null, showEvent loads nothing
// and OK closes the dialog without storing.
void TfrmQuestionEdit::SetOSCE(TOSCE* osce)
{
    fOSCE = osce;
}

TOSCEStation* TfrmQuestionEdit::Question() const
{
    return fQuestion;
}

// The dialog works on this very object and not on a copy: StoreQuestion writes into it, and some
// frames hold pointers into it from the show onwards.
void TfrmQuestionEdit::SetQuestion(TOSCEStation* station)
{
    fQuestion = station;
}

TtwDataset* TfrmQuestionEdit::QuestionTable() const
{
    return fQuestionTable;
}

void TfrmQuestionEdit::SetQuestionTable(TtwDataset* table)
{
    fQuestionTable = table;
}

// Replaces the file dialog used by AddDocument. The picker receives the parent widget and the
// starting folder and returns the chosen path, or an empty string for no choice.
void TfrmQuestionEdit::SetDocumentPicker(TDocumentPicker picker)
{
    FDocumentPicker = std::move(picker);
}

QAction* TfrmQuestionEdit::OpenDocumentAction() const
{
    return actOpenDocument;
}

QAction* TfrmQuestionEdit::PrintDocumentAction() const
{
    return actPrintDocument;
}

QAction* TfrmQuestionEdit::NewDocumentAction() const
{
    return actNewDocument;
}

QAction* TfrmQuestionEdit::RemoveDocumentAction() const
{
    return actRemoveDocument;
}

// Returns the object name of the current page, for example "tbsProperties" on the first page
// shown, and an empty string when there is no page. The widget argument has no influence.
QString TfrmQuestionEdit::GetHashSuffix(QWidget*) const
{
    const QWidget* page = FUi->pgcMain->currentWidget();
    return page != nullptr ? page->objectName() : QString();
}

// Setting handled to true claims a component for this class. The base class decides first, and
// whatever it has claimed is left as it is.
void TfrmQuestionEdit::HandleReadOnlyComponent(QObject* component, bool readOnly, bool& handled)
{
    TfrmBaseDialog::HandleReadOnlyComponent(component, readOnly, handled);
    if (handled) {
        return;
    }
    // The buttons and the documents follow their own rules: Close instead of OK and Cancel, Help and the
    // documents' Open and Print stay usable.
    if (component == FUi->pnlRightButtons) {
        FUi->btnOK->setVisible(!readOnly);
        FUi->btnCancel->setText(readOnly ? QStringLiteral("&Close") : QStringLiteral("&Cancel"));
        handled = true;
    } else if (component == FUi->memDocuments || component == FUi->btnOpenDocument || component == FUi->btnPrintDocument
               || component == FUi->btnNewDocument || component == FUi->btnRemoveDocument
               || qobject_cast<QAction*>(component) != nullptr) {
        // Claimed without changing anything: UpdateDocumentActions sets the state of these from
        // the selection and the read-only mode.
        handled = true;
    }
}

// The base call comes first because UpdateDocumentActions reads FormReadOnly(). The two border
// editors are switched here explicitly, through their frames.
void TfrmQuestionEdit::SetFormReadOnly(bool value)
{
    TfrmBaseDialog::SetFormReadOnly(value);
    FUi->fraStationBorder->Editor()->setEnabled(!value);
    FUi->fraQuestionBorder->Editor()->setEnabled(!value);
    UpdateDocumentActions();
}

// --- show ----------------------------------------------------------------------------------------------------------

void TfrmQuestionEdit::showEvent(QShowEvent* event)
{
    // Loads the station at the show and not in the setters, so the order in which the setters are
    // called does not matter.
    TfrmBaseDialog::showEvent(event);
    if (fOSCE != nullptr && fQuestion != nullptr) {
        ShowQuestion();
    }
    // Runs without a station too, since the captions depend on the examination terms and not on
    // the station.
    ShowCaptions();
    FUi->pgcMain->setCurrentWidget(FUi->tbsProperties);
    // Called directly because QTabWidget emits currentChanged only when the page really changes.
    // If the properties page is already current, focus and document actions would otherwise not be
    // set.
    PageChanged();
}

// Copies the station into the boxes; StoreQuestion is its mirror, so an editable field added here
// needs its counterpart there. Needs both fOSCE and fQuestion, which showEvent checks.
void TfrmQuestionEdit::ShowQuestion()
{
    TOSCEStation& station = *fQuestion;
    // The combo boxes are emptied before filling, because this runs again at a later show and the
    // names would pile up. Names are added in list order and picked by enum value, so each name
    // list must keep the order of its enum.
    FUi->cbxStyle->clear();
    for (const QString& name : OSCEStyleNames) {
        FUi->cbxStyle->addItem(name);
    }
    // The examination's style is shown for information; StoreQuestion does not read this box.
    FUi->cbxStyle->setEnabled(false);
    FUi->cbxOSCEStationStyle->clear();
    for (const QString& name : StationStyleNames) {
        FUi->cbxOSCEStationStyle->addItem(name);
    }
    for (QComboBox* numbering : {FUi->cbxOSCEQnNumbering, FUi->cbxOSCERespNumbering}) {
        numbering->clear();
        for (const QString& name : NumberStyleNames) {
            numbering->addItem(name);
        }
    }
    FUi->cbxCategory->clear();
    // The blank entry carries 0, the value for no category. The other entries carry their topic
    // number as item data, because their position says nothing about it: a topic numbered 7 may
    // sit at index 3, and StoreQuestion must get 7 back.
    FUi->cbxCategory->addItem(QString(), 0);
    for (int i = 0; i < fOSCE->fCategories.Count(); ++i) {
        // Entries without a topic object have no number to store and are left out, so combo
        // positions can differ from positions in fCategories.
        if (const TTopic* topic = fOSCE->fCategories.Objects(i)) {
            FUi->cbxCategory->addItem(fOSCE->fCategories.Strings(i), topic->fNumber);
        }
    }

    // Has to come before anything is read from the station below, so that the boxes show the
    // station as CreateQuestion leaves it.
    if (fNewQuestion) {
        station.CreateQuestion(*fOSCE, ptCandidate);
    }
    const TQuestionHeader& header = station.Header();
    TOSCEStationDetail& detail = station.StationDetail();
    TOSCEScoreDetail& scores = detail.ScoreDetail();
    TOSCEBorderDetail& borders = detail.BorderDetail();
    // With the label "Station", number 3 and title "Chest Pain" the caption reads "Station 3 -
    // Chest Pain".
    setWindowTitle(CurrentExamTerms().StationLabel + u' ' + QString::number(header.fNumber) + QStringLiteral(" - ")
                   + header.fTitle);
    // The bank name and number are for display and are not written back. A number of 0 or less
    // shows as an empty box.
    FUi->edtBankName->setText(station.fBNBankName);
    FUi->edtBankNumber->setText(station.fBNBankNumber > 0 ? QString::number(station.fBNBankNumber) : QString());

    FUi->edtQnNumber->setText(detail.fShortTitle);
    FUi->edtQnTitle->setText(header.fTitle);
    FUi->memSynopsis->setPlainText(header.fSynopsis);
    FUi->edtSkill->setPlainText(header.fSkill);
    FUi->edtSubject->setPlainText(header.fSubject);
    // Index -1 leaves the box without a choice, and StoreQuestion turns that into category 0.
    FUi->cbxCategory->setCurrentIndex(station.fCategory > 0 ? FUi->cbxCategory->findData(station.fCategory) : -1);

    const TOSCEStnStyle style = detail.fStnStyle;
    // The style decides which heading boxes are visible: the examiner's for three styles, the
    // second pair for role play alone. Hidden boxes are still filled below and written back on OK,
    // so their contents survive editing a station that does not show them.
    const bool examinerHeadings = style == ossWritten || style == ossInteractive || style == ossRolePlay;
    FUi->chkTickBoxEx->setVisible(examinerHeadings);
    FUi->lblColumnHeadings->setVisible(examinerHeadings);
    FUi->memHeadingsEx->setVisible(examinerHeadings);
    FUi->chkTickBoxRP->setVisible(style == ossRolePlay);
    FUi->memHeadingsRP->setVisible(style == ossRolePlay);
    FUi->chkTickBoxEx->setChecked(detail.fTickBoxEx);
    // One heading per line. StoreQuestion splits at the line breaks again and drops empty lines,
    // so "Done", a blank line and "Not done" come back as two headings.
    FUi->memHeadingsEx->setPlainText(detail.fTickBoxHeadingsEx.join(u'\n'));
    FUi->chkTickBoxRP->setChecked(detail.fTickBoxRP);
    FUi->memHeadingsRP->setPlainText(detail.fTickBoxHeadingsRP.join(u'\n'));

    FUi->cbxStyle->setCurrentIndex(fOSCE->fStyle);
    FUi->edtTime->setText(QString::number(header.fQnTime));
    FUi->cbxOSCEStationStyle->setCurrentIndex(style);
    FUi->cbxOSCEQnNumbering->setCurrentIndex(station.fItemNumbering);
    FUi->edtOSCEQnSeparator->setText(station.fItemSeparator);
    FUi->cbxOSCERespNumbering->setCurrentIndex(detail.fResponseNumbering);
    FUi->edtOSCERespSeparator->setText(detail.fResponseSeparator);
    FUi->chkOSCEDoubleStation->setChecked(detail.fDoubleStn);
    FUi->chkOSCELinkedStation->setChecked(station.fLinkedStn);
    FUi->chkOSCETestQn->setChecked(station.fTestQn);
    FUi->chkUsesGrade->setChecked(scores.fPassMarkUsesGrade);

    // The first five figures are written back on OK through the setters listed in StoreQuestion.
    // Lowest and highest are worked out from the station and only displayed.
    FUi->edtOSCEMaxScore->setText(Formatted(station.MaxScore()));
    FUi->edtOSCEBonusScore->setText(Formatted(station.BonusMarks()));
    FUi->edtOSCEWeightedScore->setText(Formatted(station.WeightedScore()));
    FUi->edtOSCEPassMark->setText(Formatted(station.PassMark()));
    FUi->edtOSCEPredictedMark->setText(Formatted(station.PredictedMark()));
    FUi->edtOSCELowest->setText(Formatted(StationLowestScore(station)));
    FUi->edtOSCEHighest->setText(Formatted(StationHighestScore(station)));

    FUi->fraStationBorder->SetBorder(borders.fHeaderBorder);
    FUi->fraStationGrades->SetBorderlineRating(scores.fBorderlineRating);
    // The frame gets the addresses of the station's own text and score objects, as do the grade,
    // response and group frames below. The station must therefore stay alive while the frames use
    // them.
    FUi->fraStationGrades->SetText(&scores.fStationText);
    FUi->fraStationGrades->SetScore(&scores.fStationScore);
    FUi->fraStationGrades->SetPrintText(scores.PrintStation());
    FUi->fraStationGrades->SetPrintScore(scores.PrintStationScore());
    FUi->fraStationGrades->SetFirstOnly(scores.StationFirstOnly());
    FUi->fraQuestionBorder->SetBorder(borders.fQuestionBorder);

    const TOSCEScoreDetail& exam = ExamScores(*fOSCE);
    // Each value passes through ShownItemDefault together with the examination's matching field.
    // StoreQuestion uses StoredItemDefault with the same field, and the two calls must stay paired
    // field by field.
    FUi->fraQuestionScores->SetMaxScore(ShownItemDefault(scores.fQnMaxScore, exam.fQnMaxScore));
    FUi->fraQuestionScores->SetWeightedScore(ShownItemDefault(scores.fQnWeightedScore, exam.fQnWeightedScore));
    FUi->fraQuestionScores->SetPassMark(ShownItemDefault(scores.fQnPassMark, exam.fQnPassMark));

    FUi->fraQuestionGrades->SetText(&scores.fGradeText);
    FUi->fraQuestionGrades->SetScore(&scores.fGradeScore);
    FUi->fraQuestionGrades->SetPrintText(scores.PrintGrade());
    FUi->fraQuestionGrades->SetPrintScore(scores.PrintGradeScore());
    FUi->fraQuestionGrades->SetFirstOnly(scores.GradeFirstOnly());
    FUi->fraResponseBox->SetBorder(borders.fResponseBorder);
    FUi->fraResponseBox->SetBorderLine(borders.fRespBorderLine);
    FUi->fraResponseBox->SetBorderWidth(borders.fRespBorderWidth);
    FUi->fraResponseScore->SetText(&scores.fResponseText);
    FUi->fraResponseScore->SetScore(&scores.fResponseScore);
    FUi->fraResponseScore->SetPrintText(scores.PrintResponse());
    FUi->fraResponseScore->SetPrintScore(scores.PrintRespScore());
    FUi->fraResponseScore->SetFirstOnly(scores.RespFirstOnly());
    FUi->fraResponseGroup->SetChanges(&scores.fImportanceChanges);
    FUi->fraResponseGroup->SetText(&scores.fImportanceText);
    FUi->fraResponseGroup->SetScore(&scores.fImportanceScore);
    FUi->fraResponseGroup->SetDefault(scores.fImportanceDefault);

    FUi->memPersonnel->setPlainText(header.fPersonnel);
    FUi->memEquipment->setPlainText(header.fEquipment);
    FUi->memComments->setPlainText(header.fComments);
    FUi->memDocuments->clear();
    // Splitting an empty string would yield one empty entry, so the list would show a blank row
    // that counts as a document.
    if (!header.fDocuments.isEmpty()) {
        // Accepts both line endings, while StoreQuestion writes "\r\n". "a.doc\r\nb.pdf" gives the
        // two rows a.doc and b.pdf, without a stray "\r" on the first.
        FUi->memDocuments->addItems(header.fDocuments.split(QRegularExpression(QStringLiteral("\r?\n"))));
    }

    FUi->lblCreated->setVisible(!fNewQuestion);
    // Compares days, not times: a station changed by its creator some hours after its creation on
    // the same day shows no "Last changed" line. A different changer or a different day brings it
    // up.
    FUi->lblChanged->setVisible(
        !fNewQuestion
        && (header.fChanger != header.fCreator || header.fChangedDate.date() != header.fCreatedDate.date()));
    FUi->lblCreated->setText(CurrentExamTerms().StationLabel + QStringLiteral(" created on ")
                             + DateText(header.fCreatedDate) + ByText(header.fCreator));
    FUi->lblChanged->setText(QStringLiteral("Last changed on ") + DateText(header.fChangedDate)
                             + ByText(header.fChanger));
}

// Puts the examination's own wording into the labels, so a caption set in the form design is
// replaced for every widget listed here.
void TfrmQuestionEdit::ShowCaptions()
{
    const TExamSettings& t = CurrentExamTerms();
    const QString& s = t.StationLabel;
    FUi->lblBankName->setText(t.BankLabel);
    FUi->lblBankNumber->setText(t.BankLabel + QStringLiteral(" Number"));
    FUi->lblQnTitle->setText(t.TitleLabel);
    FUi->lblQnSynopsis->setText(t.SynopsisLabel);
    FUi->lblSkill->setText(t.SkillLabel);
    FUi->lblSubject->setText(t.SubjectLabel);
    FUi->lblOSCEStationStyle->setText(s + QStringLiteral(" Style"));
    FUi->lblTime->setText(t.TimeLabel + QStringLiteral(" (s)"));
    FUi->lblOSCEQnNumbering->setText(t.QuestionLabel + QStringLiteral(" Number Style"));
    FUi->chkOSCEDoubleStation->setText(QStringLiteral("Double ") + s);
    FUi->chkOSCELinkedStation->setText(QStringLiteral("Linked ") + s);
    FUi->chkOSCETestQn->setText(t.MarkerLabel + u' ' + s);
    FUi->chkUsesGrade->setText(t.PassMarkLabel + QStringLiteral(" Uses Grade"));
    FUi->lblOSCEPassMark->setText(t.PassMarkLabel);
    FUi->fraStationBorder->Label()->setText(s + QStringLiteral(" Header Border Style"));
    FUi->fraQuestionBorder->Label()->setText(t.QuestionLabel + QStringLiteral("  Border Style"));
    FUi->lblPersonnel->setText(t.PersonnelLabel);
    FUi->lblEquipment->setText(t.EquipmentLabel);
    const bool statistics = GradeStatisticsOffered();
    // Needs both the statistics and an editable form. The tooltip explains only the missing
    // statistics; it is cleared when they are offered, even if the form is read-only.
    FUi->btnCalculatePassMark->setEnabled(statistics && !FormReadOnly());
    FUi->btnCalculatePassMark->setToolTip(
        statistics ? QString()
                   : QStringLiteral("The grade statistics are not available in this version of the program."));
}

// --- pages and documents -------------------------------------------------------------------------------------------

void TfrmQuestionEdit::PageChanged()
{
    if (!FormReadOnly()) {
        QWidget* page = FUi->pgcMain->currentWidget();
        if (page == FUi->tbsProperties) {
            FUi->edtQnNumber->setFocus();
        } else if (page == FUi->tbsStyle) {
            FUi->edtTime->setFocus();
        } else if (page == FUi->tbsComment) {
            FUi->memComments->setFocus();
        }
    }
    UpdateDocumentActions();
    // Available from station number 2 upwards: number 1 fails the test, as does a dialog without a
    // station.
    FUi->chkOSCELinkedStation->setEnabled(!FormReadOnly() && fQuestion != nullptr && fQuestion->Header().fNumber > 1);
}

// The one place for the document rules: Open and Print need a current row, Add needs an editable
// form, Remove needs both. Call it after any change to the list or the read-only mode.
void TfrmQuestionEdit::UpdateDocumentActions()
{
    const bool selected = FUi->memDocuments->currentItem() != nullptr;
    actOpenDocument->setEnabled(selected);
    actPrintDocument->setEnabled(selected);
    actNewDocument->setEnabled(!FormReadOnly());
    actRemoveDocument->setEnabled(selected && !FormReadOnly());
    // The list stays enabled on a read-only form, since a row must be selectable for Open and
    // Print to work.
    FUi->memDocuments->setEnabled(true);
}

// The verb, "open" or "print", goes unchanged to the shell call and into the failure message.
void TfrmQuestionEdit::RunDocument(const QString& verb)
{
    const QListWidgetItem* item = FUi->memDocuments->currentItem();
    if (item == nullptr) {
        return;
    }
    const QString path = item->text();
    // A non-empty result is the reason for refusing, and it is shown to the user in place of
    // running the document.
    if (const QString refusal = DocumentRefusal(path); !refusal.isEmpty()) {
        TMessageBox::Warning(this, refusal);
        return;
    }
    // The document's own folder is passed along as the working folder. Any result other than 0
    // counts as failure.
    if (ShellExecuteAndWait(verb, path, QString(), QFileInfo(path).absolutePath(), true) != 0) {
        TMessageBox::Warning(this, DocumentFailed(verb, path));
    }
}

void TfrmQuestionEdit::AddDocument()
{
    const QString path = FDocumentPicker(this, fOSCE != nullptr ? fOSCE->Directory() : QString());
    // A path already listed is not added twice. The match is exact and includes case, so
    // "Plan.doc" and "plan.doc" make two entries.
    if (!path.isEmpty() && FUi->memDocuments->findItems(path, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
        FUi->memDocuments->addItem(path);
    }
    UpdateDocumentActions();
}

void TfrmQuestionEdit::RemoveDocument()
{
    // takeItem removes the row and hands its ownership to the caller, hence the delete. With no
    // current row it gets -1 and returns null, and deleting null does nothing. Only the list entry
    // goes; the file on disk stays.
    delete FUi->memDocuments->takeItem(FUi->memDocuments->currentRow());
    UpdateDocumentActions();
}

// --- pass mark and OK ----------------------------------------------------------------------------------------------

void TfrmQuestionEdit::CalculatePassMark()
{
    if (fOSCE == nullptr || fQuestion == nullptr || ReportingPort() == nullptr) {
        return;
    }
    const std::unique_ptr<IGradeStatistics> statistics = ReportingPort()->NewGradeStatistics(*fOSCE);
    if (statistics == nullptr) {
        return;
    }
    const int number = fQuestion->Header().fNumber;
    // The station has to be chosen before Execute, and the scores are looked up by the same number
    // afterwards.
    statistics->SetChosenStation(number);
    statistics->Execute();
    if (!statistics->IsValid()) {
        return;
    }
    if (const TStationScores* scores = statistics->FindStationScores(number)) {
        // Uses the borderline rating now in the frame, which may differ from the stored one, so
        // the user can try another rating before pressing OK.
        FUi->edtOSCEPassMark->setText(
            FormatFloatOrZero(scores->GetBorderlinePassMark(FUi->fraStationGrades->BorderlineRating()), ScoreDecimals));
    }
}

// Checks first and stores last: a failed check or a declined question returns before
// StoreQuestion, and the dialog stays open for correction.
void TfrmQuestionEdit::OKClicked()
{
    if (fQuestion == nullptr || fOSCE == nullptr) {
        accept();
        return;
    }
    // Text pasted into a number box would otherwise be stored as "not set", and the station would quietly
    // inherit the examination's value.
    if (!ValidateScoreBoxes(this)) {
        return;
    }
    const float maxScore = BoxValue(FUi->edtOSCEMaxScore);
    // Written as !(maxScore > 0) so that an empty box is caught as well. It gives NaN, for which
    // maxScore <= 0 would be false and the question would be skipped; 0 and negative scores also
    // lead to the question.
    if (!FUi->fraResponseGroup->Text()->isEmpty() && !(maxScore > 0)) {
        const auto answer = TMessageBox::Show(this,
                                              QMessageBox::Question,
                                              QString(),
                                              QStringLiteral("When Response Groups are defined, Maximum Score should "
                                                             "also be set. Do you want to continue ?"),
                                              QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            return;
        }
    }
    StoreQuestion();
    accept();
}

// Writes the boxes into the station in place. It does not test fQuestion and fOSCE itself, so
// callers must, as OKClicked does.
void TfrmQuestionEdit::StoreQuestion()
{
    TOSCEStation& station = *fQuestion;
    TQuestionHeader& header = station.Header();
    TOSCEStationDetail& detail = station.StationDetail();
    TOSCEScoreDetail& scores = detail.ScoreDetail();
    TOSCEBorderDetail& borders = detail.BorderDetail();

    detail.fShortTitle = FUi->edtQnNumber->text();
    station.SetTitle(FUi->edtQnTitle->text());
    header.fSynopsis = FUi->memSynopsis->toPlainText();
    header.fSkill = FUi->edtSkill->toPlainText();
    header.fSubject = FUi->edtSubject->toPlainText();
    // Reads the topic number kept as item data, not the position in the list.
    station.fCategory = FUi->cbxCategory->currentIndex() >= 0 ? FUi->cbxCategory->currentData().toInt() : 0;
    detail.fTickBoxEx = FUi->chkTickBoxEx->isChecked();
    detail.fTickBoxHeadingsEx = FUi->memHeadingsEx->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    detail.fTickBoxRP = FUi->chkTickBoxRP->isChecked();
    detail.fTickBoxHeadingsRP = FUi->memHeadingsRP->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    header.fQnTime = FUi->edtTime->text().toInt();
    // A combo box without a choice reports -1, which is no valid enum value; max turns it into the
    // first one. The two numbering boxes below get the same treatment.
    detail.fStnStyle = TOSCEStnStyle(std::max(0, FUi->cbxOSCEStationStyle->currentIndex()));
    station.fItemNumbering = TNumberStyle(std::max(0, FUi->cbxOSCEQnNumbering->currentIndex()));
    station.fItemSeparator = FUi->edtOSCEQnSeparator->text();
    detail.fResponseNumbering = TNumberStyle(std::max(0, FUi->cbxOSCERespNumbering->currentIndex()));
    detail.fResponseSeparator = FUi->edtOSCERespSeparator->text();
    detail.fDoubleStn = FUi->chkOSCEDoubleStation->isChecked();
    station.fLinkedStn = FUi->chkOSCELinkedStation->isChecked();
    station.fTestQn = FUi->chkOSCETestQn->isChecked();
    scores.fPassMarkUsesGrade = FUi->chkUsesGrade->isChecked();

    // Cleared first, so that each setter compares the new value with the inherited one and stores a value equal
    // to the examination's as not set.
    const std::pair<void (TOSCEStation::*)(float), QLineEdit*> marks[] = {
        {&TOSCEStation::SetMaxScore, FUi->edtOSCEMaxScore},
        {&TOSCEStation::SetBonusMarks, FUi->edtOSCEBonusScore},
        {&TOSCEStation::SetWeightedScore, FUi->edtOSCEWeightedScore},
        {&TOSCEStation::SetPassMark, FUi->edtOSCEPassMark},
        {&TOSCEStation::SetPredictedMark, FUi->edtOSCEPredictedMark}};
    // With an examination maximum of 20, a box holding 20 ends up as not set and goes on following
    // the examination, while 25 is kept as the station's own. An empty box passes NaN both times
    // and also leaves the value not set.
    for (const auto& [setter, box] : marks) {
        (station.*setter)(NaN);
        (station.*setter)(BoxValue(box));
    }

    station.SetHeaderBorder(FUi->fraStationBorder->Border());
    scores.fBorderlineRating = FUi->fraStationGrades->BorderlineRating();
    // The returned pointers are dropped here and for the frames below: ShowQuestion bound these
    // frames to the station's own objects, so there is nothing to assign. The plain flags and
    // ratings are not bound and are copied one by one.
    FUi->fraStationGrades->Text();
    FUi->fraStationGrades->Score();
    scores.SetPrintStation(FUi->fraStationGrades->PrintText());
    scores.SetPrintStationScore(FUi->fraStationGrades->PrintScore());
    scores.SetStationFirstOnly(FUi->fraStationGrades->FirstOnly());
    station.SetQuestionBorder(FUi->fraQuestionBorder->Border());
    const TOSCEScoreDetail& exam = ExamScores(*fOSCE);
    // The examination's field goes in as the reference value, the same one ShowQuestion used to
    // fill the box.
    scores.fQnMaxScore = StoredItemDefault(FUi->fraQuestionScores->MaxScore(), exam.fQnMaxScore);
    scores.fQnWeightedScore = StoredItemDefault(FUi->fraQuestionScores->WeightedScore(), exam.fQnWeightedScore);
    scores.fQnPassMark = StoredItemDefault(FUi->fraQuestionScores->PassMark(), exam.fQnPassMark);
    FUi->fraQuestionGrades->Text();
    FUi->fraQuestionGrades->Score();
    scores.SetPrintGrade(FUi->fraQuestionGrades->PrintText());
    scores.SetPrintGradeScore(FUi->fraQuestionGrades->PrintScore());
    scores.SetGradeFirstOnly(FUi->fraQuestionGrades->FirstOnly());
    borders.fResponseBorder = FUi->fraResponseBox->Border();
    borders.fRespBorderLine = FUi->fraResponseBox->BorderLine();
    borders.fRespBorderWidth = FUi->fraResponseBox->BorderWidth();
    FUi->fraResponseScore->Text();
    FUi->fraResponseScore->Score();
    scores.SetPrintResponse(FUi->fraResponseScore->PrintText());
    scores.SetPrintRespScore(FUi->fraResponseScore->PrintScore());
    scores.SetRespFirstOnly(FUi->fraResponseScore->FirstOnly());
    FUi->fraResponseGroup->Text();
    FUi->fraResponseGroup->Score();
    scores.fImportanceDefault = FUi->fraResponseGroup->Default();

    header.fPersonnel = FUi->memPersonnel->toPlainText();
    header.fEquipment = FUi->memEquipment->toPlainText();
    header.fComments = FUi->memComments->toPlainText();
    QStringList documents;
    // Rows are joined in display order, so the documents reappear in the same order at the next
    // show. An empty list gives an empty string, which ShowQuestion reads as no documents.
    for (int i = 0; i < FUi->memDocuments->count(); ++i) {
        documents << FUi->memDocuments->item(i)->text();
    }
    header.fDocuments = documents.join(QStringLiteral("\r\n"));
}

// Sends the focus on to the station's number box as soon as a bank box receives it. The event is
// not swallowed: the base class still gets it and decides the result.
bool TfrmQuestionEdit::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == FUi->edtBankName || watched == FUi->edtBankNumber) && event->type() == QEvent::FocusIn) {
        FUi->edtQnNumber->setFocus();
    }
    return TfrmBaseDialog::eventFilter(watched, event);
}
