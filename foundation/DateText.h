#pragma once

#include <QLocale>
#include <QString>

class QDate;
class QDateTime;

// How the program shows dates to the user: one format, the locale's short date with the year in four digits
// (16/12/2026, 12/16/2026, 16.12.2026), and ISO 8601 (2026-12-16) for a locale with no date format of its own, such as
// C. Times follow in the locale's short time format (ISO: 14:05).
QString UserDateFormat(const QLocale& locale = QLocale());
QString UserDateTimeFormat(const QLocale& locale = QLocale());
// Empty for an invalid date.
QString DateText(const QDate& date, const QLocale& locale = QLocale());
// The date alone at midnight, else the date and the time; empty for an invalid moment.
QString DateTimeText(const QDateTime& moment, const QLocale& locale = QLocale());
