/*
 * Offers an examination's statistics in two ways: one asks for a file name and writes the file at
 * once, the other only builds the report object and leaves running it to the caller, who owns it.
 */
#include "shell/ui/BankStatsCommands.h"

#include <QFileDialog>
#include <QFileInfo>

#include "foundation/ui/DesktopHelpers.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "reporting/SaveStatsBN.h"
#include "reporting/StatsExportBN.h"

bool ExportStatsToBank(QWidget* parent, TOSCE& osce)
{
    QFileDialog dialog(parent, QStringLiteral("Brenholt Statistics File Name"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Brenholt statistics files (*.exp)"));
    dialog.setDefaultSuffix(QStringLiteral("exp"));
    // An export folder that is not set or no longer exists is passed over, and the dialog keeps
    // its own starting folder.
    if (const QString folder = Globals().ExportDir(); !folder.isEmpty() && QFileInfo(folder).isDir()) {
        dialog.setDirectory(folder);
    }
    dialog.selectFile(osce.fFileName + QStringLiteral(" Statistics.exp"));
    // Cancelling gives false as well, so the caller cannot tell it from a file that was not
    // written.
    if (!ExecuteSaveDialog(&dialog)) {
        return false;
    }
    TStatsExportBN exporter(&osce, nullptr, Globals());
    exporter.SetExportFileName(dialog.selectedFiles().constFirst());
    exporter.Execute();
    if (exporter.Written()) {
        MainWindowPort().SetStatus(QStringLiteral("Export File Created"));
    }
    return exporter.Written();
}

std::unique_ptr<TOSCEReport> NewSaveStatsToBank(TOSCE& osce)
{
    return std::make_unique<TSaveStatsBN>(&osce, nullptr, Globals());
}
