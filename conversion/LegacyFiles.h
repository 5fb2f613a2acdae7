#pragma once

#include <functional>

#include <QString>
#include <QStringList>

// The files of a legacy folder that a conversion copies and backs up: the tables to copy (each as folder + name
// without extension, in the order found) and the sheet and client definitions to import (sorted, each once).
// Names are found without regard to case.
class TLegacyFiles final
{
public:
    // What CollectExamFiles found of an examination.
    enum TFound : int
    {
        lfData = 1,
        lfSheet = 2,
        lfClient = 4,
        lfAll = lfData | lfSheet | lfClient
    };

    using TLog = std::function<void(const QString& line)>;

    // Where messages go; none drops them.
    explicit TLegacyFiles(TLog log = {});

    void Clear();
    void AddTable(const QString& entry);
    const QStringList& Tables() const;
    const QStringList& SheetFiles() const;
    const QStringList& ClientFiles() const;

    // Looks in the folder for what is still missing of the examination: its tables (the ".db" files whose name
    // begins with the number; those with a ".cdi" or ".sdi" beside them are definitions) and the definitions its
    // row names (an empty name counts as found). Returns found with what was found added; nothing for a folder that
    // does not exist.
    int
    CollectExamFiles(const QString& folder, int examNo, const QString& sheetDef, const QString& clientDef, int found);

    // Writes a zip file with every file of every table and definition (name + ".*"). Raises EInOutError when the
    // archive cannot be written.
    void Backup(const QString& zipFile) const;

    // The folder an examination's directory names: a folder of this computer as it is, a path from the legacy
    // computer ("C:\OSCE\Exam5\") as its last folder within the legacy folder.
    static QString ExamFolder(const QString& paradoxFolder, const QString& directory);

private:
    void Log(const QString& line) const;
    bool AddDefinition(QStringList& list, const QString& base, const QString& label);

    TLog FLog;
    QStringList FTables;
    QStringList FSheetFiles;
    QStringList FClientFiles;
};
