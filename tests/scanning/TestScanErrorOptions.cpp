/*
 * Saves scan error options with one TScanErrorOptions object, reads them back with a fresh one,
 * and looks at the raw stored text in between. With a connection set, the values go to the
 * userconfig table under the object's root, and that suite runs on each SQL dialect; without one
 * they go to the product's ini file. Both stores shorten a log path under the local data folder to
 * a tag, so the stored form is checked as well as the expanded path. Once the connection is gone,
 * saving must fail and not switch to the ini file.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "foundation/PathTagTable.h"
#include "foundation/StandardFolders.h"
#include "scanning/ScanErrorOptions.h"
#include "tests/scanning/ScanningFixture.h"
#include "tests/support/DialectTest.h"

namespace
{
    // The settings table of a fresh database, in a temporary home.
    class TScanErrorOptionsTable : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            // The base goes first because Db() and Dialect() are used below. FHome is a member and
            // so already built, which means the path tags are reset with the temporary home in
            // effect.
            TDialectTest::SetUpDatabase();
            ResetPathTagTable();
            // A single arg() call fills all four markers, since QString::arg replaces every
            // occurrence of the lowest numbered one.
            ExecSql(Db(),
                    QStringLiteral("CREATE TABLE userconfig (configroot %1, configsection %1, configkey %1, "
                                   "configvalue %1)")
                        .arg(Dialect().TextColumnType()));
            // One row per root, section and key: saving an existing key has to replace its row, as
            // a second insert would be refused.
            ExecSql(Db(),
                    QStringLiteral(
                        "CREATE UNIQUE INDEX userconfig_key ON userconfig (configroot, configsection, configkey)"));
        }

        void TearDown() override
        {
            TDialectTest::TearDown();
            ResetPathTagTable();
        }

        QString Stored(const QString& key)
        {
            // A key without a row comes back as an empty string, which is how the lost connection
            // test sees that nothing was saved.
            return SqlScalar(Db(),
                             QStringLiteral("SELECT configvalue FROM userconfig WHERE configroot = ? AND "
                                            "configsection = 'Scanning' AND configkey = ?"),
                             {QStringLiteral("machine:PC1"), key})
                .toString();
        }

        TestSupport::TTempHome FHome;
    };

    // Needs no database, so its test is a TEST_F and runs once, not once per dialect.
    class TScanErrorOptionsFile : public TScanningFixture
    {
    };
} // namespace

TEST_P(TScanErrorOptionsTable, KeptInTheSettingsTableWithTheFolderAsTags)
{
    TScanErrorOptions options;
    options.Connection = Db();
    options.Root = QStringLiteral("machine:PC1");
    // The table is still empty, so these are the defaults: 519 is 512 + 4 + 2 + 1, four bits set.
    ASSERT_TRUE(options.GetScanErrorOptions());
    EXPECT_EQ(options.ScanOptions.Mask(), 519u);
    EXPECT_EQ(options.ScanLogFile, GetLocalAppDataDir(true) + QStringLiteral("scanlog.txt"));

    options.ScanOptions = TScanOptions {soStopAlways, soLogErrors, soRejectMulti};
    options.ScanLogFile = GetLocalAppDataDir(true) + QStringLiteral("logs/today.txt");
    options.SetScanErrorOptions();
    // Stored as decimal text: 88 is 64 + 16 + 8, three bits for three options. It shares no bit
    // with the default 519, so a read that fell back to the defaults would fail below.
    EXPECT_EQ(Stored(QStringLiteral("Scan Error")), QStringLiteral("88"));
    EXPECT_TRUE(Stored(QStringLiteral("Log File")).startsWith(QLatin1Char('%')))
        << Stored(QStringLiteral("Log File")).toStdString();

    TScanErrorOptions again;
    again.Connection = Db();
    again.Root = QStringLiteral("machine:PC1");
    again.GetScanErrorOptions();
    EXPECT_EQ(again.ScanOptions, options.ScanOptions);
    EXPECT_EQ(again.ScanLogFile, options.ScanLogFile);
}

// Options read over a connection the program has since let go of (it connected again): what is saved is not written
// to the machine's ini file instead, which the user may not write nor the next read look in.
TEST_P(TScanErrorOptionsTable, AConnectionLetGoOfLeavesTheMachineIniAlone)
{
    // Declared outside the block so that it outlives the connection it was read over.
    TScanErrorOptions options;
    {
        QSqlDatabase other = Database().OpenConnection();
        options.Connection = other;
        options.Root = QStringLiteral("machine:PC1");
        ASSERT_TRUE(options.GetScanErrorOptions());
        // The name is taken while the handle still has it; the handle is then cleared, because Qt
        // expects no handle in use when a connection is removed.
        const QString name = other.connectionName();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    options.ScanOptions = TScanOptions {soStopAlways};
    EXPECT_THROW(options.SetScanErrorOptions(), EDatabaseError);
    EXPECT_FALSE(QFile::exists(options.IniDir + GetProductName() + QStringLiteral(".ini")));
    // Asked over the fixture's own connection, which is still open.
    EXPECT_TRUE(Stored(QStringLiteral("Scan Error")).isEmpty());
}

VT_INSTANTIATE_DIALECT_TESTS(TScanErrorOptionsTable);

TEST_F(TScanErrorOptionsFile, WithoutAConnectionTheProductIniKeepsTheTemporaryFolderAsATag)
{
    // Connection and Root stay unset, which selects the ini file.
    TScanErrorOptions options;
    options.GetScanErrorOptions();
    EXPECT_EQ(options.ScanOptions.Mask(), 519u);
    const QString temp = options.TempFolder;
    EXPECT_EQ(temp, GetLocalAppDataDir(true));
    EXPECT_EQ(options.IniDir, GetCommonAppDataDir(true));

    struct TCase
    {
        const char* Name;
        QString LogFile;
        QString Stored;
    };

    // Only a path that begins with the temporary folder gets the tag. The third case has the tag's
    // text in the middle of a path, so it must be neither rewritten on saving nor expanded on
    // reading.
    const TCase cases[] = {
        {"inside the temporary folder", temp + QStringLiteral("logs/scan.txt"), QStringLiteral("TEMP+logs/scan.txt")},
        {"elsewhere", Home() + QStringLiteral("/scan.txt"), Home() + QStringLiteral("/scan.txt")},
        {"holding the tag further in",
         Home() + QStringLiteral("/TEMP+old/scan.txt"),
         Home() + QStringLiteral("/TEMP+old/scan.txt")},
    };
    const QString iniName = options.IniDir + GetProductName() + QStringLiteral(".ini");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // 33 is 32 + 1, again different from the default 519, so the read below cannot pass on
        // defaults.
        options.ScanOptions = TScanOptions {soStopOnMulti, soAutoOverwrite};
        options.ScanLogFile = c.LogFile;
        options.SetScanErrorOptions();
        EXPECT_TRUE(ReadFile(iniName).contains((QStringLiteral("Log File=") + c.Stored).toUtf8()))
            << ReadFile(iniName).constData();
        EXPECT_TRUE(ReadFile(iniName).contains("Scan Error=33"));
        TScanErrorOptions again;
        again.GetScanErrorOptions();
        EXPECT_EQ(again.ScanLogFile, c.LogFile);
        EXPECT_EQ(again.ScanOptions, options.ScanOptions);
    }
}
