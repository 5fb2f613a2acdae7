#pragma once

// How long a test waits for what it is waiting on (a window, a timer, a child program, a sheet through the reader)
// before it fails. A loaded machine may need tens of seconds for any of them; only a failing test waits this long.
namespace TestSupport
{
    inline constexpr int EventWaitMs = 120000;
} // namespace TestSupport
