#pragma once

#include <QString>
#include <QStringList>

// Writes the reports of the crash reporter. The part used inside signal handlers works on texts prepared at
// installation and calls only functions that are safe there (open, write, close, backtrace).
namespace ReportWriter
{
    // The most frames of one stack a report holds.
    inline constexpr int MaxFrames = 64;

    // Remembers the file and the program's identity for the signal handlers.
    void Prepare(const QString& fileName);
    QString FileName();

    // Appends one report, made of a title, "name : value" lines and the given stack lines, to the file. Returns
    // false when the file could not be written.
    bool Append(const QString& title, const QList<QPair<QString, QString>>& facts, const QStringList& stack);

    // The calling thread's stack, one line a frame, skipping the innermost frames.
    QStringList CurrentStack(int skipFrames);
    // The lines of frames captured elsewhere (by backtrace).
    QStringList StackLines(void* const* frames, int count);

    // Inside a signal handler: appends the report of the signal with the stack of the signalled thread.
    void AppendSignalReport(int signalNumber);
} // namespace ReportWriter
