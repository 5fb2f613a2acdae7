#pragma once

#include <optional>

#include <QLocale>
#include <QString>
#include <QStringList>

// Numbers as text. Settings, ini files and the settings table keep numbers in one fixed format (English,
// United Kingdom: "." as decimal separator, no grouping) whatever the user's locale; numbers shown to and typed
// by the user use the user's format (the application's default QLocale).

// The fixed number format of stored numbers.
QLocale FixedNumberFormat();

// The user's number format.
QLocale UserNumberFormat();

// A number the user typed, blanks around it ignored, as the single-precision value that scores are stored in:
// none for text that is no number in the user's format, and none for a number a float cannot hold ("nan", "inf",
// 1e39), since a stored NaN reads as "not set" and infinity breaks every sum. A number too small for a float
// (1e-50) reads as 0, as does -0.
std::optional<float> UserFloatNumber(const QString& text);

// Fixed-point text with the given decimals (rounded half to even, 18 significant digits at most), in the fixed
// format when fixedFormat is set, else in the user's. NaN gives nanText. Unless keepZeros, trailing zeros after
// the decimal separator are removed, then a trailing separator.
QString FormatFloatText(double value,
                        int decimals,
                        const QString& nanText = QString(),
                        bool keepZeros = false,
                        bool fixedFormat = false);

// FormatFloatText with NaN as "0", trailing zeros removed, in the user's format.
QString FormatFloatOrZero(double value, int decimals);

// Replaces the first fixed decimal separator by the user's (toUser) or the first user's separator by the fixed
// one; the text is returned unchanged when the two separators are the same.
QString ConvertDecimalSeparator(const QString& text, bool toUser);

// ConvertDecimalSeparator on every line, in place.
void ConvertDecimalSeparators(QStringList& lines, bool toUser);

// Equality of two single-precision values in which NaN equals NaN.
bool SameFloat(float a, float b);
