#pragma once

#include <optional>

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Who is at a session of this program, as the session names itself to the database server: every connection of a
// run of the program carries the user logged on and the computer, so that another session can say who is connected
// (the log-in and host alone name nobody: every session of the program on a server shares the log-in of the
// data link, and those of one computer share the host). The name is
// "Vantrel/<run>/<user>/<computer>", the names percent-encoded (UTF-8) so that it stays printable ASCII and reads
// back exactly, within the 63 bytes the server keeps. A user's name too long for it (twenty letters of most
// scripts beyond Latin are) is cut to whole characters and followed by "*" and a key of the whole name, by which
// whoever reads it finds the whole name among the program's users. A computer's name too long for the rest keeps its
// beginning and its end, where computers of one room differ, cut to whole characters with "*" between them.
struct TProgramSession
{
    // The run of the program: eight hexadecimal digits drawn when it starts.
    QString Run;
    // Read back from a name: the beginning of it where the name was cut, and UserNameKey is set.
    QString UserName;
    // Read back from a name: the beginning of it where the name was cut, and ComputerCut is set.
    QString Computer;
    // Read back from a name whose user's name was cut: the key of the whole name (ProgramUserNameKey); else empty.
    QString UserNameKey {};
    // Read back from a name whose computer's name was cut: whether it was, and the end it kept.
    bool ComputerCut = false;
    QString ComputerEnd {};
};

// The key of a user's name, the same for names that differ only in case: eight characters of [A-Za-z0-9_-].
QString ProgramUserNameKey(const QString& userName);
// The name of the session on the server.
QString ProgramSessionName(const TProgramSession& session);
// The session a name on the server stands for; none for a name this program did not make.
std::optional<TProgramSession> ProgramSessionOf(const QString& name);
// The computer's name as a list shows it: a name that was cut with "…" where its middle was left out.
QString ProgramSessionComputerText(const TProgramSession& session);
// This run of the program.
QString ThisProgramRun();

// Names this run's connections after the user logged on at this computer: those opened from now on, and the open
// connections given (on a server). Raises EDatabaseError when a connection cannot be named.
void NameProgramSession(const QString& userName, const QList<QSqlDatabase>& open);
