#include "model/ExtraField.h"

void TExtraField::Assign(const TExtraField& source)
{
    fFieldID = source.fFieldID;
    fSheetID = source.fSheetID;
    fName = source.fName;
    fDescription = source.fDescription;
    fFieldType = source.fFieldType;
    fSize = source.fSize;
    fImport = source.fImport;
    fImportField = source.fImportField;
    fExport = source.fExport;
    fReport = source.fReport;
    fAnalysis = source.fAnalysis;
    fValue = source.fValue;
    fImportCol = source.fImportCol;
    fBufferPos = source.fBufferPos;
    fBufferLength = source.fBufferLength;
    fMinLength = source.fMinLength;
    fValidation = source.fValidation;
}

void TExtraField::Clear()
{
    fFieldID = -1;
    fSheetID = -1;
    fImportCol = -1;
    fName.clear();
    fDescription.clear();
    fImportField.clear();
    fValue.clear();
    fFieldType = 0;
    fSize = 0;
    fImportLength = 0;
    fBufferPos = 0;
    fBufferLength = 0;
    fMinLength = 0;
    fImport = false;
    fExport = false;
    fReport = false;
    fAnalysis = false;
    fValidation = fvNone;
}
