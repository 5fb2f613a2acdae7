#pragma once

#include <memory>

#include "foundation/ProgressPace.h"

namespace TestSupport
{
    // A clock of the progress pace that the test moves, put in place for the object's life. Still: every figure
    // after the first waits until the test advances the clock. Ticking: every reading moves it on by the pace's
    // interval, so that every figure is shown, as on a slow machine.
    class TPaceClock final
    {
    public:
        enum TMode
        {
            pcStill,
            pcTicking
        };

        explicit TPaceClock(TMode mode = pcStill)
            : FNow(std::make_shared<qint64>(0))
        {
            TProgressPace::SetClock([now = FNow, mode] {
                if (mode == pcTicking) {
                    *now += TProgressPace::Interval;
                }
                return *now;
            });
        }

        ~TPaceClock()
        {
            TProgressPace::SetClock({});
        }

        TPaceClock(const TPaceClock&) = delete;
        TPaceClock& operator=(const TPaceClock&) = delete;

        void Advance(qint64 milliseconds)
        {
            *FNow += milliseconds;
        }

    private:
        std::shared_ptr<qint64> FNow;
    };
} // namespace TestSupport
