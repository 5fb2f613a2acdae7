/*
 * Gives the drivers numbered one-shot timers: a trigger is added first, then armed by its handle
 * for a number of ticks, and its firing is emitted with that handle.
 */
#include "scanning/SerialLink.h"

#include <QTimer>

ISerialLink::ISerialLink(QObject* parent)
    : QObject(parent)
{}

ISerialLink::~ISerialLink() = default;

bool ISerialLink::AnnounceArrivals()
{
    return false;
}

int ISerialLink::AddTimerTrigger()
{
    const int handle = FNextHandle++;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, handle] { emit TimerTrigger(handle); });
    FTriggers.insert(handle, timer);
    return handle;
}

void ISerialLink::SetTimerTrigger(int handle, int ticks, bool active)
{
    QTimer* timer = FTriggers.value(handle);
    if (timer == nullptr) {
        return;
    }
    timer->stop();
    if (active && ticks > 0) {
        // With the default tick of 55 ms, 20 ticks wait 1100 ms.
        timer->start(ticks * FTickMs);
    }
}

void ISerialLink::RemoveAllTriggers()
{
    for (QTimer* timer : std::as_const(FTriggers)) {
        timer->stop();
        timer->deleteLater();
    }
    // FNextHandle is not reset, so an old handle matches no later trigger.
    FTriggers.clear();
}

int ISerialLink::TickMs() const
{
    return FTickMs;
}

void ISerialLink::SetTickMs(int milliseconds)
{
    FTickMs = milliseconds;
}
