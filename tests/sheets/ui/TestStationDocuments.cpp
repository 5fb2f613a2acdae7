/*
 * Checks that a station's associated documents reach the chosen printer in their order, and that
 * the first missing or failing one ends the printing. The fixture puts shell scripts named lp and
 * soffice at the front of PATH, PrintWith runs a station through a print job, and Calls reads back
 * the log the scripts wrote. PATH belongs to the whole process, so cleanup has to restore it after
 * each test.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/Exceptions.h"
#include "sheets/PdfPrintJob.h"
#include "sheets/ui/StationDocuments.h"
#include "tests/sheets/StationPrintFixture.h"
#include "tests/support/QtTestMain.h"

// A station's associated documents printed after its sheets, on the run's printer, through stand-in lp and soffice
// programs that record their arguments one per line, each call ending with "--".
class TTestStationDocuments : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void documentsArePrintedInOrderOnTheChosenPrinter();
    void aMissingOrFailingDocumentStopsTheRest_data();
    void aMissingOrFailingDocumentStopsTheRest();

private:
    QString Document(const QString& name);
    void PrintWith(const QStringList& documents);
    QStringList Calls() const;

    std::unique_ptr<TStationPrintFixture> F;
    std::unique_ptr<QTemporaryDir> FDir;
    // PATH as it was before init, kept as bytes so it can be restored unchanged.
    QByteArray FSavedPath;
};

void TTestStationDocuments::init()
{
    F = std::make_unique<TStationPrintFixture>();
    FDir = std::make_unique<QTemporaryDir>();
    QDir(FDir->path()).mkdir(QStringLiteral("bin"));
    const QString log = FDir->filePath(QStringLiteral("calls.log"));
    for (const QString& program : {QStringLiteral("lp"), QStringLiteral("soffice")}) {
        const QString path = FDir->filePath(QStringLiteral("bin/") + program);
        QFile script(path);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // %1 is the program's name and %2 the log. An argument containing "fail" is still logged,
        // but the script then exits with 3 before it writes the closing "--".
        script.write(QStringLiteral("#!/bin/sh\necho %1 >> '%2'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%2'; "
                                    "case \"$a\" in *fail*) exit 3;; esac; done\necho -- >> '%2'\n")
                         .arg(program, log)
                         .toUtf8());
        script.close();
        // Without the execute permission the scripts would not be run as programs from PATH.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    FSavedPath = qgetenv("PATH");
    // The folder goes in front so that the scripts are found before any installed lp or soffice.
    qputenv("PATH", FDir->filePath(QStringLiteral("bin")).toLocal8Bit() + ':' + FSavedPath);
    F->AddItems(ptCandidate, 1);
    F->Printer->Choices.Documents = true;
    // The printer hands each document to this function; the Documents choice above has to be on as
    // well.
    F->Printer->PrintDocument = PrintAssociatedDocument;
}

void TTestStationDocuments::cleanup()
{
    qputenv("PATH", FSavedPath);
    F.reset();
    FDir.reset();
}

QString TTestStationDocuments::Document(const QString& name)
{
    const QString path = FDir->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("document");
    }
    return path;
}

void TTestStationDocuments::PrintWith(const QStringList& documents)
{
    // The header holds the documents as one string with CR LF between the paths.
    F->Station->Header().fDocuments = documents.join(QStringLiteral("\r\n"));
    TPdfPrintJob job(FDir->filePath(QStringLiteral("sheets.pdf")), twsA4, QStringLiteral("Office Laser"));
    F->Printer->PrintStation(true, &job);
}

QStringList TTestStationDocuments::Calls() const
{
    QFile file(FDir->filePath(QStringLiteral("calls.log")));
    // No log file means that no program was called, which is an empty list and not an error.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("--\n"), Qt::SkipEmptyParts);
}

void TTestStationDocuments::documentsArePrintedInOrderOnTheChosenPrinter()
{
    const QString plain = Document(QStringLiteral("notes.pdf"));
    // Spaces, an apostrophe and double quotes would be split or changed by a shell, so the name
    // must arrive as one untouched argument.
    const QString odd = Document(QStringLiteral("it's a \"quoted\" name.txt"));
    const QString office = Document(QStringLiteral("brief.docx"));
    PrintWith({plain, odd, office});
    const QStringList calls = Calls();
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls.at(0), QStringLiteral("lp\n-d\nOffice Laser\n") + plain + u'\n');
    QCOMPARE(calls.at(1), QStringLiteral("lp\n-d\nOffice Laser\n") + odd + u'\n');
    // The .docx goes to soffice, while the .pdf and .txt files above go to lp; the printer's name
    // with its space stays one argument in both.
    QCOMPARE(calls.at(2), QStringLiteral("soffice\n--headless\n--pt\nOffice Laser\n") + office + u'\n');
}

void TTestStationDocuments::aMissingOrFailingDocumentStopsTheRest_data()
{
    QTest::addColumn<QString>("bad");
    QTest::addRow("missing") << QStringLiteral("missing.pdf");
    QTest::addRow("failing") << QStringLiteral("fail.pdf");
}

void TTestStationDocuments::aMissingOrFailingDocumentStopsTheRest()
{
    QFETCH(QString, bad);
    const QString first = Document(QStringLiteral("first.pdf"));
    // Only the "failing" case creates its file; its name then makes the script exit with 3. The
    // "missing" path is never created.
    const QString badPath = bad == QLatin1String("missing.pdf") ? FDir->filePath(bad) : Document(bad);
    const QString last = Document(QStringLiteral("last.pdf"));
    try {
        PrintWith({first, badPath, last});
        QFAIL("the documents were printed all the same");
    } catch (const ETwError& error) {
        QVERIFY2(error.Message().contains(badPath), qPrintable(error.Message()));
    }
    // A failing call has no closing "--", so the log is searched as a whole instead of being
    // counted by calls.
    const QString log = Calls().join(QString());
    QVERIFY(log.contains(first));
    QVERIFY(!log.contains(last));
}

VT_QTEST_MAIN(TTestStationDocuments)
#include "TestStationDocuments.moc"
