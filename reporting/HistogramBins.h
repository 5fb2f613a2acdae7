#pragma once

#include <map>

#include <QString>

// One bin of a score histogram: its key, the first score counted into it, the deviation from the predicted mark of
// the last score counted into it, and the count.
struct THistogramScore
{
    QString fLabel;
    float fScore = 0;
    float fDeviation = 0;
    int fCount = 0;
};

// Bins by key: the score plus 1000 with one decimal and at least four whole digits ("0000.0"), so that the keys
// sort in numeric order for scores from -1000 up to below 9000.
using THistogramBins = std::map<QString, THistogramScore>;

QString HistogramKey(double score);
// The score a key stands for.
double HistogramKeyScore(const QString& key);
// Counts a score into its bin, which takes the deviation; a new bin keeps the score.
void CountHistogramScore(THistogramBins& bins, float score, float deviation);
// Empty bins for every whole number from low to high.
void PrefillHistogramBins(THistogramBins& bins, int low, int high);

// One examiner's box at a station: deviations from the station's predicted mark.
struct TExaminerBoxPlotScores
{
    int ExaminerRef = 0;
    // The examiner's number, the box's label.
    QString ExaminerNo;
    float HighestScore = 0;
    float ThirdQuartile = 0;
    float MeanScore = 0;
    float FirstQuartile = 0;
    float LowestScore = 0;
};

// The box of an examiner's bins at a station, and in count the marks in them: the lowest and highest deviation,
// the mean weighted by the counts, the first quartile the deviation of the first bin whose running count reaches
// a quarter of the marks (whole marks), the third that of the first bin whose running count exceeds the marks less
// that quarter; a quartile no bin reaches takes the lowest or highest deviation.
TExaminerBoxPlotScores BoxPlotScores(const THistogramBins& bins, int& count);
