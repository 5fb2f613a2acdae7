#pragma once

#include <QString>

// The optional log of every path-tag expansion, switched on at start-up by the command-line switch "/d <file>".
// Each entry is one line in UTF-8 without byte-order mark: time stamp, label, input and output.
class TPathTagLog final
{
public:
    TPathTagLog() = delete;

    // Switches logging on into fileName; an empty name switches it off.
    static void Start(const QString& fileName);
    static void Stop();
    static bool IsOn();
    static QString FileName();

    // Appends "yyyy-mm-dd hh:nn:ss.zzz label: input -> output" and CR LF when logging is on; a failing append
    // raises EInOutError.
    static void Write(const QString& label, const QString& input, const QString& output);
};
