#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a QTextDocument as RTF: a font and colour table, character and paragraph formats, tab stops,
// bullets and numbering, tables (a cell spanning columns as one wider cell, one spanning rows marked as merged
// down its column), page breaks and pictures. Text outside Windows-1252 is written as \uN with "?" as the
// fallback. Each paragraph ends on a line of its own, and the document settings start a line with "\viewkind",
// so that line-based tools can insert paper settings and page breaks.
class TRtfWriter final
{
public:
    static QByteArray Write(const QTextDocument& document);
};
