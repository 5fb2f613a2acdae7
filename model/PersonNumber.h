#pragma once

#include <QString>

// Candidate and examiner numbers. A sheet carries only the number, so the program must never hold two people whom
// it cannot tell apart by it: a number is stored without the blanks around it, and two numbers are one when they
// are equal after that trimming and case folding. Zeros are not folded away: "7" and "0007" are two numbers, as a
// sheet's boxes tell them apart. The editors, the list import and the scan all compare through these.

// The number as it is stored: without blanks around it.
QString PersonNumberText(const QString& number);
// What two numbers that are one have in common: the stored text, case folded.
QString PersonNumberKey(const QString& number);
bool SamePersonNumber(const QString& left, const QString& right);
// Whether every number that is one with this one holds its text as it is, so that a database can narrow a search to
// the rows containing it (a number of ASCII digits only: digits have no case, and nothing folds to one).
bool PersonNumberMatchesVerbatim(const QString& number);
