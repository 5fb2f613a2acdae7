/*
 * Exercises the import of sheet and client definitions from zip archives into a freshly created
 * database, once per SQL dialect. The helpers build ini text and pack it into archives in a
 * temporary folder; the tests then import a whole folder, a picked list of files or a single file.
 * Results are checked on three sides: rows in the database, the in-memory lists of the session's
 * globals, and the log or name list the import fills in. The globals must be connected and their
 * sheets loaded before an import, which the fixture does.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sql/SqlExec.h"
#include "data/DatasetRoutines.h"
#include "model/ClientDefs.h"
#include "model/Globals.h"
#include "model/ScriptedPrompt.h"
#include "model/SheetDefs.h"
#include "conversion/DefinitionImport.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/support/DialectTest.h"

namespace
{
    using TEntries = QList<QPair<QString, QByteArray>>;

    // A zip archive of the entries, written with libzip.
    void WriteZip(const QString& fileName, const TEntries& entries)
    {
        int error = 0;
        // Truncating lets a test write the same file name twice, as the replacement test does with
        // c.cdf.
        zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        for (const auto& [name, data] : entries) {
            // The last argument 0 leaves the buffer owned by the caller. libzip reads it only in
            // zip_close, so the entries must stay alive until then.
            zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
            ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE), 0);
        }
        // Nothing reaches the disk before this call, so a failure to write shows up here.
        ASSERT_EQ(zip_close(archive), 0);
    }

    QByteArray SheetIni(const char* file, const char* description)
    {
        // Five columns and a single field give the figures checked later: the decode list "43210"
        // and one extrafields row per definition.
        return QByteArray("[Definition]\r\nFile=") + file + "\r\nDescription=" + description
               + "\r\n[Decode]\r\nNoOfColumns=5\r\n[Fields]\r\nCount=1\r\n[Field1]\r\nName=Ward\r\n";
    }

    QByteArray ClientIni(const char* file, const char* description, const char* type, bool enhanced)
    {
        // Opens a second [Definition] section instead of extending the first, so Type counts only
        // because the reader merges sections of the same name.
        return SheetIni(file, description) + "[Definition]\r\nType=" + type
               + "\r\n[Printing]\r\nEnhancedScoring=" + (enhanced ? "1" : "0") + "\r\n";
    }

    // The session connected to a fresh database of each dialect, with a folder for archives.
    class TDefinitionImportTest : public TModelSessionTest
    {
    protected:
        // The base class prepares the database first; connecting and loading the sheets build on
        // it. An empty optional from ConnectAtStartup is the success case.
        void SetUpDatabase() override
        {
            TModelSessionTest::SetUpDatabase();
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
            FGlobals->LoadSheets();
        }

        QString Archive(const char* name) const
        {
            return FArchives.filePath(QString::fromLatin1(name));
        }

        int Stored(const char* table)
        {
            // A table name cannot be a bound parameter, so it is put into the text; pass literals
            // only.
            return SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
        }

        QTemporaryDir FArchives;
    };

    TEST_P(TDefinitionImportTest, AFolderInstallsOnlyWhatTheDatabaseLacks)
    {
        WriteZip(Archive("a.sdf"), {{QStringLiteral("a.sdi"), SheetIni("a", "Sheet A")}});
        QStringList list;
        // This overload takes a folder, returns whether anything was installed and puts the
        // installed names in the list. The null log means nobody is asked about stored
        // definitions.
        ASSERT_TRUE(TDefinitionImport(*FGlobals).ImportDefinitions(FArchives.path() + u'/', nullptr, &list));
        EXPECT_EQ(list, QStringList({QStringLiteral("a")}));
        EXPECT_EQ(Stored("sheets"), 1);
        EXPECT_EQ(Stored("extrafields"), 1) << "the ini's fields are the definition's, not the database's";
        EXPECT_EQ(Stored("pages"), 1);
        ASSERT_NE(FGlobals->SheetList().Find(QStringLiteral("a")), nullptr);
        // NoOfColumns=5 becomes the positions from 4 down to 0.
        EXPECT_EQ(FGlobals->SheetList().Find(QStringLiteral("a"))->fDecodeList, QStringLiteral("43210"));

        // A stored sheet archive is passed over; a new client archive lands in its style's list.
        WriteZip(Archive("b.cdf"), {{QStringLiteral("B.CDI"), ClientIni("b", "Client B", "EMQ", false)}});
        // The content is a valid client definition, but the .txt extension keeps the folder import
        // from picking it up; the count below stays at 2, for a and b.
        WriteZip(Archive("notes.txt"), {{QStringLiteral("b.cdi"), ClientIni("n", "Not one", "EMQ", false)}});
        list.clear();
        ASSERT_TRUE(TDefinitionImport(*FGlobals).ImportDefinitions(FArchives.path() + u'/', nullptr, &list));
        EXPECT_EQ(list, QStringList({QStringLiteral("b")}));
        EXPECT_EQ(Stored("sheets"), 2);
        EXPECT_NE(FGlobals->ClientList(osExtended).Find(QStringLiteral("b")), nullptr);
        // With a and b both stored there is nothing left to install, which is reported as false.
        EXPECT_FALSE(TDefinitionImport(*FGlobals).ImportDefinitions(FArchives.path() + u'/', nullptr, &list));
    }

    TEST_P(TDefinitionImportTest, PickedFilesAreCheckedLoggedAndCopied)
    {
        // An archive must hold a definition named like itself; y.sdi inside x.sdf is refused.
        WriteZip(Archive("x.sdf"), {{QStringLiteral("y.sdi"), SheetIni("y", "Wrong name")}});
        // An entry whose path climbs out of the extraction folder is refused too, and logged with
        // a different number than the name mismatch.
        WriteZip(Archive("evil.sdf"), {{QStringLiteral("../evil.sdi"), SheetIni("e", "Evil")}});
        // An unknown type is no error: the definition is installed and lands in the osNone list.
        WriteZip(Archive("c.cdf"), {{QStringLiteral("c.cdi"), ClientIni("c", "Client C", "NONSENSE", false)}});
        QFile text(Archive("readme.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.close();
        QTemporaryDir shared;

        QStringList log;
        // This overload takes single files, returns how many were installed and copies those to
        // the shared folder. One bad file does not stop the rest: three are refused and the fourth
        // goes in, with log lines in the order of the input.
        const int installed = TDefinitionImport(*FGlobals).ImportDefinitions(
            {Archive("readme.txt"), Archive("x.sdf"), Archive("evil.sdf"), Archive("c.cdf")}, &log, shared.path());
        EXPECT_EQ(installed, 1);
        EXPECT_EQ(log,
                  QStringList({QStringLiteral("File ") + Archive("readme.txt")
                                   + QStringLiteral(" does not have valid extension"),
                               QStringLiteral("Cannot open ") + Archive("x.sdf")
                                   + QStringLiteral(" (2).\r\nThis is not a valid Vantrel definition file."),
                               QStringLiteral("Cannot open ") + Archive("evil.sdf")
                                   + QStringLiteral(" (1).\r\nThis is not a valid Vantrel definition file."),
                               QStringLiteral("Exam Definition 'c' imported.")}));
        EXPECT_EQ(Stored("sheets"), 1);
        EXPECT_NE(FGlobals->ClientList(osNone).Find(QStringLiteral("c")), nullptr);
        EXPECT_TRUE(QFile::exists(QDir(shared.path()).filePath(QStringLiteral("c.cdf"))));
        EXPECT_FALSE(QFile::exists(QDir(shared.path()).filePath(QStringLiteral("x.sdf"))));

        // Installing an archive from the shared folder itself keeps it there.
        log.clear();
        TScriptedPrompt prompt;
        // Declared after the prompt, so it is destroyed before the prompt it refers to.
        TPromptScope scope(prompt);
        // c is stored by now and a log is passed, so the import asks before replacing it.
        prompt.AddAnswers({pbYes});
        EXPECT_EQ(TDefinitionImport(*FGlobals).ImportDefinitions(
                      {QDir(shared.path()).filePath(QStringLiteral("c.cdf"))}, &log, shared.path()),
                  1);
        // Source and target of the copy are the same file here, and it must survive that.
        EXPECT_TRUE(QFile::exists(QDir(shared.path()).filePath(QStringLiteral("c.cdf"))));
    }

    TEST_P(TDefinitionImportTest, AnExistingDefinitionIsReplacedOnlyOnYes)
    {
        // Set before the import because the expected log lines and the question open with this
        // word.
        FGlobals->ExamSettings().ExamLabel = QStringLiteral("OSCE");
        WriteZip(Archive("c.cdf"), {{QStringLiteral("c.cdi"), ClientIni("c", "Client C", "OSCE", false)}});
        QStringList log;
        ASSERT_TRUE(TDefinitionImport(*FGlobals).ImportDefinition(Archive("c.cdf"), &log));
        // Kept to show that a No leaves the very same row in place, not an equal one written anew.
        const int firstId = SqlScalar(Db(), QStringLiteral("SELECT id FROM sheets")).toInt();

        // Without a log a stored definition is never touched.
        EXPECT_FALSE(TDefinitionImport(*FGlobals).ImportDefinition(Archive("c.cdf"), nullptr));

        TScriptedPrompt prompt;
        TPromptScope scope(prompt);
        // Used up in order: the first import below gets No, the second Yes.
        prompt.AddAnswers({pbNo, pbYes});
        // Only EnhancedScoring differs from the stored version, so the column and the option tell
        // which of the two is in force.
        WriteZip(Archive("c.cdf"), {{QStringLiteral("c.cdi"), ClientIni("c", "Client C", "OSCE", true)}});
        log.clear();
        EXPECT_FALSE(TDefinitionImport(*FGlobals).ImportDefinition(Archive("c.cdf"), &log));
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT id FROM sheets")).toInt(), firstId);
        EXPECT_FALSE(FGlobals->Options().EnhancedScoring);

        EXPECT_TRUE(TDefinitionImport(*FGlobals).ImportDefinition(Archive("c.cdf"), &log));
        EXPECT_EQ(log,
                  QStringList({QStringLiteral("OSCE Definition 'c' not imported."),
                               QStringLiteral("OSCE Definition 'c' updated.")}));
        // Must hold before at(0) is read. The question names the description, whereas the log uses
        // the file name.
        ASSERT_EQ(prompt.Messages().size(), 2);
        EXPECT_EQ(prompt.Messages().at(0).Text,
                  QStringLiteral("OSCE Definition 'Client C' already exists.\r\nOverwrite it?"));
        EXPECT_EQ(Stored("sheets"), 1);
        // The old field row has to go with the old definition; otherwise there would be two.
        EXPECT_EQ(Stored("extrafields"), 1);
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT enhancedscoring FROM sheets")).toInt(), 1);
        EXPECT_TRUE(FGlobals->Options().EnhancedScoring);
        // Counts the entries by description, since a lookup by name would not reveal an old entry
        // left beside the new one.
        int listed = 0;
        for (int i = 0; i < FGlobals->ClientList(osOSCE).Count(); ++i) {
            listed += FGlobals->ClientList(osOSCE).Strings(i) == QStringLiteral("Client C") ? 1 : 0;
        }
        EXPECT_EQ(listed, 1);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TDefinitionImportTest);
} // namespace
