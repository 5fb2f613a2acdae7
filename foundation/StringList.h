/*
 * Keeps strings and their owned objects together as entries of one vector, so sorting, swapping
 * and removing move both at once. While the list is sorted, AddObject picks the position by binary
 * search and the calls that would place a string at a chosen index raise instead. Lookups, sorting
 * and insertion share CompareStrings, so the entries must be in that order whenever FSorted is
 * set. Objects are freed with their entry unless Extract takes them out first.
 */
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "foundation/ListErrors.h"
#include "foundation/ListSort.h"

// A string list whose entries may each own an object of type T: the base of the model's named collections
// (stations, candidates, topics, sheet definitions...). Optionally sorted with a duplicate rule; strings compare
// without regard to case unless CaseSensitive is set.
template <class T> class TStringList
{
public:
    // Compares the entries at two indexes: negative, 0 or positive.
    using TSortCompare = std::function<int(const TStringList<T>& list, int index1, int index2)>;

    TStringList() = default;
    virtual ~TStringList() = default;
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    int Count() const
    {
        return static_cast<int>(FList.size());
    }

    QString Strings(int index) const
    {
        return At(index).String;
    }

    void SetStrings(int index, const QString& text)
    {
        // A new text in place could break the order that the binary search depends on, so a sorted
        // list refuses it.
        if (FSorted) {
            Error(ListErrorText::SortedListError);
        }
        At(index).String = text;
    }

    T* Objects(int index) const
    {
        return At(index).Object.get();
    }

    // Replaces (and frees) the object at index.
    void SetObjects(int index, std::unique_ptr<T> object)
    {
        At(index).Object = std::move(object);
    }

    int Add(const QString& text)
    {
        return AddObject(text, nullptr);
    }

    // The index of the new entry; in a sorted list a string already there gives its index (dupIgnore, and the
    // object is freed) or raises (dupError).
    int AddObject(const QString& text, std::unique_ptr<T> object)
    {
        // An unsorted list skips Find, so index stays at Count and the entry is appended. In a
        // sorted list Find replaces it with the place to insert. Under dupAccept an equal string
        // falls through both checks and is inserted at the index found.
        int index = Count();
        if (FSorted && Find(text, index)) {
            if (FDuplicates == dupIgnore) {
                return index;
            }
            if (FDuplicates == dupError) {
                Error(ListErrorText::DuplicateString);
            }
        }
        InsertEntry(index, text, std::move(object));
        return index;
    }

    void Insert(int index, const QString& text)
    {
        InsertObject(index, text, nullptr);
    }

    void InsertObject(int index, const QString& text, std::unique_ptr<T> object)
    {
        if (FSorted) {
            Error(ListErrorText::SortedListError);
        }
        if (index < 0 || index > Count()) {
            Error(ListErrorText::IndexOutOfBounds, index);
        }
        InsertEntry(index, text, std::move(object));
    }

    // Removes the entry and frees its object.
    void Delete(int index)
    {
        // Called only for its range check, since erasing at an invalid position is undefined
        // behaviour.
        At(index);
        FList.erase(FList.begin() + index);
    }

    // Removes the entry and hands its object to the caller.
    std::unique_ptr<T> Extract(int index)
    {
        // The object has to be moved out before the erase, which would otherwise destroy it with
        // the entry.
        std::unique_ptr<T> object = std::move(At(index).Object);
        FList.erase(FList.begin() + index);
        return object;
    }

    void Exchange(int index1, int index2)
    {
        std::swap(At(index1), At(index2));
    }

    void Clear()
    {
        FList.clear();
    }

    // Meaningful only while the entries are in CompareStrings order; IndexOf and AddObject check
    // FSorted before calling it.
    bool Find(const QString& text, int& index) const
    {
        return IndexBinarySearch(
            Count(),
            FDuplicates == dupAccept,
            [&](int at) { return CompareStrings(FList[static_cast<std::size_t>(at)].String, text); },
            index);
    }

    int IndexOf(const QString& text) const
    {
        if (FSorted) {
            int index = 0;
            return Find(text, index) ? index : -1;
        }
        for (int i = 0; i < Count(); ++i) {
            if (CompareStrings(FList[static_cast<std::size_t>(i)].String, text) == 0) {
                return i;
            }
        }
        return -1;
    }

    // Compares addresses, not contents. A null pointer finds the first entry that has no object.
    int IndexOfObject(const T* object) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (FList[static_cast<std::size_t>(i)].Object.get() == object) {
                return i;
            }
        }
        return -1;
    }

    bool Sorted() const
    {
        return FSorted;
    }

    // Turning it on sorts the entries; turning it off keeps their order.
    void SetSorted(bool sorted)
    {
        if (sorted != FSorted) {
            if (sorted) {
                // Must run while FSorted is still false, because CustomSort returns at once on a
                // sorted list.
                Sort();
            }
            FSorted = sorted;
        }
    }

    TDuplicates Duplicates() const
    {
        return FDuplicates;
    }

    // Affects later additions only; equal strings already in the list stay.
    void SetDuplicates(TDuplicates duplicates)
    {
        FDuplicates = duplicates;
    }

    bool CaseSensitive() const
    {
        return FCaseSensitive;
    }

    void SetCaseSensitive(bool caseSensitive)
    {
        if (caseSensitive != FCaseSensitive) {
            FCaseSensitive = caseSensitive;
            if (FSorted) {
                // The old order may be wrong under the new comparison. Clearing the flag first
                // lets SetSorted see a change and sort again; otherwise it would do nothing.
                FSorted = false;
                SetSorted(true);
            }
        }
    }

    void Sort()
    {
        CustomSort([](const TStringList<T>& list, int index1, int index2) {
            return list.CompareStrings(list.Strings(index1), list.Strings(index2));
        });
    }

    // Sorts an unsorted list of two or more entries with the caller's order.
    void CustomSort(const TSortCompare& compare)
    {
        if (FSorted || Count() < 2) {
            return;
        }
        // The indexes passed to compare are current positions in the partly sorted list, so the
        // callback must read the entries afresh through the list on each call and must not change
        // it.
        IndexQuickSort(
            0,
            Count() - 1,
            [&](int index1, int index2) { return compare(*this, index1, index2); },
            [&](int index1, int index2) {
                std::swap(FList[static_cast<std::size_t>(index1)], FList[static_cast<std::size_t>(index2)]);
            });
    }

    QStringList ToStringList() const
    {
        QStringList strings;
        strings.reserve(Count());
        for (const TEntry& entry : FList) {
            strings.append(entry.String);
        }
        return strings;
    }

protected:
    // The single point that defines order and equality for Sort, Find and IndexOf. An override
    // must give a consistent order, and if its rule changes while the list is sorted, the entries
    // need sorting again.
    virtual int CompareStrings(const QString& text1, const QString& text2) const
    {
        const int order = text1.compare(text2, FCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }

private:
    struct TEntry
    {
        QString String;
        std::unique_ptr<T> Object;
    };

    [[noreturn]] static void Error(const char* message, int index = 0)
    {
        const QString text = QString::fromLatin1(message);
        // The index is filled in only when the message has a place for it, as QString::arg warns
        // when there is none.
        throw EStringListError(text.contains(QStringLiteral("%1")) ? text.arg(index) : text);
    }

    TEntry& At(int index)
    {
        if (index < 0 || index >= Count()) {
            Error(ListErrorText::IndexOutOfBounds, index);
        }
        return FList[static_cast<std::size_t>(index)];
    }

    const TEntry& At(int index) const
    {
        if (index < 0 || index >= Count()) {
            Error(ListErrorText::IndexOutOfBounds, index);
        }
        return FList[static_cast<std::size_t>(index)];
    }

    // Does no checking itself: index must be from 0 to Count, where Count appends. InsertObject
    // tests this beforehand.
    void InsertEntry(int index, const QString& text, std::unique_ptr<T> object)
    {
        FList.insert(FList.begin() + index, TEntry {text, std::move(object)});
    }

    std::vector<TEntry> FList;
    TDuplicates FDuplicates = dupIgnore;
    bool FSorted = false;
    bool FCaseSensitive = false;
};
