#pragma once

#include <functional>

#include <QPoint>

#include "model/SheetRect.h"

class TTwRichText;

// The points at which whoever prints station sheets changes the layout: the printer alignment of every sheet
// rectangle and its inverse, the page header and footer, and the replacement of codes in each text before it is
// placed. Each starts as the identity or as doing nothing.
struct TStnPrintHooks
{
    // A sheet rectangle to the aligned one, before it becomes pixels; UnscaleRect is the inverse.
    std::function<TSheetRect(const TSheetRect&)> ScaleRect = [](const TSheetRect& rect) { return rect; };
    std::function<TSheetRect(const TSheetRect&)> UnscaleRect = [](const TSheetRect& rect) { return rect; };
    std::function<QPoint(const QPoint&)> UnscalePoint = [](const QPoint& point) { return point; };
    // A page begins (after it was cleared and its image drawn). The shared rich text may be used: its text and
    // page state are put back afterwards.
    std::function<void(int pageNo)> PageHeader = [](int) {};
    // A page ends: endOfStation is false when another page of the station follows.
    std::function<void(bool endOfStation, int pageNo)> PageFooter = [](bool, int) {};
    // A text was loaded into the source and is about to be measured or drawn.
    std::function<void(TTwRichText& source)> TextReplace = [](TTwRichText&) {};
};
