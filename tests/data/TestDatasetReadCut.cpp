#include <gtest/gtest.h>

#include <QSqlError>

#include "foundation/Exceptions.h"
#include "data/twTable.h"
#include "tests/data/DatasetFixture.h"
#include "tests/support/ReadCut.h"

// A dataset whose rows are cut short while it opens: on PostgreSQL its statement cancelled or its session ended
// from another session after the first row, on SQLite a damaged page met part-way. The open raises the database's
// error and the dataset stays closed, so that no part of the rows is shown as all of them; the connection can be
// made again and the dataset then opens with every row.
namespace
{
    class TDatasetReadCut : public TDatasetTest
    {
    protected:
        void SetUpDatabase() override
        {
            TDatasetTest::SetUpDatabase();
            Exec(QStringLiteral("INSERT INTO cands (examno, candref, candname) WITH RECURSIVE s(n) AS (SELECT 1 "
                                "UNION ALL SELECT n + 1 FROM s WHERE n < ?) SELECT 1, n, ? FROM s"),
                 {RowCount(), QString(60, u'x')});
        }

        // More rows than the connection's buffers hold, so that the server is still sending when the open is cut.
        int RowCount() const
        {
            return Kind() == TSqlDialectKind::skPostgreSQL ? 100000 : 20000;
        }
    };

    TEST_P(TDatasetReadCut, AnOpenCutShortRaisesAndLeavesTheDatasetClosed)
    {
        const bool postgres = Kind() == TSqlDialectKind::skPostgreSQL;
        QList<TestSupport::TSessionCut> cuts {TestSupport::scCancel};
        if (postgres) {
            cuts << TestSupport::scTerminate;
        } else {
            Db().close();
            TestSupport::DamageMiddleLeafPage(Database().Params().DataSource, QStringLiteral("cands"));
            ASSERT_TRUE(Db().open());
        }
        QSqlDatabase other = Database().OpenConnection();
        for (const TestSupport::TSessionCut cut : cuts) {
            SCOPED_TRACE(TestSupport::SessionCutName(cut).toStdString());
            TtwTable table;
            table.SetTableName(QStringLiteral("cands"));
            table.SetBeforeOpen([](TtwDataset& dataset) {
                if (!dataset.HasCalculatedField(QStringLiteral("seen"))) {
                    dataset.AddCalculatedField(QStringLiteral("seen"), QMetaType::Int);
                }
            });
            int rows = 0;
            // The rows are calculated as they come: the first one cuts the read.
            table.SetOnCalcFields([&](TtwDataset&) {
                if (++rows == 1 && postgres) {
                    EXPECT_GE(TestSupport::CutOtherSessions(other, cut), 1);
                }
            });
            EXPECT_THROW(table.Open(), EDatabaseError);
            EXPECT_LT(rows, RowCount());
            EXPECT_FALSE(table.Active());
            EXPECT_EQ(table.RecordCount(), 0);
            if (!postgres) {
                continue;
            }
            if (cut == TestSupport::scTerminate) {
                Db().close();
                ASSERT_TRUE(Db().open()) << Db().lastError().text().toStdString();
            }
            table.SetOnCalcFields(nullptr);
            table.Open();
            EXPECT_TRUE(table.Active());
            EXPECT_EQ(table.RecordCount(), RowCount());
        }
    }

    // On SQLite a table without calculated fields is read straight from the statement: the damaged page raises there
    // as well, and no part of the rows is kept.
    TEST_P(TDatasetReadCut, AnOpenReadStraightFromTheStatementRaisesWhenCutShort)
    {
        if (Kind() != TSqlDialectKind::skSQLite) {
            GTEST_SKIP() << "the rows are read straight from the statement on SQLite only";
        }
        Db().close();
        TestSupport::DamageMiddleLeafPage(Database().Params().DataSource, QStringLiteral("cands"));
        ASSERT_TRUE(Db().open());
        TtwTable table;
        table.SetTableName(QStringLiteral("cands"));
        EXPECT_THROW(table.Open(), EDatabaseError);
        EXPECT_FALSE(table.Active());
        EXPECT_EQ(table.RecordCount(), 0);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TDatasetReadCut);
} // namespace
