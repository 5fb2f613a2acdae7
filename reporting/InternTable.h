#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include <QHash>
#include <QString>

#include "reporting/ShortTextKey.h"

// Values kept once each, in the order first added, and found again by their position: position 0 holds the empty
// value. The first few are found by comparing each, which is fastest for the few values most tables hold; beyond
// them, through a hash. Positions stay below limit; Add calls tooMany() (which throws) when a new value would not.
template <typename TValue, typename TPosition> class TInternTable
{
public:
    TInternTable()
        : FValues(1)
    {
        if constexpr (IsText) {
            FKeys.push_back(0);
        }
    }

    template <typename TTooMany> TPosition Add(const TValue& value, std::size_t limit, TTooMany tooMany)
    {
        [[maybe_unused]] std::uint64_t key = 0;
        if constexpr (IsText) {
            key = ShortTextKey(value);
            if (key == 0) {
                return 0;
            }
        } else if (Same(value, FValues.front())) {
            return 0;
        }
        if (FValues.size() <= ScannedValues) {
            if constexpr (IsText) {
                // A short text is found by its key alone; a long one by its key, then its characters.
                for (std::size_t i = 1; i < FKeys.size(); ++i) {
                    if (FKeys[i] == key && (key != LongTextKey || Same(FValues[i], value))) {
                        return static_cast<TPosition>(i);
                    }
                }
            } else {
                for (std::size_t i = 1; i < FValues.size(); ++i) {
                    if (Same(FValues[i], value)) {
                        return static_cast<TPosition>(i);
                    }
                }
            }
        } else if (const auto found = FPositions.constFind(value); found != FPositions.cend()) {
            return found.value();
        }
        if (FValues.size() >= limit) {
            tooMany();
        }
        const auto position = static_cast<TPosition>(FValues.size());
        FValues.push_back(value);
        if constexpr (IsText) {
            if (FKeys.size() <= ScannedValues) {
                FKeys.push_back(key);
            }
        }
        if (FValues.size() > ScannedValues) {
            if (FPositions.isEmpty()) {
                for (std::size_t i = 1; i < FValues.size(); ++i) {
                    FPositions.insert(FValues[i], static_cast<TPosition>(i));
                }
            } else {
                FPositions.insert(value, position);
            }
        }
        return position;
    }

    // Room for that many values, made now so that a run's tables lie together in the order they are made.
    void Reserve(std::size_t values)
    {
        FValues.reserve(values);
        if constexpr (IsText) {
            FKeys.reserve(std::min(values, ScannedValues + 1));
        }
    }

    const TValue& At(TPosition position) const
    {
        return FValues[position];
    }

private:
    static constexpr std::size_t ScannedValues = 16;
    static constexpr bool IsText = std::is_same_v<TValue, QString>;

    static bool Same(const TValue& a, const TValue& b)
    {
        if constexpr (std::is_same_v<TValue, QString>) {
            // The texts held are a letter or a few: compared in place, without a call into the library for each.
            return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
        } else {
            return a == b;
        }
    }

    std::vector<TValue> FValues;
    // For texts: the keys of the values scanned, in the same positions.
    std::vector<std::uint64_t> FKeys;
    QHash<TValue, TPosition> FPositions;
};
