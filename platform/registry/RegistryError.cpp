/*
 * Keeps the message as UTF-8 for what() and as a QString for Message().
 */
#include "platform/registry/RegistryError.h"

ERegistryError::ERegistryError(const QString& message)
    : std::runtime_error(message.toStdString())
    , FMessage(message)
{}

QString ERegistryError::Message() const
{
    return FMessage;
}
