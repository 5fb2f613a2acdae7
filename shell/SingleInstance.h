#pragma once

#include <memory>

#include <QString>

class QLockFile;

// One copy of the program per user session. The running copy holds two lock files in the user's runtime folder,
// "OSCE" and then "Vantrel", for as long as it lives; the older product held the first, so neither runs beside the
// other. A lock whose process has died is taken over; a live one, however old, refuses.
class TSingleInstance final
{
public:
    // The user's runtime folder.
    static QString DefaultFolder();
    // "The program is already running." followed by 30 blanks.
    static QString AlreadyRunningMessage();

    explicit TSingleInstance(const QString& folder = DefaultFolder());
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // Takes "OSCE" and, only when that succeeded, "Vantrel". False when another copy holds either (or a lock file
    // cannot be made); nothing further is then created.
    bool Acquire();

private:
    // True when the lock is held by another process or cannot be taken; a lock taken is kept in lock.
    bool IsAlreadyRunning(const QString& name, std::unique_ptr<QLockFile>& lock) const;

    QString FFolder;
    std::unique_ptr<QLockFile> FOSCE;
    std::unique_ptr<QLockFile> FVantrel;
};
