/*
 * Exercises an allocator that serves large requests from mappings of their own and smaller ones
 * from the heap. The parameterised test allocates, fills and frees two stores at sizes on both
 * sides of MappedMemoryBytes, and asks the kernel whether a freed mapping is gone. The last test
 * drives the same memory through a standard vector.
 */
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/base/MappedMemory.h"

namespace
{
    constexpr std::size_t TwoMegabytes = std::size_t(2) << 20;

    struct TMappedSize
    {
        const char* Name;
        std::size_t Bytes;
    };

    class TMappedMemory : public testing::TestWithParam<TMappedSize>
    {
    };

    // Whether any page of a range is still mapped into the process.
    bool AnyPageMapped(const void* memory, std::size_t bytes)
    {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        // mincore fills one byte per page, so the count rounds up: with pages of 4096 bytes, 4097
        // bytes need 2 entries.
        std::vector<unsigned char> resident((bytes + page - 1) / page);
        // mincore fails with ENOMEM when the range holds unmapped memory, and only that gives
        // false. The address must lie on a page boundary, or the call fails with EINVAL, which
        // counts as mapped here.
        return mincore(const_cast<void*>(memory), bytes, resident.data()) == 0 || errno != ENOMEM;
    }

    // Every byte of the room is the caller's, and a mapped store is gone from the process once freed; two stores side
    // by side keep their own bytes.
    TEST_P(TMappedMemory, GivesRoomOfItsOwnAndTakesItBackWhole)
    {
        const std::size_t bytes = GetParam().Bytes;
        char* first = static_cast<char*>(AllocateMapped(bytes));
        char* second = static_cast<char*>(AllocateMapped(bytes));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The two patterns differ in every bit, so a byte shared by both stores would show up in
        // one of the checks.
        std::memset(first, 0x5a, bytes);
        std::memset(second, 0xa5, bytes);
        // First, middle and last byte; for a store of one byte all three are offset 0.
        for (const std::size_t at : {std::size_t(0), bytes / 2, bytes - 1}) {
            EXPECT_EQ(first[at], char(0x5a)) << at;
            EXPECT_EQ(second[at], char(0xa5)) << at;
        }
        // The size must be passed again, as the store is freed by pointer and size. The second
        // goes first so that the first can be read afterwards.
        FreeMapped(second, bytes);
        // Below the limit the heap may keep the page after the free, so only mapped sizes can be
        // checked. The freed pointer serves as an address and is not read through.
        if (bytes >= MappedMemoryBytes) {
            EXPECT_FALSE(AnyPageMapped(second, bytes));
        }
        EXPECT_EQ(first[bytes - 1], char(0x5a));
        FreeMapped(first, bytes);
    }

    INSTANTIATE_TEST_SUITE_P(MappedMemory,
                             TMappedMemory,
                             testing::Values(TMappedSize {"OneByte", 1},
                                             TMappedSize {"JustBelowMapping", MappedMemoryBytes - 8},
                                             TMappedSize {"SmallestMapped", MappedMemoryBytes},
                                             TMappedSize {"NotWholePages", MappedMemoryBytes * 3 + 12},
                                             TMappedSize {"TwoMegabytes", TwoMegabytes},
                                             TMappedSize {"SixMegabytes", TwoMegabytes * 3}),
                             [](const testing::TestParamInfo<TMappedSize>& info) { return info.param.Name; });

    // A container grows from the heap into mappings of its own and back, keeping every element.
    TEST(MappedMemory, AContainerKeepsItsElementsAcrossTheMappingSize)
    {
        std::vector<std::uint64_t, TMappedAllocator<std::uint64_t>> values;
        // 262144 * 2 + 3 = 524291 elements of 8 bytes, just over 4 MiB, so push_back has to
        // reallocate through many sizes on the way.
        const std::size_t count = TwoMegabytes / sizeof(std::uint64_t) * 2 + 3;
        for (std::size_t i = 0; i < count; ++i) {
            values.push_back(i * 7);
        }
        std::vector<std::uint64_t, TMappedAllocator<std::uint64_t>> other(5, 1);
        values.swap(other);
        EXPECT_EQ(values.size(), 5u);
        ASSERT_EQ(other.size(), count);
        for (std::size_t i = 0; i < count; i += 4099) {
            ASSERT_EQ(other[i], i * 7) << i;
        }
        // Ten elements remain, the last being 9 * 7 = 63; shrink_to_fit then asks for a small
        // store, to which they must be moved intact.
        other.resize(10);
        other.shrink_to_fit();
        EXPECT_EQ(other.back(), 63u);
    }
} // namespace
