#pragma once

#include <stdexcept>

#include <QString>

// A registry key could not be read or written. The layer below the foundation cannot use the program's own
// error classes, so callers above it turn this into their own error where they catch it.
class ERegistryError : public std::runtime_error
{
public:
    explicit ERegistryError(const QString& message);

    QString Message() const;

private:
    QString FMessage;
};
