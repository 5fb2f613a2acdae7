/*
 * Runs UpgradeDatabaseIfNeeded on a database that still has the old layout, where the bank,
 * examination or manifest is part of the table name, and checks that the rows land in shared
 * tables keyed by columns. The fixture installs the current schema and then takes away version
 * rows 4 to 6, so the shared tables exist while their filling still counts as undone. Each test
 * adds the old tables or rows it needs, runs the upgrade and then reads version rows, data and the
 * table list.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/SqlUtilities.h"
#include "tests/data/UpgradeFixture.h"

namespace
{
    // A database whose migration steps 4 to 6 are still to run, with old per-bank and per-examination tables.
    class TTableMigrationTest : public TUpgradeTest
    {
    protected:
        // Install must come first: it creates the shared tables and writes the version rows.
        // Deleting rows 4 to 6 afterwards makes the upgrade treat just those steps as missing.
        void SetUpDatabase() override
        {
            Install();
            DeleteVersionRows(4, 6);
        }

        // The old layout's tables are spelled as the older program created them, in mixed case.
        QString Q(const char* name)
        {
            // A server that folds unquoted names would otherwise create CARDIOqn under a different
            // spelling, and the steps would meet a name the older program never wrote.
            return Dialect().QuoteCatalogueName(QLatin1String(name));
        }

        void CreateOldTable(const char* name, const QString& columns)
        {
            Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(Q(name), columns));
        }
    };

    TEST_P(TTableMigrationTest, OldTablesMoveIntoTheSharedTables)
    {
        Exec(QStringLiteral("INSERT INTO banks (filename, name) VALUES ('AB', 'Listed bank')"));
        // The flags are separate one-character columns here and become bits of one integer. The
        // column oddcol has no place in the shared table and is there to provoke the warning
        // checked below.
        CreateOldTable("CARDIOqn",
                       QStringLiteral("number INTEGER, version INTEGER, title VARCHAR(100), flag0 VARCHAR(1), "
                                      "flag3 VARCHAR(1), flag31 VARCHAR(1), oddcol INTEGER"));
        // Row 1 sets bits 0, 3 and 31, which read back as the int -2147483639. Row 2 mixes 'F' and
        // NULL, and both must leave their bit unset.
        Exec(QStringLiteral("INSERT INTO %1 VALUES (1, -1, 'Heart', 'T', 'T', 'T', 7), (2, -1, 'Lung', 'F', NULL, "
                            "'F', 8)")
                 .arg(Q("CARDIOqn")));
        CreateOldTable("CARDIOqnqn", QStringLiteral("qnnumber1 INTEGER, qnnumber2 INTEGER"));
        Exec(QStringLiteral("INSERT INTO %1 VALUES (1, 2)").arg(Q("CARDIOqnqn")));
        CreateOldTable("CARDIOosce", QStringLiteral("qnnumber INTEGER, version INTEGER, language INTEGER, text TEXT"));
        Exec(QStringLiteral("INSERT INTO %1 VALUES (1, -1, 0, '{\\rtf1 x}')").arg(Q("CARDIOosce")));
        // A table of bank "ABC", which is no bank: bank "AB" must not take it ("Cqn" is no kind).
        CreateOldTable("ABCqn", QStringLiteral("number INTEGER"));
        // AB is listed in banks, whereas CARDIO is not, so the two prefixes cover a known bank and
        // one that only its tables reveal.
        CreateOldTable("ABkwd", QStringLiteral("qnnumber INTEGER, keyword VARCHAR(50)"));
        Exec(QStringLiteral("INSERT INTO %1 VALUES (3, 'valve')").arg(Q("ABkwd")));
        // The 12 in the name is the examination number, as the row itself has no such column.
        // NEURO appears nowhere else, so only this bankname can bring it into banks.
        CreateOldTable("12examqn", QStringLiteral("examqnno INTEGER, title VARCHAR(100), bankname VARCHAR(8)"));
        Exec(QStringLiteral("INSERT INTO %1 VALUES (10001, 'First', 'NEURO')").arg(Q("12examqn")));
        // Here the prefix 3 is the manifest number, and examno is an ordinary column.
        CreateOldTable("3manifestex", QStringLiteral("examno INTEGER, examorder INTEGER, version INTEGER"));
        Exec(QStringLiteral("INSERT INTO %1 VALUES (12, 1, -1)").arg(Q("3manifestex")));

        // Without ufSilent, so that the interaction gets to see the warning about oddcol.
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), 0, nullptr, {}, {}, &FInteraction));
        EXPECT_TRUE(HasVersion(4));
        EXPECT_TRUE(HasVersion(5));
        EXPECT_TRUE(HasVersion(6));

        // Flags 0, 3 and 31: bit 31 is the sign bit of the integer column.
        EXPECT_EQ(Count(QStringLiteral("SELECT flags FROM qn WHERE bank = 'CARDIO' AND number = 1")),
                  int(1u | 8u | 0x80000000u));
        EXPECT_EQ(Count(QStringLiteral("SELECT flags FROM qn WHERE bank = 'CARDIO' AND number = 2")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM qn WHERE title = 'Heart'")), 1);
        EXPECT_EQ(FInteraction.Warnings,
                  QStringList {QStringLiteral("Unexpected columns [oddcol] in qn table, data will be ignored.")});
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM qnqn WHERE bank = 'CARDIO' AND qnnumber2 = 2")), 1);
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT text FROM osce WHERE bank = 'CARDIO'")).toByteArray(),
                  QByteArray("{\\rtf1 x}"));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM kwd WHERE bank = 'AB' AND keyword = 'valve'")), 1);

        // Banks found only through their tables are added as deleted banks.
        EXPECT_EQ(Count(QStringLiteral("SELECT status FROM banks WHERE filename = 'CARDIO'")), 3);
        EXPECT_EQ(Count(QStringLiteral("SELECT status FROM banks WHERE filename = 'NEURO'")), 3);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM banks WHERE filename = 'ABC'")), 0);

        // An examination that exists only as tables becomes a deleted examination.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 12 AND version = -1 AND status = 4 "
                                       "AND examname = '12' AND newstyle = 'T'")),
                  1);
        // The examno 12 can only have come from the table name.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM examqn WHERE examno = 12 AND examqnno = 10001")), 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM manifests WHERE manifestno = 3 AND status = 4")), 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM manifestex WHERE manifestno = 3 AND examno = 12")), 1);

        // Once their rows have moved, the old tables must be gone; otherwise the same data would
        // exist twice.
        for (const char* table : {"CARDIOqn", "CARDIOqnqn", "CARDIOosce", "ABkwd", "12examqn", "3manifestex"}) {
            EXPECT_FALSE(Dialect().TableExists(Db(), QLatin1String(table))) << table;
        }
        EXPECT_TRUE(Dialect().TableExists(Db(), QStringLiteral("ABCqn")));
        for (const char* table : {"qn", "qnqn", "osce", "kwd", "examqn", "manifestex"}) {
            EXPECT_TRUE(Dialect().TableExists(Db(), QLatin1String(table))) << table;
        }
    }

    TEST_P(TTableMigrationTest, WithoutOldTablesTheStepsAreOnlyRecorded)
    {
        // Counted before the upgrade, so that any table the steps create or drop shows up as a
        // difference.
        const int tables = GetUserTables(Db());
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent, nullptr, {}, {}, &FInteraction));
        EXPECT_TRUE(HasVersion(4) && HasVersion(5) && HasVersion(6));
        EXPECT_EQ(GetUserTables(Db()), tables);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM banks")), 0);
    }

    TEST_P(TTableMigrationTest, FlagBeyond31StopsTheStepAndKeepsTheOldTables)
    {
        // Bit 32 does not fit a 32-bit integer column, so flag31 is the highest flag that can be
        // moved.
        CreateOldTable("XYqn", QStringLiteral("number INTEGER, flag32 VARCHAR(1)"));
        // A second old table of the same bank shows that the failure leaves its neighbours in
        // place too.
        CreateOldTable("XYqnqn", QStringLiteral("qnnumber1 INTEGER"));
        try {
            UpgradeDatabaseIfNeeded(Db(), ufSilent, nullptr, {}, {}, &FInteraction);
            // FAIL returns from the test, so the checks below run only after the expected
            // exception.
            FAIL() << "the step went through";
        } catch (const ETwError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("No more than 31 flags are supported."));
        }
        // With no version row for step 4, the next run finds the step still missing.
        EXPECT_FALSE(HasVersion(4));
        EXPECT_TRUE(Dialect().TableExists(Db(), QStringLiteral("XYqn")));
        EXPECT_TRUE(Dialect().TableExists(Db(), QStringLiteral("XYqnqn")));
        // XY must not have been added as a bank by a step that failed.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM banks")), 0);
    }

    TEST_P(TTableMigrationTest, SharedTablesAreNeverTakenForOldOnes)
    {
        // A bank called "qn" would otherwise see the shared tables qncat, qnqn and qnobjective as its own.
        Exec(QStringLiteral("INSERT INTO banks (filename, name) VALUES ('qn', 'Unlucky name')"));
        // Read as an old name, qncat would split into bank "qn" and kind "cat". This row would
        // then move to cat and its table be dropped, which the last two checks rule out.
        Exec(QStringLiteral("INSERT INTO qncat (bank, qnnumber, catnumber) VALUES ('qn', 1, 1)"));
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent, nullptr, {}, {}, &FInteraction));
        for (const char* table : {"qncat", "qnqn", "qnobjective"}) {
            EXPECT_TRUE(Dialect().TableExists(Db(), QLatin1String(table))) << table;
        }
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM qncat")), 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM cat")), 0);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TTableMigrationTest);
} // namespace
