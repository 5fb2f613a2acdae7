#pragma once

#include <QString>

// The text of the last error an export caught; empty when the library is loaded, never cleared by a success.
namespace kvLastError
{
    QString Text();
    // Called inside a catch block of the export named: the last error becomes the name, ": " and the exception's
    // message ("Unknown exception in " and the name for anything that is not an exception object), after the
    // previous text has gone to the debug output. Returns 6.
    int Record(const char* exportName);

    // Runs an export's work and gives its result; anything thrown is recorded as above and gives 6, so that no
    // exception reaches the host.
    template <class TWork> int Guard(const char* exportName, TWork&& work)
    {
        try {
            return work();
        } catch (...) {
            return Record(exportName);
        }
    }
} // namespace kvLastError
