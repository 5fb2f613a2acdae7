/*
 * Lets the user tick the objects and figures of the statistics export and choose its file. Set the
 * examination before showing the dialog, as the proposed file name is built from it. Prepare reads
 * the stored options into FOptions and Fill turns its flag arrays into ticks; on OK, Take copies
 * the ticks back and the options are saved. The file name isn't saved with them; the caller gets
 * it from ExportFileName.
 */
#include "reporting/ui/frmExportStats.h"

#include <exception>

#include <QFileDialog>
#include <QFileInfo>
#include <QTreeWidgetItem>

#include "foundation/DatabaseIniFile.h"
#include "foundation/ui/DesktopHelpers.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/OSCE.h"
#include "reporting/ExportOptions.h"
#include "ui_frmExportStats.h"

TfrmExportStats::TfrmExportStats(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmExportStats>())
{
    FUi->setupUi(this);
    connect(FUi->btnBrowse, &QPushButton::clicked, this, &TfrmExportStats::Browse);
    connect(FUi->fraButtons, &QDialogButtonBox::accepted, this, &TfrmExportStats::accept);
    connect(FUi->fraButtons, &QDialogButtonBox::rejected, this, &TfrmExportStats::reject);
}

// Defined here because deleting FUi needs the complete Ui::frmExportStats.
TfrmExportStats::~TfrmExportStats() = default;

void TfrmExportStats::SetOSCE(TOSCE* osce)
{
    fOSCE = osce;
}

QString TfrmExportStats::ExportFileName() const
{
    return FUi->edtFileName->text();
}

void TfrmExportStats::showEvent(QShowEvent* event)
{
    Prepare();
    TfrmBaseDialog::showEvent(event);
}

// Row number and array index are the same, which Take relies on. The array behind checked must
// have at least as many entries as there are captions.
void TfrmExportStats::Fill(QTreeWidget* list, const QStringList& captions, const bool* checked)
{
    list->clear();
    for (int index = 0; index < captions.size(); ++index) {
        // Passing the list to the constructor appends the item and makes the list its owner, so
        // clear() deletes it at the next fill.
        auto* item = new QTreeWidgetItem(list, {captions[index]});
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        item->setCheckState(0, checked[index] ? Qt::Checked : Qt::Unchecked);
    }
}

// Stops at the shorter of count and the list's length; flags without a row keep the value they had
// from Prepare.
void TfrmExportStats::Take(const QTreeWidget* list, bool* checked, int count)
{
    for (int index = 0; index < count && index < list->topLevelItemCount(); ++index) {
        checked[index] = list->topLevelItem(index)->checkState(0) == Qt::Checked;
    }
}

void TfrmExportStats::Prepare()
{
    TGlobals& session = Globals();
    const TExamSettings& labels = session.ExamSettings();
    // Starts from fresh defaults, which remain in force when the examination has no settings to
    // read.
    FOptions = TStatsExportOptions();
    if (const TDatabaseIniFile* ini = session.ExamIni()) {
        FOptions.Read(*ini, labels);
    }
    Fill(FUi->lvObjects, TStatsExportOptions::ObjectCaptions(labels), FOptions.Objects.data());
    Fill(FUi->lvStats, TStatsExportOptions::FigureCaptions(labels), FOptions.Figures.data());
    FUi->chkFieldNames->setChecked(FOptions.FieldNames);
    // An examination file name of Spring proposes "Spring Statistics.csv", placed directly after
    // ExportDir.
    FUi->edtFileName->setText(session.ExportDir() + (fOSCE != nullptr ? fOSCE->fFileName : QString())
                              + QStringLiteral(" Statistics.csv"));
}

void TfrmExportStats::Browse()
{
    const QFileInfo current(FUi->edtFileName->text());
    QFileDialog dialog(
        this, QStringLiteral("Export File Name"), current.absolutePath(), QStringLiteral("CSV Files (*.csv)"));
    dialog.setObjectName(QStringLiteral("dlgFileName"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(current.fileName());
    // If the user cancels, the name already in the field stays.
    if (ExecuteSaveDialog(&dialog)) {
        FUi->edtFileName->setText(dialog.selectedFiles().constFirst());
    }
}

void TfrmExportStats::AcceptDialog()
{
    TGlobals& session = Globals();
    // The ticks must be collected before the save below, as the callback writes FOptions as it
    // stands then.
    Take(FUi->lvObjects, FOptions.Objects.data(), TStatsExportOptions::ObjectCount);
    Take(FUi->lvStats, FOptions.Figures.data(), TStatsExportOptions::FigureCount);
    FOptions.FieldNames = FUi->chkFieldNames->isChecked();
    // Without settings the saving is skipped and the dialog is still accepted.
    if (TDatabaseIniFile* ini = session.ExamIni()) {
        try {
            WriteAndSaveOptions(*ini, [&](TMemIniFile& store) { FOptions.Write(store, session.ExamSettings()); });
        } catch (const std::exception& error) {
            PromptErrorDetails(QStringLiteral("The export options could not be saved."), &error);
            // Leaves the dialog open with the ticks in place, so saving can be tried again.
            return;
        }
    }
    TfrmBaseDialog::AcceptDialog();
}
