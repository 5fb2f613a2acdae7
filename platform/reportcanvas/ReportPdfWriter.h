#pragma once

#include <climits>

#include "platform/reportcanvas/ReportTypes.h"

class QIODevice;
class QString;
class TReportDocument;

// Writes recorded report pages, first to last (counted from 1), as a PDF document onto the device, each page with
// its own paper and orientation; the document's information names the program that made it (creator) and its
// maker (producer, kept in the document's metadata); onPage is told each page as it is taken. Raises EReportCanvasError
// when the device cannot be written.
void WriteReportPdf(const TReportDocument& document,
                    QIODevice& device,
                    const QString& creator,
                    const QString& producer,
                    int firstPage = 1,
                    int lastPage = INT_MAX,
                    const TReportPageEvent& onPage = {});
