/*
 * Holds the message twice: as UTF-8 for what() and unchanged for Message().
 */
#include "platform/base/TwError.h"

ETwError::ETwError(const QString& message)
    : std::runtime_error(message.toStdString())
    , FMessage(message)
{}

QString ETwError::Message() const
{
    return FMessage;
}
