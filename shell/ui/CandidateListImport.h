#pragma once

#include <functional>

#include <QString>

class QWidget;
class TOSCE;
class TtwExamTable;

// What the import of a list needs of the list window.
struct TCandidateListImport
{
    QWidget* Parent = nullptr;
    TOSCE* Exam = nullptr;
    bool Examiners = false;
    // The window's table (its controls are disabled while the import runs); the import itself reads and writes
    // all of the examination's rows, whatever the table filters.
    TtwExamTable* Table = nullptr;
    // Shows a progress text at once; an empty text clears it.
    std::function<void(const QString& text)> Status;
};

// Imports a list of candidates or examiners from a workbook or a comma-separated file into the examination:
// Merge or Append when the examination has people already, the file, the field map, every row checked, and then
// either everyone saved in one transaction or nothing saved and the error lines offered in "importerrors.txt".
// Errors are shown; the caller refreshes the window afterwards.
void ImportCandidateList(const TCandidateListImport& import);
