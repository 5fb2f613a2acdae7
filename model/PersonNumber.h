#pragma once

#include <optional>

#include <QString>

// Candidate and examiner numbers. A sheet carries only the number, so the program must never hold two people whom
// it cannot tell apart by it. A number is stored without the blanks around it and in Unicode normal form C; two
// numbers are one when they are equal after compatibility normalisation (NFKC) and case folding, so a letter with a
// combining accent is the composed letter and fullwidth digits are digits. A number holding an invisible character
// (format or control) is refused where it is typed or imported; one that an older version stored so is found as the
// number without it. Zeros are not folded away: "7" and "0007" are two numbers, as a sheet's boxes tell them apart,
// but the editors and the import ask before storing one beside the other. The editors, the list import and the scan
// all compare through these.

// The number as it is stored: without blanks around it, in normal form C.
QString PersonNumberText(const QString& number);
// What two numbers that are one have in common.
QString PersonNumberKey(const QString& number);
bool SamePersonNumber(const QString& left, const QString& right);
// The first invisible character (Unicode categories Cf and Cc) of the stored text, which no one can see on a list
// nor mark on a sheet; nothing when there is none.
std::optional<char32_t> PersonNumberInvisible(const QString& number);
// The message that refuses such a number ("holds an invisible character (U+200B)").
QString PersonNumberInvisibleText(char32_t code);
// Whether two numbers that are not one differ only in leading zeros ("7" and "0007").
bool PersonNumbersZerosApart(const QString& left, const QString& right);
// The key without its leading zeros: what numbers one with this one or zeros apart from it have in common.
QString PersonNumberZerosKey(const QString& number);
// The text that every stored number one with this one, or zeros apart from it, holds as it is when it is printable
// ASCII (a stored number beyond that may fold to it), so that a database can narrow a search to the rows holding
// it and the rows that are not printable ASCII; empty when no text narrows it (the key holds more than digits).
QString PersonNumberSearchText(const QString& number);
