/*
 * Sorts candidate report rows by reference, number, name and raw total, and checks the order in
 * which the candidates come out. The fixture builds candidates from plain rows, owns them itself
 * and hands the list bare pointers. A test fills the list, sets the sort type and then sorts or
 * compares, because the sort type decides which key is read. The parameterised cases call the
 * comparison directly, in both directions, to fix where two float totals count as equal.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "model/OSCE.h"
#include "reporting/ReportCandList.h"
#include "tests/support/LocaleNames.h"

namespace
{
    struct CandRow
    {
        int ref;
        const char* number;
        const char* name;
        float totalRaw;
    };

    class CandidateOrder : public testing::Test
    {
    protected:
        // Before the list, which takes the order of names from the default locale.
        TestSupport::TDefaultLocale FLocale {TestSupport::EnglishLocale()};

        void Fill(const std::vector<CandRow>& rows)
        {
            for (const CandRow& row : rows) {
                auto cand = std::make_unique<TReportCand>(FOSCE);
                cand->fCand->fCandRef = row.ref;
                cand->fCand->fCandNo = QString::fromUtf8(row.number);
                cand->fCand->fCandName = QString::fromUtf8(row.name);
                cand->fTotalRaw = row.totalRaw;
                // The list gets a bare pointer while FCands takes the ownership. Moving the
                // unique_ptr leaves the candidate at its address, so the pointer in the list stays
                // valid.
                FList.Add(cand.get());
                FCands.push_back(std::move(cand));
            }
        }

        std::vector<int> SortedRefs(TCandSortType sortType)
        {
            FList.fSortType = sortType;
            FList.Sort();
            std::vector<int> refs;
            for (const TReportCand* cand : FList.Items()) {
                refs.push_back(cand->fCand->fCandRef);
            }
            return refs;
        }

        // Declared before the list, whose constructor takes a reference to it.
        TOSCE FOSCE {nullptr};
        TReportCandList FList {FOSCE};
        std::vector<std::unique_ptr<TReportCand>> FCands;
    };

    // The rows are out of reference order, and the four sort types give four different results, so
    // reading the wrong key cannot pass unnoticed.
    const std::vector<CandRow> Five = {
        {4, "A9", "smith", 55.5f},
        {2, "A10", "Smith", 70},
        {5, "b1", "\u00c5berg", 12.25f},
        {1, "B1", "Zeller", 99},
        {3, "A100", "Adams", 0},
    };
} // namespace

TEST_F(CandidateOrder, NoneIsTheReferenceOrder)
{
    Fill(Five);
    EXPECT_EQ(SortedRefs(cstNone), (std::vector<int> {1, 2, 3, 4, 5}));
}

TEST_F(CandidateOrder, NumberComparesCodeUnitByCodeUnit)
{
    Fill(Five);
    // "A10" precedes "A100" as its prefix, and both precede "A9" because '1' is below '9'. No
    // number is read as a value. "B1" precedes "b1" because capitals have the lower code units.
    EXPECT_EQ(SortedRefs(cstNumber), (std::vector<int> {2, 3, 4, 1, 5}));
}

// Names in the order of the user's language: "Åberg" with the A's, "smith" beside "Smith".
TEST_F(CandidateOrder, NameInTheOrderOfTheUsersLanguage)
{
    Fill(Five);
    EXPECT_EQ(SortedRefs(cstName), (std::vector<int> {5, 3, 4, 2, 1}));

    std::vector<CandRow> accented;
    const QStringList names = TestSupport::AccentedNames();
    std::vector<QByteArray> utf8;
    for (const QString& name : names) {
        utf8.push_back(name.toUtf8());
    }
    for (int i = 0; i < names.size(); ++i) {
        // The row holds a bare pointer, so the bytes in utf8 must live until Fill has made strings
        // of them.
        accented.push_back({100 + i, "X", utf8[std::size_t(i)].constData(), 0});
    }
    FList.Clear();
    Fill(accented);
    FList.fSortType = cstName;
    FList.Sort();
    QStringList sorted;
    for (const TReportCand* cand : FList.Items()) {
        sorted << cand->fCand->fCandName;
    }
    EXPECT_EQ(sorted, TestSupport::CollatorSorted(names, TestSupport::EnglishLocale()));
}

TEST_F(CandidateOrder, RankPutsTheHighestRawTotalFirst)
{
    Fill(Five);
    EXPECT_EQ(SortedRefs(cstRank), (std::vector<int> {1, 2, 4, 5, 3}));
}

struct RankCase
{
    const char* name;
    float a;
    float b;
    // Sign of Compare(a, b): -1 puts a first, 1 puts b first, 0 is a tie.
    int expected;
};

// Names the case in test listings.
void PrintTo(const RankCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adds only the parameter interface, since CandidateOrder already brings in testing::Test.
class CandidateRank : public CandidateOrder, public testing::WithParamInterface<RankCase>
{
};

TEST_P(CandidateRank, KeyIsTheRawTotalToFiveDecimalsHalvesToEven)
{
    const RankCase& c = GetParam();
    Fill({{1, "1", "a", c.a}, {2, "2", "b", c.b}});
    FList.fSortType = cstRank;
    // Compared without sorting first, so the indexes still follow the order of filling. As an
    // example, 10.000004 gives 1000000.4 and so the key 1000000, the same as 10.0, while 10.00002
    // gives 1000002 and ranks ahead.
    EXPECT_EQ(FList.Compare(FList[0], FList[1]), c.expected);
    EXPECT_EQ(FList.Compare(FList[1], FList[0]), -c.expected);
}

// 1/64 x 100000 is exactly 1562.5, which rounds to the even 1562, the key of 0.01562.
INSTANTIATE_TEST_SUITE_P(Keys,
                         CandidateRank,
                         testing::Values(RankCase {"higherFirst", 10.5f, 10.25f, -1},
                                         RankCase {"lowerAfter", 3, 4, 1},
                                         RankCase {"belowHalfAKeyStepIsEqual", 10.0f, 10.000004f, 0},
                                         RankCase {"aKeyStepApartDiffers", 10.0f, 10.00002f, 1},
                                         RankCase {"tieRoundsToEven", 1.0f / 64, 0.01562f, 0},
                                         RankCase {"negativeTotals", -2.5f, -1, 1},
                                         RankCase {"missingTotalRanksLast", NAN, 0, 1},
                                         RankCase {"twoMissingTotalsAreEqual", NAN, NAN, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CandidateOrder, EqualRanksAreExchangedByThePartitionStep)
{
    // The quicksort is not stable: two candidates of equal rank swap places.
    // Were the second a key higher, it would stay first.
    Fill({{2, "2", "b", 10.000004f}, {1, "1", "a", 10.0f}});
    // A stable sort would return 2 before 1 here.
    EXPECT_EQ(SortedRefs(cstRank), (std::vector<int> {1, 2}));
}

TEST_F(CandidateOrder, SortsManyCandidatesWithTies)
{
    std::vector<CandRow> rows;
    for (int i = 0; i < 500; ++i) {
        // Gives the 23 values 0 to 5.5 in quarter steps, each 21 or 22 times. Quarters are exact
        // in a float and far wider than a key step, so comparing raw totals below is as strict as
        // comparing keys.
        rows.push_back({i + 1, "", "", static_cast<float>((i * 37) % 23) / 4});
    }
    Fill(rows);
    SortedRefs(cstRank);
    for (int i = 1; i < FList.Count(); ++i) {
        ASSERT_GE(FList[i - 1]->fTotalRaw, FList[i]->fTotalRaw) << i;
    }
}
