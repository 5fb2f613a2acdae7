#pragma once

#include <utility>
#include <vector>

#include "reporting/ScoreDefs.h"

// A list of objects it does not own, sorted in place by a quicksort over the order that a derived list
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
            QuickSort(0, Count() - 1);
        }
    }

    // Negative when i goes before j, positive when after, 0 when they are equal.
    virtual int Compare(const T* i, const T* j) const = 0;

    // Not consulted by Sort.
    TSortOrder fSortOrder = soAscending;

private:
    void QuickSort(int left, int right)
    {
        const T* pivot = FItems[static_cast<std::size_t>((left + right) / 2)];
        int i = left;
        int j = right;
        do {
            while (Compare(FItems[static_cast<std::size_t>(i)], pivot) < 0) {
                ++i;
            }
            while (Compare(FItems[static_cast<std::size_t>(j)], pivot) > 0) {
                --j;
            }
            if (i <= j) {
                std::swap(FItems[static_cast<std::size_t>(i)], FItems[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j) {
            QuickSort(left, j);
        }
        if (i < right) {
            QuickSort(i, right);
        }
    }

    std::vector<T*> FItems;
};
