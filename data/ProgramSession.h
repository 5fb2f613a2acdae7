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
// back exactly, cut to whole characters so that it stays within the 63 bytes the server keeps.
struct TProgramSession
{
    // The run of the program: eight hexadecimal digits drawn when it starts.
    QString Run;
    QString UserName;
    QString Computer;
};

// The name of the session on the server.
QString ProgramSessionName(const TProgramSession& session);
// The session a name on the server stands for; none for a name this program did not make.
std::optional<TProgramSession> ProgramSessionOf(const QString& name);
// This run of the program.
QString ThisProgramRun();

// Names this run's connections after the user logged on at this computer: those opened from now on, and the open
// connections given (on a server). Raises EDatabaseError when a connection cannot be named.
void NameProgramSession(const QString& userName, const QList<QSqlDatabase>& open);
