#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "reporting/FigureArena.h"

namespace
{
    struct TFilledBlock
    {
        std::shared_ptr<std::byte[]> Block;
        std::size_t Bytes;
        std::byte Fill;
    };

    bool HoldsItsFill(const TFilledBlock& filled)
    {
        for (std::size_t i = 0; i < filled.Bytes; ++i) {
            if (filled.Block[i] != filled.Fill) {
                return false;
            }
        }
        return true;
    }
} // namespace

// Blocks of the sizes the entries ask for, across several slabs and beyond the largest that shares one: each aligned,
// none overlapping another, and each kept whole after the arena that cut it is gone, as the candidates' entries
// outlive the score run.
TEST(FigureArena, BlocksAreAlignedApartAndOutliveTheArena)
{
    std::optional<TFigureArena> arena(std::in_place);
    std::vector<TFilledBlock> blocks;
    const std::size_t sizes[] = {1, 8, 1200, 3, 4096, 70000, 600 * 1024, 1000};
    for (int round = 0; round < 400; ++round) {
        const std::size_t bytes = sizes[static_cast<std::size_t>(round) % std::size(sizes)];
        TFilledBlock filled {arena->Block(bytes), bytes, std::byte(round % 251)};
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(filled.Block.get()) % alignof(std::max_align_t), 0u);
        for (std::size_t i = 0; i < bytes; ++i) {
            filled.Block[i] = filled.Fill;
        }
        blocks.push_back(std::move(filled));
    }
    arena.reset();
    for (const TFilledBlock& filled : blocks) {
        ASSERT_TRUE(HoldsItsFill(filled)) << filled.Bytes << " bytes filled with " << int(filled.Fill);
    }
}

namespace
{
    // A record of the score run's kind: placed in the arena or on the heap, freed by plain delete.
    class TPlacedRecord final : public TArenaPlaced
    {
    public:
        explicit TPlacedRecord(int value, bool fail = false)
            : Value(value)
        {
            if (fail) {
                throw std::runtime_error("record not made");
            }
        }

        int Value;
        std::vector<int> Held = std::vector<int>(100, Value);
    };
} // namespace

// Records placed in the arena keep their contents after the arena is gone and are freed one by one, in any order,
// beside records on the heap; a constructor that throws leaves nothing behind. Run under the address sanitizer,
// a record freed the wrong way or a slab freed under a live record shows here.
TEST(FigureArena, PlacedRecordsOutliveTheArenaAndAreFreedByDelete)
{
    std::optional<TFigureArena> arena(std::in_place);
    std::vector<std::unique_ptr<TPlacedRecord>> records;
    for (int i = 0; i < 3000; ++i) {
        records.push_back(i % 3 == 0 ? std::make_unique<TPlacedRecord>(i)
                                     : std::unique_ptr<TPlacedRecord>(new (*arena) TPlacedRecord(i)));
    }
    EXPECT_THROW(std::unique_ptr<TPlacedRecord>(new (*arena) TPlacedRecord(-1, true)), std::runtime_error);
    EXPECT_THROW(std::make_unique<TPlacedRecord>(-1, true), std::runtime_error);
    arena.reset();
    for (std::size_t i = 0; i < records.size(); i += 2) {
        records[i].reset();
    }
    for (std::size_t i = 1; i < records.size(); i += 2) {
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(records[i].get()) % alignof(std::max_align_t), 0u);
        ASSERT_EQ(records[i]->Value, int(i));
        ASSERT_EQ(records[i]->Held, std::vector<int>(100, int(i)));
    }
    records.clear();
}
