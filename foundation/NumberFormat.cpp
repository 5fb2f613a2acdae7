/*
 * Formats and reads numbers under two locales, the fixed one for storage and the user's for
 * display and typing. FormatFloatText settles NaN and infinity first, then limits the decimals by
 * the size of the number, rounds, prints and trims. No state is kept here: the user's locale is
 * asked for at each call, so a changed default locale takes effect at once.
 */
#include "foundation/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/Rounding.h"

namespace
{
    constexpr int MaxSignificantDigits = 18;

    QLocale WithoutGrouping(QLocale locale)
    {
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        return locale;
    }

    // 1234.5 has log10 of about 3.09, so floor plus 1 gives 4. Magnitudes below 1 count as one
    // digit, which also keeps 0 away from log10.
    int IntegerDigits(double value)
    {
        const double magnitude = std::fabs(value);
        return magnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    }

    void StripTrailingZeros(QString& text, const QString& separator)
    {
        const qsizetype separatorAt = text.indexOf(separator);
        // Without a separator the zeros belong to the integer: "100" must not become "1".
        if (separatorAt < 0) {
            return;
        }
        qsizetype end = text.size();
        while (end > separatorAt + separator.size() && text[end - 1] == QLatin1Char('0')) {
            --end;
        }
        if (end == separatorAt + separator.size()) {
            end = separatorAt;
        }
        text.truncate(end);
    }
} // namespace

QLocale FixedNumberFormat()
{
    return WithoutGrouping(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

QLocale UserNumberFormat()
{
    return QLocale();
}

std::optional<float> UserFloatNumber(const QString& text)
{
    bool ok = false;
    const double value = UserNumberFormat().toDouble(text.trimmed(), &ok);
    // The range is checked before the cast, because converting a double outside the float range is
    // undefined.
    if (!ok || !std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    // Adding 0 turns -0 into 0, which shows without its sign.
    return float(value) + 0.0f;
}

QString FormatFloatText(double value, int decimals, const QString& nanText, bool keepZeros, bool fixedFormat)
{
    if (std::isnan(value)) {
        return nanText;
    }
    const QLocale locale = WithoutGrouping(fixedFormat ? FixedNumberFormat() : UserNumberFormat());
    if (std::isinf(value)) {
        return locale.toString(value);
    }
    const int integerDigits = IntegerDigits(value);
    if (integerDigits > MaxSignificantDigits) {
        return locale.toString(value, 'E', MaxSignificantDigits - 1);
    }
    // 1234.5 has 4 integer digits and so gets 14 decimals at most. The check above keeps the upper
    // bound from falling below 0, which std::clamp requires.
    decimals = std::clamp(decimals, 0, MaxSignificantDigits - integerDigits);
    double rounded = RoundHalfEven(value, decimals);
    // -0.0 compares equal to 0.0, so -0.001 at 2 decimals arrives here and loses its sign.
    if (rounded == 0.0) {
        rounded = 0.0; // no "-0"
    }
    QString text = locale.toString(rounded, 'f', decimals);
    if (!keepZeros) {
        StripTrailingZeros(text, locale.decimalPoint());
    }
    return text;
}

QString FormatFloatOrZero(double value, int decimals)
{
    return FormatFloatText(value, decimals, QStringLiteral("0"), false, false);
}

QString ConvertDecimalSeparator(const QString& text, bool toUser)
{
    const QString fixedSeparator = FixedNumberFormat().decimalPoint();
    const QString userSeparator = UserNumberFormat().decimalPoint();
    if (fixedSeparator == userSeparator) {
        return text;
    }
    const QString& from = toUser ? fixedSeparator : userSeparator;
    const QString& to = toUser ? userSeparator : fixedSeparator;
    QString result = text;
    const qsizetype at = result.indexOf(from);
    if (at >= 0) {
        result.replace(at, from.size(), to);
    }
    return result;
}

void ConvertDecimalSeparators(QStringList& lines, bool toUser)
{
    for (QString& line : lines) {
        line = ConvertDecimalSeparator(line, toUser);
    }
}

bool SameFloat(float a, float b)
{
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return a == b;
}
