#pragma once

#include <functional>

#include <QFont>
#include <QStringList>

#include "foundation/Exceptions.h"

class QPagedPaintDevice;
class QPainter;
class QRect;

// The device cannot print what was asked (margins that leave no room, a printer that refuses the job).
class EPrinter : public ETwError
{
public:
    using ETwError::ETwError;
};

// Draws a header or footer into its strip; clearing keepGoing stops the printing.
using TPrintStringsDecoration =
    std::function<void(QPainter& painter, int pageNumber, bool& keepGoing, const QRect& strip)>;

// Prints the lines top-down on the device (a printer, or a PDF writer), LinesPerInch apart, between the margins
// (inches), with an optional header above the top margin and footer below the bottom margin. A printer job is
// aborted at the end when a decoration stopped it or abortAtEnd is set. Answers 1, or 0 when a decoration stopped
// it. Throws EPrinter when the margins leave no area to print.
int PrintStrings(QPagedPaintDevice* device,
                 const QStringList& lines,
                 const QFont& font,
                 bool abortAtEnd,
                 double leftMargin,
                 double rightMargin,
                 double topMargin,
                 double bottomMargin,
                 double linesPerInch,
                 const TPrintStringsDecoration& header = nullptr,
                 const TPrintStringsDecoration& footer = nullptr);
