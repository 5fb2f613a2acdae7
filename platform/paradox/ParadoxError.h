#pragma once

#include <stdexcept>

#include <QString>

// A legacy Paradox table could not be found, opened or read. The layer below the foundation cannot use the
// program's own error classes, so callers above it turn this into their own where they catch it.
class EParadoxError : public std::runtime_error
{
public:
    explicit EParadoxError(const QString& message);

    QString Message() const;

private:
    QString FMessage;
};
