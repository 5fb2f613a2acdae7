#pragma once

#include <QString>

// How a value read from a scanned sheet is checked.
enum TFieldValidation : int
{
    fvNone,
    fvMissing,
    fvMulti
};

// One extra data field of a sheet or client definition, with its value for the current candidate.
class TExtraField final
{
public:
    void Assign(const TExtraField& source);
    void Clear();

    int fFieldID = -1;
    int fSheetID = 0;
    QString fName;
    QString fDescription;
    // The dataset field-type number: 3 makes the field an integer, every other value a text.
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
};
