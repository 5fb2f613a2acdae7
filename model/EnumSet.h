#pragma once

#include <initializer_list>

// A set of the members of an enumeration, stored as a bit mask: bit n stands for the member with ordinal n.
// The stored sets of the model (borders, question styles, person types) keep this form in the database.
template <typename E> class TEnumSet
{
public:
    constexpr TEnumSet() = default;

    constexpr TEnumSet(std::initializer_list<E> members)
    {
        for (const E member : members) {
            Include(member);
        }
    }

    static constexpr TEnumSet FromMask(unsigned mask)
    {
        TEnumSet set;
        set.FMask = mask;
        return set;
    }

    constexpr unsigned Mask() const
    {
        return FMask;
    }

    constexpr bool Contains(E member) const
    {
        return (FMask & Bit(member)) != 0;
    }

    constexpr bool IsEmpty() const
    {
        return FMask == 0;
    }

    constexpr TEnumSet& Include(E member)
    {
        FMask |= Bit(member);
        return *this;
    }

    constexpr TEnumSet& Exclude(E member)
    {
        FMask &= ~Bit(member);
        return *this;
    }

    constexpr bool operator==(const TEnumSet&) const = default;

private:
    static constexpr unsigned Bit(E member)
    {
        return 1U << static_cast<unsigned>(member);
    }

    unsigned FMask = 0;
};
