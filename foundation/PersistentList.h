#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QString>

#include "foundation/ListErrors.h"

// A list that owns objects of type T and can append copies of another list's objects (made with T's
// parameterless constructor and T::Assign): the base of the reports' grade and score-point lists.
template <class T> class TPersistentList
{
public:
    TPersistentList() = default;
    virtual ~TPersistentList() = default;
    TPersistentList(const TPersistentList&) = delete;
    TPersistentList& operator=(const TPersistentList&) = delete;

    int Count() const
    {
        return static_cast<int>(FItems.size());
    }

    int Capacity() const
    {
        return static_cast<int>(FItems.capacity());
    }

    // A capacity below Count frees the items beyond it.
    void SetCapacity(int capacity)
    {
        capacity = std::max(capacity, 0);
        if (capacity < Count()) {
            FItems.resize(static_cast<std::size_t>(capacity));
        }
        FItems.reserve(static_cast<std::size_t>(capacity));
    }

    T* Items(int index) const
    {
        CheckIndex(index);
        return FItems[static_cast<std::size_t>(index)].get();
    }

    int Add(std::unique_ptr<T> item)
    {
        FItems.push_back(std::move(item));
        return Count() - 1;
    }

    void Insert(int index, std::unique_ptr<T> item)
    {
        if (index < 0 || index > Count()) {
            throw EListError(QString::fromLatin1(ListErrorText::ArgumentOutOfRange));
        }
        FItems.insert(FItems.begin() + index, std::move(item));
    }

    // Removes the item and frees it.
    void Delete(int index)
    {
        CheckIndex(index);
        FItems.erase(FItems.begin() + index);
    }

    // Removes the item and hands it to the caller.
    std::unique_ptr<T> Extract(int index)
    {
        CheckIndex(index);
        std::unique_ptr<T> item = std::move(FItems[static_cast<std::size_t>(index)]);
        FItems.erase(FItems.begin() + index);
        return item;
    }

    // Frees the item and gives its former index, or -1 when the list does not hold it.
    int Remove(const T* item)
    {
        const int index = IndexOf(item);
        if (index >= 0) {
            Delete(index);
        }
        return index;
    }

    int IndexOf(const T* item) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (FItems[static_cast<std::size_t>(i)].get() == item) {
                return i;
            }
        }
        return -1;
    }

    void Exchange(int index1, int index2)
    {
        CheckIndex(index1);
        CheckIndex(index2);
        std::swap(FItems[static_cast<std::size_t>(index1)], FItems[static_cast<std::size_t>(index2)]);
    }

    void Clear()
    {
        FItems.clear();
    }

    // Sorts by a three-way comparison of two items (negative, 0 or positive); null items go last.
    void Sort(const std::function<int(const T&, const T&)>& compare)
    {
        std::stable_sort(FItems.begin(), FItems.end(), [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) {
            if (!a || !b) {
                return a != nullptr && b == nullptr;
            }
            return compare(*a, *b) < 0;
        });
    }

    // Takes the source's capacity (losing the items beyond it), then appends a copy of every object of the
    // source that is not null; the list's own items stay.
    void Assign(const TPersistentList<T>& source)
    {
        const int sourceCount = source.Count();
        SetCapacity(source.Capacity());
        for (int i = 0; i < sourceCount; ++i) {
            if (const T* object = source.FItems[static_cast<std::size_t>(i)].get()) {
                auto copy = std::make_unique<T>();
                copy->Assign(*object);
                Add(std::move(copy));
            }
        }
    }

    // Same count and each pair at the same position equal by T::Compare.
    bool SameItems(const TPersistentList<T>& other) const
    {
        return std::equal(
            FItems.begin(),
            FItems.end(),
            other.FItems.begin(),
            other.FItems.end(),
            [](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return a && b ? a->Compare(*b) : a == b; });
    }

    auto begin() const
    {
        return FItems.cbegin();
    }

    auto end() const
    {
        return FItems.cend();
    }

private:
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= Count()) {
            throw EListError(QString::fromLatin1(ListErrorText::ArgumentOutOfRange));
        }
    }

    std::vector<std::unique_ptr<T>> FItems;
};
