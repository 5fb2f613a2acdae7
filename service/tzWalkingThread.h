#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class TtzWalkingProgress;

// Moves a walking bar: sleeps its interval, then hands one step to the GUI thread, until stopped.
// A step is handed over only when the previous one has been carried out, so a busy GUI thread makes the band stand
// still instead of piling up steps, and stopping never waits on the GUI thread.
class TtzWalkingThread final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TtzWalkingThread)

public:
    TtzWalkingThread(TtzWalkingProgress* control, unsigned interval);

    // Asks the thread to end, cutting its current sleep short, and waits for it.
    void Stop();

protected:
    void run() override;

private:
    TtzWalkingProgress* FControl;
    unsigned FInterval;
    QMutex FLock;
    QWaitCondition FWake;
    bool FStopping = false;
};
