/*
 * Returns the system time unless SetSource has installed another source, which then serves every
 * caller in the process.
 */
#include "foundation/Clock.h"

namespace
{
    std::function<QDateTime()>& Source()
    {
        static std::function<QDateTime()> source;
        return source;
    }
} // namespace

QDateTime TClock::Now()
{
    return Source() ? Source()() : QDateTime::currentDateTime();
}

void TClock::SetSource(std::function<QDateTime()> source)
{
    Source() = std::move(source);
}
