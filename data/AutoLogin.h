#pragma once

#include <QString>

// The unattended log-on file "autologin.ini" in the product's local data folder (all versions): section
// [Login] with the keys "User" and "Password" in plain text, written by hand. A file that others than its
// owner can read is refused, as ssh and libpq refuse such credential files.
struct TAutoLogin
{
    enum TStatus
    {
        alMissing, // no file
        alEmpty,   // the file names neither a user nor a password
        alRefused, // the file is readable by others than its owner
        alReady    // User and Password hold what the file says
    };

    TStatus Status = alMissing;
    QString User;
    QString Password;
    // Why the file was refused (alRefused only).
    QString Message;

    // Where the program looks for the file.
    static QString DefaultFileName();
    // Reads the file; fileName empty reads DefaultFileName().
    static TAutoLogin Read(const QString& fileName = QString());
};
