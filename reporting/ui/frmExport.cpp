/*
 * Lets the user choose the columns, sorting, score type and file for the exports and printed
 * lists, in one form that serves several modes. The caller sets the examination and the mode flags
 * before showing it; Prepare then derives the effective mode, reads the stored options and shows
 * the controls that mode uses. AcceptDialog collects the ticks into FOptions and writes them to
 * the examination's settings. The sort order and file name aren't among the options collected
 * there, so the caller reads them from the dialog through the accessors.
 */
#include "reporting/ui/frmExport.h"

#include <exception>

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidgetItem>

#include "foundation/DatabaseIniFile.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/MessageBox.h"
#include "data/dmOSCEADOData.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/OSCE.h"
#include "ui_frmExport.h"

TfrmExport::TfrmExport(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmExport>())
{
    FUi->setupUi(this);
    FSortGroup = new QButtonGroup(this);
    const QList<QRadioButton*> sorts = {FUi->rbSort0, FUi->rbSort1, FUi->rbSort2, FUi->rbSort3};
    for (int index = 0; index < sorts.size(); ++index) {
        // The button's id is its index, and SortOrder casts that id to TCandSortType, so the order
        // of this list must match the enumeration.
        FSortGroup->addButton(sorts[index], index);
    }
    FUi->rbSort0->setChecked(true);
    connect(FUi->chkFieldNames, &QCheckBox::toggled, FUi->chkShortNames, &QWidget::setEnabled);
    connect(FUi->btnBrowse, &QPushButton::clicked, this, &TfrmExport::Browse);
    connect(FUi->fraButtons, &QDialogButtonBox::accepted, this, &TfrmExport::accept);
    connect(FUi->fraButtons, &QDialogButtonBox::rejected, this, &TfrmExport::reject);
}

// Defined here because deleting FUi needs the complete Ui::frmExport.
TfrmExport::~TfrmExport() = default;

void TfrmExport::SetOSCE(TOSCE* osce)
{
    fOSCE = osce;
}

// This setter and the three after it only record a flag; the form follows at the next show, when
// Prepare evaluates them together.
void TfrmExport::SetExporting(bool value)
{
    FMode.Exporting = value;
}

void TfrmExport::SetResults(bool value)
{
    FMode.Results = value;
}

void TfrmExport::SetExaminers(bool value)
{
    FMode.Examiners = value;
}

void TfrmExport::SetScores(bool value)
{
    FMode.Scores = value;
}

TCandSortType TfrmExport::SortOrder() const
{
    // checkedId is -1 when no button is checked; max turns that into 0, the imported order. With
    // rbSort2 checked the result is 2.
    return static_cast<TCandSortType>(std::max(0, FSortGroup->checkedId()));
}

QString TfrmExport::ExportFileName() const
{
    return FUi->edtFileName->text();
}

int TfrmExport::ScoresRequired() const
{
    return FUi->rbScores1->isChecked() ? 1 : 0;
}

QString TfrmExport::GetHashSuffix(QWidget* control) const
{
    const QString suffix = TfrmBaseDialog::GetHashSuffix(control);
    // Examiner mode gets a suffix of its own. It tests FMode, not FEffective, so the answer
    // doesn't depend on Prepare having run.
    return FMode.Examiners ? suffix + QStringLiteral("Examiners") : suffix;
}

void TfrmExport::showEvent(QShowEvent* event)
{
    Prepare();
    TfrmBaseDialog::showEvent(event);
}

// Works in a fixed order: the effective mode, the captions, the columns on offer, the stored
// options, and last the widgets that depend on all of these.
void TfrmExport::Prepare()
{
    TGlobals& session = Globals();
    const TExamSettings& labels = session.ExamSettings();
    // The result goes into a second member so that the caller's flags stay intact and each show
    // derives the mode afresh from the examination's records.
    FEffective = FMode.Effective(session.ExamRecords());
    const TExportMode& mode = FEffective;
    const QString person = mode.Examiners ? labels.ExaminerLabel : labels.CandLabel;
    if (mode.Examiners) {
        setWindowTitle(QStringLiteral("List ") + labels.ExaminerLabel);
    } else {
        // With the label Candidate, exporting results gives "Export Candidate Scores", and a plain
        // list gives "List Candidates".
        setWindowTitle((mode.Exporting ? QStringLiteral("Export ") : QStringLiteral("List ")) + labels.CandLabel
                       + (mode.Results ? QStringLiteral(" Scores") : QStringLiteral("s")));
    }
    FUi->chkRestStations->setText(QStringLiteral("Include Rest ") + labels.StationLabel + u's');
    FUi->chkSeparate->setText(QStringLiteral("Separate File for each ") + labels.StationLabel);
    if (mode.Results) {
        FUi->chkExamStats->setText(QStringLiteral("Show ") + labels.ExamLabel
                                   + QStringLiteral(" Mean and Standard Deviation"));
    }
    FUi->rbSort0->setText(QStringLiteral("Imported Order"));
    FUi->rbSort1->setText(person + QStringLiteral(" Number"));
    FUi->rbSort2->setText(person + QStringLiteral(" Name"));
    FUi->rbSort3->setText(QStringLiteral("Total Score"));
    FUi->rbSort3->setVisible(mode.Results);
    // Each show starts from the imported order. This also stops Total Score from staying checked
    // after its button has been hidden.
    FUi->rbSort0->setChecked(true);

    QStringList offered;
    if (mode.ExaminerScores()) {
        // Replaces the title set above, which doesn't fit the export of examiners' scores.
        setWindowTitle(QStringLiteral("Export ") + labels.ExaminerLabel + QStringLiteral("s' Scores"));
        FUi->rbScores0->setText(labels.ItemLabel + QStringLiteral(" Scores by ") + labels.ExaminerLabel);
        FUi->rbScores1->setText(labels.StationLabel + QStringLiteral(" Scores by ") + labels.ExaminerLabel);
    } else if (fOSCE != nullptr && TdmOSCEADOData::Instance() != nullptr) {
        // Needs both the examination, which is dereferenced, and the data module, whose database
        // is passed on. Without either, the list of offered columns stays empty.
        offered =
            TExportOptions::OfferedColumns(mode, *fOSCE, labels, session.ExamRecords(), TdmOSCEADOData::dbOSCEMain());
    }
    FUi->lvFields->setVisible(!mode.ExaminerScores());
    FUi->rgpScores->setVisible(mode.ExaminerScores());
    FUi->chkSeparate->setVisible(mode.Exporting && !mode.ExaminerScores());

    FOptions = TExportOptions();
    if (const TMemIniFile* ini = session.ExamIni()) {
        FOptions.Read(*ini, mode, offered);
    } else {
        // Read runs even when the examination has no settings, because it is the step that
        // receives the offered columns; skipping it would leave FOptions as constructed.
        FOptions.Read(TMemIniFile(QString()), mode, offered);
    }
    FUi->lvFields->clear();
    // The list rows follow the order of FOptions.Columns, and AcceptDialog maps them back by row
    // number, so the list must not be sorted or filtered.
    for (const TExportColumn& column : FOptions.Columns) {
        auto* item = new QListWidgetItem(column.Caption, FUi->lvFields);
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        item->setCheckState(column.Chosen ? Qt::Checked : Qt::Unchecked);
    }
    FUi->chkRestStations->setChecked(FOptions.RestStations);
    FUi->chkFieldNames->setChecked(FOptions.FieldNames);
    FUi->chkShortNames->setChecked(FOptions.ShortNames);
    // The toggled connection acts only on a change, so the enabled state is also set here for the
    // case where the tick stays as it was.
    FUi->chkShortNames->setEnabled(FOptions.FieldNames);
    FUi->chkSeparate->setChecked(FOptions.SeparateFiles);
    (FOptions.Scores == 1 ? FUi->rbScores1 : FUi->rbScores0)->setChecked(true);
    FUi->chkExamStats->setChecked(FOptions.ExamStats);
    FUi->chkAbsentees->setChecked(FOptions.Absentees);

    // No separator is added, so this relies on ExportDir ending with one. An examination file name
    // of Spring gives "Spring Scores.csv".
    FUi->edtFileName->setText(session.ExportDir() + (fOSCE != nullptr ? fOSCE->fFileName : QString())
                              + QStringLiteral(" Scores.csv"));

    FUi->chkAbsentees->setVisible(mode.Results);
    for (QWidget* widget : QList<QWidget*> {
             FUi->chkFieldNames, FUi->chkShortNames, FUi->lblExportFile, FUi->edtFileName, FUi->btnBrowse}) {
        widget->setVisible(mode.Exporting);
    }
    FUi->chkRestStations->setVisible(mode.Exporting && !mode.ExaminerScores());
    // The mean and standard deviation are offered only for results that are listed, not for
    // exported ones.
    FUi->chkExamStats->setVisible(mode.Results && !mode.Exporting);
    // Comes last, so that the size is worked out from the controls still visible.
    adjustSize();
}

// Starts from the folder and name now in the field. Cancelling leaves the field alone, and a name
// typed without an extension gets csv.
void TfrmExport::Browse()
{
    const QFileInfo current(FUi->edtFileName->text());
    QFileDialog dialog(this, QString(), current.absolutePath(), QStringLiteral("CSV Files (*.csv)"));
    dialog.setObjectName(QStringLiteral("dlgExportFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(current.fileName());
    if (ExecuteSaveDialog(&dialog)) {
        FUi->edtFileName->setText(dialog.selectedFiles().constFirst());
    }
}

// Every early return keeps the dialog open; only the base class call at the end accepts it.
void TfrmExport::AcceptDialog()
{
    TGlobals& session = Globals();
    bool anyChosen = false;
    // Bounded by both counts, so a list and an options array of different lengths can't be read
    // past the end.
    for (int row = 0; row < FUi->lvFields->count() && row < FOptions.Columns.size(); ++row) {
        FOptions.Columns[row].Chosen = FUi->lvFields->item(row)->checkState() == Qt::Checked;
        anyChosen = anyChosen || FOptions.Columns[row].Chosen;
    }
    // The candidate and examiner lists print their ticked columns and nothing else: without one they would print
    // pages of titles.
    if (!anyChosen && !FMode.Exporting && !FMode.Results && !FMode.Scores) {
        TMessageBox::Warning(this, QStringLiteral("Please tick at least one column for the list to print."));
        FUi->lvFields->setFocus();
        return;
    }
    FOptions.FieldNames = FUi->chkFieldNames->isChecked();
    FOptions.ShortNames = FUi->chkShortNames->isChecked();
    FOptions.RestStations = FUi->chkRestStations->isChecked();
    FOptions.SeparateFiles = FUi->chkSeparate->isChecked();
    FOptions.Scores = ScoresRequired();
    FOptions.ExamStats = FUi->chkExamStats->isChecked();
    FOptions.Absentees = FUi->chkAbsentees->isChecked();
    // Without settings or an examination nothing is stored, but the dialog still closes as
    // accepted.
    if (TDatabaseIniFile* ini = session.ExamIni(); ini != nullptr && fOSCE != nullptr) {
        try {
            WriteAndSaveOptions(*ini, [&](TMemIniFile& store) {
                // Uses FEffective, the mode Prepare read with, so the choices return to the
                // section they came from.
                FOptions.Write(
                    store, FEffective, TExportOptions::AllColumns(FEffective, *fOSCE, session.ExamSettings()));
            });
        } catch (const std::exception& error) {
            // After a failed save the dialog stays open, and the user can try again or cancel.
            PromptErrorDetails(QStringLiteral("The export options could not be saved."), &error);
            return;
        }
    }
    TfrmBaseDialog::AcceptDialog();
}
