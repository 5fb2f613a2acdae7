/*
 * Limits how often progress is shown: Due compares the clock with the last showing and either
 * records a new one or marks a figure as waiting, which Finish then delivers. The clock is shared
 * by all paces.
 */
#include "foundation/ProgressPace.h"

#include <chrono>

namespace
{
    std::function<qint64()>& Clock()
    {
        static std::function<qint64()> clock;
        return clock;
    }

    qint64 Now()
    {
        if (Clock()) {
            return Clock()();
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
} // namespace

TProgressPace::TProgressPace(std::function<void(qint64 figure)> show)
    : FShow(std::move(show))
{}

bool TProgressPace::Due()
{
    // After a showing at 1000, a figure at 1049 waits and one at 1050 is shown.
    if (FStarted && Now() - FShownAt < Interval) {
        FWaiting = true;
        return false;
    }
    Shown();
    return true;
}

bool TProgressPace::Waiting() const
{
    return FWaiting;
}

void TProgressPace::Report(qint64 figure)
{
    FFigure = figure;
    if (Due() && FShow) {
        FShow(figure);
    }
}

void TProgressPace::Finish()
{
    if (!FWaiting) {
        return;
    }
    Shown();
    if (FShow) {
        FShow(FFigure);
    }
}

void TProgressPace::Restart()
{
    // FWaiting is left alone, so Finish can still show a figure held back earlier.
    FStarted = false;
}

void TProgressPace::SetClock(std::function<qint64()> clock)
{
    Clock() = std::move(clock);
}

void TProgressPace::Shown()
{
    FShownAt = Now();
    FStarted = true;
    FWaiting = false;
}
