/*
 * Answers with the replaced date source or the system's date; the source runs under the lock, so
 * it must not call TkvClock.
 */
#include "service/kvClock.h"

#include <QMutex>

namespace
{
    QMutex Lock;
    std::function<QDate()> Source;
} // namespace

QDate TkvClock::Today()
{
    QMutexLocker locker(&Lock);
    return Source ? Source() : QDate::currentDate();
}

void TkvClock::SetSource(std::function<QDate()> source)
{
    QMutexLocker locker(&Lock);
    Source = std::move(source);
}
