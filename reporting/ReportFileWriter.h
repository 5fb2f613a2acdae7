#pragma once

#include <climits>

#include <QString>

#include "platform/reportcanvas/ReportTypes.h"
#include "foundation/PrintTypes.h"

// Turns a report run's page snapshot into a document of the type, pages first to last. The snapshot is read once
// and deleted, also when reading or writing fails. The document is written under a temporary name beside its
// place and takes its name only when complete, so that a failure leaves neither a partial document nor a replaced
// earlier one. The page event is told each page as the writer takes it. Raises the canvas's error (a snapshot cut
// short, damaged or newer) or EInOutError.
void WriteReportDocument(const QString& snapshotFile,
                         TTwOutputFileType type,
                         const QString& fileName,
                         int firstPage = 1,
                         int lastPage = INT_MAX,
                         const TReportPageEvent& onPage = {});
