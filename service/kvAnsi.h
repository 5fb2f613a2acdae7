#pragma once

#include <QByteArray>
#include <QString>

// Texts cross the C interface as single-byte Windows-1252.
namespace kvAnsi
{
    // A zero-terminated Windows-1252 text; null reads as empty.
    QString ToString(const char* text);
    QString ToString(const QByteArray& bytes);
    // Characters that Windows-1252 lacks become "?".
    QByteArray FromString(const QString& text);
} // namespace kvAnsi
