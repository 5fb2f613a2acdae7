#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "foundation/ListErrors.h"

// An owned list of items or responses (TCustomItemBase descendants) in list order: the station's item and
// special-response lists and an item's responses. The list frees its elements.
template <class T> class TCustomItemList
{
public:
    TCustomItemList() = default;
    TCustomItemList(const TCustomItemList&) = delete;
    TCustomItemList& operator=(const TCustomItemList&) = delete;
    TCustomItemList(TCustomItemList&&) noexcept = default;
    TCustomItemList& operator=(TCustomItemList&&) noexcept = default;

    int Count() const
    {
        return static_cast<int>(FItems.size());
    }

    bool IsEmpty() const
    {
        return FItems.empty();
    }

    T& operator[](int index) const
    {
        CheckIndex(index);
        return *FItems[static_cast<std::size_t>(index)];
    }

    // Appends the element and returns it.
    T& Add(std::unique_ptr<T> element)
    {
        FItems.push_back(std::move(element));
        return *FItems.back();
    }

    // Removes the element and frees it.
    void Delete(int index)
    {
        CheckIndex(index);
        FItems.erase(FItems.begin() + index);
    }

    void Clear()
    {
        FItems.clear();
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
            throw EListError(QString::fromLatin1(ListErrorText::IndexOutOfBounds).arg(index));
        }
    }

    std::vector<std::unique_ptr<T>> FItems;
};
