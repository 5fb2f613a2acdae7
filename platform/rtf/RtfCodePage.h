#pragma once

#include <QByteArray>
#include <QString>

// The Windows code pages that RTF text uses for bytes written as \'hh or as plain 8-bit text.
class TRtfCodePage final
{
public:
    // The code page that a font's \fcharset selects; 0 when the charset names none (the document's own applies).
    static int FromCharset(int charset);

    // Decodes bytes of the given code page; an unknown code page is read as Windows-1252.
    static QString Decode(const QByteArray& bytes, int codePage);

    // The Windows-1252 byte of a character, or -1 when the code page has none (RTF then writes \uN).
    static int Ansi1252Byte(char16_t ch);
};
