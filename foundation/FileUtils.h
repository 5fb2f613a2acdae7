#pragma once

#include <QString>

// File and path routines. Paths may use "\" or "/" as separator.

// The second when the first is empty, the first when the second is empty; otherwise the two joined by one "/"
// (one trailing separator of the first and one leading separator of the second are dropped).
QString JoinPath(const QString& first, const QString& second);

// The folder with one trailing separator ("/" added unless it ends in "/" or "\"); the empty text stays empty.
QString WithTrailingSeparator(const QString& folder);

enum TInvalidCharSet : int
{
    icsFileName = 0,    // / * ? " < > | \ :
    icsPath = 1,        // / * ? " < > |
    icsApostrophe = 2,  // '
    icsSymbols = 3,     // ! " # ' * + - / : ; < > ? \ ^ ` | ~
    icsPunctuation = 4, // all ASCII punctuation
    icsAscii = 5        // all ASCII punctuation and every character above 127
};

// Removes every character below 32, every character of the set, and blanks when alsoSpaces is set.
QString RemoveInvalidChars(const QString& text, int charSet, bool alsoSpaces);

// True when the file can be opened for reading and writing. It changes nothing: an existing file keeps its
// permissions, and a missing file is created exclusively only to probe the folder and removed at once.
bool CanWriteFile(const QString& fileName);

// Makes a file readable and writable by its owner only (0600), a folder also enterable by its owner only (0700),
// whatever the umask gave it: for what holds password hashes or candidates' results. False on failure.
bool MakeOwnerOnly(const QString& path);

// True when the path can name a file here: not empty, no NUL, no component longer than the file system allows,
// and no existing file standing where a folder of the path must be.
bool IsValidPath(const QString& path);

// Moves a file or folder to the desktop's trash; false on any failure.
bool RecycleFile(const QString& fileName);
