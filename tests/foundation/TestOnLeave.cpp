#include <stdexcept>

#include <gtest/gtest.h>

#include "foundation/OnLeave.h"

// The work on leaving a scope runs either way; its own failure raises only when nothing else is in flight, and never
// ends the program while a command's failure unwinds.
namespace
{
    void LeaveScope(bool fail, bool workFails, int& ran)
    {
        const auto work = OnLeave([&] {
            ++ran;
            if (workFails) {
                throw std::runtime_error("work");
            }
        });
        if (fail) {
            throw std::runtime_error("command");
        }
    }

    std::string RaisedBy(bool fail, bool workFails, int& ran)
    {
        try {
            LeaveScope(fail, workFails, ran);
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }

    TEST(TOnLeave, RunsEitherWayAndRaisesOnlyItsOwnFailureWhenNothingElseIs)
    {
        struct TCase
        {
            bool Fail;
            bool WorkFails;
            const char* Raised;
        };
        for (const TCase& c : {TCase {false, false, ""},
                               TCase {false, true, "work"},
                               TCase {true, false, "command"},
                               TCase {true, true, "command"}}) {
            int ran = 0;
            EXPECT_EQ(RaisedBy(c.Fail, c.WorkFails, ran), c.Raised) << c.Fail << c.WorkFails;
            EXPECT_EQ(ran, 1);
        }
    }

    // A work that fails on the way out of a scope that is itself left by another work's failure.
    TEST(TOnLeave, TwoInOneScopeSayTheFirstFailure)
    {
        int ran = 0;
        try {
            const auto outer = OnLeave([&] {
                ++ran;
                throw std::runtime_error("outer");
            });
            const auto inner = OnLeave([&] {
                ++ran;
                throw std::runtime_error("inner");
            });
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), "inner");
        }
        EXPECT_EQ(ran, 2);
    }
} // namespace
