#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "model/ModelDefs.h"

// One list per person type, made when first changed. A station definition fills its lists; a candidate's copy of it,
// of which a report holds one per candidate and station, leaves them empty and holds a pointer for them.
template <typename TList> class TPersonLists
{
public:
    using TLists = std::array<TList, PersonTypeCount>;

    TPersonLists() = default;
    TPersonLists(const TPersonLists&) = delete;
    TPersonLists& operator=(const TPersonLists&) = delete;

    constexpr std::size_t size() const
    {
        return PersonTypeCount;
    }

    TList& operator[](std::size_t person)
    {
        return Made()[person];
    }

    const TList& operator[](std::size_t person) const
    {
        return Lists()[person];
    }

    typename TLists::iterator begin()
    {
        return Made().begin();
    }

    typename TLists::iterator end()
    {
        return Made().end();
    }

    typename TLists::const_iterator begin() const
    {
        return Lists().begin();
    }

    typename TLists::const_iterator end() const
    {
        return Lists().end();
    }

private:
    TLists& Made()
    {
        if (!FLists) {
            FLists = std::make_unique<TLists>();
        }
        return *FLists;
    }

    const TLists& Lists() const
    {
        static const TLists none;
        return FLists ? *FLists : none;
    }

    std::unique_ptr<TLists> FLists;
};
