/*
 * Builds the date and time patterns for a locale and formats values with them. The text functions
 * take their pattern from the format functions, so a change to UserDateFormat shows in all of
 * them.
 */
#include "foundation/DateText.h"

#include <QDateTime>

namespace
{
    bool HasOwnFormats(const QLocale& locale)
    {
        return locale.language() != QLocale::C;
    }
} // namespace

QString UserDateFormat(const QLocale& locale)
{
    if (!HasOwnFormats(locale)) {
        return QStringLiteral("yyyy-MM-dd");
    }
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year reads as a day or a month in a list of dates.
    if (!format.contains(QStringLiteral("yyyy"))) {
        // "dd/MM/yy" becomes "dd/MM/yyyy". The test before it matters, because replacing inside
        // "yyyy" would double it to eight letters.
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return format;
}

QString UserDateTimeFormat(const QLocale& locale)
{
    const QString time = HasOwnFormats(locale) ? locale.timeFormat(QLocale::ShortFormat) : QStringLiteral("HH:mm");
    return UserDateFormat(locale) + u' ' + time;
}

QString DateText(const QDate& date, const QLocale& locale)
{
    return date.isValid() ? locale.toString(date, UserDateFormat(locale)) : QString();
}

QString DateTimeText(const QDateTime& moment, const QLocale& locale)
{
    if (!moment.isValid()) {
        return {};
    }
    // Only exact midnight counts: 00:00:30 still shows a time.
    if (moment.time() == QTime(0, 0)) {
        return DateText(moment.date(), locale);
    }
    return locale.toString(moment, UserDateTimeFormat(locale));
}
