#pragma once

#include <cstddef>
#include <vector>

#include <QHash>

// Values kept once each, in the order first added, and found again by their position: position 0 holds the empty
// value. The first few are found by comparing each, which is fastest for the few values most tables hold; beyond
// them, through a hash. Positions stay below limit; Add calls tooMany() (which throws) when a new value would not.
template <typename TValue, typename TPosition> class TInternTable
{
public:
    TInternTable()
        : FValues(1)
    {}

    template <typename TTooMany> TPosition Add(const TValue& value, std::size_t limit, TTooMany tooMany)
    {
        if (value == FValues.front()) {
            return 0;
        }
        if (FValues.size() <= ScannedValues) {
            for (std::size_t i = 1; i < FValues.size(); ++i) {
                if (FValues[i] == value) {
                    return static_cast<TPosition>(i);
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

    const TValue& At(TPosition position) const
    {
        return FValues[position];
    }

private:
    static constexpr std::size_t ScannedValues = 16;

    std::vector<TValue> FValues;
    QHash<TValue, TPosition> FPositions;
};
