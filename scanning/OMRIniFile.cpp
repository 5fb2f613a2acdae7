/*
 * Finds the shared settings file once per process and gives the rest of the program a way to read
 * it or change it. Reading and saving both take their path from GetOMRIniFileName, which searches
 * the candidate folders on the first call and afterwards returns KeptPath. KeptPathLock guards
 * that path alone; the file itself is read and written after the lock is released.
 */
#include "scanning/OMRIniFile.h"

#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/MemIniFile.h"
#include "foundation/StandardFolders.h"
#include "model/ModelPrompt.h"

namespace
{
    QMutex KeptPathLock;
    QString KeptPath;

    // The maker's folders in the order other programs of the maker look in them.
    const QStringList& CandidateFolders()
    {
        static const QStringList folders {
            QStringLiteral("%CommonAppData%\\%CompanyName%\\Common\\"),
            QStringLiteral("%CommonAppData%\\%CompanyName%\\"),
            QStringLiteral("%CommonAppData%\\%CompanyName%\\%ProductName%\\All Versions\\"),
            QStringLiteral("%AppData%\\%CompanyName%\\"),
            QStringLiteral("%AppDir%\\"),
            QStringLiteral("%ProgramFiles%\\Tarnwick\\Halvoren\\"),
            QStringLiteral("%SystemRoot%\\"),
        };
        return folders;
    }
} // namespace

QString GetOMRIniFileName()
{
    // The lock is held through the search, so two threads making the first call cannot both search
    // and copy the file.
    const QMutexLocker locker(&KeptPathLock);
    // An empty path doubles as "not yet located", so a search that returned nothing is repeated on
    // the next call.
    if (KeptPath.isEmpty()) {
        KeptPath =
            LocateFileInFolders({QStringLiteral("tarnomr.ini")}, CandidateFolders(), loFirstWritable | loCopyToTarget);
    }
    return KeptPath;
}

void ResetOMRIniFileName()
{
    const QMutexLocker locker(&KeptPathLock);
    KeptPath.clear();
}

std::optional<TMemIniFile> ReadOMRIniFile()
{
    const QString fileName = GetOMRIniFileName();
    if (!QFileInfo(fileName).isFile()) {
        return std::nullopt;
    }
    return TMemIniFile(fileName);
}

bool SaveOMRSection(const QString& firstLine, const std::function<void(TMemIniFile& ini)>& write)
{
    const QString fileName = GetOMRIniFileName();
    if (!CanWriteFile(fileName)) {
        PromptError(firstLine + QStringLiteral("\r\nYou do not have write access to the file ") + fileName);
        return false;
    }
    // The file is loaded afresh just before the change, so lines saved earlier by other programs
    // are carried over. An exception from write skips UpdateFile and leaves the file untouched;
    // exceptions other than ETwError pass on to the caller.
    try {
        TMemIniFile ini(fileName);
        write(ini);
        ini.UpdateFile();
        return true;
    } catch (const ETwError& e) {
        // Saying nothing would let the operator believe the reader settings were kept.
        PromptError(firstLine + QStringLiteral("\r\n") + e.Message());
        return false;
    }
}
