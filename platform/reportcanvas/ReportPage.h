#pragma once

#include <QList>
#include <QSizeF>

#include "platform/reportcanvas/ReportItem.h"
#include "platform/reportcanvas/ReportTypes.h"

// One recorded page: its paper, its orientation and its drawings in the order they were made.
struct TReportPage
{
    // The paper as it is named (width x height of the portrait sheet), inches.
    QSizeF Paper;
    TReportOrientation Orientation = roPortrait;
    QList<TReportItem> Items;

    // Width x height as the page is printed (turned for landscape).
    QSizeF Size() const;

    bool operator==(const TReportPage&) const = default;
};
