/*
 * Converts numbers to Roman, letter and decimal texts and back. NumberToString and StringToNumber
 * choose the conversion by style, and the four functions above them do the work. Sums are built in
 * long long, so the smallest integer and overlong texts do not overflow on the way. A text that
 * cannot be read gives 0 or -1 depending on the conversion, not an error.
 */
#include "model/NumberStyles.h"

#include <array>
#include <cstdlib>
#include <limits>

namespace
{
    struct TRomanPair
    {
        int Value;
        const char* Symbol;
    };

    // Must stay in descending order, with the subtractive pairs between the plain numerals:
    // IntToRoman takes the largest value that fits, and without "CM" 900 would become "DCCCC".
    constexpr std::array<TRomanPair, 13> RomanPairs {{{1000, "M"},
                                                      {900, "CM"},
                                                      {500, "D"},
                                                      {400, "CD"},
                                                      {100, "C"},
                                                      {90, "XC"},
                                                      {50, "L"},
                                                      {40, "XL"},
                                                      {10, "X"},
                                                      {9, "IX"},
                                                      {5, "V"},
                                                      {4, "IV"},
                                                      {1, "I"}}};

    // Runs parallel to RomanDigits: the position of a letter there is the index of its value here.
    constexpr std::array<int, 7> RomanDigitValues {1, 5, 10, 50, 100, 500, 1000};
    const QString RomanDigits = QStringLiteral("IVXLCDM");

    // The absolute value without overflow for the smallest integer.
    long long Magnitude(int value)
    {
        // Widened before the sign is dropped, because the positive counterpart of the smallest int
        // does not fit an int.
        return std::llabs(static_cast<long long>(value));
    }

    bool IsUpperCaseForm(const QString& text)
    {
        return text == text.toUpper();
    }
} // namespace

QString IntToRoman(int value)
{
    long long c = Magnitude(value);
    QString result;
    // 1994 gives M (994 left), CM (94), XC (4) and IV (0), so "MCMXCIV".
    for (const TRomanPair& pair : RomanPairs) {
        while (c >= pair.Value) {
            result += QLatin1String(pair.Symbol);
            c -= pair.Value;
        }
        if (c == 0) {
            break;
        }
    }
    return result;
}

int RomanToInt(const QString& text)
{
    long long result = 0;
    qsizetype previous = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        QChar c = text.at(i);
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - u'a' + u'A');
        }
        // Counted from 1, so that 0 can mean both "not a numeral" and, in previous, "nothing read
        // yet".
        const qsizetype position = RomanDigits.indexOf(c) + 1;
        if (position == 0) {
            return 0;
        }
        const int digit = RomanDigitValues.at(size_t(position - 1));
        // Reading from the right, a numeral smaller than the one just read is subtracted: "XIV"
        // gives 5, then 4, then 14.
        result += position < previous ? -digit : digit;
        previous = position;
    }
    // A run of numerals too long for an integer is not a number the program prints.
    return result > std::numeric_limits<int>::max() ? 0 : int(result);
}

QString IntToAlpha(int value)
{
    // Letters have no zero, so the number is shifted down by one here and again after each letter.
    // 28 starts as 27, which gives "b" and leaves 0, which gives "a": "ab".
    long long c = Magnitude(value) - 1;
    QString result;
    while (c >= 0) {
        result.prepend(QChar(u'a' + int(c % 26)));
        c = (c - c % 26) / 26 - 1;
    }
    return result;
}

int AlphaToInt(const QString& text)
{
    const QString lower = text.toLower();
    long long result = 0;
    long long weight = 1;
    for (qsizetype i = lower.size() - 1; i >= 0; --i) {
        const QChar c = lower.at(i);
        if (c < u'a' || c > u'z') {
            return -1;
        }
        // The reverse of IntToAlpha: "ab" is 2 plus 1 times 26, so 28.
        result += weight * (c.unicode() - u'a' + 1);
        weight *= 26;
        // A text longer than any number the program prints would overflow: it is not a letter number.
        if (result > std::numeric_limits<int>::max() || (i > 0 && weight > std::numeric_limits<int>::max())) {
            return -1;
        }
    }
    return int(result);
}

QString NumberToString(int value, TNumberStyle style, int width)
{
    if (value == 0) {
        return {};
    }
    QString text;
    switch (style) {
    case nsNone:
        break;
    case nsNumeric:
        text = QString::number(value);
        break;
    case nsRoman:
        text = IntToRoman(value).toLower();
        break;
    case nsLowerCase:
        text = IntToAlpha(value);
        break;
    case nsUpperCase:
        text = IntToAlpha(value).toUpper();
        break;
    case nsRomanUpper:
        text = IntToRoman(value);
        break;
    }
    // Cuts from the left: "viii" with width 2 becomes "ii".
    if (width > 0 && width < text.size()) {
        text = text.right(width);
    }
    return text;
}

int StringToNumber(const QString& text, TNumberStyle& style)
{
    bool isInteger = false;
    const int number = text.toInt(&isInteger);
    // A style given by the caller is final; a text that does not fit it is not tried in another
    // one.
    switch (style) {
    case nsNumeric:
        return isInteger ? number : 0;
    case nsRoman:
    case nsRomanUpper:
        return RomanToInt(text);
    case nsLowerCase:
    case nsUpperCase:
        return AlphaToInt(text);
    case nsNone:
        break;
    }
    if (isInteger) {
        style = nsNumeric;
        return number;
    }
    // Roman goes before letters, so "c" is detected as 100 and not as 3, while "b" is no numeral
    // and becomes 2.
    if (const int roman = RomanToInt(text); roman > 0) {
        style = IsUpperCaseForm(text) ? nsRomanUpper : nsRoman;
        return roman;
    }
    // Gives 0 for the empty text and -1 for other characters; both are returned with the style
    // still nsNone.
    const int letters = AlphaToInt(text);
    if (letters > 0) {
        style = IsUpperCaseForm(text) ? nsUpperCase : nsLowerCase;
    }
    return letters;
}
