/*
 * Sends one file to the shell's print verb for the given printer, waits for the outcome and turns
 * a missing file or a failed print into an ETwError that names the file.
 */
#include "sheets/ui/StationDocuments.h"

#include <QFileInfo>
#include <QString>

#include "foundation/Exceptions.h"
#include "foundation/ui/DesktopHelpers.h"

void PrintAssociatedDocument(const QString& fileName, const QString& printer)
{
    const QFileInfo info(fileName);
    if (!info.isFile()) {
        throw ETwError(QStringLiteral("The associated document \"%1\" does not exist.").arg(fileName));
    }
    const int code = ShellExecuteAndWait(QStringLiteral("print"), info.filePath(), printer, info.absolutePath(), true);
    // Tested before the general non-zero case: -1 stands for no program started, so there is no
    // exit code to show.
    if (code == -1) {
        throw ETwError(QStringLiteral("The associated document \"%1\" could not be printed: no program to print it "
                                      "could be started.")
                           .arg(fileName));
    }
    if (code != 0) {
        throw ETwError(QStringLiteral("The associated document \"%1\" could not be printed (exit code %2).")
                           .arg(fileName, QString::number(code)));
    }
}
