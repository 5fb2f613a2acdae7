/*
 * Builds the sort from a fixed grouping prefix and one final column; an order other than number or
 * name, whatever its value, falls back to candref.
 */
#include "reporting/CandidateGroupSort.h"

QString CandidateGroupSort(bool allSessions, TCandSortType order)
{
    const QString groups = allSessions ? QStringLiteral("centre, examday, circuit, session, ")
                                       : QStringLiteral("centre, examday, session, circuit, startstn DESC, ");
    switch (order) {
    case cstNumber:
        return groups + QStringLiteral("candno");
    case cstName:
        return groups + QStringLiteral("candname");
    default:
        return groups + QStringLiteral("candref");
    }
}
