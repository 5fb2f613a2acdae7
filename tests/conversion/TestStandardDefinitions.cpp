/*
 * Checks that the built-in OSCE station sheet and examination type get into a new database, and
 * that a later start adds nothing. The installer works through a definition import passed in by
 * the caller, returns whether it installed anything and lists the names. The second test stores an
 * examination type under the standard name beforehand and expects the installer to leave it alone
 * while still adding the sheet.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sql/SqlExec.h"
#include "platform/zip/ZipArchive.h"
#include "model/ClientDefs.h"
#include "model/Globals.h"
#include "model/SheetDefs.h"
#include "conversion/DefinitionImport.h"
#include "conversion/StandardDefinitions.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/support/DialectTest.h"

namespace
{
    // The session connected to a fresh database of each dialect.
    class TStandardDefinitionsTest : public TModelSessionTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelSessionTest::SetUpDatabase();
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
            FGlobals->LoadSheets();
        }

        int Stored(const QString& condition)
        {
            // The condition is appended as raw SQL after WHERE, so it can't be empty; a caller
            // that wants all rows passes "1 = 1".
            return SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM sheets WHERE ") + condition).toInt();
        }
    };

    TEST_P(TStandardDefinitionsTest, ANewDatabaseGetsTheStandardDefinitionsOnce)
    {
        TDefinitionImport import(*FGlobals);
        QStringList installed;
        ASSERT_TRUE(InstallStandardDefinitions(import, &installed));
        // The order matters to this comparison: the sheet comes before the examination type that
        // shares its areas.
        EXPECT_EQ(installed, QStringList({QStringLiteral("osce-station"), QStringLiteral("osce")}));
        // Sheets and examination types share one table; filetype tells them apart, 1 for the sheet
        // and 2 for the type.
        EXPECT_EQ(Stored(QStringLiteral("filetype = 1 AND filename = 'osce-station'")), 1);
        EXPECT_EQ(Stored(QStringLiteral("filetype = 2 AND filename = 'osce'")), 1);

        // What the new-examination dialog offers, read back from the database as a later start reads it.
        FGlobals->LoadSheets();
        const TSheetDef* sheet = FGlobals->SheetList().Find(QStringLiteral("osce-station"));
        // Stops the test here if the sheet is missing, as the pointer is dereferenced from now on.
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->fDescription, QStringLiteral("Standard OSCE Station Sheet (A4)"));
        EXPECT_FALSE(sheet->fDecode.isEmpty()) << "the decode file travels in the row";
        EXPECT_EQ(sheet->fScoreText,
                  QStringList({QStringLiteral("Not done"), QStringLiteral("Partly done"), QStringLiteral("Done")}));
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM pages WHERE image IS NOT NULL")).toInt(), 1)
            << "the blank form is the sheet's page picture";
        const TClientDef* client = FGlobals->ClientList(osOSCE).Find(QStringLiteral("osce"));
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->fDescription, QStringLiteral("Standard OSCE"));
        EXPECT_TRUE(client->fExaminerSheet);
        EXPECT_TRUE(client->fRolePlayerSheet);
        EXPECT_EQ(client->fSheetAreas.Count(), sheet->fSheetAreas.Count()) << "the type shares the sheet's areas";

        // The next start finds them in the database: nothing is installed again.
        installed.clear();
        // The same import object is used again, so only the stored rows can make the difference.
        EXPECT_FALSE(InstallStandardDefinitions(import, &installed));
        EXPECT_TRUE(installed.isEmpty());
        EXPECT_EQ(Stored(QStringLiteral("1 = 1")), 2);
    }

    TEST_P(TStandardDefinitionsTest, AnOwnDefinitionOfTheSameNameStays)
    {
        // An administrator's own examination type named like the standard one, installed from the shared folder
        // before the program's own.
        QTemporaryDir shared;
        // Unpacks the standard archives and deletes them, leaving loose definition files in the
        // folder with the contents ImportClient needs.
        for (const QString& archive : PlaceStandardDefinitions(shared.path())) {
            ExtractZipArchive(QDir(shared.path()).filePath(archive), shared.path());
            QFile::remove(QDir(shared.path()).filePath(archive));
        }
        QFile ini(QDir(shared.path()).filePath(QStringLiteral("osce.cdi")));
        // Opening for writing only truncates the file, so the text below replaces the standard
        // osce.cdi completely.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Definition]\r\nFile=osce\r\nDescription=Our OSCE\r\nType=OSCE\r\n");
        // Closing flushes the text to disk before the import reads it.
        ini.close();
        TDefinitionImport import(*FGlobals);
        // The path is given without an extension, unlike the archives passed to the other imports.
        ASSERT_TRUE(import.ImportClient(QDir(shared.path()).filePath(QStringLiteral("osce")), nullptr));

        QStringList installed;
        EXPECT_TRUE(InstallStandardDefinitions(import, &installed));
        // Only the sheet is new; the name osce is already taken and is neither replaced nor
        // listed.
        EXPECT_EQ(installed, QStringList({QStringLiteral("osce-station")}));
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT description FROM sheets WHERE filename = 'osce'")).toString(),
                  QStringLiteral("Our OSCE"));
        // Two rows in all: the administrator's own type and the standard sheet.
        EXPECT_EQ(Stored(QStringLiteral("1 = 1")), 2);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TStandardDefinitionsTest);
} // namespace
