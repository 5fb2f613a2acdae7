#pragma once

#include <functional>
#include <map>

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Two examinations of the same structure joined into a third, without windows: the structure check with its lines,
// how the people of the second are matched to those of the first, and the merge itself in one transaction.

// One examination as the check and the merge name it.
struct TMergeExam
{
    int ExamNo = 0;
    QString Name;
};

// The terms the check's lines use.
struct TMergeTerms
{
    QString Exam = QStringLiteral("Exam");
    QString Station = QStringLiteral("Station");
    QString Question = QStringLiteral("Question");
    QString Item = QStringLiteral("Response");
};

// How the candidates (or examiners) of the second examination join those of the first.
enum TMergeMatch : int
{
    mmAppend,   // every one appended
    mmByNumber, // matched by number (never on an empty one)
    mmByName    // matched by name (never on an empty one)
};

// A candidate or examiner as the matching sees them.
struct TMergePerson
{
    int Ref = 0;
    QString Number;
    QString Name;
};

// What becomes of the second examination's people: each old reference mapped to the reference it has in the merged
// examination, and the old references of those written (the others joined a person already there).
struct TPeopleMerge
{
    std::map<int, int> RefMap;
    std::map<int, int> Written; // old reference -> the reference it is written under
};

// Matches the second examination's people against the first's (and those of the second already kept), in order:
// a match joins the person matched unless an earlier one of the second joined it already; otherwise the person is
// kept, under a reference above every reference written so far when its own is taken.
TPeopleMerge MergePeople(const QList<TMergePerson>& first, const QList<TMergePerson>& second, TMergeMatch match);

// Compares the two examinations level by level: the station count, then the sheet types of each station, then (when
// those agree) the items of each station and sheet type, then (when those agree too) the responses of each item.
// Each difference gives a heading and a line per examination; none: the examinations can be merged.
QStringList
CheckMergeable(QSqlDatabase& db, const TMergeTerms& terms, const TMergeExam& first, const TMergeExam& second);

// What the merge is told.
struct TMergeRequest
{
    int First = 0;
    int Second = 0;
    int MergedNo = 0;
    QString MergedName;
    TMergeMatch Candidates = mmAppend;
    TMergeMatch Examiners = mmAppend;
};

// Writes the merged examination in one transaction: the first examination's row (number and name replaced) and
// stations with their items and responses, the candidates and examiners of the first and those of the second that
// joined nobody, and the candidate responses of both, the second's pointed at the people they now belong to. The
// progress is told 25, 50, 75 and 100, and the percentages between as the second examination's people and responses
// are copied (as often as once a row). Raises on a failure, leaving nothing written.
void MergeExaminations(QSqlDatabase& db,
                       const TMergeRequest& request,
                       const std::function<void(int percent)>& progress = {});
