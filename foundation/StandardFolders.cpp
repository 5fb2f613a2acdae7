/*
 * Turns tag patterns into folder paths, creates uniquely named files and finds settings files. The
 * folder getters go through Folder or ProductFolder, which pass poCreateFolder, so asking for a
 * path has the effect of creating it. LocateFileInFolders first settles on a target, returns it if
 * it exists, and only then looks through the other candidates, copying a hit to the target when
 * the options ask for that.
 */
#include "foundation/StandardFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "foundation/FileUtils.h"
#include "foundation/InOutError.h"
#include "foundation/PathTagTable.h"
#include "foundation/PathTags.h"

namespace
{
    QString Folder(const char* pattern, const QString& subFolder)
    {
        return PathDecode(QString::fromLatin1(pattern) + subFolder, poCreateFolder);
    }

    // root\%CompanyName%\%ProductName%\ followed by "All Versions" or the product version.
    QString ProductFolder(const char* root, bool allVersions, const QString& subFolder)
    {
        const QString pattern = QString::fromLatin1(root) + QStringLiteral("\\%CompanyName%\\%ProductName%\\")
                                + (allVersions ? QStringLiteral("All Versions") : QStringLiteral("%ProductVersion%"))
                                + QLatin1Char('\\');
        return PathDecode(pattern + subFolder, poCreateFolder);
    }

    QString VersionText(const char* tag)
    {
        return TextDecode(QString::fromLatin1(tag));
    }

    // Joins an expanded folder and an expanded name. A name that expands to an absolute path
    // stands alone: the folder is then not expanded, so poCreateFolder has no effect on it.
    QString Candidate(const QString& folder, const QString& name, int options, const TTagProcessPtr& tagProcess)
    {
        const QString file = FileDecode(name, options, tagProcess);
        if (file.startsWith(QLatin1Char('/'))) {
            return file;
        }
        return PathDecode(folder, options, tagProcess) + file;
    }

    // Read-only bits come from the copied file; the copy belongs to the user and must be writable.
    void ClearAttributes(const QString& fileName)
    {
        QFile::setPermissions(fileName,
                              QFile::permissions(fileName) | QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                  | QFile::WriteUser);
    }
} // namespace

QString GetAppDir()
{
    return Folder("%AppDir%\\", QString());
}

QString GetCommonAppDataDir(bool allVersions, const QString& subFolder)
{
    return ProductFolder("%CommonAppData%", allVersions, subFolder);
}

QString GetCommonAppDataSharedDir(const QString& subFolder)
{
    return Folder("%CommonAppData%\\%CompanyName%\\Common\\", subFolder);
}

QString GetCommonAppDataCompanyDir(const QString& subFolder)
{
    return Folder("%CommonAppData%\\%CompanyName%\\", subFolder);
}

QString GetAppDataDir(bool allVersions, const QString& subFolder)
{
    return ProductFolder("%AppData%", allVersions, subFolder);
}

QString GetAppDataCompanyDir(const QString& subFolder)
{
    return Folder("%AppData%\\%CompanyName%\\", subFolder);
}

QString GetLocalAppDataDir(bool allVersions, const QString& subFolder)
{
    return ProductFolder("%LocalAppData%", allVersions, subFolder);
}

QString GetMyDocumentsDir(bool allVersions, const QString& subFolder)
{
    // Without allVersions the major version is part of the folder name itself, after a space,
    // rather than a subfolder as in ProductFolder.
    return Folder(allVersions ? "%MyDocuments%\\%ProductName%\\" : "%MyDocuments%\\%ProductName% %MajorVersion%\\",
                  subFolder);
}

QString GetTempDir(const QString& subFolder)
{
    return Folder("%Temp%\\", subFolder);
}

QString GetProductName()
{
    return VersionText("%ProductName%");
}

QString GetCompanyName()
{
    return VersionText("%CompanyName%");
}

QString GetFileVersion()
{
    return VersionText("%FileVersion%");
}

QString GetProductUrl()
{
    return VersionText("%Url%");
}

QString GetProductEmail()
{
    return VersionText("%Email%");
}

QString GetCrashReportFileName()
{
    return GetMyDocumentsDir(true) + QStringLiteral("bugreport.txt");
}

QString GetUniqueFileName(const QString& extension, const QString& subFolder)
{
    const QString folder = ProductFolder("%LocalAppData%", false, subFolder + QLatin1Char('\\'));
    constexpr int MaxFailures = 100;
    for (int failures = 0; failures < MaxFailures;) {
        const quint32 number = QRandomGenerator::global()->bounded(2147483647u);
        // Only the digits are put in upper case, as the extension is added afterwards: 255 with
        // ".rtf" gives "000000FF.rtf".
        const QString name = folder + QStringLiteral("%1").arg(number, 8, 16, QLatin1Char('0')).toUpper() + extension;
        QFile file(name);
        // NewOnly makes the open fail on an existing file, so checking and creating are one step.
        // The file closes on return and stays behind empty, which reserves the name.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return name;
        }
        // A name that is taken costs nothing and another number is drawn. Only a failure with no
        // such file present counts, and after 100 of those the folder is given up.
        if (!QFileInfo::exists(name)) {
            ++failures; // not a clash: the folder does not take files
        }
    }
    throw EInOutError(QStringLiteral("Cannot create a file in %1.").arg(folder));
}

QString LocateFileInFolders(const QStringList& fileNames,
                            const QStringList& folders,
                            int options,
                            const TTagProcessPtr& tagProcess)
{
    if (fileNames.isEmpty() || folders.isEmpty()) {
        return QString();
    }
    QString target = Candidate(folders.first(), fileNames.first(), poCreateFolder, tagProcess);
    if (target.isEmpty()) {
        return QString();
    }
    if ((options & loFirstWritable) != 0) {
        // Stops at the first folder that accepts the file. If none does, target keeps the
        // candidate of the last folder tried.
        for (const QString& folder : folders) {
            target = Candidate(folder, fileNames.first(), poCreateFolder, tagProcess);
            if (CanWriteFile(target)) {
                break;
            }
        }
    }
    // An existing target wins at once, even if other folders hold a matching file.
    if (QFileInfo::exists(target)) {
        return target;
    }
    for (const QString& folder : folders) {
        for (const QString& name : fileNames) {
            // Options 0 leaves out poCreateFolder, so merely searching does not ask for folders.
            // With folders A, B and names x, y the order is A x, A y, B x, B y.
            const QString candidate = Candidate(folder, name, 0, tagProcess);
            if (candidate == target || !QFileInfo(candidate).isFile()) {
                continue;
            }
            if ((options & loCopyToTarget) == 0) {
                return candidate;
            }
            // QFile::copy does not overwrite, which suits this point: the target was found missing
            // above.
            if (QFile::copy(candidate, target)) {
                ClearAttributes(target);
                ShareIfCommon(target);
            }
            return target;
        }
    }
    if ((options & loEmptyIfMissing) != 0 && !QFileInfo::exists(target)) {
        return QString();
    }
    return target;
}
