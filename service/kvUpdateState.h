#pragma once

#include <optional>

#include <QDate>
#include <QString>

// The update schedule kept in "LastUpdate.ini" (section "AutoUpdate"): "Date", the day of the last successful
// check, and "Errors", the failed checks since. Reads and writes of the file are serialised across threads.
class TkvUpdateState final
{
public:
    explicit TkvUpdateState(QString fileName);

    // Due when the last successful check lies at least the given days back, or when that day is unknown (no file,
    // no "Date", a date no known format reads, a file that cannot be read).
    bool IsDue(int updateDays) const;
    // Counts a check's result and writes the file: 32 and 33 set the date to today and the failures to 0; any
    // other code adds a failure, and reaching updateTimes turns the code into 35 and restarts the count. A failure
    // leaves the stored date as it was. Returns the code, possibly changed.
    int Count(int code, int updateTimes) const;

    // The stored day of the last successful check, if it can be read.
    std::optional<QDate> LastDate() const;
    int Errors() const;

    // The date written in the user's short date format, "dd/mm/yyyy", "yyyy-mm-dd" or "mm/dd/yyyy".
    static std::optional<QDate> ParseDate(const QString& text);

private:
    struct TValues
    {
        bool Exists = false;
        QString DateText;
        int Errors = 0;
    };

    TValues ReadValues() const;
    void WriteValues(const TValues& values) const;

    QString FFileName;
};
