#pragma once

// The six forms of the station scores report.
enum TReportStyle : int
{
    rsScore,
    rsGrade,
    rsMedian,
    rsResult,
    rsResultGrade,
    rsExaminer
};

inline constexpr int ReportStyleCount = rsExaminer + 1;
