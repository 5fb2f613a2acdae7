#pragma once

#include "foundation/Exceptions.h"

// What Add does with a key that a sorted list already holds.
enum TDuplicates
{
    dupIgnore, // give the index of the entry already there, add nothing
    dupAccept, // add it
    dupError   // raise EStringListError
};

// A string or tuple list was misused: a bad index, a duplicate, an insertion into a sorted list.
class EStringListError : public ETwError
{
public:
    using ETwError::ETwError;
};

// An object list was given an index outside its items.
class EListError : public ETwError
{
public:
    using ETwError::ETwError;
};

namespace ListErrorText
{
    inline constexpr const char* IndexOutOfBounds = "List index out of bounds (%1)";
    inline constexpr const char* SortedListError = "Operation not allowed on sorted list";
    inline constexpr const char* DuplicateString = "String list does not allow duplicates";
    inline constexpr const char* DuplicateItem = "List does not allow duplicates ($0%1)";
    inline constexpr const char* ArgumentOutOfRange = "Argument out of range";
} // namespace ListErrorText
