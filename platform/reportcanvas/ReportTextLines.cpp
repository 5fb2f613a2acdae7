/*
 * Collects a page's non-blank texts, sorts them by baseline, cuts them into lines and then orders
 * each line by X.
 */
#include "platform/reportcanvas/ReportTextLines.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/reportcanvas/ReportPage.h"

namespace
{
    constexpr double SameLine = 0.02;
} // namespace

QList<TReportTextLine> ReportTextLines(const TReportPage& page)
{
    QList<TReportTextRun> runs;
    QList<double> baselines;
    for (const TReportItem& item : page.Items) {
        if (const auto* text = std::get_if<TReportText>(&item); text != nullptr && !text->Text.trimmed().isEmpty()) {
            runs.append(TReportTextRun {text->Origin.x(), text->Text});
            baselines.append(text->Origin.y());
        }
    }
    // Sorting indexes keeps runs and baselines paired; the stable sort leaves texts of equal
    // baseline in recorded order.
    QList<qsizetype> order(runs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return baselines[a] < baselines[b]; });
    QList<TReportTextLine> lines;
    for (const qsizetype index : order) {
        // Compared with the line's first baseline, not the previous text's, so small steps cannot
        // add up: 1.000 and 1.015 share a line, 1.030 starts another.
        if (lines.isEmpty() || std::abs(baselines[index] - lines.last().Y) >= SameLine) {
            lines.append(TReportTextLine {baselines[index], {}});
        }
        lines.last().Runs.append(runs[index]);
    }
    for (TReportTextLine& line : lines) {
        std::stable_sort(line.Runs.begin(), line.Runs.end(), [](const TReportTextRun& a, const TReportTextRun& b) {
            return a.X < b.X;
        });
    }
    return lines;
}
