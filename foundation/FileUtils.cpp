/*
 * Helpers for path texts and for files on disk. The joining functions and IsValidPath take both
 * slash and backslash as separators, and a separator that is added is a slash. The functions that
 * touch the disk report failure by returning false.
 */
#include "foundation/FileUtils.h"

#include <climits>

#include <QFile>
#include <QFileInfo>

namespace
{
    bool IsSeparator(QChar c)
    {
        return c == QLatin1Char('/') || c == QLatin1Char('\\');
    }

    QString CharSet(int charSet)
    {
        static const QString punctuation = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
        switch (charSet) {
        case icsFileName:
            return QStringLiteral("/*?\"<>|\\:");
        case icsPath:
            return QStringLiteral("/*?\"<>|");
        case icsApostrophe:
            return QStringLiteral("'");
        case icsSymbols:
            return QStringLiteral("!\"#'*+-/:;<>?\\^`|~");
        // Both share one set; the cut of characters above 127 for icsAscii is made in
        // RemoveInvalidChars.
        case icsPunctuation:
        case icsAscii:
            return punctuation;
        default:
            // An unknown number gives an empty set, so RemoveInvalidChars then drops just control
            // characters, and blanks if asked.
            return QString();
        }
    }
} // namespace

QString JoinPath(const QString& first, const QString& second)
{
    if (first.isEmpty()) {
        return second;
    }
    if (second.isEmpty()) {
        return first;
    }
    // At most one separator is taken from each side: "a/" and "/b" give "a/b", while "a//" and "b"
    // keep a double one.
    const QString head = IsSeparator(first.back()) ? first.chopped(1) : first;
    const QString tail = IsSeparator(second.front()) ? second.mid(1) : second;
    return head + QLatin1Char('/') + tail;
}

QString WithTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty() || IsSeparator(folder.back())) {
        return folder;
    }
    return folder + QLatin1Char('/');
}

QString RemoveInvalidChars(const QString& text, int charSet, bool alsoSpaces)
{
    const QString invalid = CharSet(charSet);
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // With icsFileName, "a:b?.txt" becomes "ab.txt". Codes below 32 go whatever the set.
        const bool drop = c.unicode() < 32 || invalid.contains(c) || (alsoSpaces && c == QLatin1Char(' '))
                          || (charSet == icsAscii && c.unicode() > 127);
        if (!drop) {
            result.append(c);
        }
    }
    return result;
}

bool CanWriteFile(const QString& fileName)
{
    if (fileName.isEmpty()) {
        return false;
    }
    QFile file(fileName);
    if (QFileInfo::exists(fileName)) {
        // Opening for reading and writing leaves the content as it is, and ExistingOnly avoids
        // creating the file should it vanish after the check.
        return QFileInfo(fileName).isFile() && file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
    }
    // NewOnly fails if the file has appeared meanwhile, so the remove below deletes only the file
    // made here.
    if (!file.open(QIODevice::ReadWrite | QIODevice::NewOnly)) {
        return false;
    }
    file.close();
    file.remove();
    return true;
}

bool MakeOwnerOnly(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return false;
    }
    QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    if (info.isDir()) {
        // A folder needs the execute right to be entered.
        owner |= QFile::ExeOwner | QFile::ExeUser;
    }
    return QFile::setPermissions(path, owner);
}

bool IsValidPath(const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(u'\0'))) {
        return false;
    }
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The limits count bytes, hence the local 8-bit form. PATH_MAX includes the closing null byte,
    // so a length equal to it is too long; NAME_MAX does not, so the test below uses a plain
    // "greater than".
    if (normal.toLocal8Bit().size() >= PATH_MAX) {
        return false;
    }
    const QStringList components = normal.split(QLatin1Char('/'));
    QString prefix;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString& component = components.at(i);
        if (component.toLocal8Bit().size() > NAME_MAX) {
            return false;
        }
        prefix += (i == 0 ? QString() : QStringLiteral("/")) + component;
        // In "a.txt/b" the part "a.txt" is checked and fails the path if it is an existing file.
        // Missing folders pass, the last part is not looked up, and the empty prefix before a
        // leading slash is skipped.
        const bool moreFollow = i + 1 < components.size() && !components.at(i + 1).isEmpty();
        if (moreFollow && !prefix.isEmpty()) {
            const QFileInfo info(prefix);
            if (info.exists() && !info.isDir()) {
                return false;
            }
        }
    }
    return true;
}

bool RecycleFile(const QString& fileName)
{
    return !fileName.isEmpty() && QFileInfo::exists(fileName) && QFile::moveToTrash(fileName);
}
