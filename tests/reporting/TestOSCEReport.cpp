/*
 * Runs a small report class derived from TOSCEReport against scripted windows and a fixed clock,
 * then reads the pages the report system hands back. Execute leads to DoExecute, which asks for
 * the scoring style and, if that is confirmed and a report system exists, starts it; the system
 * calls back into Print for the body, framed by the header and footer. The windows and the clock
 * are process-wide, so the fixture installs them before each test and takes them away afterwards.
 * Answers, options and debug lines have to be set before the run that uses them.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportFonts.h"
#include "platform/reportcanvas/ReportSystem.h"
#include "foundation/Clock.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/OSCEReport.h"
#include "reporting/ReportInteraction.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // The windows, scripted: answers for the scoring-style dialog, what was shown.
    class TScriptedInteraction final : public IReportInteraction
    {
    public:
        // Each dialog uses up one entry of Answers, and an empty list counts as a cancel. A test
        // that scripts no answer therefore gets a cancelled run, and the check for emptiness keeps
        // takeFirst off an empty list.
        bool SelectScoringStyle(TOSCE&, TScoreSelectionOptions options, TScoreSelection& selection) override
        {
            ++Dialogs;
            Offered = options;
            const bool ok = !Answers.isEmpty() && Answers.takeFirst();
            if (ok) {
                // Written only on a confirmed dialog, so a test can tell from the axis that the
                // choice reached the report.
                selection.fScoreAxis = saPercent;
            }
            return ok;
        }

        std::unique_ptr<IReportProgress> ShowProgress(const QString&) override
        {
            // No progress object is handed out, so code that uses the result has to allow for
            // null.
            return nullptr;
        }

        void ViewLines(const QString& caption, const QStringList& lines) override
        {
            ViewedCaption = caption;
            Viewed = lines;
        }

        bool ShiftKeyHeld() const override
        {
            return Shift;
        }

        bool ShowPrintSetup(TPrintSetup&) override
        {
            return false;
        }

        void ShowPreview(const TReportDocument&, TPrintSetup&) override {}

        void PrintPages(const TReportDocument&, const TReportSystem&) override {}

        void AskToOpenExportedFile(const QString&) override {}

        bool SelectStation(const QString&, const QString&, const std::vector<TOSCEStation*>&, int&) override
        {
            return false;
        }

        QList<bool> Answers;
        int Dialogs = 0;
        TScoreSelectionOptions Offered;
        bool Shift = false;
        QString ViewedCaption;
        QStringList Viewed;
    };

    // Opens protected members of the report to the tests and records what a run did. The public
    // fields before Document and the counters are inputs, read while the report executes.
    class TTestReport final : public TOSCEReport
    {
    public:
        using TOSCEReport::fOptions;
        using TOSCEReport::fScoreSelection;
        using TOSCEReport::fSubTitle;
        using TOSCEReport::fTitle;
        using TOSCEReport::SetupScoring;
        using TOSCEReport::TOSCEReport;

        bool HasScoringStyle = true;
        // Only the two header options are looked at; anything else put in here is ignored by
        // GetScoreOptions.
        TScoreSelectionOptions HeaderOptions;
        QStringList DebugLines;
        int Prints = 0;
        bool Prepared = false;
        // Stays without pages when the run is cancelled or has no report system, so Pages.first()
        // needs a run that printed.
        TReportDocument Document;

    protected:
        bool GetShowScoreSetup() const override
        {
            return HasScoringStyle;
        }

        void GetScoreOptions(TScoreSelectionOptions& options) const override
        {
            // The inherited options come first and the headers are added on top, so a report with
            // empty HeaderOptions has exactly the defaults.
            TOSCEReport::GetScoreOptions(options);
            for (const TScoreSelectionOption option : {ssoShowScoreHeader, ssoShowExaminerHeader}) {
                if (HeaderOptions.Contains(option)) {
                    options.Include(option);
                }
            }
        }

        void DoExecute() override
        {
            fTitle = QStringLiteral("Test Report");
            // Kept because Prints alone cannot tell a cancelled run from one without a report
            // system: both leave it at 0, but only the second has Prepared true.
            Prepared = SetupScoring();
            if (Prepared && fReportSystem) {
                Document = fReportSystem->Execute();
            }
        }

        void Print(TReportCanvas& canvas) override
        {
            ++Prints;
            // The log is filled while printing, so the lines exist only once the body has been
            // produced.
            fDebugLog = DebugLines;
            canvas.PrintLn(QStringLiteral("body"));
        }
    };

    class OSCEReport : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The footer is compared with "5 March 2024", so the month name must not depend on the
            // machine's locale.
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
            FGlobals.SetClientName(QStringLiteral("St Elsewhere"));
            FGlobals.SetDeptName(QStringLiteral("Medicine"));
            FOSCE.fName = QStringLiteral("Finals 2024");
            // Only a pointer to the fixture's member is passed, which is why TearDown has to clear
            // it before the member is destroyed.
            SetReportInteraction(&FInteraction);
            TClock::SetSource([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7)); });
        }

        void TearDown() override
        {
            SetReportInteraction(nullptr);
            TClock::SetSource(nullptr);
            QLocale::setDefault(QLocale::c());
        }

        // Keeps the order of the items on the page and skips those that are not text, so an index
        // into the result equals an index into Items only while the page holds nothing but text.
        static QStringList Texts(const TReportPage& page)
        {
            QStringList texts;
            for (const TReportItem& item : page.Items) {
                if (const auto* text = std::get_if<TReportText>(&item)) {
                    texts << text->Text;
                }
            }
            return texts;
        }

        // Declared first, so it exists before FGlobals is built and is destroyed after it.
        TestSupport::TTempHome FHome;
        TGlobals FGlobals;
        TOSCE FOSCE {nullptr};
        TScriptedInteraction FInteraction;
        TReportSystem FSystem;
    };
} // namespace

TEST_F(OSCEReport, ScoringStyleIsAskedOncePerRunAndACancelStopsIt)
{
    TTestReport report(&FOSCE, nullptr, FGlobals);
    // Two answers for three calls: a third dialog would find the list empty and cancel, so the
    // last SetupScoring can only succeed by not asking.
    FInteraction.Answers = {false, true};
    EXPECT_FALSE(report.SetupScoring());
    EXPECT_EQ(FInteraction.Dialogs, 1);
    EXPECT_TRUE(report.SetupScoring());
    EXPECT_EQ(report.fScoreSelection.fScoreAxis, saPercent);
    // Confirmed once: not asked again, the options still filled.
    EXPECT_TRUE(report.SetupScoring());
    EXPECT_EQ(FInteraction.Dialogs, 2);
    const TScoreSelectionOptions defaults {ssoShowCardinal,
                                           ssoShowWeighted,
                                           ssoShowScore,
                                           ssoShowEssentials,
                                           ssoShowCountQuestionsPassed,
                                           ssoShowScoreQuestionsPassed};
    EXPECT_EQ(FInteraction.Offered, defaults);
    EXPECT_EQ(report.fOptions, defaults);
}

TEST_F(OSCEReport, AReportWithoutScoringStyleAsksNothingButHasItsOptions)
{
    TTestReport report(&FOSCE, nullptr, FGlobals);
    report.HasScoringStyle = false;
    EXPECT_TRUE(report.SetupScoring());
    EXPECT_EQ(FInteraction.Dialogs, 0);
    EXPECT_TRUE(report.fOptions.Contains(ssoShowScore));
}

TEST_F(OSCEReport, ACancelledRunPrintsNothing)
{
    TTestReport report(&FOSCE, &FSystem, FGlobals);
    // No answer is scripted, so the dialog cancels, SetupScoring returns false and the report
    // system is never started.
    report.Execute();
    EXPECT_FALSE(report.Prepared);
    EXPECT_EQ(report.Prints, 0);
}

TEST_F(OSCEReport, PagesAreFramedWithTheHeaderAndFooter)
{
    FInteraction.Answers = {true};
    // Left, top, right, bottom. Against the minimum of 0.25 across and 0.4 down this gives margins
    // of 0.3 left, 0.4 top, 0.25 right and 0.5 bottom, so each side shows which of the two values
    // won.
    FSystem.UnprintableMargins = QMarginsF(0.3, 0.2, 0.1, 0.5);
    TTestReport report(&FOSCE, &FSystem, FGlobals);
    report.fSubTitle = QStringLiteral("Second line");
    report.Execute();
    ASSERT_EQ(report.Prints, 1);
    const TReportPage& page = report.Document.Pages.first();
    // A4 in inches, the unit of the margins and origins below too.
    EXPECT_EQ(page.Paper, QSizeF(8.27, 11.69));
    EXPECT_EQ(Texts(page),
              QStringList({QStringLiteral("St Elsewhere Medicine"),
                           QStringLiteral("Finals 2024"),
                           QStringLiteral("Test Report"),
                           QStringLiteral("Second line"),
                           QStringLiteral("body"),
                           QStringLiteral("Printed on 5 March 2024 at 09:07"),
                           QStringLiteral("Page 1")}));

    // Margins: at least 0.25 across and 0.4 down, more where the printer cannot print.
    const auto title = std::get<TReportText>(page.Items.at(0));
    EXPECT_EQ(title.Font.Size, 16);
    EXPECT_TRUE(title.Font.Bold);
    EXPECT_GT(title.Origin.y(), 0.4 + 0.1);
    const auto body = std::get<TReportText>(page.Items.at(4));
    EXPECT_DOUBLE_EQ(body.Origin.x(), 0.3);
    EXPECT_EQ(body.Font.Size, 12);
    EXPECT_FALSE(body.Font.Bold);
    const auto date = std::get<TReportText>(page.Items.at(5));
    EXPECT_DOUBLE_EQ(date.Origin.x(), 0.3);
    EXPECT_EQ(date.Font.Size, 8);
    // With the bottom margin of 0.5 the printable area ends at 11.19; the date has to lie in the
    // last 0.2 above it, between 10.99 and 11.19.
    EXPECT_LT(date.Origin.y(), 11.69 - 0.5);
    EXPECT_GT(date.Origin.y(), 11.69 - 0.5 - 0.2);
    const auto number = std::get<TReportText>(page.Items.at(6));
    // The page number is aligned right: its origin plus its width must end at 8.02, the paper
    // width less the right margin. The tolerance absorbs rounding in the sum.
    EXPECT_NEAR(number.Origin.x() + ReportTextWidth(number.Font, number.Text), 8.27 - 0.25, 1e-9);
}

TEST_F(OSCEReport, FooterLeavesTheDateOutWhenItIsNotToBePrinted)
{
    FGlobals.Options().PrintDate = false;
    TTestReport report(&FOSCE, &FSystem, FGlobals);
    report.HasScoringStyle = false;
    report.Execute();
    EXPECT_EQ(Texts(report.Document.Pages.first()).last(), QStringLiteral("Page 1"));
    EXPECT_FALSE(Texts(report.Document.Pages.first()).join(u' ').contains(QStringLiteral("Printed on")));
}

TEST_F(OSCEReport, DebugLinesAreShownAfterPrintingOnlyWhenShiftWasHeldAtCreation)
{
    for (const bool shift : {false, true}) {
        // Set before the report is constructed, so the key state is already in place at its
        // creation.
        FInteraction.Shift = shift;
        FInteraction.Viewed.clear();
        TTestReport report(&FOSCE, &FSystem, FGlobals);
        report.HasScoringStyle = false;
        report.DebugLines = {QStringLiteral("line 1"), QStringLiteral("line 2")};
        report.Execute();
        EXPECT_EQ(FInteraction.Viewed, shift ? report.DebugLines : QStringList()) << shift;
    }
    FInteraction.Viewed.clear();
    // Shift is still true from the last pass of the loop, so only the empty log can keep the
    // viewer away.
    TTestReport quiet(&FOSCE, &FSystem, FGlobals);
    quiet.HasScoringStyle = false;
    quiet.Execute();
    EXPECT_TRUE(FInteraction.Viewed.isEmpty()) << "an empty debug log shows no viewer";
}

TEST_F(OSCEReport, ReportSystemIsUnboundWhenTheReportGoes)
{
    {
        TTestReport report(&FOSCE, &FSystem, FGlobals);
        EXPECT_TRUE(FSystem.OnPrint && FSystem.OnPrintHeader && FSystem.OnPrintFooter && FSystem.OnBeforePrint);
        EXPECT_EQ(report.FindStationScores(1), nullptr);
    }
    // FSystem outlives the report, so a handler left bound would call into a destroyed object.
    EXPECT_FALSE(FSystem.OnPrint || FSystem.OnPrintHeader || FSystem.OnPrintFooter || FSystem.OnBeforePrint);

    // A report without a report system (the grade statistics) binds nothing and still runs.
    TTestReport alone(&FOSCE, nullptr, FGlobals);
    alone.HasScoringStyle = false;
    alone.Execute();
    EXPECT_TRUE(alone.Prepared);
    EXPECT_EQ(alone.Prints, 0);
}

TEST_F(OSCEReport, HeaderNamesTheScoringAndTheTestStationsWhenTheReportAsks)
{
    FGlobals.ExamSettings().MultipleExaminers = true;
    FGlobals.ExamSettings().ExaminerAction = maMean;
    // One answer for each report, since a confirmation holds only for the report that asked.
    FInteraction.Answers = {true, true};
    TTestReport plain(&FOSCE, &FSystem, FGlobals);
    plain.Execute();
    EXPECT_EQ(Texts(plain.Document.Pages.first()).at(3), QStringLiteral("body"));

    TTestReport report(&FOSCE, &FSystem, FGlobals);
    report.HeaderOptions = {ssoShowScoreHeader, ssoShowExaminerHeader};
    // Survives the dialog because the scripted answer changes nothing but the axis; the axis in
    // turn gives "Percentage Score" in the header.
    report.fScoreSelection.fIncludeTest = true;
    report.Execute();
    const QStringList texts = Texts(report.Document.Pages.first());
    ASSERT_GE(texts.size(), 6);
    EXPECT_EQ(texts.mid(2, 4),
              QStringList({QStringLiteral("Test Report"),
                           QStringLiteral("Percentage Score - Mean of Examiners' Scores"),
                           QStringLiteral("Marker Stations Included"),
                           QStringLiteral("body")}));
}
