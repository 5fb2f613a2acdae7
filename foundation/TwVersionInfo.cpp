/*
 * Answers questions about a module's version from the compiled-in version table, which applies
 * only when the module is the running program itself. The constructor decides this once by
 * comparing file paths and, on a match, fills a list of "key=value" lines. The string getters look
 * up their key there through GetVersionString, while the numeric getters read the table's
 * constants directly. For another module both kinds give their fixed "no data" answers.
 */
#include "foundation/TwVersionInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "foundation/VersionTable.h"

namespace
{
    const QString NotAvailable = QStringLiteral("--not available--");

    // Works in unsigned so that a large high part cannot overflow a signed shift, and masks low to
    // 16 bits so that it cannot spill into high. For 2 and 5 the result is 2 * 65536 + 5 = 131077.
    int Packed(int high, int low)
    {
        return static_cast<int>((static_cast<unsigned>(high) << 16) | (static_cast<unsigned>(low) & 0xFFFFu));
    }

    // Url and Email have no getter of their own and are reached through GetVersionString. Values
    // are decoded as UTF-8, so they may hold characters beyond ASCII.
    QStringList ProgramVersionStrings()
    {
        const std::pair<const char*, const char*> strings[] = {
            {"CompanyName", VersionTable::CompanyName},
            {"FileDescription", VersionTable::FileDescription},
            {"FileVersion", VersionTable::FileVersion},
            {"InternalName", VersionTable::InternalName},
            {"LegalCopyright", VersionTable::LegalCopyright},
            {"LegalTrademarks", VersionTable::LegalTrademarks},
            {"OriginalFilename", VersionTable::OriginalFilename},
            {"ProductName", VersionTable::ProductName},
            {"ProductVersion", VersionTable::ProductVersion},
            {"Comments", VersionTable::Comments},
            {"Url", VersionTable::ProductUrl},
            {"Email", VersionTable::ProductEmail},
        };
        QStringList lines;
        for (const auto& [key, value] : strings) {
            lines.append(QString::fromLatin1(key) + QLatin1Char('=') + QString::fromUtf8(value));
        }
        return lines;
    }
} // namespace

TTwVersionInfo::TTwVersionInfo(const QString& moduleName)
    : FModuleName(moduleName.isEmpty() ? ProgramFileName() : moduleName)
{
    // Canonical paths resolve links and relative parts, so different spellings of the program's
    // path still match. They are empty for a file that does not exist, hence the isEmpty check:
    // two unresolved paths must not count as equal.
    const QString own = QFileInfo(ProgramFileName()).canonicalFilePath();
    const QString module = QFileInfo(FModuleName).canonicalFilePath();
    if (moduleName.isEmpty() || (!module.isEmpty() && module == own)) {
        FHasVersionData = true;
        FVerStrings = ProgramVersionStrings();
    }
}

QString TTwVersionInfo::ProgramFileName()
{
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationFilePath();
    }
    // Qt knows the application path only once an application object exists; before that the Linux
    // link to the running executable is followed.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// Gives the name as it was passed in, not the canonical path used for the comparison.
QString TTwVersionInfo::ExecutableFileName() const
{
    return FModuleName;
}

bool TTwVersionInfo::HasVersionData() const
{
    return FHasVersionData;
}

QString TTwVersionInfo::CompanyName() const
{
    return GetVersionString(QStringLiteral("CompanyName"));
}

QString TTwVersionInfo::FileDescription() const
{
    return GetVersionString(QStringLiteral("FileDescription"));
}

QString TTwVersionInfo::FileVersion() const
{
    return GetVersionString(QStringLiteral("FileVersion"));
}

QString TTwVersionInfo::InternalName() const
{
    return GetVersionString(QStringLiteral("InternalName"));
}

QString TTwVersionInfo::LegalCopyright() const
{
    return GetVersionString(QStringLiteral("LegalCopyright"));
}

QString TTwVersionInfo::LegalTrademarks() const
{
    return GetVersionString(QStringLiteral("LegalTrademarks"));
}

QString TTwVersionInfo::OriginalFilename() const
{
    return GetVersionString(QStringLiteral("OriginalFilename"));
}

QString TTwVersionInfo::ProductName() const
{
    return GetVersionString(QStringLiteral("ProductName"));
}

QString TTwVersionInfo::ProductVersion() const
{
    return GetVersionString(QStringLiteral("ProductVersion"));
}

QString TTwVersionInfo::Comments() const
{
    return GetVersionString(QStringLiteral("Comments"));
}

int TTwVersionInfo::FileVersionHigh() const
{
    return FHasVersionData ? Packed(VersionTable::VersionMajor, VersionTable::VersionMinor) : -1;
}

int TTwVersionInfo::FileVersionLow() const
{
    return FHasVersionData ? Packed(VersionTable::VersionRelease, VersionTable::VersionBuild) : -1;
}

// The packed product version is the file version; only the strings have separate entries in the
// table.
int TTwVersionInfo::ProductVersionHigh() const
{
    return FileVersionHigh();
}

int TTwVersionInfo::ProductVersionLow() const
{
    return FileVersionLow();
}

QString TTwVersionInfo::GetVersionString(const QString& name) const
{
    if (!FHasVersionData) {
        return NotAvailable;
    }
    // The "=" belongs to the prefix so that a name matches only a whole key: "File" does not find
    // "FileVersion=...". Everything after it is returned, including any further "=".
    const QString prefix = name + QLatin1Char('=');
    for (const QString& line : FVerStrings) {
        if (line.startsWith(prefix, Qt::CaseSensitive)) {
            return line.mid(prefix.size());
        }
    }
    return QString();
}

// Empty fields count, so field 1 of "1..3" is empty and field 2 is "3". With stripNumber, field 1
// of "2.07.00" becomes "7", but field 2 stays "00" because it is not above 0, and a field such as
// "3b" is returned unchanged.
QString TTwVersionInfo::GetVersionField(const QString& versionText, int fieldIndex, bool stripNumber)
{
    if (fieldIndex < 0) {
        return QString();
    }
    const QStringList fields = versionText.split(QLatin1Char('.'));
    if (fieldIndex >= fields.size()) {
        return QString();
    }
    QString field = fields.at(fieldIndex);
    if (stripNumber) {
        bool isNumber = false;
        const qlonglong number = field.toLongLong(&isNumber);
        if (isNumber && number > 0) {
            field = QString::number(number);
        }
    }
    return field;
}
