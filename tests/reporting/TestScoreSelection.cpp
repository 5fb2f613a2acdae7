/*
 * Checks that TScoreSelection reads its settings from an ini store's Scoring section, writes them
 * back, and copies them with Assign. The table-driven test feeds ini text to LoadFromFile and
 * compares the resulting fields. A second test sends one object through SaveToFile, LoadFromFile
 * and Assign in turn. The last uses a store that throws halfway through saving, to show that the
 * store is still written out and the error still reaches the caller.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/Exceptions.h"
#include "foundation/MemIniFile.h"
#include "reporting/ScoreSelection.h"

namespace
{
    // One row of the load test: Lines holds the ini text with a pipe between lines, and the
    // remaining members are the field values expected after loading it.
    struct TStoredCase
    {
        const char* Name;
        const char* Lines;
        TScoreAxis Axis;
        bool IncludeTest;
        bool OnlyPassed;
        bool Cardinal;
        bool Individual;
        TEssential Positive;
        TEssential Negative;
    };

    class ScoreSelectionStored : public ::testing::TestWithParam<TStoredCase>
    {
    };

    // A store whose writes fail after the first key, remembering whether it was written out.
    class TFailingStore final : public TMemIniFile
    {
    public:
        void WriteString(const QString& section, const QString& ident, const QString& value) override
        {
            // The counter is compared before it goes up, so the first write sees 0 and is stored,
            // while the second sees 1 and throws.
            if (Writes++ > 0) {
                throw ETwError(QStringLiteral("the settings table went away"));
            }
            TMemIniFile::WriteString(section, ident, value);
        }

        void UpdateFile() override
        {
            // Counts the call without passing it to the base class, so a test can tell that the
            // save got as far as writing the store out.
            ++Updates;
        }

        int Writes = 0;
        int Updates = 0;
    };
} // namespace

TEST_P(ScoreSelectionStored, LoadsTheUsersScoringSection)
{
    const TStoredCase& c = GetParam();
    TMemIniFile ini;
    // The pipe is the line separator, so a stored value in a row must not contain one.
    ini.SetStrings(QString::fromUtf8(c.Lines).split(u'|'));
    TScoreSelection selection;
    // Set to the opposite of what most rows expect, so a false afterwards proves that loading
    // overwrites the field even when the key is absent.
    selection.fCardinal = true;
    selection.LoadFromFile(ini);
    EXPECT_EQ(selection.fScoreAxis, c.Axis);
    EXPECT_EQ(selection.fIncludeTest, c.IncludeTest);
    EXPECT_EQ(selection.fOnlyPassed, c.OnlyPassed);
    EXPECT_EQ(selection.fCardinal, c.Cardinal);
    EXPECT_EQ(selection.fIndividualExaminer, c.Individual);
    EXPECT_EQ(selection.fEssPositive, c.Positive);
    EXPECT_EQ(selection.fEssNegative, c.Negative);
}

// The third row also spells the section and one key in lower case, so names must match whatever
// their case. Positive=5 in the last row reads as esConsider, like 1 and 2 elsewhere: a number
// above zero counts as consider. GoogleTest builds test names from the Name strings, so they must
// be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Reporting,
    ScoreSelectionStored,
    ::testing::Values(
        TStoredCase {"nothing_stored_gives_the_defaults",
                     "[Other]|Calculate=3",
                     saRaw,
                     false,
                     false,
                     false,
                     false,
                     esIgnore,
                     esIgnore},
        TStoredCase {"every_key",
                     "[Scoring]|Calculate=3|Include Test Stations=1|OnlyPassed=1|Cardinal=1|Individual=1|Positive=1|"
                     "Negative=2",
                     saCappedPercent,
                     true,
                     true,
                     true,
                     true,
                     esConsider,
                     esConsider},
        TStoredCase {"essentials_of_zero_or_below_are_ignored",
                     "[scoring]|calculate=4|Positive=0|Negative=-1",
                     saCount,
                     false,
                     false,
                     false,
                     false,
                     esIgnore,
                     esIgnore},
        TStoredCase {"an_axis_out_of_range_reads_as_raw",
                     "[Scoring]|Calculate=17|Positive=5",
                     saRaw,
                     false,
                     false,
                     false,
                     false,
                     esConsider,
                     esIgnore}),
    [](const ::testing::TestParamInfo<TStoredCase>& info) { return std::string(info.param.Name); });

TEST(ScoreSelection, SavesWhatItLoadsAndAssignCopiesEveryField)
{
    TScoreSelection selection;
    selection.fScoreAxis = saPercent;
    selection.fIncludeTest = true;
    selection.fOnlyPassed = true;
    selection.fCardinal = true;
    selection.fIndividualExaminer = true;
    selection.fEssPositive = esConsider;
    TMemIniFile ini;
    selection.SaveToFile(ini);
    // Compares the joined names, so both the spelling of the keys and the order of writing are
    // fixed.
    EXPECT_EQ(ini.ReadSection(TScoreSelection::Section).join(u','),
              QStringLiteral("Calculate,Include Test Stations,OnlyPassed,Cardinal,Individual,Positive,Negative"));
    // The fallback of -1 would show a missing key; saPercent is stored as the number 1.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Scoring"), QStringLiteral("Calculate"), -1), 1);

    TScoreSelection loaded;
    loaded.LoadFromFile(ini);
    TScoreSelection copy;
    copy.Assign(loaded);
    for (const TScoreSelection* s : {&loaded, &copy}) {
        EXPECT_EQ(s->fScoreAxis, saPercent);
        EXPECT_TRUE(s->fIncludeTest && s->fOnlyPassed && s->fCardinal && s->fIndividualExaminer);
        EXPECT_EQ(s->fEssPositive, esConsider);
        // Never set above, so this shows the untouched default surviving the save, the load and
        // the copy.
        EXPECT_EQ(s->fEssNegative, esIgnore);
    }
}

TEST(ScoreSelection, WritesTheStoreOutAlsoAfterAnError)
{
    TFailingStore store;
    EXPECT_THROW(TScoreSelection().SaveToFile(store), ETwError);
    EXPECT_EQ(store.Updates, 1);
    // The one write that succeeded was the axis of a default selection, 0; a result of -1 would
    // mean that it was lost.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Scoring"), QStringLiteral("Calculate"), -1), 0);
}
