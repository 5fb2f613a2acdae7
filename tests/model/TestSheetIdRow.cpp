/*
 * Checks how the id row of a sheet is turned into marked tracks and read back into page, person,
 * station and reference. Marks runs PrintRow and collects the tracks its callback receives,
 * ReaderCharacters turns them into the string a reader would deliver, and Decode must give the
 * same fields back. The table of cases pins exact tracks and their order, while the loop test
 * tries values around the limits of each field. The last tests cover odd reader input and the form
 * settings that RowProblem refuses.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Exceptions.h"
#include "model/SheetIdRow.h"

namespace
{
    // One row to print and the tracks expected from it. The vectors are compared as they stand, so
    // a changed printing order fails just as a changed track does.
    struct TRowCase
    {
        // Becomes part of the test's name through the generator below, so it must be unique and
        // hold only letters, digits and underscores.
        const char* Name;
        // Zero means that the form has no row: then not even the fixed mark on track 38 is
        // printed.
        int OmrPos;
        // Printed in binary from track 33 upwards: 5 is 101, which marks tracks 33 and 35.
        int DocCode;
        TSheetIdFields Fields;
        bool HasCandidate;
        std::vector<int> Tracks;
    };

    class SheetIdRowMarks : public ::testing::TestWithParam<TRowCase>
    {
    };

    std::vector<int> Marks(int omrPos, int docCode, const TSheetIdFields& fields, bool hasCandidate)
    {
        std::vector<int> tracks;
        TSheetIdRow::PrintRow(omrPos, docCode, fields, hasCandidate, [&](int track) { tracks.push_back(track); });
        return tracks;
    }

    // The reader's characters for the marked tracks: character 32 is track 1.
    QString ReaderCharacters(const std::vector<int>& tracks)
    {
        // With a length of 32, track 1 lands at index 31 and track 32 at index 0.
        QString characters(TSheetIdRow::ReaderLength, u'0');
        for (const int track : tracks) {
            // The fixed mark and the code lie above track 32; without this test track 38 would
            // give the index 32 - 38 = -6.
            if (track <= TSheetIdRow::ReaderLength) {
                characters[TSheetIdRow::ReaderLength - track] = u'1';
            }
        }
        return characters;
    }
} // namespace

TEST_P(SheetIdRowMarks, MarksTheTracksOfEveryFieldInRange)
{
    const TRowCase& c = GetParam();
    EXPECT_EQ(Marks(c.OmrPos, c.DocCode, c.Fields, c.HasCandidate), c.Tracks);
}

INSTANTIATE_TEST_SUITE_P(
    Model,
    SheetIdRowMarks,
    ::testing::Values(
        // Printed in this order: the fixed mark, the code, the candidate, the station, the person, the page.
        TRowCase {"code_5_candidate_sheet", 100, 5, {1, 0, 3, 1}, true, {38, 33, 35, 17, 9, 10, 1}},
        TRowCase {"no_row_on_a_form_without_one", 0, 5, {1, 1, 3, 1}, true, {}},
        TRowCase {"code_32_reaches_track_38", 100, 32, {0, 0, 0, 0}, false, {38, 38}},
        TRowCase {"code_64_runs_past_it", 100, 64, {0, 0, 0, 0}, false, {38, 39}},
        TRowCase {"reference_65535_fills_17_to_32",
                  100,
                  0,
                  {0, 0, 0, 65535},
                  true,
                  {38, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}},
        TRowCase {"reference_65536_marks_nothing", 100, 0, {0, 0, 0, 65536}, true, {38}},
        TRowCase {"negative_reference_marks_nothing", 100, 0, {0, 0, 0, -3}, true, {38}},
        TRowCase {"spare_sheet_without_candidate", 100, 0, {0, 0, 0, 7}, false, {38}},
        TRowCase {"station_255", 100, 0, {0, 0, 255, 0}, false, {38, 9, 10, 11, 12, 13, 14, 15, 16}},
        TRowCase {"station_256_marks_nothing", 100, 0, {0, 0, 256, 0}, false, {38}},
        TRowCase {"examiner_track_7", 100, 0, {0, 1, 0, 0}, false, {38, 7}},
        TRowCase {"role_player_track_8", 100, 0, {0, 2, 0, 0}, false, {38, 8}},
        TRowCase {"no_person_of_3", 100, 0, {0, 3, 0, 0}, false, {38}},
        TRowCase {"page_63", 100, 0, {63, 0, 0, 0}, false, {38, 1, 2, 3, 4, 5, 6}},
        TRowCase {"page_64_marks_nothing", 100, 0, {64, 0, 0, 0}, false, {38}}),
    [](const ::testing::TestParamInfo<TRowCase>& info) { return std::string(info.param.Name); });

TEST(SheetIdRow, EveryRowReadsBackAsItsOwnFieldsAndAFieldOutOfRangeAsNothing)
{
    const int pages[] = {0, 1, 62, 63, 64, 100};
    const int persons[] = {0, 1, 2, 3};
    const int stations[] = {0, 1, 254, 255, 256, 1000};
    const int references[] = {-1, 0, 1, 32767, 65534, 65535, 65536};
    for (const int page : pages) {
        for (const int person : persons) {
            for (const int station : stations) {
                for (const int reference : references) {
                    const TSheetIdFields printed {page, person, station, reference};
                    const QString read = ReaderCharacters(Marks(250, 5, printed, true));
                    // A field out of range must read as 0 without disturbing its neighbours: page
                    // 64 with station 255 reads as page 0, station 255.
                    const TSheetIdFields expected {page < 64 ? page : 0,
                                                   person < 3 ? person : 0,
                                                   station < 256 ? station : 0,
                                                   reference > 0 && reference < 65536 ? reference : 0};
                    ASSERT_EQ(TSheetIdRow::Decode(read), expected)
                        << page << " " << person << " " << station << " " << reference;
                }
            }
        }
    }
}

// In the first string the only "1" is at index 5, which is track 32 - 5 = 27. The reference starts
// at track 17, so this is its bit 10, the value 1024.
TEST(SheetIdRow, ReadsOnlyTheOnesAndOnlyWithinTheSection)
{
    // Anything but "1" is a clear bit; a short section reads as unmarked at its end.
    EXPECT_EQ(TSheetIdRow::Decode(QStringLiteral("2 X> 1")), (TSheetIdFields {0, 0, 0, 1 << 10}));
    EXPECT_THROW(TSheetIdRow::Decode(QString(32, u'1'), 31), EConvertError);
    EXPECT_THROW(TSheetIdRow::Decode(QString(33, u'1'), 33), EConvertError);
}

TEST(SheetIdRow, AFormWithARowNeedsTracksPerInch)
{
    EXPECT_FALSE(TSheetIdRow::RowProblem(0, 0, QStringLiteral("Form A")));
    EXPECT_FALSE(TSheetIdRow::RowProblem(250, 5, QStringLiteral("Form A")));
    // Zero tracks per inch is a problem only together with a row position; without a row the same
    // zero passes.
    const auto problem = TSheetIdRow::RowProblem(250, 0, QStringLiteral("Form A"));
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->contains(QStringLiteral("\"Form A\"")));
    EXPECT_TRUE(problem->endsWith(QStringLiteral("Tracks per inch is zero")));
}
