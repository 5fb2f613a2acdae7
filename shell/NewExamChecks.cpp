/*
 * Checks the choices of the new-examination dialog and looks up examination numbers. CheckNewExam
 * returns one problem at a time, NewExamMessage words it, and ReinstateExam carries out what the
 * nepDeleted message offers. Each table lookup holds a TFilterLifted, so a number hidden by the
 * list's filter is still found.
 */
#include "shell/NewExamChecks.h"

#include "data/twDataset.h"
#include "model/OSCE.h"
#include "shell/FilterLifted.h"

int ExamNumberOf(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // toInt also fails on overflow, so "12a" and a number too large for an int both give 0; "-3"
    // comes through as -3 and is refused by CheckNewExam.
    return ok ? number : 0;
}

TNewExamProblem CheckNewExam(const TNewExamChoice& choice, TtwDataset* examTable)
{
    if (!choice.HasSheet) {
        return nepNoSheet;
    }
    if (!choice.HasClient) {
        return nepNoClient;
    }
    const int number = ExamNumberOf(choice.NumberText);
    if (number <= 0) {
        return nepBadNumber;
    }
    if (examTable == nullptr || choice.Importing) {
        return nepNone;
    }
    const TFilterLifted lifted(examTable);
    if (!TOSCE::LocateRow(*examTable, number)) {
        return nepNone;
    }
    // LocateRow has made the found row current; its status must be read while the filter is still
    // lifted.
    return examTable->FieldByName(QStringLiteral("status")).AsInteger() == esDeleted ? nepDeleted : nepInUse;
}

QString NewExamMessage(TNewExamProblem problem, const QString& examLabel, int number)
{
    switch (problem) {
    case nepNoSheet:
        return QStringLiteral("No sheet type specified.");
    case nepNoClient:
        return QStringLiteral("No ") + examLabel + QStringLiteral(" type specified.");
    case nepBadNumber:
        return examLabel + QStringLiteral(" number is not valid.");
    case nepDeleted:
        return examLabel + QStringLiteral(" number ") + QString::number(number)
               + QStringLiteral(" already exists, and has been deleted.\r\nReinstate it?");
    case nepInUse:
        return examLabel + QStringLiteral(" number ") + QString::number(number) + QStringLiteral(" already exists.");
    case nepNone:
        break;
    }
    return QString();
}

bool ExamNumberInUse(TtwDataset* examTable, int examNo)
{
    if (examTable == nullptr) {
        return false;
    }
    const TFilterLifted lifted(examTable);
    return TOSCE::LocateRow(*examTable, examNo);
}

bool ReinstateExam(TtwDataset& examTable, int examNo)
{
    const TFilterLifted lifted(&examTable);
    if (!TOSCE::LocateRow(examTable, examNo)) {
        return false;
    }
    // ReinstateRow is given no number and works on the current row, hence the lookup first.
    TOSCE::ReinstateRow(examTable);
    return true;
}
