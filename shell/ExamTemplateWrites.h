#pragma once

#include <QString>

class TOSCE;

// The two writes of the examination editor that do not wait for its OK.

// Writes the examination as the template new examinations start from: the template row (number 0) is replaced by
// the examination's values in one transaction, so a failure keeps the old template. The examination keeps its
// number; its change date becomes today and its changer the user.
void SaveExamAsTemplate(TOSCE& exam, const QString& userName);

enum TTemplateReset : int
{
    trNoTemplate,
    // The examination holds the template's values; it has no row to write them to.
    trLoaded,
    trWritten
};

// Gives the examination the template's values, keeping its number, table and sheet definition name; its change
// date becomes today and its changer the user. An examination that has a row is written into it at once. Without
// a template nothing changes.
TTemplateReset ResetExamToTemplate(TOSCE& exam, const QString& userName);
