#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ReadAhead.h"

namespace
{
    // Counts of items around the batch size and past the batches in flight at once.
    class ReadAheadCounts : public ::testing::TestWithParam<int>
    {
    };

    TEST_P(ReadAheadCounts, EveryItemIsTakenOnceInOrderOnTheCallersThread)
    {
        const int count = GetParam();
        const std::thread::id caller = std::this_thread::get_id();
        int made = 0;
        bool madeElsewhere = true;
        std::vector<int> taken;
        bool takenHere = true;
        ReadAhead<int>(
            8,
            [&](int& item) {
                madeElsewhere = madeElsewhere && std::this_thread::get_id() != caller;
                if (made == count) {
                    return false;
                }
                item = made++;
                return true;
            },
            [&](int& item) {
                takenHere = takenHere && std::this_thread::get_id() == caller;
                taken.push_back(item);
            });
        ASSERT_EQ(int(taken.size()), count);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(taken[std::size_t(i)], i);
        }
        EXPECT_TRUE(madeElsewhere);
        EXPECT_TRUE(takenHere);
    }

    INSTANTIATE_TEST_SUITE_P(Counts, ReadAheadCounts, ::testing::Values(0, 1, 7, 8, 9, 8 * 4, 8 * 4 + 3, 10000));

    // A failure of the making reaches the caller after the items made before it; nothing is left running.
    TEST(ReadAhead, AFailureOfTheMakingComesAfterTheItemsMadeBeforeIt)
    {
        int made = 0;
        std::vector<int> taken;
        try {
            ReadAhead<int>(
                8,
                [&](int& item) {
                    if (made == 21) {
                        throw std::runtime_error("the disk went away");
                    }
                    item = made++;
                    return true;
                },
                [&](int& item) { taken.push_back(item); });
            FAIL() << "the failure was lost";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "the disk went away");
        }
        ASSERT_EQ(taken.size(), 21U);
        EXPECT_EQ(taken.back(), 20);
    }

    // A failure of the taking stops a making that would never end by itself.
    TEST(ReadAhead, AFailureOfTheTakingStopsTheMaking)
    {
        std::atomic<int> made = 0;
        int taken = 0;
        EXPECT_THROW(ReadAhead<int>(
                         8,
                         [&](int& item) {
                             item = made++;
                             return true;
                         },
                         [&](int&) {
                             if (++taken == 100) {
                                 throw std::logic_error("cancelled");
                             }
                         }),
                     std::logic_error);
        EXPECT_EQ(taken, 100);
        // No more than the batches in flight were made past the failure, and the making has stopped.
        const int madeOnReturn = made;
        EXPECT_LE(madeOnReturn, 100 + 8 * 4);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(made, madeOnReturn);
    }

    // An item is filled again where it was: what it holds (a text's buffer) is there for the next fill.
    TEST(ReadAhead, ItemsAreFilledAgainInPlace)
    {
        std::vector<const std::vector<int>*> seen;
        int made = 0;
        ReadAhead<std::vector<int>>(
            4,
            [&](std::vector<int>& item) {
                if (made == 100) {
                    return false;
                }
                item.assign(1, made++);
                return true;
            },
            [&](std::vector<int>& item) { seen.push_back(&item); });
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        EXPECT_LE(seen.size(), 4U * 4U);
    }
} // namespace
