#include "platform/paradox/ParadoxError.h"

EParadoxError::EParadoxError(const QString& message)
    : std::runtime_error(message.toStdString())
    , FMessage(message)
{}

QString EParadoxError::Message() const
{
    return FMessage;
}
