#pragma once

#include <QString>

#include "model/ModelDefs.h"

class TtwDataset;

// What an examination of this program and one of the bank product have in common: the dataset of exams rows it
// is bound to, and its number, style, file name and folder.
class TCustomOSCE
{
public:
    // Binds the dataset through SetExamTable (none for nullptr).
    explicit TCustomOSCE(TtwDataset* examTable = nullptr);
    virtual ~TCustomOSCE() = default;
    TCustomOSCE(const TCustomOSCE&) = delete;
    TCustomOSCE& operator=(const TCustomOSCE&) = delete;

    // Copies the number, file name, folder, database type and style; nothing for nullptr.
    virtual void Assign(const TCustomOSCE* other);
    // The same five values equal (texts case-sensitively); false for nullptr.
    virtual bool Compare(const TCustomOSCE* other) const;
    // Reads the style and number of the current row, and for a legacy Paradox table the examination's data folder
    // ("directory", else the table's own folder) with a trailing separator; false without a dataset or when the
    // row cannot be read.
    virtual bool LoadFromFile();
    // Writes the number and style into the current row (in edit or insert state); nothing without a dataset.
    virtual void SaveToFile();

    TtwDataset* ExamTable() const;
    // Keeps the dataset that does the work behind the one given, its kind and its connection's name.
    void SetExamTable(TtwDataset* table);
    TDatabaseType DatabaseType() const;
    QString Directory() const;
    // Kept only for a legacy Paradox table; the SQL database's Directory is its connection.
    void SetDirectory(const QString& value);

    // The examination's number, a blank and its name as far as a file name allows (the number alone until loaded).
    QString fFileName;
    TOSCEStyle fStyle = osNone;
    // The key of the examination; 0 is the examination template.
    int fExamNo = 0;

private:
    QString LegacyDataFolder() const;

    TtwDataset* fExamTable = nullptr;
    TDatabaseType fDatabaseType = dtNone;
    QString fDirectory;
};
