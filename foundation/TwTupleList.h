#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/ListErrors.h"

// One pair of a TTwTupleList: the key first.
struct TTwTupleItem
{
    std::intptr_t Item = 0;
    std::intptr_t Value = 0;
};

// A list of number pairs with the behaviour of a string list keyed by a number: optional sorting by Item with a
// duplicate rule, binary search, change notices and the string list's error messages. The score settings keep
// their pending renumberings of importance groups (old and new group number) in one.
class TTwTupleList
{
public:
    using TNotify = std::function<void()>;
    // Compares the pairs at two indexes: negative, 0 or positive.
    using TSortCompare = std::function<int(const TTwTupleList& list, int index1, int index2)>;

    TTwTupleList() = default;
    virtual ~TTwTupleList();
    TTwTupleList(const TTwTupleList&) = delete;
    TTwTupleList& operator=(const TTwTupleList&) = delete;

    int Count() const;
    int Capacity() const;
    // Never below Count.
    void SetCapacity(int capacity);
    TDuplicates Duplicates() const;
    void SetDuplicates(TDuplicates duplicates);
    bool Sorted() const;
    // Turning it on sorts the pairs; turning it off keeps their order.
    void SetSorted(bool sorted);
    void SetOnChange(TNotify handler);
    void SetOnChanging(TNotify handler);

    std::intptr_t GetItem(int index) const;
    std::intptr_t GetValue(int index) const;
    TTwTupleItem GetTuple(int index) const;
    void PutValue(int index, std::intptr_t value);

    // The index of the pair: at the end of an unsorted list, in order in a sorted one (see Duplicates).
    virtual int Add(std::intptr_t item, std::intptr_t value);
    virtual void Insert(int index, std::intptr_t item, std::intptr_t value);
    virtual void Delete(int index);
    virtual void Exchange(int index1, int index2);
    virtual void Clear();

    // Binary search over the items: true when found; index is the position or where it would be inserted.
    virtual bool Find(std::intptr_t item, int& index) const;
    // The same over the values, which must ascend in list order.
    virtual bool FindValue(std::intptr_t value, int& index) const;
    virtual int IndexOf(std::intptr_t item) const;
    virtual int IndexOfValue(std::intptr_t value) const;

    virtual void Sort();
    virtual void CustomSort(const TSortCompare& compare);

    // Appends every pair of the source under this list's rules, then takes its duplicate rule and sorting.
    virtual void Assign(const TTwTupleList& source);

    // SetUpdateState(true) raises OnChanging, (false) OnChange.
    virtual void SetUpdateState(bool updating);

protected:
    virtual int CompareItems(std::intptr_t item1, std::intptr_t item2) const;
    virtual int CompareValues(std::intptr_t value1, std::intptr_t value2) const;
    virtual int CompareTuples(const TTwTupleItem& tuple1, const TTwTupleItem& tuple2) const;
    virtual void Changed();
    virtual void Changing();
    [[noreturn]] virtual void Error(const char* message, std::intptr_t data) const;
    virtual void InsertItem(int index, std::intptr_t item, std::intptr_t value);

private:
    void CheckIndex(int index) const;
    void Grow();
    void ExchangeItems(int index1, int index2);

    std::vector<TTwTupleItem> FList;
    TDuplicates FDuplicates = dupIgnore;
    bool FSorted = false;
    TNotify FOnChange;
    TNotify FOnChanging;
};
