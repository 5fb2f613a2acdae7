/*
 * Swaps the sides of a page's paper when it is landscape.
 */
#include "platform/reportcanvas/ReportPage.h"

QSizeF TReportPage::Size() const
{
    return Orientation == roLandscape ? Paper.transposed() : Paper;
}
