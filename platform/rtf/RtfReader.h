#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

// Reads RTF into a QTextDocument: fonts, sizes, styles, colours, paragraph settings, tab stops, bullets and
// numbering, tables with merged cells, page breaks, Unicode and code-page text, and PNG, JPEG and bitmap pictures.
// Unknown control words and destinations are skipped; bytes that are not RTF are read as plain text.
class TRtfReader final
{
public:
    // True when the bytes begin (after blanks) with the RTF signature "{\rtf".
    static bool IsRtf(const QByteArray& data);

    // Replaces the document's content with the bytes.
    static void Read(const QByteArray& data, QTextDocument& document);

    // Inserts the bytes at the cursor; the cursor ends after the inserted text.
    static void Insert(const QByteArray& data, QTextCursor& cursor);
};
