#pragma once

#include <functional>

#include <QDateTime>

// The current date and time as the program prints and stamps it; tests put a fixed time in its place.
class TClock final
{
public:
    TClock() = delete;

    static QDateTime Now();
    // An empty source restores the system clock.
    static void SetSource(std::function<QDateTime()> source);
};
