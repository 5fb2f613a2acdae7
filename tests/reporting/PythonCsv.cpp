/*
 * Runs a CSV file through Python's own csv reader and returns its rows, so that a test can check
 * the file with a parser other than the program's.
 */
#include "tests/reporting/PythonCsv.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include "tests/support/EventWait.h"

QStringList PythonCsvRows(const QString& fileName)
{
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Makes Python print UTF-8 whatever the locale, which the fromUtf8 below relies on.
    environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    python.setProcessEnvironment(environment);
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, sys\n"
                                 "with open(sys.argv[1], encoding='cp1252', newline='') as f:\n"
                                 "    for row in csv.reader(f):\n"
                                 "        print('|'.join(row))\n"),
                  fileName});
    EXPECT_TRUE(python.waitForFinished(TestSupport::EventWaitMs));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Rows that print as nothing, such as blank lines in the file, are dropped.
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
