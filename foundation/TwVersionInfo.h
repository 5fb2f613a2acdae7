#pragma once

#include <QString>
#include <QStringList>

// The version block of a module: the strings and packed numbers the program reports about itself. The program's
// own block is the version table generated at build time; other modules carry none on this platform, so their
// strings read "--not available--" and their numbers -1.
class TTwVersionInfo final
{
public:
    // An empty module name means the program's own file.
    explicit TTwVersionInfo(const QString& moduleName = QString());

    QString ExecutableFileName() const;
    bool HasVersionData() const;

    QString CompanyName() const;
    QString FileDescription() const;
    QString FileVersion() const;
    QString InternalName() const;
    QString LegalCopyright() const;
    QString LegalTrademarks() const;
    QString OriginalFilename() const;
    QString ProductName() const;
    QString ProductVersion() const;
    QString Comments() const;

    // Packed as major << 16 | minor and release << 16 | build; -1 without version data.
    int FileVersionHigh() const;
    int FileVersionLow() const;
    int ProductVersionHigh() const;
    int ProductVersionLow() const;

    // The string called name (exact, case-sensitive match); empty when absent, "--not available--" when the
    // module has no version block.
    QString GetVersionString(const QString& name) const;

    // Field fieldIndex (0 = first) of a dotted version text; empty for a negative index or one beyond the last
    // field. With stripNumber a field that reads as a whole number above 0 loses its leading zeros.
    static QString GetVersionField(const QString& versionText, int fieldIndex, bool stripNumber);

    // The file of the running program.
    static QString ProgramFileName();

private:
    QString FModuleName;
    bool FHasVersionData = false;
    QStringList FVerStrings; // key=value
};
