#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include <QCollator>
#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

#include "platform/base/NameOrder.h"
#include "data/DatasetRows.h"
#include "data/DatasetValueCompare.h"

namespace
{
    // What a row should hold: its number shows in every value but the first (a text in the second); the first is a
    // key that pairs of rows share, so that a sort shows it keeps their order.
    QVariant Expected(int number, int column)
    {
        if (column == 0) {
            return number / 2;
        }
        return column == 1 ? QVariant(QStringLiteral("row %1").arg(number)) : QVariant(number * 100 + column);
    }

    void Fill(QVariant* values, int width, int number)
    {
        for (int column = 0; column < width; ++column) {
            values[column] = Expected(number, column);
        }
    }

    struct TModelRow
    {
        int Number;
        quint64 Serial;
    };

    void ExpectSame(const TDatasetRows& rows, const std::vector<TModelRow>& model)
    {
        ASSERT_EQ(rows.Count(), int(model.size()));
        for (int row = 0; row < rows.Count(); ++row) {
            ASSERT_EQ(rows.Serial(row), model[size_t(row)].Serial) << "row " << row;
            for (int column = 0; column < rows.Width(); ++column) {
                ASSERT_EQ(rows.Values(row)[column], Expected(model[size_t(row)].Number, column))
                    << "row " << row << ", column " << column;
            }
        }
    }
} // namespace

// Enough rows of each width to fill the small first blocks and several of the large ones.
TEST(DatasetRows, ManyRowsKeepTheirValuesThroughInsertsRemovesAndSorts)
{
    const QCollator names = NameCollator();
    for (const int width : {1, 5, 40}) {
        SCOPED_TRACE(width);
        TDatasetRows rows;
        rows.Reset(width);
        std::vector<TModelRow> model;
        quint64 serial = 0;
        const int count = 150000 / width;
        for (int number = 0; number < count; ++number) {
            rows.Append(++serial, [number](int column) { return Expected(number, column); });
            model.push_back({number, serial});
        }
        ExpectSame(rows, model);

        std::vector<QVariant> values(static_cast<size_t>(width));
        int next = count;
        // Places in the rows as they are at the time: the top (0), half way down (2), the end (1).
        const auto placeAt = [&](int part) { return part == 0 ? 0 : int(model.size()) / part; };
        for (const int part : {0, 2, 1}) {
            const int at = placeAt(part);
            Fill(values.data(), width, next);
            rows.Insert(at, values.data(), ++serial);
            model.insert(model.begin() + at, {next++, serial});
        }
        for (const int part : {0, 3, 1}) {
            const int at = std::max(placeAt(part) - 1, 0);
            rows.Remove(at);
            model.erase(model.begin() + at);
        }
        ExpectSame(rows, model);

        const auto key = [](int number) { return number / 2; };
        rows.StableSort([&](const TDatasetRows::TRowRef& a, const TDatasetRows::TRowRef& b) {
            return rows.Compare(a, b, 0, names) > 0;
        });
        std::stable_sort(model.begin(), model.end(), [&](const TModelRow& a, const TModelRow& b) {
            return key(a.Number) > key(b.Number);
        });
        ExpectSame(rows, model);

        rows.Clear();
        EXPECT_EQ(rows.Count(), 0);
        EXPECT_TRUE(rows.Empty());
        rows.Append(++serial, [](int column) { return Expected(7, column); });
        ExpectSame(rows, {{7, serial}});
    }
}

namespace
{
    // Values of every kind a statement or a calculated field gives a row: NULLs of several types, numbers at their
    // limits, texts and bytes null, empty, short, long and binary, dates and times, and values kept whole apart.
    std::vector<QVariant> KindsOfValues()
    {
        return {QVariant(),
                QVariant(QMetaType::fromType<QString>()),
                QVariant(QMetaType::fromType<int>()),
                QVariant(QMetaType::fromType<double>()),
                QVariant(QMetaType::fromType<QByteArray>()),
                QVariant(QMetaType::fromType<QDateTime>()),
                QVariant(true),
                QVariant(false),
                QVariant(0),
                QVariant(-7),
                QVariant(std::numeric_limits<int>::min()),
                QVariant(4000000000u),
                QVariant(std::numeric_limits<qint64>::min()),
                QVariant(std::numeric_limits<quint64>::max()),
                QVariant(2.5),
                QVariant(-0.0),
                QVariant(std::numeric_limits<double>::infinity()),
                QVariant(std::nan("")),
                QVariant(1.5f),
                QVariant::fromValue<short>(-3),
                QVariant::fromValue<ushort>(65535),
                QVariant(QChar(u'\u00e9')),
                QVariant(QString()),
                QVariant(QStringLiteral("")),
                QVariant(QStringLiteral("A")),
                QVariant(QStringLiteral("abc")),
                QVariant(QStringLiteral("ABD")),
                QVariant(QStringLiteral("7")),
                QVariant(QString::fromUtf8("Zo\xc3\xab \xf0\x9d\x84\x9e")),
                QVariant(QString(9000, QLatin1Char('t'))),
                QVariant(QByteArray()),
                QVariant(QByteArray("")),
                QVariant(QByteArray("\0\1\2", 3)),
                QVariant(QByteArray(70000, 'x')),
                QVariant(QDate(2026, 12, 16)),
                QVariant(QDate()),
                QVariant(QTime(13, 5, 7, 250)),
                QVariant(QDateTime(QDate(2026, 12, 16), QTime(4, 5), QTimeZone::utc())),
                QVariant(QStringList {QStringLiteral("a"), QStringLiteral("b")}),
                QVariant(QPointF(1, 2))};
    }

    // The same value as stored: type, NULL-ness and value; texts and bytes null or not alike; numbers to the bit.
    void ExpectSameValue(const QVariant& made, const QVariant& stored)
    {
        ASSERT_EQ(made.isValid(), stored.isValid()) << stored.typeName();
        ASSERT_EQ(made.typeId(), stored.typeId()) << stored.typeName();
        ASSERT_EQ(made.isNull(), stored.isNull()) << stored.typeName();
        switch (stored.typeId()) {
        case QMetaType::QString:
            EXPECT_EQ(made.toString().isNull(), stored.toString().isNull());
            break;
        case QMetaType::QByteArray:
            EXPECT_EQ(made.toByteArray().isNull(), stored.toByteArray().isNull());
            break;
        case QMetaType::Double: {
            const double a = made.toDouble();
            const double b = stored.toDouble();
            EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0) << b;
            return;
        }
        default:
            break;
        }
        EXPECT_EQ(made, stored) << stored.typeName();
    }
} // namespace

TEST(DatasetRows, EveryKindOfValueComesBackAsStored)
{
    const std::vector<QVariant> values = KindsOfValues();
    std::vector<QVariant> reversed(values.rbegin(), values.rend());
    const int width = int(values.size());
    TDatasetRows rows;
    rows.Reset(width);
    // Enough rows to fill several blocks of rows and of texts.
    for (int row = 0; row < 40; ++row) {
        const std::vector<QVariant>& source = row % 2 == 0 ? values : reversed;
        rows.Append(quint64(row + 1), [&](int column) { return source[size_t(column)]; });
    }
    for (const int row : {0, 1, 38, 39}) {
        const std::vector<QVariant>& source = row % 2 == 0 ? values : reversed;
        const std::vector<QVariant> made = rows.Values(row);
        for (int column = 0; column < width; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            ExpectSameValue(rows.Value(row, column), source[size_t(column)]);
            ExpectSameValue(made[size_t(column)], source[size_t(column)]);
        }
    }

    // A row written over three times, a row inserted after it and the rows before it removed.
    rows.Assign(2, reversed.data());
    rows.Assign(2, values.data());
    rows.Assign(2, reversed.data());
    rows.Insert(3, values.data(), 99);
    rows.Remove(1);
    rows.Remove(0);
    ASSERT_EQ(rows.Serial(0), 3u);
    ASSERT_EQ(rows.Serial(1), 99u);
    for (int column = 0; column < width; ++column) {
        SCOPED_TRACE(column);
        ExpectSameValue(rows.Value(0, column), reversed[size_t(column)]);
        ExpectSameValue(rows.Value(1, column), values[size_t(column)]);
    }
}

// The rows compare and match their values without making them where they can; the answers must be those of the
// values themselves, for every pair of kinds.
TEST(DatasetRows, ComparesAndMatchesAsTheValuesDo)
{
    const QCollator names = NameCollator();
    const std::vector<QVariant> values = KindsOfValues();
    for (const QVariant& a : values) {
        for (const QVariant& b : values) {
            SCOPED_TRACE(testing::Message() << a.typeName() << " " << a.toString().left(8).toStdString() << " / "
                                            << b.typeName() << " " << b.toString().left(8).toStdString());
            TDatasetRows rows;
            rows.Reset(1);
            rows.Append(1, [&](int) { return a; });
            rows.Append(2, [&](int) { return b; });
            // A stable sort of two rows swaps them only when the second is less than the first.
            rows.StableSort([&](const TDatasetRows::TRowRef& x, const TDatasetRows::TRowRef& y) {
                return rows.Compare(x, y, 0, names) < 0;
            });
            EXPECT_EQ(rows.Serial(0) == 2, CompareDatasetValues(b, a, names) < 0);
            for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
                for (const bool partial : {false, true}) {
                    const int row = rows.Serial(0) == 1 ? 0 : 1;
                    EXPECT_EQ(rows.Matches(row, 0, b, cs, partial), DatasetValueMatches(a, b, cs, partial))
                        << cs << partial;
                }
            }
        }
    }
}
