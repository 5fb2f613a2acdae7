/*
 * Small conversions between hexadecimal darkness digits, byte arrays and fixed character arrays,
 * along with the column reading of decode lines and the copying of sheet bytes into fields.
 * Columns and buffer positions count from 1 here while Qt indexes count from 0, hence the
 * subtractions of 1.
 */
#include "scanning/DecodeRoutines.h"

#include <algorithm>
#include <cstring>

#include "model/ModelPrompt.h"
#include "scanning/BufferBarCodeField.h"
#include "scanning/BufferScanField.h"

namespace
{
    const char HexDigits[] = "0123456789ABCDEF";
}

quint8 HexToValue(char character)
{
    // strchr also finds the terminating zero of HexDigits, which would give 16, so a zero
    // character is ruled out separately. Lower-case letters are not found and give 0.
    const char* found = std::strchr(HexDigits, character);
    return found != nullptr && character != '\0' ? static_cast<quint8>(found - HexDigits) : 0;
}

char ValueToHex(int value)
{
    if (value < 0 || value > 15) {
        PromptError(QStringLiteral("Error in Hex conversion  ") + QString::number(value));
        return '0';
    }
    return HexDigits[value];
}

QByteArray FillString(char character, int count)
{
    return QByteArray(std::max(count, 0), character);
}

// "7" at width 3 becomes "007".
QByteArray ZeroPad(const QByteArray& text, int width)
{
    return text.size() >= width ? text : QByteArray(width - text.size(), '0') + text;
}

QByteArray CharsToString(const char* chars, int size, int count)
{
    // The clamp keeps a negative count from reaching QByteArray, which would then measure the
    // characters up to a zero byte. The size itself must not be negative.
    return QByteArray(chars, std::clamp(count, 0, size));
}

void StringToChars(const QByteArray& text, char* chars, int size)
{
    if (size <= 0) {
        return;
    }
    std::memset(chars, 0, static_cast<size_t>(size));
    // At most 255 characters are copied, however large the array. Twelve characters into an array
    // of 10 leave 9 and a zero.
    const int length = std::min({static_cast<int>(text.size()), size - 1, 255});
    std::memcpy(chars, text.constData(), static_cast<size_t>(length));
}

int MinInt(int a, int b)
{
    return std::min(a, b);
}

QByteArray IfThenStr(bool flag, const QByteArray& whenSet, const QByteArray& otherwise)
{
    return flag ? whenSet : otherwise;
}

void UpdateDecodePosition(const QString& line, int& position)
{
    const QString text = line.mid(2, 4).trimmed();
    if (text.isEmpty()) {
        return;
    }
    // A lone sign is handled before toInt, which would reject it.
    if (text == QLatin1String("+") || text == QLatin1String("-")) {
        position += text == QLatin1String("+") ? 1 : -1;
        return;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok) {
        return;
    }
    // From position 20, "+5" gives 25, "-3" gives 17 and "12" gives 12. The sign is looked for in
    // the text because the number 5 no longer shows whether it had a plus.
    const bool relative = text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-'));
    position = relative ? position + number : number;
}

int DecodeColumnNumber(const QString& line, int first, int last)
{
    // Columns 7 to 9 become mid(6, 3). Blank or non-numeric columns make toInt return 0.
    return line.mid(first - 1, last - first + 1).trimmed().toInt();
}

void ReadBufferField(const QByteArray& data, TBufferScanField& field)
{
    if (field.fBuffPos >= 1 && field.fBuffPos <= data.size()) {
        field.fValue = data.at(field.fBuffPos - 1);
    }
}

void ReadBufferBarCode(const QByteArray& data, TBufferBarCodeField& barCode)
{
    // Bounded by fValue's size as well as fLength, so the text is overwritten in place and does
    // not grow.
    for (int n = 0; n < barCode.fLength && n < barCode.fValue.size(); ++n) {
        const int position = barCode.fBuffPos + n;
        if (position >= 1 && position <= data.size()) {
            barCode.fValue[n] = data.at(position - 1);
        }
    }
}
