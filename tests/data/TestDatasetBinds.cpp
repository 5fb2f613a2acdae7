#include <gtest/gtest.h>

#include "data/twTable.h"
#include "tests/data/DatasetFixture.h"

namespace
{
    // A dataset's write statements keep their values from one row to the next and bind only what changed: every
    // row must still store its own values, whatever repeats, turns NULL or changes only its type.
    class TDatasetBinds : public TDatasetTest
    {
    protected:
        void SetUpDatabase() override
        {
            TDatasetTest::SetUpDatabase();
            // SQLite keeps the type of each value of a column declared without one.
            const QString anyType =
                Kind() == TSqlDialectKind::skSQLite ? QString() : QStringLiteral("DOUBLE PRECISION");
            Exec(QStringLiteral("CREATE TABLE marks (id %1, candref INTEGER, label %2, weight %3, photo %4)")
                     .arg(Dialect().IdentityColumnType(),
                          Dialect().TextColumnType(),
                          anyType,
                          Dialect().BlobColumnType()));
        }

        struct TMark
        {
            int CandRef;
            QVariant Label;
            QVariant Weight;
            QVariant Photo;
        };

        void Write(TtwTable& table, const TMark& mark)
        {
            table.FieldByName(QStringLiteral("candref")).SetAsInteger(mark.CandRef);
            table.FieldByName(QStringLiteral("label")).SetValue(mark.Label);
            table.FieldByName(QStringLiteral("weight")).SetValue(mark.Weight);
            table.FieldByName(QStringLiteral("photo")).SetValue(mark.Photo);
            table.Post();
        }

        void ExpectStored(const TMark& mark)
        {
            SCOPED_TRACE(mark.CandRef);
            const QVariantList key {mark.CandRef};
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM marks WHERE candref = ?"), key).toInt(), 1);
            const QVariant label = Scalar(QStringLiteral("SELECT label FROM marks WHERE candref = ?"), key);
            EXPECT_EQ(label.isNull(), mark.Label.isNull());
            EXPECT_EQ(label.toString(), mark.Label.toString());
            const QVariant weight = Scalar(QStringLiteral("SELECT weight FROM marks WHERE candref = ?"), key);
            EXPECT_EQ(weight.isNull(), mark.Weight.isNull());
            EXPECT_DOUBLE_EQ(weight.toDouble(), mark.Weight.toDouble());
            const QVariant photo = Scalar(QStringLiteral("SELECT photo FROM marks WHERE candref = ?"), key);
            EXPECT_EQ(photo.isNull(), mark.Photo.isNull());
            EXPECT_EQ(photo.toByteArray(), mark.Photo.toByteArray());
        }
    };

    TEST_P(TDatasetBinds, RowsWrittenInTurnStoreEachTheirOwnValues)
    {
        const QVariant none;
        const QVariant bytes = QByteArray("\x00\x01\x02", 3);
        const QList<TMark> appended {
            {1, QStringLiteral("same"), 2.0, bytes},
            {2, QStringLiteral("same"), 2.0, bytes},                 // all repeated but the key
            {3, none, 2.0, QByteArray("\x00\x01\x03", 3)},           // text turns NULL, bytes of one length differ
            {4, none, none, QByteArray("\x00\x01\x03", 3)},          // a number turns NULL
            {5, QStringLiteral("SAME"), 1.5, QByteArray("\x07", 1)}, // text differing in case only, a number after NULL
            {6, QStringLiteral("SAME"), 1.5, QByteArray("\x07", 1)},
            {7, QStringLiteral("same"), 0.5, none},
        };
        TtwTable table;
        table.SetTableName(QStringLiteral("marks"));
        table.Open();
        for (const TMark& mark : appended) {
            table.Append();
            Write(table, mark);
        }
        for (const TMark& mark : appended) {
            ExpectStored(mark);
        }

        // Edits of one changed column each, the rows found by keys bound in turn.
        table.First();
        for (int row = 0; row < 3; ++row, table.Next()) {
            table.Edit();
            table.FieldByName(QStringLiteral("label")).SetAsString(QStringLiteral("edited"));
            table.Post();
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM marks WHERE label = 'edited'")).toInt(), 3);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM marks WHERE candref <= 3 AND label = 'edited'")).toInt(),
                  3);

        if (Kind() == TSqlDialectKind::skSQLite) {
            // The same number as an integer and as a real: the second is bound again and keeps its type.
            table.Append();
            Write(table, {8, none, 3, none});
            table.Append();
            Write(table, {9, none, 3.0, none});
            EXPECT_EQ(Scalar(QStringLiteral("SELECT typeof(weight) FROM marks WHERE candref = 8")).toString(),
                      QStringLiteral("integer"));
            EXPECT_EQ(Scalar(QStringLiteral("SELECT typeof(weight) FROM marks WHERE candref = 9")).toString(),
                      QStringLiteral("real"));
        }
    }

    VT_INSTANTIATE_DIALECT_TESTS(TDatasetBinds);
} // namespace
