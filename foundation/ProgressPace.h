#pragma once

#include <functional>

#include <QtGlobal>

// Paces what a long step shows (a status text, a progress window's bar and message) to a human rate: the loop
// reports every row, and a figure reaches the screen at most once per Interval, so that the step spends its time on
// its work and never on a repaint per row. A figure held back waits; the step's end shows the latest (Finish), so
// the last figure is always seen.
//
//     TProgressPace pace([](qint64 row) { MainWindowPort().SetStatus(QStringLiteral("Row %1").arg(row)); });
//     for (...) {
//         pace.Report(row);
//     }
//     pace.Finish();
//
// A window that shows figures itself asks Due and Waiting instead of giving a show function.
class TProgressPace final
{
public:
    // The least time between two figures shown, in milliseconds.
    static constexpr qint64 Interval = 50;

    explicit TProgressPace(std::function<void(qint64 figure)> show = {});

    // Whether a figure reported now is to be shown: the first one is, then the first once Interval has passed since
    // the last one shown. A figure not shown is left waiting.
    bool Due();
    // Whether a figure reported since the last one shown still waits.
    bool Waiting() const;
    // Reports a figure: given to the show function when due, otherwise kept as the one waiting.
    void Report(qint64 figure);
    // Shows the figure waiting, if any, and counts it as shown.
    void Finish();
    // The next figure reported is due at once (a new phase of the step, such as a new scale of the bar).
    void Restart();

    // The clock the pace reads, in milliseconds of a steady clock; tests put their own in its place. An empty
    // clock restores the system's.
    static void SetClock(std::function<qint64()> clock);

private:
    void Shown();

    std::function<void(qint64)> FShow;
    qint64 FShownAt = 0;
    bool FStarted = false;
    bool FWaiting = false;
    qint64 FFigure = 0;
};
