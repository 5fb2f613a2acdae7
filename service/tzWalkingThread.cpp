/*
 * Paces the steps with a timed wait on a condition instead of a plain sleep, so that Stop can set
 * FStopping under the lock and wake run at once.
 */
#include "service/tzWalkingThread.h"

#include "service/tzWalkingProgress.h"

TtzWalkingThread::TtzWalkingThread(TtzWalkingProgress* control, unsigned interval)
    : FControl(control)
    , FInterval(interval)
{}

void TtzWalkingThread::Stop()
{
    {
        QMutexLocker locker(&FLock);
        FStopping = true;
        FWake.wakeAll();
    }
    // The lock must be released by now, because run needs it back to leave its wait.
    wait();
}

void TtzWalkingThread::run()
{
    QMutexLocker locker(&FLock);
    while (!FStopping) {
        FWake.wait(&FLock, FInterval);
        if (FStopping) {
            break;
        }
        FControl->HandOverStep();
    }
}
