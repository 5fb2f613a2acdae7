/*
 * Turns stored names with %tags% into real paths and real paths back into tagged names. Decoding
 * expands the tags against a copy of the tag table and then normalises the result, which can also
 * create the folder or file; encoding replaces folder values by their tags, row by row in table
 * order, and normalises too. TextDecode only expands. Each public function passes its result
 * through the log, so a log that cannot be written makes the call throw.
 */
#include "foundation/PathTags.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/InOutError.h"
#include "foundation/PathTagLog.h"
#include "foundation/PathTagTable.h"

namespace
{
    // A value that holds its own tag (an environment variable can) would be expanded without end: text inserted
    // this many levels deep keeps its tags as they are.
    constexpr int MaxTagDepth = 5;

    // Decides the end of a normalised name: a file name loses a trailing separator, and a folder
    // name that is not empty gets one.
    enum class TNameKind
    {
        nkFile,
        nkFolder
    };

    std::optional<QString>
    TableValue(const QList<TPathReplacementDefinition>& table, const QString& token, const TTagProcessPtr& tagProcess)
    {
        for (const TPathReplacementDefinition& row : table) {
            if (!row.Name.isEmpty() && row.Name.compare(token, Qt::CaseInsensitive) == 0) {
                // A copy, so that tagProcess can change the value for this expansion without
                // touching the row. An empty value is still a match and removes the tag from the
                // text, whereas no value at all means that the tag is unknown.
                QString value = row.Value;
                if (tagProcess) {
                    tagProcess->Process(row, value);
                }
                return value;
            }
        }
        return std::nullopt;
    }

    QString ExpandTags(const QString& input, int options, const TTagProcessPtr& tagProcess)
    {
        const QList<TPathReplacementDefinition> table = PathTagTable();
        QString text = input;
        // Runs parallel to text, one number for each character, so every replacement in text must
        // be repeated here with the same position and sizes.
        QList<int> depth(text.size(), 0); // how deeply nested in inserted values each character is
        qsizetype position = 0;
        for (;;) {
            const qsizetype open = text.indexOf(QLatin1Char('%'), position);
            if (open < 0) {
                return text;
            }
            const qsizetype close = text.indexOf(QLatin1Char('%'), open + 1);
            if (close < 0) {
                return text;
            }
            position = open;
            const int level = depth.at(open);
            // If the value of %A% contains %A%, the tag is replaced at levels 0 to 4; the one left
            // at level 5 stays as text and the scan moves past it.
            if (level >= MaxTagDepth) {
                ++position;
                continue;
            }
            const QString token = text.mid(open, close - open + 1);
            const qsizetype tokenSize = token.size();
            if (const std::optional<QString> value = TableValue(table, token, tagProcess)) {
                text.replace(open, tokenSize, *value);
                depth.remove(open, tokenSize);
                depth.insert(open, value->size(), level + 1);
                continue; // the inserted value is scanned too
            }
            if ((options & poEnvironment) != 0) {
                const QString value = EnvironmentValue(token.mid(1, tokenSize - 2));
                // An unset and an empty variable look the same here, and both leave the tag in the
                // text, unlike an empty value from the table.
                if (!value.isEmpty()) {
                    text.replace(open, tokenSize, value);
                    depth.remove(open, tokenSize);
                    depth.insert(open, value.size(), level + 1);
                }
            }
            // Moves on by one character, not past the token, because its closing percent sign may
            // open the next tag. In "100% of %AppDir%" the first pair encloses " of " and is
            // unknown, yet %AppDir% is still found.
            ++position;
        }
    }

    bool IsTrimmed(QChar c)
    {
        return c.unicode() <= 32;
    }

    QString Normalise(QString name, TNameKind kind, int options)
    {
        // Comes first, so that the steps below have one kind of separator to deal with.
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        qsizetype begin = 0;
        qsizetype end = name.size();
        while (begin < end && IsTrimmed(name[begin])) {
            ++begin;
        }
        while (end > begin && IsTrimmed(name[end - 1])) {
            --end;
        }
        name = name.mid(begin, end - begin);
        if (kind == TNameKind::nkFile) {
            if (name.endsWith(QLatin1Char('/'))) {
                name.chop(1);
            }
        } else if (!name.isEmpty() && !name.endsWith(QLatin1Char('/'))) {
            name.append(QLatin1Char('/'));
        }
        // A doubled separator becomes one, except a leading "//" (a network name where such names are used).
        for (qsizetype i = name.size() - 1; i >= 2; --i) {
            // Going from the end to the front, a removal does not shift the characters still to be
            // looked at: "a///b" becomes "a//b" at index 3 and "a/b" at index 2.
            if (name[i] == QLatin1Char('/') && name[i - 1] == QLatin1Char('/')) {
                name.remove(i, 1);
            }
        }
        // Folders are created for absolute names only; a relative one would land wherever the
        // current folder happens to be.
        const bool isAbsolute = name.startsWith(QLatin1Char('/'));
        if ((options & poCreateFolder) != 0 && isAbsolute) {
            const QString folder = kind == TNameKind::nkFolder ? name : QFileInfo(name).path();
            CreateFolder(folder); // failures show when the name is used
        }
        if ((options & poCreateFile) != 0 && kind == TNameKind::nkFile) {
            // Must be asked before the file is opened, since opening creates it. A file that
            // existed is emptied but keeps its permissions.
            const bool existed = QFileInfo::exists(name);
            QFile file(name);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
                throw EInOutError(QStringLiteral("Cannot create the file %1: %2").arg(name, file.errorString()));
            }
            if (!existed) {
                ShareIfCommon(name);
            }
        }
        return name;
    }

    bool IsPathCharacter(QChar c)
    {
        return c.isLetterOrNumber() || c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('_')
               || c == QLatin1Char('-') || c == QLatin1Char(' ');
    }

    // Replaces the folder value by its tag where it starts a path: folder values here are short ("/opt",
    // "/tmp") and must not match inside another folder's name. Names differing in case are other folders here.
    void ReplaceValue(QString& text, const QString& value, const QString& tag)
    {
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = text.indexOf(value, from, Qt::CaseSensitive);
            if (at < 0) {
                return;
            }
            const qsizetype after = at + value.size();
            // With the value "/opt", the path "/opt/x" matches, while "/srv/opt" does not, because
            // a letter stands before the match, and "/optical" does not, because the component
            // goes on after it.
            const bool startsPath = at == 0 || !IsPathCharacter(text[at - 1]);
            const bool endsComponent =
                value.endsWith(QLatin1Char('/')) || after == text.size() || text[after] == QLatin1Char('/');
            if (startsPath && endsComponent) {
                text.replace(at, value.size(), tag);
                // Continues behind the inserted tag, so the tag's own text is not searched for
                // this value.
                from = at + tag.size();
            } else {
                from = at + 1;
            }
        }
    }

    QString Logged(const char* label, const QString& input, const QString& output)
    {
        TPathTagLog::Write(QString::fromLatin1(label), input, output);
        return output;
    }
} // namespace

QString PathDecode(const QString& path, int options, const TTagProcessPtr& tagProcess)
{
    // Expansion has to come first, because a value may bring its own separator: if %AppDir% is
    // "/opt/app/", then "%AppDir%/data" expands to "/opt/app//data" and is normalised to
    // "/opt/app/data/".
    return Logged("PathDecode", path, Normalise(ExpandTags(path, options, tagProcess), TNameKind::nkFolder, options));
}

QString FileDecode(const QString& fileName, int options, const TTagProcessPtr& tagProcess)
{
    return Logged(
        "FileDecode", fileName, Normalise(ExpandTags(fileName, options, tagProcess), TNameKind::nkFile, options));
}

QString FileEncode(const QString& fileName, int options)
{
    QString text = fileName;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QList<TPathReplacementDefinition> table = PathTagTable();
    for (const TPathReplacementDefinition& row : table) {
        // An empty value would match at every position, so rows without one are left out.
        if (!row.SkipEncode && !row.Value.isEmpty() && !row.Name.isEmpty()) {
            ReplaceValue(text, row.Value, row.Name);
        }
    }
    return Logged("FileEncode", fileName, Normalise(text, TNameKind::nkFile, options));
}

QString TextDecode(const QString& text, const TTagProcessPtr& tagProcess)
{
    // With options 0, environment variables outside the table are not replaced, and without
    // normalising, blanks and backslashes stay as they are.
    return Logged("TextDecode", text, ExpandTags(text, 0, tagProcess));
}
