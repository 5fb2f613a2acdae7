#pragma once

#include <QString>

#include "tests/service/CorbelinLibrary.h"

// The one service library of the test program, loaded once; the program registers its version data first
// ("Exams" by "Tarnwick Test", version 4.2.1, internal name "EXAMS"), as a host does before the library reads it.
namespace ServiceTestHost
{
    TCorbelinLibrary& Library();
    // Lets queued work run until the condition holds or the time is up.
    bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000);
} // namespace ServiceTestHost
