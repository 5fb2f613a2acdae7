/*
 * Keeps pairs of numbers in a vector, with optional ordering by Item and a notice before and after
 * changes to the pairs. Add and Insert both end in InsertItem, which makes room through Grow and
 * SetCapacity. On a sorted list Add first asks Find for the position, and the duplicate rule
 * decides what happens to an Item already present. Searching and default sorting go through the
 * virtual compare methods, so overriding CompareItems changes Find, IndexOf and Sort together. Bad
 * indexes and forbidden operations end in Error, which throws before the list is touched.
 */
#include "foundation/TwTupleList.h"

#include <algorithm>
#include <compare>
#include <utility>

#include <QString>

#include "foundation/ListSort.h"

namespace
{
    // Compares instead of subtracting, because a difference of two intptr_t values can overflow or
    // lose its sign when narrowed to int.
    int ThreeWay(std::intptr_t a, std::intptr_t b)
    {
        const std::strong_ordering order = a <=> b;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
} // namespace

TTwTupleList::~TTwTupleList()
{
    // Freeing the pairs raises no notice.
    FOnChange = nullptr;
    FOnChanging = nullptr;
}

int TTwTupleList::Count() const
{
    return static_cast<int>(FList.size());
}

int TTwTupleList::Capacity() const
{
    return static_cast<int>(FList.capacity());
}

void TTwTupleList::SetCapacity(int capacity)
{
    // A request below Count is raised to Count, so no pair is ever dropped here.
    capacity = std::max(capacity, Count());
    if (capacity == Capacity()) {
        return;
    }
    // Builds a second vector and swaps it in, since reserve on the existing one could only enlarge
    // it and never give storage back.
    std::vector<TTwTupleItem> resized;
    resized.reserve(static_cast<std::size_t>(capacity));
    resized.assign(FList.begin(), FList.end());
    FList.swap(resized);
}

TDuplicates TTwTupleList::Duplicates() const
{
    return FDuplicates;
}

void TTwTupleList::SetDuplicates(TDuplicates duplicates)
{
    FDuplicates = duplicates;
}

bool TTwTupleList::Sorted() const
{
    return FSorted;
}

void TTwTupleList::SetSorted(bool sorted)
{
    if (sorted == FSorted) {
        return;
    }
    // Sort must run while FSorted is still false: CustomSort returns at once on a list already
    // marked sorted.
    if (sorted) {
        Sort();
    }
    FSorted = sorted;
}

void TTwTupleList::SetOnChange(TNotify handler)
{
    FOnChange = std::move(handler);
}

void TTwTupleList::SetOnChanging(TNotify handler)
{
    FOnChanging = std::move(handler);
}

std::intptr_t TTwTupleList::GetItem(int index) const
{
    CheckIndex(index);
    return FList[static_cast<std::size_t>(index)].Item;
}

std::intptr_t TTwTupleList::GetValue(int index) const
{
    CheckIndex(index);
    return FList[static_cast<std::size_t>(index)].Value;
}

TTwTupleItem TTwTupleList::GetTuple(int index) const
{
    CheckIndex(index);
    return FList[static_cast<std::size_t>(index)];
}

// Changes only the Value, so the order by Item of a sorted list stays intact.
void TTwTupleList::PutValue(int index, std::intptr_t value)
{
    CheckIndex(index);
    Changing();
    FList[static_cast<std::size_t>(index)].Value = value;
    Changed();
}

int TTwTupleList::Add(std::intptr_t item, std::intptr_t value)
{
    // Count is the position for an unsorted list. On a sorted one Find replaces it, even when it
    // finds nothing, with the place where the new pair belongs.
    int index = Count();
    if (FSorted && Find(item, index)) {
        switch (FDuplicates) {
        case dupIgnore:
            // The existing pair keeps its old Value, and no notice is raised.
            return index;
        case dupError:
            // Error never returns, so control cannot fall into the next case.
            Error(ListErrorText::DuplicateItem, 0);
        case dupAccept:
            break;
        }
    }
    InsertItem(index, item, value);
    return index;
}

void TTwTupleList::Insert(int index, std::intptr_t item, std::intptr_t value)
{
    // A position chosen by the caller could break the order, so a sorted list takes new pairs
    // through Add alone.
    if (FSorted) {
        Error(ListErrorText::SortedListError, 0);
    }
    if (index < 0 || index > Count()) {
        Error(ListErrorText::IndexOutOfBounds, index);
    }
    InsertItem(index, item, value);
}

void TTwTupleList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    FList.erase(FList.begin() + index);
    Changed();
}

void TTwTupleList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    Changing();
    ExchangeItems(index1, index2);
    Changed();
}

void TTwTupleList::Clear()
{
    if (FList.empty()) {
        return;
    }
    Changing();
    // Swapping with an empty vector also releases the storage, which a plain clear() would keep.
    std::vector<TTwTupleItem>().swap(FList);
    Changed();
}

// Relies on the pairs being ascending by CompareItems; on an unsorted list the result means
// nothing.
bool TTwTupleList::Find(std::intptr_t item, int& index) const
{
    return IndexBinarySearch(
        Count(),
        FDuplicates == dupAccept,
        [&](int at) { return CompareItems(FList[static_cast<std::size_t>(at)].Item, item); },
        index);
}

bool TTwTupleList::FindValue(std::intptr_t value, int& index) const
{
    return IndexBinarySearch(
        Count(),
        FDuplicates == dupAccept,
        [&](int at) { return CompareValues(FList[static_cast<std::size_t>(at)].Value, value); },
        index);
}

int TTwTupleList::IndexOf(std::intptr_t item) const
{
    if (FSorted) {
        int index = 0;
        return Find(item, index) ? index : -1;
    }
    // Without an order every pair has to be looked at; the first match wins.
    for (int i = 0; i < Count(); ++i) {
        if (CompareItems(FList[static_cast<std::size_t>(i)].Item, item) == 0) {
            return i;
        }
    }
    return -1;
}

// Scans even a sorted list, because sorting orders the Items and says nothing about the Values.
int TTwTupleList::IndexOfValue(std::intptr_t value) const
{
    for (int i = 0; i < Count(); ++i) {
        if (CompareValues(FList[static_cast<std::size_t>(i)].Value, value) == 0) {
            return i;
        }
    }
    return -1;
}

void TTwTupleList::Sort()
{
    CustomSort([](const TTwTupleList& list, int index1, int index2) {
        return list.CompareTuples(list.FList[static_cast<std::size_t>(index1)],
                                  list.FList[static_cast<std::size_t>(index2)]);
    });
}

// Does nothing on a sorted list, which protects its order by Item from a different comparison. The
// whole sort raises one pair of notices, as ExchangeItems raises none itself.
void TTwTupleList::CustomSort(const TSortCompare& compare)
{
    if (FSorted || Count() < 2) {
        return;
    }
    Changing();
    IndexQuickSort(
        0,
        Count() - 1,
        [&](int index1, int index2) { return compare(*this, index1, index2); },
        [&](int index1, int index2) { ExchangeItems(index1, index2); });
    Changed();
}

void TTwTupleList::Assign(const TTwTupleList& source)
{
    // Adding a list to itself would grow the vector while the loop below is iterating over it.
    if (&source == this) {
        return;
    }
    SetCapacity(source.Capacity());
    for (const TTwTupleItem& pair : source.FList) {
        Add(pair.Item, pair.Value);
    }
    // Taken over only after the loop, so the pairs were added under this list's own rule;
    // SetSorted then sorts if the source is sorted and this list was not.
    FDuplicates = source.FDuplicates;
    SetSorted(source.FSorted);
}

void TTwTupleList::SetUpdateState(bool updating)
{
    if (updating) {
        Changing();
    } else {
        Changed();
    }
}

int TTwTupleList::CompareItems(std::intptr_t item1, std::intptr_t item2) const
{
    return ThreeWay(item1, item2);
}

int TTwTupleList::CompareValues(std::intptr_t value1, std::intptr_t value2) const
{
    return ThreeWay(value1, value2);
}

int TTwTupleList::CompareTuples(const TTwTupleItem& tuple1, const TTwTupleItem& tuple2) const
{
    return CompareItems(tuple1.Item, tuple2.Item);
}

void TTwTupleList::Changed()
{
    if (FOnChange) {
        FOnChange();
    }
}

void TTwTupleList::Changing()
{
    if (FOnChanging) {
        FOnChanging();
    }
}

// Puts the number into the message if it has a place for it. With 31, a text containing "$0%1"
// shows "$01F", while one with a plain "%1" shows "31".
void TTwTupleList::Error(const char* message, std::intptr_t data) const
{
    const QString text = QString::fromLatin1(message);
    const auto number = static_cast<qlonglong>(data);
    // The duplicate message shows the number in hexadecimal, the index messages in decimal.
    const QString shown =
        text.contains(QStringLiteral("$0%1")) ? QString::number(number, 16).toUpper() : QString::number(number);
    throw EStringListError(text.contains(QStringLiteral("%1")) ? text.arg(shown) : text);
}

// Does not check the index: Add and Insert pass one from 0 to Count. Changing comes first, so its
// handler still sees the list without the new pair.
void TTwTupleList::InsertItem(int index, std::intptr_t item, std::intptr_t value)
{
    Changing();
    if (FList.size() == FList.capacity()) {
        Grow();
    }
    FList.insert(FList.begin() + index, TTwTupleItem {item, value});
    Changed();
}

void TTwTupleList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count()) {
        Error(ListErrorText::IndexOutOfBounds, index);
    }
}

// Adds 4 up to a capacity of 8, 16 up to 64 and a quarter beyond that. Where reserve allots
// exactly what is asked, an empty list grows 4, 8, 12, 28, 44, 60, 76, 95.
void TTwTupleList::Grow()
{
    const int capacity = Capacity();
    const int delta = capacity > 64 ? capacity / 4 : (capacity > 8 ? 16 : 4);
    SetCapacity(capacity + delta);
}

// Neither checks the indexes nor raises notices; Exchange and CustomSort see to both.
void TTwTupleList::ExchangeItems(int index1, int index2)
{
    std::swap(FList[static_cast<std::size_t>(index1)], FList[static_cast<std::size_t>(index2)]);
}
