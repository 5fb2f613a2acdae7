/*
 * Reads a workbook by running a short Python script on it and returning the lines that the script
 * prints.
 */
#include "tests/support/WorkbookReader.h"

#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include "tests/support/EventWait.h"

QStringList TestSupport::ReadWorkbook(const QString& path)
{
    // The system's Python has openpyxl; a Python of the user's own may not.
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python)) {
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    }
    QProcess process;
    // The path is an argument of its own, sys.argv[1] in the script, so blanks and quotes in it
    // need no escaping.
    process.start(python,
                  {QStringLiteral("-c"),
                   QStringLiteral("import openpyxl, sys\n"
                                  "book = openpyxl.load_workbook(sys.argv[1])\n"
                                  "print('|'.join(book.sheetnames))\n"
                                  "for row in book.active.iter_rows():\n"
                                  "    print('|'.join((c.data_type + ':' + str(c.value)) for c in row))\n"),
                   path});
    // The wait also gives false when the program could not start, as when no Python was found.
    if (!process.waitForFinished(TestSupport::EventWaitMs) || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return {};
    }
    // The output ends with a newline, which would otherwise add an empty item.
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
