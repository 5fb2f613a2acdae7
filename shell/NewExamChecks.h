#pragma once

#include <QString>

class TtwDataset;

// What stops the new-examination dialog from closing with OK, in the order it checks them.
enum TNewExamProblem : int
{
    nepNone,
    nepNoSheet,
    nepNoClient,
    nepBadNumber,
    // The number belongs to a deleted examination, which may be reinstated instead.
    nepDeleted,
    nepInUse
};

// The choices of the dialog that its checks read.
struct TNewExamChoice
{
    bool HasSheet = false;
    bool HasClient = false;
    QString NumberText;
    // An import overwrites the row of its number, so a number in use is accepted.
    bool Importing = false;
};

// The number of the box: 0 when the text is not a whole number.
int ExamNumberOf(const QString& text);
// The first problem of the choice; the number is looked up in every row of the examination table (the template
// and deleted rows included) when there is a table and the choice is not an import.
TNewExamProblem CheckNewExam(const TNewExamChoice& choice, TtwDataset* examTable);
// The message of a problem, with the examination term and the number chosen.
QString NewExamMessage(TNewExamProblem problem, const QString& examLabel, int number);
// Whether a row of the examination table has the number, the template and deleted rows included.
bool ExamNumberInUse(TtwDataset* examTable, int examNo);
// Makes the deleted examination of that number inactive again; false when the table has no such row.
bool ReinstateExam(TtwDataset& examTable, int examNo);
