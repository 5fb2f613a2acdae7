#pragma once

#include <QByteArray>
#include <QString>

// One HTTP or HTTPS GET with the system's proxy settings, no cached answer, a 5 s transfer time-out and
// verified certificates, run to its end on the calling thread with a network manager of its own.
namespace kvHttp
{
    // True when the server answered without error (also with an empty answer); text receives what arrived.
    bool HttpGetText(const QString& address, QString& text);
    // The answer's bytes read in chunks of 1025 bytes, each up to its first zero byte, as Windows-1252 text.
    QString AnswerText(const QByteArray& bytes);
} // namespace kvHttp
