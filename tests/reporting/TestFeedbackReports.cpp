/*
 * Runs the two candidate reports against a small examination stored in the test database and
 * checks the pages they produce. The fixture writes stations, candidates and marks, then installs
 * recording windows that answer the reports' questions and keep the pages previewed or printed. A
 * test picks the output device and scoring axis, executes a report and reads the recorded pages as
 * text lines or as filled rectangles; separate files are read back from a temporary directory. The
 * expected figures follow from the marks in the set-up, so a change there shifts results in many
 * tests.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/sql/SqlExec.h"
#include "data/twExamTable.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/SheetDef.h"
#include "reporting/CandidateFeedbackReport.h"
#include "reporting/CandidateSpecialReport.h"
#include "reporting/PrintSetup.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/reporting/RecordingReportWindows.h"
#include "tests/support/EventWait.h"

// The narrative and the special feedback reports over a small examination: three interactive stations (the first
// the third marked for nobody), an absent first candidate, Ann and Bob; the special areas
// "Concern" and "Praise" with a grade special and one special more than the sheet has areas at station 1.
namespace
{
    // The INSERT statements below spell out 5 as a literal, so a new number here has to be changed
    // there too.
    constexpr int ExamNo = 5;
    // Bars are grey and mean ticks black. The tests tell the two kinds of rectangle apart by
    // colour alone.
    const QRgb Grey = qRgb(128, 128, 128);
    const QRgb Black = qRgb(0, 0, 0);

    // One row of candresps. CandRef is the internal reference, not the printed number: 2 is Ann,
    // who appears as N1. Item -1 marks a special, whose number is then in Response.
    struct TMarkRow
    {
        // In Responses the boxes follow the first two characters: "##*B" has the second of two
        // boxes marked, "##A*" the first, and "#<**" neither.
        int CandRef;
        int Station;
        int Item;
        int Response;
        int Score;
        // As the reader stores them: "#", the status ("#" marked, "<" blank) and a letter per box; the text of the
        // box marked, or "<".
        const char* Responses;
        const char* Text;
    };

    // Needs the pdftotext program on the path; the argument "-" makes it write to standard output.
    // If it does not start, the result is an empty string.
    QString PdfText(const QString& fileName)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {fileName, QStringLiteral("-")});
        process.waitForFinished(TestSupport::EventWaitMs);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Used as a failure message. Pages are numbered from 0, so the numbers match the indexes in
    // the tests.
    std::string Dump(const QList<TReportPage>& pages)
    {
        QStringList all;
        for (qsizetype index = 0; index < pages.size(); ++index) {
            all << QStringLiteral("--- page %1").arg(index) << ReportPageLines(pages[index]);
        }
        return all.join(u'\n').toStdString();
    }

    bool Holds(const TReportPage& page, const QString& text)
    {
        return ReportPageLines(page).join(u'\n').contains(text);
    }

    // The filled rectangles without an outline in that colour (bars and ticks), top to bottom.
    QList<QRectF> Fills(const TReportPage& page, QRgb colour)
    {
        QList<QRectF> rects;
        for (const TReportItem& item : page.Items) {
            // get_if gives null for page items of another type, so the pen and brush are looked at
            // only for rectangles.
            if (const auto* rect = std::get_if<TReportRect>(&item);
                rect != nullptr && rect->Pen.Style == cpsClear && rect->Brush.Color == colour) {
                rects << rect->Rect;
            }
        }
        return rects;
    }

    class FeedbackReports : public TModelSessionTest
    {
    protected:
        // The order matters: the base creates the database, the globals connect to it, and only
        // then can stations, candidates and marks be written. A failed ASSERT leaves this method
        // at once, so the later steps do not run on a missing connection.
        void SetUpDatabase() override
        {
            TModelSessionTest::SetUpDatabase();
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
            FGlobals->GetExamGlobals(ExamNo, {}, true);
            // Reports in separate files land in this directory, where Documents() lists them. The
            // path is passed with its trailing separator.
            FGlobals->SetExportDir(FDir.path() + QDir::separator());
            FData->SetExamNo(ExamNo);
            FCand->SetExamNo(ExamNo);
            FOSCE.fExamNo = ExamNo;
            FOSCE.fStyle = osOSCE;
            FOSCE.fClientDef->fExaminerSheet = true;
            // Two areas, while station 1 has four specials. Special 2 is a grade and takes no
            // area, so special 1 falls to "Concern", special 3 to "Praise", and special 4 is left
            // over.
            FOSCE.fSheetDef->fNoOfSpecials = 2;
            FOSCE.fSheetDef->fSpecialList = {QStringLiteral("Concern"), QStringLiteral("Praise")};
            FOSCE.fSheetDef->fSpecialTitle = QStringLiteral("Flags");
            FGlobals->SetCurrentExam(ExamNo);
            // Both ports are global pointers to members of this fixture. TearDown must clear them,
            // or they would dangle once the fixture is destroyed.
            SetReportInteraction(&FWindows);
            SetMainWindowPort(&FMainWindow);
            // Prepared answers to the scoring question. The special report tests replace the
            // percentage axis with raw scores.
            FWindows.ConfirmScoring = true;
            FWindows.Axis = saPercent;
            Preview();

            QStringList longText;
            // Ninety lines overflow a page, which forces the page breaks the narrative test looks
            // for.
            for (int line = 1; line <= 90; ++line) {
                longText << QStringLiteral("Long line %1").arg(line);
            }
            // The overview is RTF with a bold word; the narrative test expects it as the plain
            // text "Overview of one".
            Station(1, "{\\rtf1\\ansi Overview of {\\b one}\\par}", "Item 1 passed", "Item 1 failed", true);
            // The text for passing is empty here, so a candidate who passes gets no item feedback
            // but still the response's.
            Station(2, "", "", longText.join(u'\n').toLatin1(), false);
            Station(3, "", "Item 3 passed", "Item 3 failed", false);
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES "
                                   "(5, 1, 'N0', 'Absent'), (5, 2, 'N1', 'Ann'), (5, 3, 'N2', 'Bob')"));
            // Ann: 3 (100%) and 0; Bob: 0 and 3 (100%). Specials at station 1: Ann "Concern" and the one past the
            // areas, "Praise" missing; Bob "Concern" and "Praise".
            const TMarkRow marks[] = {{2, 1, 1, 1, 3, "##*B", "3"},
                                      {2, 2, 1, 1, 0, "##A*", "0"},
                                      {3, 1, 1, 1, 0, "##A*", "0"},
                                      {3, 2, 1, 1, 3, "##*B", "3"},
                                      {2, 1, -1, 1, 1, "##*B", "1"},
                                      {2, 1, -1, 2, 1, "##*B", "1"},
                                      {2, 1, -1, 3, 0, "#<**", "<"},
                                      {2, 1, -1, 4, 1, "##*B", ""},
                                      {3, 1, -1, 1, 1, "##*B", "1"},
                                      {3, 1, -1, 3, 1, "##*B", "1"}};
            // Only Ann and Bob have rows. Candidate 1 has none and counts as absent, and station 3
            // has none either, so it has no mean and no narrative about its item.
            for (const TMarkRow& mark : marks) {
                ExecSql(Db(),
                        QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                       "itemnumber, responseno, score, responses, text, scanned) "
                                       "VALUES (5, ?, ?, 1, 11, ?, ?, ?, ?, ?, 1)"),
                        {mark.CandRef,
                         mark.Station,
                         mark.Item,
                         mark.Response,
                         mark.Score,
                         QString::fromLatin1(mark.Responses),
                         QString::fromLatin1(mark.Text)});
            }
            // Comes last, when the stations, candidates and marks are all stored.
            FGlobals->UpdateExamRecords();
        }

        void TearDown() override
        {
            SetMainWindowPort(nullptr);
            SetReportInteraction(nullptr);
            TModelSessionTest::TearDown();
        }

        // An interactive station with one examiner item of one response worth 0 or 3; station 1 has the four
        // specials (the second a grade).
        void Station(int number,
                     const QByteArray& overview,
                     const QByteArray& passed,
                     const QByteArray& failed,
                     bool specials)
        {
            // The station is built in memory under FOSCE and then stored as one record, so the
            // reports have to load it from the database.
            TOSCEStation station(&FOSCE);
            station.fExamNo = ExamNo;
            station.Header().fNumber = number;
            station.Header().fVersion = 0;
            station.SetTitle(QStringLiteral("Station %1").arg(number));
            station.StationDetail().fShortTitle = QStringLiteral("S%1").arg(number);
            station.StationDetail().fStnStyle = ossInteractive;
            station.Values().fFeedback = overview;
            TCustomOSCEItem& item = station.AddItem(ptExaminer);
            item.CreateItem(item.fItemNo);
            item.fFeedback = passed;
            item.fNegFeedback = failed;
            TCustomOSCEResponse& response = item.AddResponse();
            response.CreateResponse(response.fResponseNo);
            // Scores and texts are parallel lists: the second box has score 3 and text "3", which
            // agrees with the mark rows above.
            response.fScoreList = QStringList {QStringLiteral("0"), QStringLiteral("3")};
            response.fTextList = response.fScoreList;
            // The station number in the text lets a test tell which station a line came from.
            response.fFeedback = QByteArray("Response ") + QByteArray::number(number) + " passed";
            response.fNegFeedback = QByteArray("Response ") + QByteArray::number(number) + " failed";
            if (specials) {
                for (int special = 1; special <= 4; ++special) {
                    TOSCEResponse& flag = station.AddSpecial(ptExaminer);
                    flag.CreateResponse(flag.fResponseNo);
                    flag.fScoreList = QStringList {QStringLiteral("0"), QStringLiteral("1")};
                    flag.fTextList = flag.fScoreList;
                    // The grade is marked for Ann but adds nothing to her score. With 3 for the
                    // item and 1 each for specials 1 and 4 she has 5; the maximum is 3 for the
                    // item plus 3 for the specials that are not grades, hence 5 of 6.
                    flag.fKind = special == 2 ? rtGrade : rtNormal;
                    // The tab is deliberate input: the summary test expects it printed as a space,
                    // "Extra flag".
                    flag.fText = special == 4 ? QByteArray("Extra\tflag") : QByteArray("Flag");
                }
            }
            // The station fills the record opened by Append, so saving has to happen between
            // Append and Post.
            TtwExamTable& table = FData->dsStation();
            table.Open();
            table.Append();
            station.PartialSaveToFile(&table, TOSCEStation::LevelAll);
            table.Post();
            table.Close();
        }

        // Answers the print dialog with OK for a preview; the pages then arrive in
        // FWindows.Previewed. A later assignment to PrintSetup replaces this handler, which is how
        // tests switch devices.
        void Preview()
        {
            FWindows.PrintSetup = [](TPrintSetup& setup) {
                setup.OutputDevice = sodPreview;
                setup.Apply();
                return true;
            };
        }

        // Sends the output to PDF files, one per candidate, in the export directory. Nothing is
        // previewed then, so such tests call Execute and not Run.
        void SeparateFiles()
        {
            FWindows.PrintSetup = [](TPrintSetup& setup) {
                setup.OutputDevice = sodFile;
                setup.OutputFileType = ftPDF;
                setup.SeparateFiles = true;
                setup.Apply();
                return true;
            };
        }

        // The pages of the one preview of the report's run.
        QList<TReportPage> Run(TCandidateFeedbackReport& report)
        {
            // Some tests run several reports, and an earlier preview would upset the count below.
            FWindows.Previewed.clear();
            report.Execute();
            // EXPECT is needed because ASSERT cannot be used in a function that returns a value.
            // The next line therefore still guards against an empty list.
            EXPECT_EQ(FWindows.Previewed.size(), 1);
            return FWindows.Previewed.isEmpty() ? QList<TReportPage>() : FWindows.Previewed.first().Pages;
        }

        // The first page holding the text at or after the page given; -1 when none does.
        static qsizetype PageOf(const QList<TReportPage>& pages, const QString& text, qsizetype from = 0)
        {
            for (qsizetype index = from; index < pages.size(); ++index) {
                if (Holds(pages[index], text)) {
                    return index;
                }
            }
            return -1;
        }

        QStringList Documents() const
        {
            // Sorting by name makes the list comparable with a fixed one on any file system.
            return QDir(FDir.path()).entryList(QDir::Files, QDir::Name);
        }

        // The directory and its files are removed when the fixture is destroyed.
        QTemporaryDir FDir;
        TRecordingReportWindows FWindows;
        TRecordingMainWindow FMainWindow;
        // The reports get the address of this object. GoogleTest builds a new fixture per test, so
        // a style changed in one test does not reach the next.
        TOSCE FOSCE {nullptr};
    };

    // Ann's profile, a page per station and the two pages her long text at station 2 takes; Bob's profile and a
    // page per station.
    constexpr qsizetype AnnsPages = 6;
} // namespace

TEST_P(FeedbackReports, ProfilePageShowsEveryStationAgainstItsMean)
{
    TCandidateFeedbackReport report(&FOSCE, nullptr, *FGlobals);
    report.SetShowName(true);
    const QList<TReportPage> pages = Run(report);
    ASSERT_FALSE(pages.isEmpty());
    const TReportPage& ann = pages.first();
    const QStringList lines = ReportPageLines(ann);
    // The name follows the number because SetShowName is on; the narrative test leaves it off and
    // looks for the number alone.
    EXPECT_TRUE(lines.contains(QStringLiteral("Candidate No: N1 - Ann"))) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("N0"))) << "the absent candidate has no pages";
    EXPECT_TRUE(lines.contains(QStringLiteral("Percentage Score")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Station|0|10|20|30|40|50|60|70|80|90|100")));
    // Station 1 counts the specials marked too: Ann has 5 of 6, Bob 2.
    EXPECT_TRUE(lines.contains(QStringLiteral("S1|Station 1|  83%"))) << lines.join(u'\n').toStdString();
    // Ann marked the box worth 0 at station 2, which is a real result of 0% and not a missing
    // sheet.
    EXPECT_TRUE(lines.contains(QStringLiteral("S2|Station 2|   0%")));
    EXPECT_TRUE(lines.contains(QStringLiteral("The vertical line shows the mean percentage score of 2 Candidates in "
                                              "the Station.")));

    // A bar per station, 0.18 high, standing on the row's baseline; the mean's tick 0.02 wide from 0.21 above it
    // to 0.03 below, halfway between Ann's and Bob's bars. Nobody's sheet was read at station 3: no mean there.
    const QList<QRectF> bars = Fills(ann, Grey);
    // Station 3 has a bar as well, though no sheet was read there. Later checks rely on the bars
    // being in station order.
    ASSERT_EQ(bars.size(), 3);
    EXPECT_NEAR(bars[0].left(), 4.4, 1e-9);
    // The scale is 0.035 per percent, so 5 of 6 gives 83.33 * 0.035 = 2.917. The tolerance is
    // wider than for the fixed sizes because the percentage passes through single precision.
    EXPECT_NEAR(bars[0].width(), 0.035 * 500.0 / 6, 1e-5);
    EXPECT_NEAR(bars[0].height(), 0.18, 1e-9);
    // A score of 0 still yields a rectangle, with no width, which keeps the index equal to the
    // station's place.
    EXPECT_NEAR(bars[1].width(), 0, 1e-9);
    // Bob's profile is the first page after Ann's, at index 6.
    const QList<QRectF> bobsBars = Fills(pages[AnnsPages], Grey);
    ASSERT_EQ(bobsBars.size(), 3);
    const QList<QRectF> means = Fills(ann, Black);
    ASSERT_EQ(means.size(), 2) << "no mean line without a percentage mean";
    for (int station = 0; station < 2; ++station) {
        // Bars start at 4.4 and grow linearly, so the mean lies at the average of the two widths.
        // Station 1: (2.917 + 1.167) / 2 = 2.042, centre 6.442. Station 2: (0 + 3.5) / 2 = 1.75,
        // centre 6.15. Half the tick's width is then taken off for its left edge.
        const double centre = 4.4 + (bars[station].width() + bobsBars[station].width()) / 2;
        EXPECT_NEAR(means[station].left(), centre - 0.01, 1e-5) << station;
        EXPECT_NEAR(means[station].width(), 0.02, 1e-9);
        EXPECT_NEAR(means[station].top(), bars[station].bottom() - 0.21, 1e-9);
        EXPECT_NEAR(means[station].bottom(), bars[station].bottom() + 0.03, 1e-9);
    }
}

// The position is 4.4 + 0.035 * percent, with percent capped at 110. So 50 gives 6.15 and 110
// gives 8.25, and 120 stays at 8.25 where the bare formula would give 8.6. The function is static,
// so no session is needed.
TEST(FeedbackProfile, ScoresAboveTheScaleStandAt110)
{
    for (const auto& [percent, x] : {std::pair {0.0F, 4.4},
                                     std::pair {50.0F, 6.15},
                                     std::pair {100.0F, 7.9},
                                     std::pair {110.0F, 8.25},
                                     std::pair {120.0F, 8.25}}) {
        EXPECT_NEAR(TCandidateFeedbackReport::ProfileX(percent), x, 1e-6) << percent;
    }
}

TEST_P(FeedbackReports, NarrativePagesChooseTheFeedbackByPassAndFail)
{
    TCandidateFeedbackReport report(&FOSCE, nullptr, *FGlobals);
    const QList<TReportPage> pages = Run(report);
    // Six pages for Ann and four for Bob. This is an ASSERT because the checks below index into
    // both parts.
    ASSERT_EQ(pages.size(), AnnsPages + 4) << Dump(pages);
    const QList<TReportPage> ann = pages.mid(0, AnnsPages);
    const QList<TReportPage> bob = pages.mid(AnnsPages);
    EXPECT_TRUE(Holds(bob.first(), QStringLiteral("Candidate No: N2"))) << "each candidate's subtitle";

    // Station 1: the overview as plain text, then the item and the response Ann passed.
    EXPECT_TRUE(Holds(ann[1], QStringLiteral("Station S1: Station 1")));
    EXPECT_TRUE(Holds(ann[1], QStringLiteral("Overview of one")));
    EXPECT_TRUE(Holds(ann[1], QStringLiteral("You scored 83% of the available marks at this Station.")));
    EXPECT_TRUE(Holds(ann[1], QStringLiteral("Item 1 passed")));
    EXPECT_TRUE(Holds(ann[1], QStringLiteral("Response 1 passed")));
    // Looks for the bare word, so it covers the item's text and the response's at once.
    EXPECT_FALSE(Holds(ann[1], QStringLiteral("failed")));
    EXPECT_TRUE(Holds(bob[1], QStringLiteral("Item 1 failed")));
    EXPECT_TRUE(Holds(bob[1], QStringLiteral("Response 1 failed")));

    // Station 2: Ann's long negative feedback starts on a page of its own; Bob passed an item without feedback.
    EXPECT_TRUE(Holds(ann[2], QStringLiteral("You were rated as follows:")));
    EXPECT_FALSE(Holds(ann[2], QStringLiteral("Long line 1")));
    // Index 3 is the page after the station's heading page. The text runs on to index 4, where the
    // response's feedback follows it.
    EXPECT_EQ(PageOf(ann, QStringLiteral("Long line 1")), 3);
    EXPECT_EQ(PageOf(ann, QStringLiteral("Long line 90")), 4);
    EXPECT_TRUE(Holds(ann[4], QStringLiteral("Response 2 failed")));
    // The response's text is compared as a whole line, which shows it stands alone without item
    // feedback before it.
    EXPECT_TRUE(ReportPageLines(bob[2]).contains(QStringLiteral("Response 2 passed")));
    EXPECT_FALSE(Holds(bob[2], QStringLiteral("Long line")));

    // Station 3: nobody's sheet was read, so nothing is said about its item.
    EXPECT_TRUE(Holds(ann[5], QStringLiteral("Station S3: Station 3")));
    // Covers both candidates and both wordings, "Item 3 passed" and "Item 3 failed".
    for (const TReportPage& page : pages) {
        EXPECT_FALSE(Holds(page, QStringLiteral("Item 3")));
    }
}

// With the first sheet only, the profile is printed and the station pages are left out.
TEST_P(FeedbackReports, SummaryOnlyGivesOnePagePerCandidate)
{
    TCandidateFeedbackReport report(&FOSCE, nullptr, *FGlobals);
    report.SetFirstSheetOnly(true);
    const QList<TReportPage> pages = Run(report);
    ASSERT_EQ(pages.size(), 2);
    // Bob has 3 of 3 at station 2. The percentage is padded to a fixed width, hence the space
    // before 100.
    EXPECT_TRUE(Holds(pages[1], QStringLiteral("S2|Station 2| 100%"))) << Dump(pages);
}

// In this style the report asks for a station before it runs, and the recording window answers
// with StationChoice. The profile and the narrative are then limited to that station.
TEST_P(FeedbackReports, AWrittenExaminationReportsTheChosenStationOnly)
{
    FOSCE.fStyle = osWritten;
    FWindows.StationChoice = 2;
    TCandidateFeedbackReport report(&FOSCE, nullptr, *FGlobals);
    const QList<TReportPage> pages = Run(report);
    EXPECT_EQ(FWindows.StationTitles, QStringList {QStringLiteral("Print Candidate Feedback")});
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_FALSE(Holds(pages.first(), QStringLiteral("Station 1")));
    EXPECT_TRUE(Holds(pages.first(), QStringLiteral("S2|Station 2|   0%")));
    EXPECT_EQ(PageOf(pages, QStringLiteral("Station S1")), -1);
    EXPECT_GE(PageOf(pages, QStringLiteral("Station S2: Station 2")), 0);

    // An empty choice stands for Cancel. The earlier preview is cleared so that the list shows
    // what the second report does, and Execute is called directly because Run expects a preview.
    FWindows.StationChoice.reset();
    FWindows.Previewed.clear();
    TCandidateFeedbackReport cancelled(&FOSCE, nullptr, *FGlobals);
    cancelled.Execute();
    EXPECT_TRUE(FWindows.Previewed.isEmpty()) << "Cancel in the station choice";
}

TEST_P(FeedbackReports, SeparateFilesGiveOneDocumentPerAttendedCandidate)
{
    SeparateFiles();
    TCandidateFeedbackReport report(&FOSCE, nullptr, *FGlobals);
    report.SetShowName(true);
    report.SetFirstSheetOnly(true);
    report.Execute();
    // The file name carries the candidate number. The absent candidate gets no file.
    EXPECT_EQ(Documents(),
              (QStringList {QStringLiteral("Candidate Feedback-N1.pdf"), QStringLiteral("Candidate Feedback-N2.pdf")}));
    const QString bob = PdfText(FDir.filePath(QStringLiteral("Candidate Feedback-N2.pdf")));
    EXPECT_TRUE(bob.contains(QStringLiteral("Candidate No: N2 - Bob"))) << bob.toStdString();
    // Bob's file must hold nothing of the candidate printed before him.
    EXPECT_FALSE(bob.contains(QStringLiteral("Ann")));
    EXPECT_TRUE(FWindows.AskedToOpen.isEmpty());
    EXPECT_TRUE(FMainWindow.Statuses.contains(QStringLiteral("Printing report for Candidate N1")));
    EXPECT_EQ(FMainWindow.Statuses.last(), QStringLiteral("Report Complete"));
}

// The threshold over raw station scores: Ann has 5 and 0, Bob 2 and 3, both 0 at station 3.
TEST_P(FeedbackReports, SpecialReportGivesPagesFromTheThresholdOn)
{
    FWindows.Axis = saRaw;
    // The threshold is compared with single station scores, inclusively. Bob's best is 3, so he is
    // in at 3 and out at 4; Ann's best is 5, so she is out at 6. Their totals are both 5, so
    // comparing totals would give 2 pages at threshold 4.
    for (const auto& [threshold, expected] : {std::pair {0, 2}, std::pair {3, 2}, std::pair {4, 1}, std::pair {6, 0}}) {
        TCandidateSpecialReport report(&FOSCE, nullptr, *FGlobals);
        report.SetSpecialCount(threshold);
        const QList<TReportPage> pages = Run(report);
        qsizetype candidatePages = 0;
        for (const TReportPage& page : pages) {
            // The title set in the fixture appears in this heading on candidate pages, which tells
            // them from the summary.
            candidatePages += Holds(page, QStringLiteral("Frequency of Flags")) ? 1 : 0;
        }
        EXPECT_EQ(candidatePages, expected) << "threshold " << threshold;
        ASSERT_FALSE(pages.isEmpty());
        // The summary is the last page even when no candidate reaches the threshold.
        EXPECT_TRUE(Holds(pages.last(), QStringLiteral("Summary Report")));
    }
}

TEST_P(FeedbackReports, SpecialChartScalesToTheMostMarkedArea)
{
    FWindows.Axis = saRaw;
    TCandidateSpecialReport report(&FOSCE, nullptr, *FGlobals);
    report.SetShowName(true);
    const QList<TReportPage> pages = Run(report);
    // A page each for Ann and Bob, then the summary.
    ASSERT_EQ(pages.size(), 3) << Dump(pages);
    const TReportPage& ann = pages.first();
    const QStringList lines = ReportPageLines(ann);
    EXPECT_TRUE(lines.contains(QStringLiteral("Candidate No: N1 - Ann"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Category|Grade")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Station S1|Pass")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Station S2|Fail")));
    // The axis ends at the highest count, which is 1 for Ann.
    EXPECT_TRUE(lines.contains(QStringLiteral("0|1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Concern|1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Praise|0")));
    const QList<QRectF> bars = Fills(ann, Grey);
    // Unlike the profile, this chart draws no rectangle for a zero, so Ann's blank "Praise" leaves
    // a single bar.
    ASSERT_EQ(bars.size(), 1) << "no bar for an area never marked";
    EXPECT_NEAR(bars.first().left(), 4.5, 1e-9);
    // "Concern" has the highest count, 1 of 1, so its bar takes the full length of the scale.
    EXPECT_NEAR(bars.first().width(), 3.49, 1e-9);
}

TEST_P(FeedbackReports, SpecialSummaryCountsEachCandidateOnce)
{
    // Printing puts the pages in FWindows.Printed and not in Previewed.
    FWindows.PrintSetup = [](TPrintSetup& setup) {
        setup.OutputDevice = sodPrinter;
        setup.Apply();
        return true;
    };
    FWindows.Axis = saRaw;
    TCandidateSpecialReport report(&FOSCE, nullptr, *FGlobals);
    report.Execute();
    ASSERT_EQ(FWindows.Printed.size(), 1);
    const QStringList summary = ReportPageLines(FWindows.Printed.first().Pages.last());
    EXPECT_EQ(FWindows.Printed.first().Pages.size(), 3);
    EXPECT_TRUE(summary.contains(QStringLiteral("Number of"))) << summary.join(u'\n').toStdString();
    // The column heading is split over two printed lines, so its parts are looked up separately.
    EXPECT_TRUE(summary.contains(QStringLiteral("Flags:|Responses")));
    // "Concern" for both, "Praise" for Bob, the special past the areas under its own text for Ann; no grade.
    EXPECT_TRUE(summary.contains(QStringLiteral("Concern|2")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Praise|1")));
    EXPECT_TRUE(summary.contains(QStringLiteral("Extra flag|1")));
    // A grade row would carry special 2's own text, "Flag". The search is case-sensitive and
    // includes the separator, so neither "Flags:|" nor "Extra flag|" matches it.
    EXPECT_EQ(summary.filter(QStringLiteral("Flag|")).size(), 0);
}

TEST_P(FeedbackReports, SpecialSummaryOnlyStartsOnTheFirstPageAndSeparateFilesHaveNone)
{
    FWindows.Axis = saRaw;
    TCandidateSpecialReport summaryOnly(&FOSCE, nullptr, *FGlobals);
    summaryOnly.SetFirstSheetOnly(true);
    const QList<TReportPage> pages = Run(summaryOnly);
    ASSERT_EQ(pages.size(), 1);
    // Both candidates are counted although their own pages are left out.
    EXPECT_TRUE(Holds(pages.first(), QStringLiteral("Concern|2")));

    SeparateFiles();
    TCandidateSpecialReport separate(&FOSCE, nullptr, *FGlobals);
    // At 3 both candidates still qualify, Bob exactly on the limit, so two files are expected.
    separate.SetSpecialCount(3);
    separate.Execute();
    ASSERT_EQ(Documents().size(), 2);
    for (const QString& document : Documents()) {
        EXPECT_FALSE(PdfText(FDir.filePath(document)).contains(QStringLiteral("Summary Report")))
            << document.toStdString();
    }
}

// The session tests run once per dialect. FeedbackProfile is a plain TEST and is not part of this.
VT_INSTANTIATE_DIALECT_TESTS(FeedbackReports);
