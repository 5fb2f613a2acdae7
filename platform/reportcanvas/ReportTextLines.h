#pragma once

#include <QList>
#include <QString>

struct TReportPage;

// A text of a page as printed: where it starts (inches from the left edge) and what it reads.
struct TReportTextRun
{
    double X = 0;
    QString Text;
};

// One printed line of a page: the texts on one baseline, left to right.
struct TReportTextLine
{
    // The baseline, inches from the top edge.
    double Y = 0;
    QList<TReportTextRun> Runs;
};

// The texts of a page as printed lines, top to bottom; baselines less than a fiftieth of an inch apart count as one
// line. Empty texts are left out. What the document writers without drawings (text, HTML, RTF, workbook) take.
QList<TReportTextLine> ReportTextLines(const TReportPage& page);
