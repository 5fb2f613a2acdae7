/*
 * Turns an examination number and a candidate reference into the base filter, which
 * TtwFilteredTable then joins with the caller's custom filter.
 */
#include "data/twExamCandTable.h"

TtwExamCandTable::TtwExamCandTable(int examNo, int candRef, QObject* parent)
    : TtwFilteredTable(dtADO, parent)
    , FExamNo(examNo)
    , FCandRef(candRef)
{}

int TtwExamCandTable::ExamNo() const
{
    return FExamNo;
}

void TtwExamCandTable::SetExamNo(int examNo)
{
    FExamNo = examNo;
    BuildBaseFilter();
}

int TtwExamCandTable::CandRef() const
{
    return FCandRef;
}

void TtwExamCandTable::SetCandRef(int candRef)
{
    FCandRef = candRef;
    BuildBaseFilter();
}

void TtwExamCandTable::BuildBaseFilter()
{
    QString filter = QStringLiteral("(examno='%1')").arg(FExamNo);
    // A negative reference leaves the candidate out: 5 and -1 give ((examno='5')), while 0 still
    // restricts to candref='0'.
    if (FCandRef >= 0) {
        filter += QStringLiteral(" AND (candref='%1')").arg(FCandRef);
    }
    SetBaseFilter(QLatin1Char('(') + filter + QLatin1Char(')'));
}
