#include "platform/rtf/RtfCodePage.h"

#include <array>

#include <QHash>
#include <QStringDecoder>

namespace
{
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

QString TRtfCodePage::Decode(const QByteArray& bytes, int codePage)
{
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
    if (ch < 0x80) {
        return ch;
    }
    return Ansi1252Table().value(ch, -1);
}
