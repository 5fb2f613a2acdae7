/*
 * Lets the user say which worksheet column feeds which import field and hands the answer back as
 * column numbers. The caller sets the worksheet, the extra fields, the settings and the examiner
 * mode before the dialog is shown, since the first show uses them to write the captions, build the
 * extra combo boxes, read row 0 and preselect columns. OK turns the selections into FColumns and
 * into the extra fields' own import columns, then remembers them. A combo box position equals a
 * worksheet column, except for the last item of the optional lists, which means that no column is
 * used.
 */
#include "shell/ui/frmFieldMap.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/spreadsheet/SpreadsheetReader.h"
#include "foundation/MemIniFile.h"
#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "model/Candidate.h"
#include "model/ExtraFields.h"
#include "model/Globals.h"

namespace
{
    // The column letters stop before those beginning with Z: 676 columns, "A" to "YZ".
    constexpr int ColumnLimit = 26 * 26;
    // ExtraWidth is added when there are extra fields, giving 480 + 330 = 810 pixels.
    constexpr int MinimumWidth = 480;
    constexpr int MinimumHeight = 440;
    constexpr int ExtraWidth = 330;

    // The parent deletes the label. Its text is more than decoration: RestoreChoices and
    // StoreChoices use it as the settings key of the combo box it is the buddy of.
    QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption)
    {
        auto* label = new QLabel(caption, parent);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    }

    QComboBox* NewCombo(QWidget* parent, const char* name)
    {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setMinimumWidth(156);
        return combo;
    }

    QCheckBox* NewCheck(QWidget* parent, const char* name, const QString& caption, bool checked)
    {
        auto* box = new QCheckBox(caption, parent);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(checked);
        return box;
    }

    // Refills a combo box keeping its selection; a disabled one selects the last item.
    void SetItems(QComboBox* combo, const QStringList& items)
    {
        // The position has to be read before clear(), which resets it to -1.
        const int index = combo->currentIndex();
        // Without the blocker the refill would emit currentIndexChanged, and the handlers
        // connected to it would wipe the message in lblStatus.
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(items);
        // The selection is kept by position, not by text: position 5 survives a refill with 7
        // items but becomes -1 with 4. It is set explicitly even for -1, because a combo box may
        // select its first item by itself when items are added to an empty list.
        combo->setCurrentIndex(!combo->isEnabled() ? combo->count() - 1 : (index < combo->count() ? index : -1));
    }

    // MatchFixedString compares whole texts without regard to case, so "number" finds "Number" but
    // "No" does not. An empty name, the default RestoreChoices reads for a missing setting, counts
    // as not found.
    int IndexOf(const QComboBox* combo, const QString& name)
    {
        return name.isEmpty() ? -1 : combo->findText(name, Qt::MatchFixedString);
    }

    // The column a combo box names: -1 for none or "(not used)", the last item.
    int ChosenColumn(const QComboBox* combo)
    {
        // With the columns A, B and C followed by the "not used" item at position 3, position 1
        // gives 1 while 3 and -1 both give -1. This does not suit cboCandNo, whose last item is a
        // real column.
        const int index = combo->currentIndex();
        return index >= 0 && index != combo->count() - 1 ? index : -1;
    }
} // namespace

TfrmFieldMap::TfrmFieldMap(QWidget* parent)
    : TfrmBaseDialog(parent)
    , lblCandNo(NewLabel(this, "lblCandNo", QStringLiteral("Candidate Number")))
    , lblCandName(NewLabel(this, "lblCandName", QStringLiteral("Candidate Name")))
    , lblCentre(NewLabel(this, "lblCentre", QStringLiteral("Centre")))
    , lblCircuit(NewLabel(this, "lblCircuit", QStringLiteral("Circuit")))
    , lblSession(NewLabel(this, "lblSession", QStringLiteral("Session")))
    , lblStartStn(NewLabel(this, "lblStartStn", QStringLiteral("Start Station")))
    , lblDate(NewLabel(this, "lblDate", QStringLiteral("Date")))
    , cboCandNo(NewCombo(this, "cboCandNo"))
    , cboCandName(NewCombo(this, "cboCandName"))
    , cboCentre(NewCombo(this, "cboCentre"))
    , cboCircuit(NewCombo(this, "cboCircuit"))
    , cboSession(NewCombo(this, "cboSession"))
    , cboStartStn(NewCombo(this, "cboStartStn"))
    , cboDate(NewCombo(this, "cboDate"))
    , lblFileName(NewLabel(this, "lblFileName", QStringLiteral("Candidate File Name ")))
    , edtFileName(new QLineEdit(this))
    , lblStatus(new QLabel(QStringLiteral("Error Message"), this))
    , chkFirstRow(NewCheck(this, "chkFirstRow", QStringLiteral("First Row contains Field Names"), true))
    , cbLeadingNumber(NewCheck(this, "cbLeadingNumber", QStringLiteral("Add leading zeroes"), true))
    , cbLeadingCentre(NewCheck(this, "cbLeadingCentre", QStringLiteral("Add leading zeroes"), false))
    , cbLeadingSession(NewCheck(this, "cbLeadingSession", QStringLiteral("Add leading zeroes"), false))
    , cbLeadingCircuit(NewCheck(this, "cbLeadingCircuit", QStringLiteral("Add leading zeroes"), false))
    , fraButtons(new TfraButtons(this))
{
    setObjectName(QStringLiteral("frmFieldMap"));
    setWindowTitle(QStringLiteral("Map Import Fields"));
    setMinimumSize(MinimumWidth, MinimumHeight);
    edtFileName->setObjectName(QStringLiteral("edtFileName"));
    edtFileName->setReadOnly(true);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setStyleSheet(QStringLiteral("color: red"));
    lblStatus->setWordWrap(true);
    // The one field every row needs: blank until a column is chosen, and said so.
    cboCandNo->setPlaceholderText(QStringLiteral("(required)"));
    QFont required = lblCandNo->font();
    required.setBold(true);
    lblCandNo->setFont(required);

    // Grid column 0 holds the labels, 1 the combo boxes and 2 the padding boxes. Row 0 is the file
    // name, rows 1 to 7 the fields, row 8 the first-row box, and row 9 takes the spare height.
    auto* fields = new QGridLayout;
    fields->addWidget(lblFileName, 0, 0);
    fields->addWidget(edtFileName, 0, 1, 1, 2);

    // One entry per fixed field, in the order shown; a null Leading means that the field has no
    // padding option.
    const struct
    {
        QLabel* Label;
        QComboBox* Combo;
        QCheckBox* Leading;
    } rows[] = {{lblCandNo, cboCandNo, cbLeadingNumber},
                {lblCandName, cboCandName, nullptr},
                {lblCentre, cboCentre, cbLeadingCentre},
                {lblCircuit, cboCircuit, cbLeadingCircuit},
                {lblSession, cboSession, cbLeadingSession},
                {lblStartStn, cboStartStn, nullptr},
                {lblDate, cboDate, nullptr}};

    int line = 1;
    for (const auto& row : rows) {
        // The buddy link is what ComboLabels searches for. A combo box without it would be neither
        // restored nor stored, nor set to "not used" by default.
        row.Label->setBuddy(row.Combo);
        fields->addWidget(row.Label, line, 0);
        fields->addWidget(row.Combo, line, 1);
        if (row.Leading != nullptr) {
            fields->addWidget(row.Leading, line, 2);
        }
        // Choosing something answers the message shown; losing the selection (-1) leaves the
        // message standing.
        connect(row.Combo, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0) {
                lblStatus->clear();
            }
        });
        ++line;
    }
    fields->addWidget(chkFirstRow, line, 1, 1, 2);
    fields->setRowStretch(line + 1, 1);
    for (QCheckBox* box : {chkFirstRow, cbLeadingNumber, cbLeadingCentre, cbLeadingSession, cbLeadingCircuit}) {
        // clicked is emitted for the user's clicks but not for setChecked, so the
        // SetAddLeadingZeroes setters can be called before there is a worksheet to read.
        connect(box, &QCheckBox::clicked, this, [this] {
            FFields.clear();
            ReadColumnNames();
        });
    }
    // Stays empty unless AddExtraCombos finds fields to import.
    FExtraGrid = new QGridLayout;
    auto* body = new QHBoxLayout;
    body->addLayout(fields);
    body->addLayout(FExtraGrid);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(lblStatus);
    layout->addWidget(fraButtons);

    // Earlier connections of the button are dropped so that OKBtnClick alone decides whether the
    // dialog closes. This must come before the connect below, which it would otherwise undo.
    fraButtons->btnOK->disconnect();
    connect(fraButtons->btnOK, &QPushButton::clicked, this, &TfrmFieldMap::OKBtnClick);
}

TfrmFieldMap::~TfrmFieldMap() = default;

QString TfrmFieldMap::FileName() const
{
    return FFileName;
}

// The name is for display and for the error message; the columns are read from the worksheet, not
// from this file.
void TfrmFieldMap::SetFileName(const QString& fileName)
{
    FFileName = fileName;
    edtFileName->setText(fileName);
}

// Must be set before the dialog is shown: without a worksheet the dialog reports an unreadable
// file and rejects itself. It must also stay alive while the dialog is open, as a click on a check
// box reads it again.
void TfrmFieldMap::SetWorksheet(const TSpreadsheetReader* worksheet)
{
    FWorksheet = worksheet;
}

void TfrmFieldMap::SetExtraFields(TExtraFields* extraFields)
{
    FExtraFields = extraFields;
}

bool TfrmFieldMap::Examiners() const
{
    return FExaminers;
}

// Must precede the first show, which takes the captions and the settings section from it.
void TfrmFieldMap::SetExaminers(bool examiners)
{
    FExaminers = examiners;
}

void TfrmFieldMap::SetUserSettings(TMemIniFile* settings)
{
    FSettings = settings;
}

// The column numbers are those of the last OK click, whereas the header and padding flags are read
// from the check boxes at the time of the call. HeaderRow() differs in returning the flag as it
// stood at that click.
TImportColumns TfrmFieldMap::Columns() const
{
    TImportColumns columns = FColumns;
    columns.HeaderRow = chkFirstRow->isChecked();
    columns.PadNumber = cbLeadingNumber->isChecked();
    columns.PadCentre = cbLeadingCentre->isChecked();
    columns.PadSession = cbLeadingSession->isChecked();
    columns.PadCircuit = cbLeadingCircuit->isChecked();
    return columns;
}

bool TfrmFieldMap::HeaderRow() const
{
    return FColumns.HeaderRow;
}

void TfrmFieldMap::SetAddLeadingZeroesNumber(bool value)
{
    cbLeadingNumber->setChecked(value);
}

void TfrmFieldMap::SetAddLeadingZeroesCentre(bool value)
{
    cbLeadingCentre->setChecked(value);
}

void TfrmFieldMap::SetAddLeadingZeroesSession(bool value)
{
    cbLeadingSession->setChecked(value);
}

void TfrmFieldMap::SetAddLeadingZeroesCircuit(bool value)
{
    cbLeadingCircuit->setChecked(value);
}

QString TfrmFieldMap::GetHashSuffix(QWidget*) const
{
    return FExaminers ? QStringLiteral("EXAMINERS") : QStringLiteral("CANDIDATES");
}

void TfrmFieldMap::LoadFormSettings()
{
    // The base class goes first so that the resize below overrides any size it has set.
    TfrmBaseDialog::LoadFormSettings();
    // Only the place is remembered: the size follows the fields shown.
    resize(minimumSize());
}

void TfrmFieldMap::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. The flag makes the preparation happen once per object, so a second showing keeps
    // the first one's captions and columns.
    if (!FShown && !event->spontaneous()) {
        FShown = true;
        FormShow();
    }
    TfrmBaseDialog::showEvent(event);
}

// Finds the fixed and the extra fields alike by their buddy. Labels without a combo box as buddy,
// such as lblFileName and lblStatus, drop out.
QList<QLabel*> TfrmFieldMap::ComboLabels() const
{
    QList<QLabel*> labels;
    for (QLabel* label : findChildren<QLabel*>()) {
        if (qobject_cast<QComboBox*>(label->buddy()) != nullptr) {
            labels << label;
        }
    }
    return labels;
}

// The order matters: the captions are settings keys and must be final before RestoreChoices, and
// the extra combo boxes must exist before ReadColumnNames fills them.
void TfrmFieldMap::FormShow()
{
    const TExamSettings& terms = CurrentExamTerms();
    const QString label = FExaminers ? terms.ExaminerLabel : terms.CandLabel;
    lblStatus->clear();
    lblFileName->setText(label + QStringLiteral(" File Name"));
    lblCandNo->setText(label + QStringLiteral(" Number"));
    lblCandName->setText(label + QStringLiteral(" Name"));
    lblStartStn->setText(FExaminers ? terms.StationLabel : QStringLiteral("Start ") + terms.StationLabel);
    FSection = FExaminers ? QStringLiteral("Examiner Import") : QStringLiteral("Candidate Import");
    lblSession->setText(terms.SessionLabel);
    lblCircuit->setText(terms.CircuitLabel);
    AddExtraCombos();
    FFields.clear();
    if (!ReadColumnNames()) {
        // Closed once the dialog is up, so that the caller's modal loop ends it.
        QTimer::singleShot(1, this, [this] {
            TMessageBox::Show(this,
                              QMessageBox::Critical,
                              QString(),
                              QStringLiteral("Cannot read file ") + FFileName + u'.' + QStringLiteral("\r\n")
                                  + QStringLiteral("Check file format."),
                              QMessageBox::Cancel);
            reject();
        });
        return;
    }
    RestoreChoices();
}

// Does nothing once the combo boxes exist, so they are not added twice.
void TfrmFieldMap::AddExtraCombos()
{
    if (FExtraFields == nullptr || FExtraFields->Count() == 0 || !FExtraCombos.isEmpty()) {
        return;
    }
    // The height allows 32 pixels for each extra field: 20 fields need 32 * 20 + 72 = 712, while 5
    // need 232 and leave the minimum at 440. Fields that are not imported count too.
    setMinimumSize(MinimumWidth + ExtraWidth, std::max(MinimumHeight, 32 * FExtraFields->Count() + 72));
    for (int i = 0; i < FExtraFields->Count(); ++i) {
        const TExtraField& field = *FExtraFields->Items(i);
        if (!field.fImport) {
            continue;
        }
        TExtraCombo extra;
        // The position in the full list, not among the imported fields: if fields 0 and 2 are
        // imported, the entries hold 0 and 2, which Items() needs later.
        extra.Field = i;
        extra.Combo = NewCombo(this, "");
        extra.Combo->setObjectName(QStringLiteral("cboExtra%1").arg(i));
        extra.Label = NewLabel(this, "", field.fDescription);
        extra.Label->setObjectName(QStringLiteral("lblExtra%1").arg(i));
        extra.Label->setBuddy(extra.Combo);
        FExtraGrid->addWidget(extra.Label, i, 0);
        FExtraGrid->addWidget(extra.Combo, i, 1);
        connect(extra.Combo, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0) {
                lblStatus->clear();
            }
        });
        FExtraCombos << extra;
    }
    FExtraGrid->setRowStretch(FExtraFields->Count(), 1);
}

// Returns false when there is no worksheet. An empty first row is no failure and simply offers no
// columns.
bool TfrmFieldMap::ReadColumnNames()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, including the early return.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    FFields.clear();
    if (FWorksheet == nullptr) {
        return false;
    }
    for (int column = 0; column < ColumnLimit; ++column) {
        const QString text = FWorksheet->CellText(0, column);
        // The first empty cell ends the list: "No", "Name", empty, "Date" offers two columns, and
        // "Date" cannot be chosen. Row 0 decides this even when it holds data instead of names.
        if (text.isEmpty()) {
            break;
        }
        FFields << (chkFirstRow->isChecked() ? text
                                             : QStringLiteral("Column ") + TSpreadsheetReader::ColumnName(column));
    }
    // The number is required, so its list has no "not used" item and its position is the column
    // number as it stands.
    SetItems(cboCandNo, FFields);
    // "Not used" must stay the last item, because ChosenColumn and RestoreChoices recognise it by
    // that place.
    const QStringList withNotUsed = FFields + QStringList {CandidateNotUsed};
    for (QComboBox* combo : {cboCandName, cboCentre, cboCircuit, cboDate, cboSession, cboStartStn}) {
        SetItems(combo, withNotUsed);
    }
    for (const TExtraCombo& extra : std::as_const(FExtraCombos)) {
        SetItems(extra.Combo, withNotUsed);
    }
    cboCandNo->setFocus();
    return true;
}

// The order of the names is their priority, whatever the order of the columns: for a sheet with
// "No" before "Number", the candidate number takes "Number" because that name is tried first. A
// selection already made is left alone.
void TfrmFieldMap::SelectFirstFound(QComboBox* combo, const QStringList& names)
{
    if (combo->currentIndex() >= 0) {
        return;
    }
    for (const QString& name : names) {
        if (const int index = IndexOf(combo, name); index >= 0) {
            combo->setCurrentIndex(index);
            return;
        }
    }
}

void TfrmFieldMap::RestoreChoices()
{
    if (FSettings != nullptr) {
        for (QLabel* label : ComboLabels()) {
            auto* combo = static_cast<QComboBox*>(label->buddy());
            // A stored text that is no longer among the columns gives -1, which opens the field to
            // the guesses below. A stored "not used" is found as the last item and so is not
            // replaced by a guess.
            combo->setCurrentIndex(IndexOf(combo, FSettings->ReadString(FSection, label->text(), QString())));
        }
    }
    SelectFirstFound(cboCandNo,
                     {lblCandNo->text(),
                      QStringLiteral("Number"),
                      QStringLiteral("No"),
                      QStringLiteral("Cand Number"),
                      QStringLiteral("Cand No"),
                      QStringLiteral("Examiner No")});
    SelectFirstFound(cboCandName, {lblCandName->text(), QStringLiteral("Name"), QStringLiteral("Cand Name")});
    SelectFirstFound(cboCentre, {lblCentre->text(), QStringLiteral("Site")});
    for (QLabel* label : {lblDate, lblSession, lblCircuit, lblStartStn}) {
        SelectFirstFound(static_cast<QComboBox*>(label->buddy()), {label->text()});
    }
    for (const TExtraCombo& extra : std::as_const(FExtraCombos)) {
        // The import name defined for the extra field is tried before its description.
        SelectFirstFound(extra.Combo, {FExtraFields->Items(extra.Field)->fImportField, extra.Label->text()});
    }
    // A field the list does not hold is not imported unless the user picks a column for it; only the number, which
    // every row needs, stays blank until chosen.
    for (QLabel* label : ComboLabels()) {
        auto* combo = static_cast<QComboBox*>(label->buddy());
        if (combo != cboCandNo && combo->currentIndex() < 0) {
            combo->setCurrentIndex(combo->count() - 1);
        }
    }
    lblStatus->clear();
}

// There is one status line, so a later call replaces the message and the focus of an earlier one.
void TfrmFieldMap::Fail(QComboBox* combo, const QString& message)
{
    lblStatus->setText(message);
    combo->setFocus();
}

void TfrmFieldMap::OKBtnClick()
{
    // The choices are kept even when a check fails, as they stood. Storing them writes the user's settings, which a
    // lost connection refuses: that is said, and the import goes on to meet it (or not) itself.
    const auto store = qScopeGuard([this] { ShowErrorsOf([this] { StoreChoices(); }); });
    // Starts afresh so that nothing from an earlier, refused click remains.
    FColumns = TImportColumns();
    lblStatus->clear();
    bool failed = false;
    // An enabled combo box with no selection fails. A disabled one passes and goes through
    // ChosenColumn, which gives -1 for the last item SetItems selected in it.
    const auto check = [this, &failed](QComboBox* combo, const QString& caption, int& column) {
        column = -1;
        if (combo->isEnabled() && combo->currentIndex() < 0) {
            Fail(combo, caption + QStringLiteral(" field must be chosen"));
            failed = true;
        } else {
            column = ChosenColumn(combo);
        }
    };
    // All checks run, and the last failure is the one shown. The extra fields therefore go first
    // and in reverse, and the number goes last: if both the number and an extra field are missing,
    // the user is sent to the number. The columns go straight into the caller's list, even when
    // another check refuses the click.
    for (auto extra = FExtraCombos.crbegin(); extra != FExtraCombos.crend(); ++extra) {
        check(extra->Combo, extra->Label->text(), FExtraFields->Items(extra->Field)->fImportCol);
    }
    const TExamSettings& terms = CurrentExamTerms();
    const QString label = FExaminers ? terms.ExaminerLabel : terms.CandLabel;
    check(cboStartStn,
          FExaminers ? terms.StationLabel : QStringLiteral("Start ") + terms.StationLabel,
          FColumns.StartStn);
    check(cboCircuit, terms.CircuitLabel, FColumns.Circuit);
    check(cboSession, terms.SessionLabel, FColumns.Session);
    check(cboDate, QStringLiteral("Date"), FColumns.Date);
    check(cboCentre, QStringLiteral("Centre"), FColumns.Centre);
    check(cboCandName, label + QStringLiteral(" Name"), FColumns.CandName);
    // The position is used directly, since ChosenColumn would take the last real column for "not
    // used".
    if (cboCandNo->currentIndex() < 0) {
        Fail(cboCandNo, label + QStringLiteral(" Number field must be chosen"));
        failed = true;
    } else {
        FColumns.CandNo = cboCandNo->currentIndex();
    }
    FColumns.HeaderRow = chkFirstRow->isChecked();
    if (!failed) {
        accept();
    }
}

// A combo box without a selection stores an empty text, which the next start reads as nothing
// chosen. As the keys are captions, a field whose caption changes starts without a remembered
// choice.
void TfrmFieldMap::StoreChoices()
{
    if (FSettings == nullptr) {
        return;
    }
    for (QLabel* label : ComboLabels()) {
        FSettings->WriteString(FSection, label->text(), static_cast<QComboBox*>(label->buddy())->currentText());
    }
    FSettings->UpdateFile();
}
