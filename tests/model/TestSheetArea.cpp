/*
 * Checks how AddSheetArea numbers, names and stacks the repeats of an area, and how a TSheetArea
 * compares, is stored and is read again. The first group runs in memory and hands a TAreaNumbering
 * to the call, which takes the next numbers from it and advances it. The database group starts
 * from Sample(), lets SaveToDatabase choose or keep the id, and reads the row into a fresh object
 * with Reload(). Compare() ignores text formatting, so the round trip checks the raw text
 * separately.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "data/twQuery.h"
#include "model/RichTextTools.h"
#include "model/SheetAreas.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    // The body is inserted as RTF source, so its backslashes and braces act as markup and its
    // braces must balance.
    QByteArray Rtf(const char* body)
    {
        return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}") + body + "}";
    }

    // The rectangles are left, top, right, bottom. The area is 40 high and its response rectangle
    // starts 5 below its top; the checks on height and position in NumbersNamesAndRepeats rely on
    // both distances.
    std::unique_ptr<TSheetArea> Area(TAreaKind kind, int repeat, int responseNo, TSheetType sheet = stSheet)
    {
        auto area = std::make_unique<TSheetArea>();
        area->fAreaKind = kind;
        area->fRepeatCount = repeat;
        area->fResponseNo = responseNo;
        area->fSheet = sheet;
        area->fName = QStringLiteral("Own");
        area->fRect = {60, 50, 780, 90};
        area->fRespRect = {600, 55, 640, 85};
        return area;
    }

    // The last four vectors run in parallel, with one entry for each area that must come out. They
    // are empty where the area is dropped.
    struct TAddCase
    {
        const char* Name;
        TAreaKind Kind;
        int Repeat;
        int ResponseNo;
        TSheetType Sheet;
        bool Legacy;
        std::vector<int> Numbers;
        std::vector<const char*> Names;
        std::vector<int> Tops;
        std::vector<int> ResponseNos;
    };

    // Names the case in test listings.
    void PrintTo(const TAddCase& c, std::ostream* os)
    {
        *os << c.Name;
    }

    class AddSheetAreaCases : public ::testing::TestWithParam<TAddCase>
    {
    };

    // Each case adds its area to a definition that already holds 4 areas, 2 of them of the case's kind.
    TEST_P(AddSheetAreaCases, NumbersNamesAndRepeats)
    {
        const TAddCase& c = GetParam();
        TSheetAreas areas;
        TAreaNumbering numbering;
        // Counter is the number the next area gets, and Counts holds how many areas of the kind
        // exist. With 5 and 2 the first new area is number 5 and is called "Item 3".
        numbering.Counter = 5;
        numbering.Counts[c.Kind] = 2;
        numbering.QuestionLabel = QStringLiteral("Item");
        numbering.LegacyGradeNames = c.Legacy;
        AddSheetArea(areas, Area(c.Kind, c.Repeat, c.ResponseNo, c.Sheet), numbering);

        // Must be fatal: with a differing count the loop would index the expected vectors past
        // their end.
        ASSERT_EQ(areas.Count(), static_cast<int>(c.Numbers.size()));
        for (int i = 0; i < areas.Count(); ++i) {
            const TSheetArea& area = *areas.Items(i);
            SCOPED_TRACE(i);
            EXPECT_EQ(area.fNumber, c.Numbers[static_cast<std::size_t>(i)]);
            EXPECT_EQ(area.fName, QString::fromLatin1(c.Names[static_cast<std::size_t>(i)]));
            // Each repeat lies directly below the one before, so with a height of 40 the tops are
            // 50, 90 and 130.
            EXPECT_EQ(area.fRect.Top, c.Tops[static_cast<std::size_t>(i)]);
            EXPECT_EQ(area.fRect.Height(), 40);
            // The response rectangle moves along with its area: the second repeat has its top at
            // 90 and the response at 95.
            EXPECT_EQ(area.fRespRect.Top, c.Tops[static_cast<std::size_t>(i)] + 5);
            EXPECT_EQ(area.fResponseNo, c.ResponseNos[static_cast<std::size_t>(i)]);
            // The first area keeps the count it came with, even 0, while each further one stands
            // for itself alone and gets 1.
            EXPECT_EQ(area.fRepeatCount, i == 0 ? c.Repeat : 1);
        }
        const int added = static_cast<int>(c.Numbers.size());
        // Both counters advance by the areas really added, so a dropped header area leaves them at
        // 5 and 2.
        EXPECT_EQ(numbering.Counter, 5 + added);
        EXPECT_EQ(numbering.Counts[c.Kind], 2 + added);
    }

    // Response numbers move away from zero: -1 goes on to -2 and -3, 1 goes on to 2 and 3, and 0
    // stays 0. A repeat count of 0 still adds one area, just as 1 does. With the legacy names only
    // the first grade area is called "Grade 3"; its repeat takes the label and becomes "Item 4".
    // Header areas keep the name they came with. An area on a station or exam header sheet is not
    // added at all, whatever its kind or repeat count.
    INSTANTIATE_TEST_SUITE_P(
        Areas,
        AddSheetAreaCases,
        ::testing::Values(
            TAddCase {"RepeatDownwardsNegative",
                      akResponse,
                      3,
                      -1,
                      stSheet,
                      false,
                      {5, 6, 7},
                      {"Item 3", "Item 4", "Item 5"},
                      {50, 90, 130},
                      {-1, -2, -3}},
            TAddCase {"RepeatPositive",
                      akResponse,
                      3,
                      1,
                      stSheet,
                      false,
                      {5, 6, 7},
                      {"Item 3", "Item 4", "Item 5"},
                      {50, 90, 130},
                      {1, 2, 3}},
            TAddCase {"RepeatKeepsZero",
                      akSpecial,
                      2,
                      0,
                      stSheet,
                      false,
                      {5, 6},
                      {"Special Area 3", "Special Area 4"},
                      {50, 90},
                      {0, 0}},
            TAddCase {"RepeatZero", akResponse, 0, 4, stSheet, false, {5}, {"Item 3"}, {50}, {4}},
            TAddCase {"RepeatOne", akResponse, 1, 4, stSheet, false, {5}, {"Item 3"}, {50}, {4}},
            TAddCase {"GradeTakesTheLabel",
                      akGrade,
                      2,
                      0,
                      stSheet,
                      false,
                      {5, 6},
                      {"Item 3", "Item 4"},
                      {50, 90},
                      {0, 0}},
            TAddCase {"LegacyGradeFirstOnly",
                      akGrade,
                      2,
                      0,
                      stSheet,
                      true,
                      {5, 6},
                      {"Grade 3", "Item 4"},
                      {50, 90},
                      {0, 0}},
            TAddCase {"HeaderKeepsItsName", akHeader, 2, 0, stSheet, false, {5, 6}, {"Own", "Own"}, {50, 90}, {0, 0}},
            TAddCase {"StationHeaderDropped", akResponse, 3, 0, stStationHeader, false, {}, {}, {}, {}},
            TAddCase {"ExamHeaderDropped", akHeader, 1, 0, stExamHeader, false, {}, {}, {}, {}}),
        [](const auto& info) { return std::string(info.param.Name); });

    TEST(SheetArea, DefaultArea)
    {
        TSheetArea area;
        // The id of an area that has no row yet; saving such an area chooses one.
        EXPECT_EQ(area.fAreaID, -1);
        area.CreateDefault();
        EXPECT_EQ(area.fNumber, 1);
        EXPECT_EQ(area.fPerson, ptAll);
        EXPECT_EQ(area.fName, QStringLiteral("Default"));
        EXPECT_TRUE(area.fQuestion);
        EXPECT_EQ(area.fRect, (TSheetRect {60, 50, 780, 90}));
        EXPECT_EQ(area.fAreaKind, akResponse);
        // A rectangle of zeros means that the area has no response rectangle.
        EXPECT_TRUE(IsZeroRect(area.fRespRect));
        EXPECT_EQ(area.fRepeatCount, 26);
        EXPECT_TRUE(area.fExtensible);
    }

    TEST(SheetArea, CompareIgnoresFormattingButNothingElse)
    {
        TSheetArea a;
        a.CreateDefault();
        a.fText = Rtf("{\\b Take} the history");
        TSheetArea b;
        b.Assign(a);
        // Same words as in a, but with italics in place of bold at another word, which Compare
        // must not notice.
        b.fText = Rtf("Take {\\i the} history");
        EXPECT_TRUE(a.Compare(b));

        // Each entry alters a single field. The first and fourth differ from the original in
        // letter case alone, so text and name are compared case-sensitively.
        const std::vector<std::function<void(TSheetArea&)>> changes = {
            [](TSheetArea& x) { x.fText = Rtf("Take the History"); },
            [](TSheetArea& x) { x.fAreaID = 9; },
            [](TSheetArea& x) { x.fPerson = ptExaminer; },
            [](TSheetArea& x) { x.fName = QStringLiteral("default"); },
            [](TSheetArea& x) { x.fRect.Right = 781; },
            [](TSheetArea& x) { x.fRespRect.Bottom = 1; },
            [](TSheetArea& x) { x.fFrColour = 255; },
            [](TSheetArea& x) { x.fResponseNo = -1; },
        };
        for (std::size_t i = 0; i < changes.size(); ++i) {
            // A fresh copy for each round keeps the changes apart. If they piled up, the first
            // difference would hide whether the later ones are noticed.
            TSheetArea changed;
            changed.Assign(b);
            changes[i](changed);
            EXPECT_FALSE(a.Compare(changed)) << "change " << i;
        }
    }

    class SheetAreaRows : public TModelDatabaseTest
    {
    protected:
        // Leaves fAreaID at -1, so the first save appends a row and picks the id. A test that
        // wants a certain id sets it afterwards.
        std::unique_ptr<TSheetArea> Sample()
        {
            auto area = std::make_unique<TSheetArea>();
            area->fSheetID = 7;
            area->fNumber = 3;
            area->fStyle = ossRolePlay;
            area->fPerson = ptRolePlayer;
            area->fSheet = stSheet;
            area->fName = QStringLiteral("Grade area");
            area->fQuestion = true;
            area->fRect = {10, 20, 300, 60};
            area->fBkColour = 0xE1FFFF;
            area->fFrColour = 0x0000FF;
            area->fFrame = 2;
            area->fAreaKind = akGrade;
            area->fText = Rtf("Overall {\\b grade}\\par");
            area->fRespRect = {200, 25, 290, 55};
            area->fRepeatCount = 4;
            area->fExtensible = true;
            area->fResponseNo = -2;
            return area;
        }

        // Reads into a new object, so a field that was not stored cannot pass by still holding its
        // old value. A wrong row count is recorded as a failure, but the load goes on.
        std::unique_ptr<TSheetArea> Reload(int id)
        {
            auto table = OpenTable(QStringLiteral("areas"), QStringLiteral("id=%1").arg(id));
            EXPECT_EQ(table->RecordCount(), 1);
            auto area = std::make_unique<TSheetArea>();
            area->LoadFromDatabase(*table);
            return area;
        }
    };

    TEST_P(SheetAreaRows, EveryColumnRoundTrips)
    {
        // With id 4 taken, the next area saved must get 5.
        Exec(QStringLiteral("INSERT INTO areas (id, sheetid, number) VALUES (4, 1, 1)"));
        auto area = Sample();
        area->SaveToDatabase(Db().connectionName());
        EXPECT_EQ(area->fAreaID, 5);
        auto read = Reload(5);
        EXPECT_TRUE(read->Compare(*area));
        // Needed besides Compare, which would accept a text that lost its formatting.
        EXPECT_EQ(read->fText, area->fText);
        // Persons are stored one higher than their enum value, which leaves 0 free.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT person FROM areas WHERE id = 5")).toInt(), ptRolePlayer + 1);

        area->fName = QStringLiteral("Renamed");
        // The area now has an id with a row, so this save updates it. Together with the row
        // inserted at the start there are still two.
        area->SaveToDatabase(Db().connectionName());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM areas")).toInt(), 2);
        EXPECT_EQ(Reload(5)->fName, QStringLiteral("Renamed"));
    }

    TEST_P(SheetAreaRows, AGivenIdWithoutRowIsAppendedWithIt)
    {
        auto area = Sample();
        area->fAreaID = 42;
        area->SaveToDatabase(Db().connectionName());
        EXPECT_EQ(area->fAreaID, 42);
        EXPECT_EQ(Reload(42)->fName, QStringLiteral("Grade area"));
    }

    TEST_P(SheetAreaRows, EveryPersonIsStoredAsFiveAndZeroReadsAsEvery)
    {
        auto area = Sample();
        area->fPerson = ptAll;
        area->SaveToDatabase(Db().connectionName());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT person FROM areas WHERE id = ?"), {area->fAreaID}).toInt(), 5);
        // Zero is not written by a save of ptAll, which gives 5, yet must be read as the same
        // person.
        Exec(QStringLiteral("UPDATE areas SET person = 0"));
        EXPECT_EQ(Reload(area->fAreaID)->fPerson, ptAll);
        Exec(QStringLiteral("UPDATE areas SET person = 2"));
        EXPECT_EQ(Reload(area->fAreaID)->fPerson, ptExaminer);
    }

    TEST_P(SheetAreaRows, ALegacyRowWithoutTheNewerColumns)
    {
        auto area = Sample();
        area->SaveToDatabase(Db().connectionName());
        TtwQuery legacy;
        legacy.SetDatabaseName(Db().connectionName());
        // The stored row has ossRolePlay, ptRolePlayer and -2, but the query does not deliver the
        // columns for them. Reading ossNone, ptAll and 0 therefore shows that absent columns give
        // defaults. The names are quoted because some of them, such as left and right, are SQL
        // keywords.
        legacy.SQL() << QStringLiteral("SELECT \"number\", \"name\", \"question\", \"top\", \"left\", \"bottom\", "
                                       "\"right\", \"bkcolour\", \"frame\", \"frcolour\", \"kind\", \"text\", "
                                       "\"resptop\", \"respleft\", \"respbottom\", \"respright\", \"repeat\", "
                                       "\"extensible\" FROM areas");
        legacy.Open();
        TSheetArea read;
        read.LoadData(legacy);
        EXPECT_EQ(read.fStyle, ossNone);
        EXPECT_EQ(read.fPerson, ptAll);
        EXPECT_EQ(read.fSheet, stSheet);
        EXPECT_EQ(read.fResponseNo, 0);
        EXPECT_EQ(read.fRect, area->fRect);
        EXPECT_EQ(read.fName, area->fName);
        EXPECT_TRUE(SameRichText(read.fText, area->fText));
    }

    // The TEST_P bodies above run only through an instantiation.
    VT_INSTANTIATE_DIALECT_TESTS(SheetAreaRows);
} // namespace
