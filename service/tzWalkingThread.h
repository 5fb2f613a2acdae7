#pragma once

#include <QThread>

class TtzWalkingProgress;

// Moves a walking bar: sleeps its interval, then hands one step to the GUI thread, until asked to stop.
// A step is handed over only when the previous one has been carried out, so a busy GUI thread makes the band stand
// still instead of piling up steps, and stopping never waits on the GUI thread.
class TtzWalkingThread final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TtzWalkingThread)

public:
    TtzWalkingThread(TtzWalkingProgress* control, unsigned interval);

protected:
    void run() override;

private:
    TtzWalkingProgress* FControl;
    unsigned FInterval;
};
