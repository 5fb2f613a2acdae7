/*
 * Turns a double into display text by counting the marks of a pattern. The zeros and "#" after the
 * point set the least and the most decimals, the zeros before it the least whole digits. The
 * digits are made from the absolute value and the sign goes on last, so trimming, padding and
 * grouping work on bare digits.
 */
#include "foundation/FloatPattern.h"

#include <cmath>

QString FormatFloatPattern(double value, const QString& pattern, const QLocale& locale)
{
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    }
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    const QString decimalPart = point < 0 ? QString() : pattern.mid(point + 1);
    const int minDecimals = int(decimalPart.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + int(decimalPart.count(QLatin1Char('#')));
    const int minIntegerDigits = int(integerPart.count(QLatin1Char('0')));
    const bool grouping = integerPart.contains(QLatin1Char(','));

    QString digits = QString::number(std::fabs(value), 'f', maxDecimals);
    QString whole = digits;
    QString fraction;
    if (const qsizetype dot = digits.indexOf(QLatin1Char('.')); dot >= 0) {
        whole = digits.left(dot);
        fraction = digits.mid(dot + 1);
    }
    // With "0.0##", 2.5 arrives as "2.500" and is cut to "2.5", the one "0" stopping the loop
    // there.
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0'))) {
        fraction.chop(1);
    }
    // With "#.##", 0.5 gives ".5", while 0 keeps its "0" because its fraction is already trimmed
    // away.
    if (whole == QLatin1String("0") && minIntegerDigits == 0 && !fraction.isEmpty()) {
        whole.clear();
    }
    while (whole.size() < minIntegerDigits) {
        whole.prepend(QLatin1Char('0'));
    }
    if (grouping) {
        const QString separator = locale.groupSeparator();
        // Counts from the right, so an inserted separator does not shift the places still to come:
        // "1234567" is split at 4, then at 1.
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) {
            whole.insert(i, separator);
        }
    }
    const bool isZero = (whole.isEmpty() || whole.count(QLatin1Char('0')) == whole.size())
                        && fraction.count(QLatin1Char('0')) == fraction.size();
    QString text = whole;
    if (!fraction.isEmpty()) {
        text += locale.decimalPoint() + fraction;
    }
    // With "0.00", -0.001 rounds to "0.00" and gets no minus sign.
    if (value < 0 && !isZero) {
        text.prepend(locale.negativeSign());
    }
    return text;
}
