/*
 * Translates RTF charsets to code page numbers, bytes to text, and characters to Windows-1252
 * bytes. A code page number selects a Qt decoder. Single-byte pages are expanded once into a table
 * of 256 characters, so that decoding is one lookup per byte, while other pages run the decoder
 * over the whole byte string.
 */
#include "platform/rtf/RtfCodePage.h"

#include <array>
#include <memory>

#include <QHash>
#include <QStringDecoder>

namespace
{
    // A number without a case of its own, 0 included, ends at Windows-1252. Whether Qt can decode
    // the name is for the user of the result to test.
    QByteArray CodecName(int codePage)
    {
        switch (codePage) {
        case 932:
            return QByteArrayLiteral("Shift_JIS");
        case 936:
            return QByteArrayLiteral("GBK");
        case 949:
            return QByteArrayLiteral("windows-949");
        case 950:
            return QByteArrayLiteral("Big5");
        case 65001:
            return QByteArrayLiteral("UTF-8");
        default:
            break;
        }
        if (codePage >= 1250 && codePage <= 1258) {
            return QByteArrayLiteral("windows-") + QByteArray::number(codePage);
        }
        if (codePage == 874) {
            return QByteArrayLiteral("windows-874");
        }
        return QByteArrayLiteral("windows-1252");
    }

    // Inverts the upper half of the code page by decoding each byte from 0x80 to 0xFF. Byte 0x80
    // is the euro sign, so U+20AC maps back to 0x80; a byte that decodes to no character gets no
    // entry.
    const QHash<char16_t, int>& Ansi1252Table()
    {
        static const QHash<char16_t, int> table = [] {
            QHash<char16_t, int> result;
            QStringDecoder decoder("windows-1252");
            for (int b = 0x80; b <= 0xFF; ++b) {
                const QString s = decoder.decode(QByteArray(1, static_cast<char>(b)));
                if (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter) {
                    result.insert(s.at(0).unicode(), b);
                }
            }
            return result;
        }();
        return table;
    }
} // namespace

// Charset 0 selects 1252 outright, while an unlisted one such as 2 gives 0 and leaves the choice
// to the caller.
int TRtfCodePage::FromCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

namespace
{
    using TByteTable = std::array<char16_t, 256>;

    // The characters of the 256 bytes of a single-byte code page, or none for a multi-byte one.
    const TByteTable* SingleByteTable(int codePage)
    {
        // One cache per thread, so no lock is needed. Null entries are kept as well, which spares
        // a multi-byte page a second probe; the tables live on the heap and stay put when the hash
        // grows.
        thread_local QHash<int, std::shared_ptr<TByteTable>> tables;
        const auto it = tables.constFind(codePage);
        if (it != tables.constEnd()) {
            return it->get();
        }
        std::shared_ptr<TByteTable> table;
        QStringDecoder decoder(CodecName(codePage).constData());
        const bool singleByte = (codePage >= 1250 && codePage <= 1258) || codePage == 874;
        if (decoder.isValid() && singleByte) {
            table = std::make_shared<TByteTable>();
            for (int b = 0; b < 256; ++b) {
                // A byte without a character still fills its place, so the decoded text is as long
                // as the input.
                const QString s = decoder.decode(QByteArray(1, static_cast<char>(b)));
                (*table)[b] = s.size() == 1 ? s.at(0).unicode() : char16_t(0xFFFD);
            }
        }
        tables.insert(codePage, table);
        return table.get();
    }
} // namespace

QString TRtfCodePage::Decode(const QByteArray& bytes, int codePage)
{
    if (const TByteTable* table = SingleByteTable(codePage)) {
        QString text(bytes.size(), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // Without the cast, a signed char above 0x7F would give a negative index.
            out[i] = (*table)[static_cast<uchar>(bytes.at(i))];
        }
        return text;
    }
    // Falls back in steps: the named decoder, then Windows-1252, then Latin-1, which Qt has built
    // in.
    QStringDecoder decoder(CodecName(codePage).constData());
    if (!decoder.isValid()) {
        decoder = QStringDecoder("windows-1252");
    }
    if (!decoder.isValid()) {
        return QString::fromLatin1(bytes);
    }
    return decoder.decode(bytes);
}

int TRtfCodePage::Ansi1252Byte(char16_t ch)
{
    // Bytes below 0x80 equal their characters, so the table holds the upper half alone.
    if (ch < 0x80) {
        return ch;
    }
    return Ansi1252Table().value(ch, -1);
}
