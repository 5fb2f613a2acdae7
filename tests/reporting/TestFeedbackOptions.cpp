/*
 * Checks that feedback options survive a trip through the userconfig table and that columns move
 * correctly when they are shown or hidden. The database tests save through one store object and
 * load through a fresh one, so a value that comes back has to have passed through the table;
 * direct SELECTs also check the keys and values stored there. The tables must exist before a store
 * is opened, which the fixture's set-up hook sees to. The column test at the end needs no database
 * and works on an options object in memory.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "data/SqlUtilities.h"
#include "reporting/FeedbackOptions.h"
#include "tests/support/DialectTest.h"

// The feedback options in the application settings of both dialects: defaults, what is written and read back, the
// memo limit and the column moves behind the options dialog.
namespace
{
    // The store and the direct queries share this root. If they differed, the queries would miss
    // the rows the store had written.
    const QString Root = QStringLiteral("Vantrel");

    class FeedbackOptions : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            ExecuteSQLResource(Db(), QStringLiteral("CREATETABLES"));
        }

        // Gives a new store on the same database per call. In a statement such as Save(*Store())
        // the temporary owner lives until the statement ends, so the reference stays valid while
        // Save runs.
        std::unique_ptr<TDatabaseIniFile> Store()
        {
            auto ini = std::make_unique<TDatabaseIniFile>(Db());
            ini->ChangeRoot(Root, true);
            return ini;
        }

        TFeedbackOptions Loaded()
        {
            TFeedbackOptions options(QStringLiteral("Domain"));
            options.Load(*Store());
            return options;
        }

        QString Stored(const QString& section, const QString& key)
        {
            return SqlScalar(Db(),
                             QStringLiteral("SELECT configvalue FROM userconfig WHERE configroot = ? AND "
                                            "configsection = ? AND configkey = ?"),
                             {Root, section, key})
                .toString();
        }

        // The pattern goes to LIKE, so "Summary%" counts Summary1, Summary2 and so on in one
        // query.
        int StoredCount(const QString& section, const QString& keyPattern)
        {
            return SqlScalar(Db(),
                             QStringLiteral("SELECT COUNT(*) FROM userconfig WHERE configroot = ? AND "
                                            "configsection = ? AND configkey LIKE ?"),
                             {Root, section, keyPattern})
                .toInt();
        }
    };

    // Drops the fcNone slots but keeps the order of the rest, so a test can compare with a plain
    // list and ignore unused slots.
    std::vector<TFeedbackColumn> Shown(const TFeedbackOptions& options)
    {
        std::vector<TFeedbackColumn> kinds;
        for (const TFeedbackColumn kind : options.FeedbackColumns()) {
            if (kind != fcNone) {
                kinds.push_back(kind);
            }
        }
        return kinds;
    }
} // namespace

TEST_P(FeedbackOptions, AFreshStoreGivesTheDefaultsAndAQuarterOfTheGridPerColumn)
{
    const TFeedbackOptions options = Loaded();
    EXPECT_EQ(options.Title, QStringLiteral("Candidate Feedback Report"));
    EXPECT_EQ(options.Candidate, QStringLiteral("Candidate"));
    EXPECT_FALSE(options.KeyBelow);
    EXPECT_TRUE(options.ShowTotal);
    EXPECT_EQ(options.ObjectiveLetters, 0);
    EXPECT_EQ(options.BandText(fbLower), QStringLiteral("the lower 25% of candidates, but not in the bottom 5%."));
    EXPECT_EQ(Shown(options), (std::vector {fcYourScore, fcMaxScore, fcPerformance, fcStation}));
    const TFeedbackHeaders headers = options.FeedbackHeaders();
    EXPECT_EQ(headers[3], QStringLiteral("Station"));
    // Four columns are shown by default, in slots 0 to 3, so slot 4 has no header.
    EXPECT_TRUE(headers[4].isEmpty());
    EXPECT_EQ(options.Column(fcObjectives).Heading, QStringLiteral("Domains"));
    for (const TFeedbackColumn kind : {fcYourScore, fcPassMark, fcStation}) {
        // The pass mark column is not among the shown ones, yet it has the same width ready: a
        // quarter of the grid less two line widths.
        EXPECT_EQ(options.Column(kind).Width, TFeedbackOptions::GridWidth / 4 - 2 * TFeedbackOptions::GridLineWidth);
    }
    EXPECT_EQ(options.HeaderLines.size(), 2);
    EXPECT_TRUE(options.SummaryLines.isEmpty());
    EXPECT_TRUE(options.FooterLines.isEmpty());
}

TEST_P(FeedbackOptions, EverySettingIsReadBackAsWritten)
{
    TFeedbackOptions options(QStringLiteral("Domain"));
    options.Title = QStringLiteral("Results");
    options.KeyBelow = true;
    options.ShowTotal = false;
    options.ObjectiveLetters = 3;
    options.Bottom = QStringLiteral("last");
    options.ShowColumn(fcResult);
    options.Column(fcResult).Heading = QStringLiteral("Outcome");
    options.Column(fcResult).Width = 77;
    // The empty middle line has to come back as a line of its own. A reader that took an empty
    // value for the end of the memo would return "One" alone.
    options.SummaryLines = {QStringLiteral("One"), QString(), QStringLiteral("Three")};
    options.ExplanatoryLines = {QStringLiteral("Why")};
    options.FooterLines = {QStringLiteral("End")};
    options.Save(*Store());

    // Positions count from 0. The default columns hold 0 to 3, so the one added here is stored as
    // 4.
    EXPECT_EQ(Stored(QStringLiteral("Feedback"), QStringLiteral("ResultCol")), QStringLiteral("4"));
    // Footer lines are stored in the section "Special", unlike the summary lines and columns in
    // "Feedback".
    EXPECT_EQ(Stored(QStringLiteral("Special"), QStringLiteral("Footer1")), QStringLiteral("End"));
    const TFeedbackOptions read = Loaded();
    EXPECT_EQ(read.Title, QStringLiteral("Results"));
    EXPECT_TRUE(read.KeyBelow);
    EXPECT_FALSE(read.ShowTotal);
    EXPECT_EQ(read.ObjectiveLetters, 3);
    EXPECT_EQ(read.Bottom, QStringLiteral("last"));
    EXPECT_EQ(Shown(read), (std::vector {fcYourScore, fcMaxScore, fcPerformance, fcStation, fcResult}));
    EXPECT_EQ(read.FeedbackHeaders()[4], QStringLiteral("Outcome"));
    EXPECT_EQ(read.Column(fcResult).Width, 77);
    EXPECT_EQ(read.SummaryLines, options.SummaryLines);
    EXPECT_EQ(read.ExplanatoryLines, options.ExplanatoryLines);
    EXPECT_EQ(read.FooterLines, options.FooterLines);
}

TEST_P(FeedbackOptions, MemosKeepThirtyLinesAndLoseTheKeysPastTheirLines)
{
    TFeedbackOptions options;
    // One line more than is kept, so the last one must be dropped on saving.
    for (int line = 1; line <= 31; ++line) {
        options.SummaryLines << QStringLiteral("Line %1").arg(line);
    }
    options.Save(*Store());
    EXPECT_EQ(StoredCount(QStringLiteral("Feedback"), QStringLiteral("Summary%")), 30);
    EXPECT_EQ(Stored(QStringLiteral("Feedback"), QStringLiteral("Summary30")), QStringLiteral("Line 30"));

    // The first save left Summary1 to Summary30 behind. Saving a single line must remove 2 to 30,
    // or the next load would append old lines to the new memo.
    options.SummaryLines = {QStringLiteral("Short")};
    options.Save(*Store());
    EXPECT_EQ(StoredCount(QStringLiteral("Feedback"), QStringLiteral("Summary%")), 1);
    EXPECT_EQ(Loaded().SummaryLines, QStringList {QStringLiteral("Short")});
}

TEST_P(FeedbackOptions, AHiddenColumnKeepsItsStoredHeading)
{
    TFeedbackOptions options;
    options.ShowColumn(fcPassMark);
    options.Column(fcPassMark).Heading = QStringLiteral("Cut");
    options.Save(*Store());
    // From here the column has no position. The second save records that as -1 but leaves the
    // heading from the first save alone, so the change made while hidden does not reach the table.
    ASSERT_TRUE(options.HideColumn(fcPassMark));
    options.Column(fcPassMark).Heading = QStringLiteral("Changed while hidden");
    options.Save(*Store());
    EXPECT_EQ(Stored(QStringLiteral("Feedback"), QStringLiteral("PassMark")), QStringLiteral("Cut"));
    EXPECT_EQ(Stored(QStringLiteral("Feedback"), QStringLiteral("PassMarkCol")), QStringLiteral("-1"));
}

VT_INSTANTIATE_DIALECT_TESTS(FeedbackOptions);

// Ticking and unticking columns, without a store.
TEST(FeedbackColumns, HidingMovesTheLaterColumnsLeftAndKeepsTheLastOne)
{
    TFeedbackOptions options;
    // Hiding position 1 moves fcPerformance from 2 to 1 and fcStation from 3 to 2, leaving no gap.
    ASSERT_TRUE(options.HideColumn(fcMaxScore));
    EXPECT_EQ(Shown(options), (std::vector {fcYourScore, fcPerformance, fcStation}));
    EXPECT_EQ(options.Column(fcStation).Position, 2);
    // A column shown again joins at the right end and does not return to its old place.
    options.ShowColumn(fcMaxScore);
    EXPECT_EQ(Shown(options), (std::vector {fcYourScore, fcPerformance, fcStation, fcMaxScore}));
    EXPECT_FALSE(options.HideColumn(fcResult)) << "a column not shown";
    for (const TFeedbackColumn kind : {fcYourScore, fcPerformance, fcStation}) {
        ASSERT_TRUE(options.HideColumn(kind));
    }
    EXPECT_FALSE(options.HideColumn(fcMaxScore)) << "the last column stays";
    EXPECT_EQ(Shown(options), std::vector {fcMaxScore});
    // A count of zero gives the same width as a count of one.
    EXPECT_EQ(TFeedbackOptions::EqualWidth(0), TFeedbackOptions::EqualWidth(1));
}
