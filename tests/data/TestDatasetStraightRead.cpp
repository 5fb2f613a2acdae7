#include <cstring>

#include <gtest/gtest.h>

#include <QSqlRecord>

#include "data/twQuery.h"
#include "tests/data/DatasetFixture.h"

// A dataset without calculated fields reads its rows straight from the driver's statement (SQLite) or results
// (PostgreSQL), not through a QVariant the driver makes of every value: the values it holds must be those the driver
// gives, type, null and every bit alike. The same rows read with a calculated field, which the driver gives value by
// value, are the measure.
namespace
{
    class TDatasetStraightRead : public TDatasetTest
    {
    protected:
        void SetUpDatabase() override
        {
            TDatasetTest::SetUpDatabase();
            const bool postgres = Kind() == TSqlDialectKind::skPostgreSQL;
            Exec(
                QStringLiteral("CREATE TABLE kinds (n INTEGER, small SMALLINT, whole INTEGER, large BIGINT, single "
                               "REAL, number DOUBLE PRECISION, words %1, short VARCHAR(20), code CHAR(4), flag %2)")
                    .arg(Dialect().TextColumnType(), postgres ? QStringLiteral("BOOLEAN") : QStringLiteral("INTEGER")));
            const QString insert = QStringLiteral("INSERT INTO kinds (n, small, whole, large, single, number, words, "
                                                  "short, code, flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            Exec(insert,
                 {1,
                  7,
                  100,
                  qlonglong(5000000000),
                  1.5,
                  0.1,
                  QStringLiteral("plain"),
                  QStringLiteral("Čapek"),
                  QStringLiteral("ab"),
                  true});
            Exec(insert,
                 {2,
                  -7,
                  -100,
                  qlonglong(-5000000000),
                  -2.25,
                  1e300,
                  QStringLiteral(""),
                  QStringLiteral("Ødegård"),
                  QStringLiteral("abcd"),
                  false});
            Exec(insert,
                 {3, 0, 0, 0, 0.0, -0.0, QStringLiteral("x"), QStringLiteral(""), QStringLiteral(""), QVariant()});
            Exec(QStringLiteral("INSERT INTO kinds (n) VALUES (4)"));
            // Numbers whose text is hard to read back to the same bits: the widest integers, the largest and smallest
            // doubles (a subnormal among them), and numbers whose shortest text needs every digit.
            const QList<QVariantList> edges = {
                {6, 32767, 2147483647, qlonglong(9223372036854775807), 3.4028234663852886e38, 1.7976931348623157e308},
                {7,
                 -32768,
                 -2147483647 - 1,
                 qlonglong(-9223372036854775807 - 1),
                 1.1754943508222875e-38,
                 4.9406564584124654e-324},
                {8, -1, 1, 1, 0.1, 2.2250738585072014e-308},
                {9, 1, -1, -1, -16777215.0, 0.30000000000000004},
                {10, 9, 10, 11, 1e-10, -123456.78901234567e-5},
            };
            for (const QVariantList& edge : edges) {
                Exec(QStringLiteral("INSERT INTO kinds (n, small, whole, large, single, number) VALUES (?, ?, ?, ?, ?, "
                                    "?)"),
                     edge);
            }
            if (postgres) {
                for (const char* special : {"NaN", "Infinity", "-Infinity"}) {
                    Exec(QStringLiteral("INSERT INTO kinds (n, single, number) VALUES (5, CAST(? AS REAL), "
                                        "CAST(? AS DOUBLE PRECISION))"),
                         {QString::fromLatin1(special), QString::fromLatin1(special)});
                }
            }
        }

        // Every value of every row of the statement, read straight or, with a calculated field, through the driver.
        QList<QVariantList> Read(const QString& sql, bool throughDriver)
        {
            TtwQuery query;
            query.SQL() << sql;
            if (throughDriver) {
                query.SetBeforeOpen([](TtwDataset& dataset) {
                    if (!dataset.HasCalculatedField(QStringLiteral("seen"))) {
                        dataset.AddCalculatedField(QStringLiteral("seen"), QMetaType::Int);
                    }
                });
                query.SetOnCalcFields([](TtwDataset&) {});
            }
            query.Open();
            QList<QVariantList> rows;
            for (query.First(); !query.Eof(); query.Next()) {
                QVariantList values;
                for (int i = 0; i < query.FieldCount(); ++i) {
                    if (query.Fields(i).FieldName() != QStringLiteral("seen")) {
                        values << query.Fields(i).Value();
                    }
                }
                rows << values;
            }
            return rows;
        }

        static bool SameValue(const QVariant& a, const QVariant& b)
        {
            if (a.isValid() != b.isValid() || a.metaType() != b.metaType() || a.isNull() != b.isNull()) {
                return false;
            }
            if (a.typeId() == QMetaType::Double) {
                const double x = a.toDouble();
                const double y = b.toDouble();
                return std::memcmp(&x, &y, sizeof(x)) == 0;
            }
            if (a.typeId() == QMetaType::QString) {
                return a.toString() == b.toString() && a.toString().isNull() == b.toString().isNull();
            }
            return a == b;
        }

        void ExpectSameRows(const QString& sql)
        {
            const QList<QVariantList> straight = Read(sql, false);
            const QList<QVariantList> driver = Read(sql, true);
            ASSERT_EQ(straight.size(), driver.size());
            ASSERT_FALSE(driver.isEmpty());
            for (qsizetype row = 0; row < driver.size(); ++row) {
                ASSERT_EQ(straight[row].size(), driver[row].size());
                for (qsizetype column = 0; column < driver[row].size(); ++column) {
                    EXPECT_TRUE(SameValue(straight[row][column], driver[row][column]))
                        << "row " << row << ", column " << column << ": " << straight[row][column].metaType().name()
                        << " " << straight[row][column].toString().toStdString() << " against "
                        << driver[row][column].metaType().name() << " " << driver[row][column].toString().toStdString();
                }
            }
        }
    };

    TEST_P(TDatasetStraightRead, ValuesAreThoseTheDriverGives)
    {
        ExpectSameRows(QStringLiteral("SELECT n, small, whole, large, single, number, words, short, code FROM kinds "
                                      "ORDER BY n, number"));
    }

    // A column of a type read only through the driver (a Boolean on PostgreSQL) leaves the whole read to it.
    TEST_P(TDatasetStraightRead, AColumnOfAnotherTypeIsReadThroughTheDriver)
    {
        ExpectSameRows(QStringLiteral("SELECT * FROM kinds ORDER BY n, number"));
    }

    VT_INSTANTIATE_DIALECT_TESTS(TDatasetStraightRead);
} // namespace
