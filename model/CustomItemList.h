#pragma once

#include <memory>
#include <utility>

#include "foundation/PersistentList.h"

// An owned list of items or responses (TCustomItemBase descendants) in list order: the station's item and
// special-response lists and an item's responses. The list frees its elements.
template <class T> class TCustomItemList : public TPersistentList<T>
{
public:
    T& operator[](int index) const
    {
        return *this->Items(index);
    }

    // Appends the element and returns it.
    T& Append(std::unique_ptr<T> element)
    {
        return *this->Items(this->Add(std::move(element)));
    }

    bool IsEmpty() const
    {
        return this->Count() == 0;
    }
};
