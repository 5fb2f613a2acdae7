#pragma once

#include <climits>

#include "platform/reportcanvas/ReportTypes.h"

class QIODevice;
class TReportDocument;

// The document writers that keep a report's texts and leave its drawings out, each taking pages first to last
// (counted from 1), telling onPage each page as it is taken, and reading the texts as printed lines
// (ReportTextLines). Each raises EReportCanvasError when the device cannot be written.

// Plain text in UTF-8: each text starts at its column (ten to the inch), a form feed between pages.
void WriteReportText(const TReportDocument& document,
                     QIODevice& device,
                     int firstPage = 1,
                     int lastPage = INT_MAX,
                     const TReportPageEvent& onPage = {});
// One HTML file: a "Table Of Contents" linking each page, then the pages in order, each a table with a row per
// printed line and a cell per text.
void WriteReportHtml(const TReportDocument& document,
                     QIODevice& device,
                     int firstPage = 1,
                     int lastPage = INT_MAX,
                     const TReportPageEvent& onPage = {});
// RTF: a paragraph per printed line with a tab stop before each further text, a page break between pages.
void WriteReportRtf(const TReportDocument& document,
                    QIODevice& device,
                    int firstPage = 1,
                    int lastPage = INT_MAX,
                    const TReportPageEvent& onPage = {});
// An Excel workbook (.xlsx) of one sheet: a row per printed line and a cell per text, the pages one below another.
void WriteReportXlsx(const TReportDocument& document,
                     QIODevice& device,
                     int firstPage = 1,
                     int lastPage = INT_MAX,
                     const TReportPageEvent& onPage = {});
