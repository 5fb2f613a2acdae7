#pragma once

#include <utility>
#include <vector>

#include "foundation/ListSort.h"
#include "reporting/ScoreDefs.h"

// A list of objects it does not own, sorted in place by the lists' quicksort over the order that a derived list
// defines. The sort is not stable: elements that compare equal may end in either order.
template <typename T> class TSortableList
{
public:
    TSortableList() = default;
    TSortableList(const TSortableList&) = delete;
    TSortableList& operator=(const TSortableList&) = delete;
    virtual ~TSortableList() = default;

    void Add(T* item)
    {
        FItems.push_back(item);
    }

    void Clear()
    {
        FItems.clear();
    }

    int Count() const
    {
        return static_cast<int>(FItems.size());
    }

    T* operator[](int index) const
    {
        return FItems.at(static_cast<std::size_t>(index));
    }

    const std::vector<T*>& Items() const
    {
        return FItems;
    }

    void Sort()
    {
        if (FItems.size() > 1) {
            IndexQuickSort(
                0,
                Count() - 1,
                [this](int i, int j) { return Compare(FItems[std::size_t(i)], FItems[std::size_t(j)]); },
                [this](int i, int j) { std::swap(FItems[std::size_t(i)], FItems[std::size_t(j)]); });
        }
    }

    // Negative when i goes before j, positive when after, 0 when they are equal.
    virtual int Compare(const T* i, const T* j) const = 0;

    // Not consulted by Sort.
    TSortOrder fSortOrder = soAscending;

private:
    std::vector<T*> FItems;
};
