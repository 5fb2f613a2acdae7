/*
 * Carries the server's words beside the message, so handlers can show them separately.
 */
#include "foundation/Exceptions.h"

EConnectionLost::EConnectionLost(const QString& message, QString serverWords)
    : EDatabaseError(message)
    , FServerWords(std::move(serverWords))
{}

QString EConnectionLost::ServerWords() const
{
    return FServerWords;
}
