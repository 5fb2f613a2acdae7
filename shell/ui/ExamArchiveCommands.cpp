/*
 * Lets the user export one examination to an archive file or read one in, with IReportingPort
 * doing the archive work itself. Both commands take the same path: they give up quietly when no
 * port offers archives, ask for a file in a dialog prepared by StartInExportFolder, call the port
 * inside a try block, and write an audit line only after success. Cancelling and failing look the
 * same to the caller.
 */
#include "shell/ui/ExamArchiveCommands.h"

#include <QFileDialog>
#include <QFileInfo>

#include "foundation/FileUtils.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/ErrorDetails.h"
#include "data/SqlUtilities.h"
#include "data/dmOSCEADOData.h"
#include "model/Globals.h"
#include "reporting/ui/ReportingPort.h"
#include "shell/ui/SessionFacts.h"

namespace
{
    const QString ArchiveFilter = QStringLiteral("Vantrel Exam Files (*.vte)");

    QString CurrentDatabaseName()
    {
        // The false argument keeps this lookup from opening the connection as a side effect; while
        // it is closed, the name held in the globals is used.
        QSqlDatabase db = QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false);
        return db.isOpen() ? GetCurrentDatabase(db) : Globals().DatabaseName();
    }

    void StartInExportFolder(QFileDialog& dialog)
    {
        dialog.setNameFilter(ArchiveFilter);
        dialog.setDefaultSuffix(QStringLiteral("vte"));
        // An unset or vanished export folder is skipped, so the dialog keeps its own starting
        // folder.
        if (const QString folder = Globals().ExportDir(); !folder.isEmpty() && QFileInfo(folder).isDir()) {
            dialog.setDirectory(folder);
        }
    }
} // namespace

QString ProposedArchiveName(const QString& databaseName, const QString& examLabel, int examNo)
{
    QString database = databaseName;
    if (database.contains(u'/') || database.contains(u'\\')) {
        // Backslashes are turned first because QFileInfo splits on them only under Windows:
        // C:\Data\Spring.fdb gives Spring. A plain name without slashes skips this step and keeps
        // its dots.
        database = QFileInfo(QString(database).replace(u'\\', u'/')).completeBaseName();
    }
    return RemoveInvalidChars(QStringLiteral("%1 %2 %3.vte").arg(database, examLabel).arg(examNo), icsFileName, false);
}

bool ExportExamToFile(QWidget* parent, int examNo)
{
    IReportingPort* reporting = ReportingPort();
    if (reporting == nullptr || !reporting->OffersExamArchives()) {
        return false;
    }
    QFileDialog dialog(parent, QStringLiteral("Export to File"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    StartInExportFolder(dialog);
    dialog.selectFile(ProposedArchiveName(CurrentDatabaseName(), SessionTerms().ExamLabel, examNo));
    if (!ExecuteSaveDialog(&dialog)) {
        return false;
    }
    const QString fileName = dialog.selectedFiles().constFirst();
    try {
        // A false answer ends the command without a message or an audit line; only exceptions are
        // shown.
        if (!reporting->ExportExamArchive(fileName, examNo)) {
            return false;
        }
    } catch (const std::exception& e) {
        ShowErrorDetails(QStringLiteral("Error exporting: ") + QString::fromUtf8(e.what()), &e);
        return false;
    }
    SessionAudit(QStringLiteral("Exported %1 %2 to file %3").arg(SessionTerms().ExamLabel).arg(examNo).arg(fileName),
                 examNo);
    return true;
}

int ImportExamFromFile(QWidget* parent)
{
    IReportingPort* reporting = ReportingPort();
    if (reporting == nullptr || !reporting->OffersExamArchives()) {
        return 0;
    }
    QFileDialog dialog(parent, QStringLiteral("Import from File"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    StartInExportFolder(dialog);
    if (!ExecuteOpenDialog(&dialog)) {
        return 0;
    }
    const QString fileName = dialog.selectedFiles().constFirst();
    int examNo = 0;
    try {
        examNo = reporting->ImportExamArchive(fileName);
    } catch (const std::exception& e) {
        ShowErrorDetails(QStringLiteral("Error importing: ") + QString::fromUtf8(e.what()), &e);
        return 0;
    }
    if (examNo > 0) {
        SessionAudit(
            QStringLiteral("Imported %1 %2 from file %3").arg(SessionTerms().ExamLabel).arg(examNo).arg(fileName),
            examNo);
    }
    return examNo;
}
