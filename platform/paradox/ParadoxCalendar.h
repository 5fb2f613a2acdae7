#pragma once

#include <QtGlobal>

namespace ParadoxCalendar
{
    // Paradox counts days from 1 January of year 1; the Julian day number of 31 December of year 0 turns that into a
    // day pxlib's calendar conversion takes.
    inline constexpr long DayOffset = 1721425;
    // A timestamp field holds milliseconds since the same day.
    inline constexpr qint64 MillisecondsPerDay = 86400000;
} // namespace ParadoxCalendar
