/*
 * Groups scores into bins under sortable text keys and derives an examiner's box-plot figures from
 * them. Bins may be prefilled over a range before scores are counted, and BoxPlotScores walks them
 * in key order.
 */
#include "reporting/HistogramBins.h"

#include <algorithm>
#include <optional>

#include "foundation/Rounding.h"

namespace
{
    constexpr double KeyOffset = 1000;
} // namespace

QString HistogramKey(double score)
{
    // Zero padding makes text order follow score order: -12.5 becomes "0987.5", which sorts before
    // "1062.5" for 62.5.
    return QString::asprintf("%06.1f", RoundHalfEven(score + KeyOffset, 1));
}

double HistogramKeyScore(const QString& key)
{
    return key.toDouble() - KeyOffset;
}

void CountHistogramScore(THistogramBins& bins, float score, float deviation)
{
    THistogramScore& bin = bins[HistogramKey(score)];
    // A prefilled bin already has its label and so keeps its whole-number score.
    if (bin.fCount == 0 && bin.fLabel.isEmpty()) {
        bin.fLabel = HistogramKey(score);
        bin.fScore = score;
    }
    bin.fDeviation = deviation;
    ++bin.fCount;
}

void PrefillHistogramBins(THistogramBins& bins, int low, int high)
{
    for (int score = low; score <= high; ++score) {
        THistogramScore& bin = bins[HistogramKey(score)];
        bin.fLabel = HistogramKey(score);
        bin.fScore = static_cast<float>(score);
    }
}

TExaminerBoxPlotScores BoxPlotScores(const THistogramBins& bins, int& count)
{
    float low = 2147483648.0F;
    float high = -2147483648.0F;
    count = 0;
    double sum = 0;
    for (const auto& [key, bin] : bins) {
        low = std::min(low, bin.fDeviation);
        high = std::max(high, bin.fDeviation);
        count += bin.fCount;
        sum += static_cast<double>(bin.fCount) * bin.fDeviation;
    }
    TExaminerBoxPlotScores box;
    box.HighestScore = high;
    box.LowestScore = low;
    box.MeanScore = count > 0 ? static_cast<float>(sum / count) : 0.0F;
    // Counts 1, 3, 4, 2 give quarter 2: the first quartile comes from bin 2 (running 4), the third
    // from bin 4 (10 > 8). Below four marks the quarter is 0, so the third falls back to the
    // highest deviation.
    const int quarter = count / 4;
    std::optional<float> first;
    std::optional<float> third;
    int running = 0;
    for (const auto& [key, bin] : bins) {
        running += bin.fCount;
        if (!first && running >= quarter) {
            first = bin.fDeviation;
        }
        if (!third && running > count - quarter) {
            third = bin.fDeviation;
        }
    }
    box.FirstQuartile = first.value_or(low);
    box.ThirdQuartile = third.value_or(high);
    return box;
}
