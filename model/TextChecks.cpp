/*
 * Checks typed text character by character without converting it, so a pass tells which characters
 * occur, not that the value fits a number type.
 */
#include "model/TextChecks.h"

#include <algorithm>

#include "foundation/NumberFormat.h"

namespace
{
    template <typename Allowed> bool LeadingCharsAllowed(const QString& text, Allowed allowed)
    {
        const qsizetype n = text.trimmed().size();
        if (n == 0) {
            return false;
        }
        for (qsizetype i = 0; i < n; ++i) {
            if (!allowed(text.at(i))) {
                return false;
            }
        }
        return true;
    }

    bool IsAsciiDigit(QChar c)
    {
        // Compared by range because QChar::isDigit would also accept the digits of other scripts.
        return c >= u'0' && c <= u'9';
    }
} // namespace

bool IsIntegerText(const QString& text)
{
    return LeadingCharsAllowed(text, IsAsciiDigit);
}

bool IsNumberText(const QString& text)
{
    const QString separator = UserNumberFormat().decimalPoint();
    // The position of a character is not looked at, so "1-2" passes as well as "-12".
    return LeadingCharsAllowed(text,
                               [&separator](QChar c) { return IsAsciiDigit(c) || c == u'-' || separator.contains(c); });
}

QString RepeatChar(QChar c, int count)
{
    return QString(std::clamp(count, 0, 255), c);
}
