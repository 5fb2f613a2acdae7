#pragma once

#include <QString>
#include <QStringList>

class TMemIniFile;
class TtwDataset;

// How a value read from a scanned sheet is checked.
enum TFieldValidation : int
{
    fvNone,
    fvMissing,
    fvMulti
};

// One extra data field of a sheet or client definition (a row of extrafields), with its value for the current
// candidate.
class TExtraField final
{
public:
    void Assign(const TExtraField& source);
    // The values Assign copies all equal (texts case-sensitively).
    bool Compare(const TExtraField& other) const;
    void Clear();

    // Value := the trimmed value of the "name=value" line named like the field (ignoring case), or empty; true
    // when there is such a line.
    bool LoadFromStrings(const QStringList& lines);
    // Sets the field's line to its trimmed value; an empty value removes the line.
    void SaveToStrings(QStringList& lines) const;

    // Legacy definitions: reads section "Field<number>" of the ini; false (the field unchanged) when the section
    // gives no name.
    bool LoadDef(const TMemIniFile& ini, int number);
    // Reads the current row of extrafields.
    void LoadFromDatabase(TtwDataset& dataset);
    // Writes the field as its row of extrafields on the connection (a negative id draws a new one).
    void SaveToDatabase(const QString& connectionName);

    int fFieldID = -1;
    int fSheetID = 0;
    QString fName;
    QString fDescription;
    // The dataset field-type number as stored: IntegerFieldType makes the field an integer, every other value a text.
    int fFieldType = 0;
    int fSize = 0;
    bool fImport = false;
    QString fImportField;
    bool fExport = false;
    bool fReport = false;
    bool fAnalysis = false;
    int fBufferPos = 0;
    int fBufferLength = 0;
    int fMinLength = 0;
    TFieldValidation fValidation = fvNone;
    QString fValue;
    int fImportCol = -1;
    int fImportLength = 0;
    float fColumnWidth = 0;

    static constexpr int IntegerFieldType = 3;
};
