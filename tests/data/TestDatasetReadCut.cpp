#include <functional>

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QSqlError>

#include "foundation/Exceptions.h"
#include "data/DatasetTableModel.h"
#include "data/twQuery.h"
#include "data/twTable.h"
#include "tests/data/DatasetFixture.h"
#include "tests/support/ReadCut.h"

// A dataset whose rows are cut short while it opens or reads them again: on PostgreSQL its statement cancelled or its
// session ended from another session after the first row, on SQLite a damaged page met part-way. The read raises the
// database's error and the dataset is either closed or holds the rows it had, whole, so that no part of the rows is
// shown as all of them; the connection can be made again and the dataset then opens with every row.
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

    // The ways a dataset open with every row reads them again.
    struct TReadAgain
    {
        const char* Name;
        std::function<void(TtwDataset&)> Run;
    };

    const TReadAgain ReadsAgain[] = {
        {"refresh", [](TtwDataset& table) { table.Refresh(); }},
        {"natural order again", [](TtwDataset& table) { table.SetIndexFieldNames(QString()); }},
        {"new filter", [](TtwDataset& table) { table.SetFilter(QStringLiteral("examno = 1")); }},
        {"filter lifted", [](TtwDataset& table) { table.SetFilter(QString()); }},
        {"statement run again", [](TtwDataset& table) { static_cast<TtwQuery&>(table).Open(); }},
    };

    // A read again cut short raises; the dataset is then closed, or holds every row it had (its order too), and the
    // grid shows the same; never a part of them.
    TEST_P(TDatasetReadCut, AReadAgainCutShortLeavesTheRowsItHadOrNone)
    {
        const bool postgres = Kind() == TSqlDialectKind::skPostgreSQL;
        const QList<TestSupport::TSessionCut> cuts =
            postgres ? QList {TestSupport::scCancel, TestSupport::scTerminate} : QList {TestSupport::scCancel};
        // On SQLite each case damages a copy of the whole file.
        const QString file = Database().Params().DataSource;
        const QString whole = file + QStringLiteral(".whole");
        int cases = 0;
        int raised = 0;
        QSqlDatabase other;
        if (postgres) {
            other = Database().OpenConnection();
        } else {
            Db().close();
            ASSERT_TRUE(QFile::copy(file, whole));
        }
        for (const TReadAgain& readAgain : ReadsAgain) {
            for (const TestSupport::TSessionCut cut : cuts) {
                SCOPED_TRACE(QStringLiteral("%1, %2")
                                 .arg(QLatin1String(readAgain.Name),
                                      postgres ? TestSupport::SessionCutName(cut) : QStringLiteral("damaged page"))
                                 .toStdString());
                if (!postgres) {
                    Db().close();
                    QFile::remove(file);
                    ASSERT_TRUE(QFile::copy(whole, file));
                }
                if (!Db().isOpen() || cut == TestSupport::scTerminate) {
                    Db().close();
                    ASSERT_TRUE(Db().open()) << Db().lastError().text().toStdString();
                }
                ++cases;
                TtwQuery table;
                table.SQL() = {QStringLiteral("SELECT * FROM cands")};
                table.SetUpdateTable(QStringLiteral("cands"));
                table.AddCalculatedField(QStringLiteral("seen"), QMetaType::Int);
                if (QLatin1String(readAgain.Name) == QLatin1String("filter lifted")) {
                    table.SetFilter(QStringLiteral("examno = 1"));
                }
                bool armed = false;
                // The rows are calculated as they come: the first one read again cuts the read.
                table.SetOnCalcFields([&](TtwDataset&) {
                    if (armed && postgres) {
                        armed = false;
                        EXPECT_GE(TestSupport::CutOtherSessions(other, cut), 1);
                    }
                });
                table.Open();
                table.SetIndexFieldNames(QStringLiteral("candref"));
                table.Last();
                ASSERT_EQ(table.RecordCount(), RowCount());
                TDatasetTableModel model(&table);
                QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
                if (!postgres) {
                    ASSERT_TRUE(TestSupport::DamageMiddleLeafPage(Db(), QStringLiteral("cands")));
                }
                armed = true;
                try {
                    readAgain.Run(table);
                } catch (const EDatabaseError&) {
                    ++raised;
                }
                table.SetOnCalcFields(nullptr);
                // A server that had sent its last row before the cut reached it ends the read whole, which is then
                // right to show.
                EXPECT_EQ(model.rowCount(), table.RecordCount());
                if (table.Active()) {
                    ASSERT_EQ(table.RecordCount(), RowCount());
                    EXPECT_EQ(table.IndexFieldNames(), QStringLiteral("candref"));
                    const int candref = table.FieldByName(QStringLiteral("candref")).Index();
                    for (const int row : {0, RowCount() / 2, RowCount() - 1}) {
                        EXPECT_EQ(table.ValueAt(row, candref).toInt(), row + 1);
                    }
                } else {
                    EXPECT_EQ(table.RecordCount(), 0);
                    EXPECT_GE(resets.count(), 1) << "the grid is told the rows went";
                }
            }
        }
        // The rows outnumber what the connection buffers, so most cuts land while the server is still sending.
        EXPECT_GE(raised, cases / 2);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TDatasetReadCut);
} // namespace
