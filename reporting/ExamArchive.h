#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>

class TGlobals;

// The examination archive (".vte"): one examination with its stations, items, responses, candidates, candidate
// responses and examiners, carried to another database as a zip of one exchange file per table, protected by a
// password built from the archive's own file name unless the program was started with "np".

// What export and import need of the program: the examination term, the password's parts and the connection.
struct TArchiveSettings
{
    // The examination term of the status texts and of the renumbering question.
    QString ExamLabel = QStringLiteral("Exam");
    // The "np" switch: archives without password.
    bool NoPassword = false;
    // The fixed parts around the archive's name in its password; an application setting may replace them.
    QString PasswordPrefix;
    QString PasswordSuffix;
    // The Qt SQL connection of the examination database; empty for the main one.
    QString Connection;
    // Told, beside the main window's status, how far the export or import is: the status text and the share of all
    // the tables done, in percent. Nothing when not set.
    std::function<void(const QString& text, int percent)> Progress;
};

// The settings as the session gives them: its examination term, the password's parts from the application
// settings (section "Archive", else the program's own), the "np" switch from the program's arguments.
TArchiveSettings ArchiveSettings(TGlobals& session, const QStringList& arguments);

// Whether any argument after the program's name is the switch "np": compared ignoring case, after a leading "-" or
// "/" and before any "=".
bool HasNoPasswordSwitch(const QStringList& arguments);

// The archive's name without its folder, stripped of control characters, ASCII punctuation, characters above 127
// and blanks, in the ANSI code page.
QByteArray CleanArchiveName(const QString& fileName);

// The zip password of the archive of that name: empty with the "np" switch.
QByteArray ArchivePassword(const TArchiveSettings& settings, const QString& fileName);

// Writes the examination's rows into the archive and marks it exported (complete when it had been imported).
// False when the archive's name is a folder or the examination has no row. The main window's status bar shows the
// progress and "Export complete". Raises on a failure, leaving an older archive and the examination's status as
// they were.
bool ExportExamArchive(const TArchiveSettings& settings, const QString& fileName, int examNo);

// Reads the archive back in one transaction: an examination this database exported is replaced in place and marked
// complete; any other is added as imported, under a new number when its own is taken and the user agrees. Answers
// the examination's number, or 0 when nothing was imported (the user declined, the archive's name is a folder).
// Raises on a failure, the database unchanged; an archive that cannot be opened or decrypted names itself.
int ImportExamArchive(const TArchiveSettings& settings, const QString& fileName);
