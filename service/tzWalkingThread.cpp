#include "service/tzWalkingThread.h"

#include "service/tzWalkingProgress.h"

TtzWalkingThread::TtzWalkingThread(TtzWalkingProgress* control, unsigned interval)
    : FControl(control)
    , FInterval(interval)
{}

void TtzWalkingThread::run()
{
    while (!isInterruptionRequested()) {
        msleep(FInterval);
        if (isInterruptionRequested()) {
            break;
        }
        FControl->HandOverStep();
    }
}
