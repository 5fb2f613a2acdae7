#pragma once

#include <QString>

// One copy of the program per user session. The running copy holds an advisory lock on two files in the user's
// runtime folder, "OSCE" and then "Vantrel", for as long as it lives; the older product held the first, so neither
// runs beside the other. The system releases the locks with the process, however it ends, so a copy that died leaves
// nothing that refuses the next one; a live one, however old, refuses. The files stay when the copy ends.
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
    // True when the lock is held by another process or cannot be taken; the descriptor of a lock taken is kept in
    // lock.
    bool IsAlreadyRunning(const QString& name, int& lock) const;

    QString FFolder;
    int FOSCE = -1;
    int FVantrel = -1;
};
