#pragma once

#include <climits>

#include "platform/reportcanvas/ReportTypes.h"

class QImage;
class QPagedPaintDevice;
class QPainter;
class TReportDocument;
struct TReportPage;

// Puts recorded report pages onto devices. The device's origin must be the paper's top-left corner (a printer
// in full-page mode, a PDF writer without margins, an image); its resolution maps inches to device pixels.

// Draws a page at the resolution of the painter's device.
void RenderReportPage(const TReportPage& page, QPainter& painter);
// Draws a page at a given resolution (dots per inch across and down).
void RenderReportPage(const TReportPage& page, QPainter& painter, double dpiX, double dpiY);
// The page on white paper at a resolution: the preview picture.
QImage ReportPageImage(const TReportPage& page, int dpi);
// Pages first to last (counted from 1, cut to the pages there are) onto a paged device, each page with its
// own paper and orientation, each told to onPage first. Raises EReportCanvasError when the device cannot be
// painted on.
void RenderReport(const TReportDocument& document,
                  QPagedPaintDevice& device,
                  int firstPage = 1,
                  int lastPage = INT_MAX,
                  const TReportPageEvent& onPage = {});
