#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include "data/DatasetRows.h"

namespace
{
    // What a row should hold: its number, kept in the first value, shows in every value (a text in the second).
    QVariant Expected(int number, int column)
    {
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

        // Pairs of rows share a key, so that the sort shows it keeps their order.
        const auto key = [](int number) { return number / 2; };
        rows.StableSort(
            [&](const QVariant* a, const QVariant* b) { return key(a[0].toInt() / 100) > key(b[0].toInt() / 100); });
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
