#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
