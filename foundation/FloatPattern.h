#pragma once

#include <QLocale>
#include <QString>

// Number display patterns of the form "0", "0.00", "0.##", "#,##0.0#": "0" is a digit always shown, "#" a digit
// shown only when it is not a trailing zero, "," asks for thousands separators. The decimal separator and the
// thousands separator are the locale's.
QString FormatFloatPattern(double value, const QString& pattern, const QLocale& locale = QLocale());
