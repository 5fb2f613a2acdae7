#pragma once

#include <functional>

#include <QDate>

// Today's date for the update schedule; tests put a fixed date in its place.
class TkvClock final
{
public:
    static QDate Today();
    // An empty source restores the system clock.
    static void SetSource(std::function<QDate()> source);
};
