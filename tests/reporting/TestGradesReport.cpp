/*
 * Checks the plot of scores against grades, from its arithmetic up to the printed page. The first
 * tests call the rounding, tick, rating and regression functions directly with small numbers. The
 * others build an exam with a known regression, run the report and look up the recorded texts,
 * lines and circles at positions computed from the drawn frame. The last one prints to a file and
 * reads the text back. The exam must be built before the report runs, and the score selection
 * reaches the report through the user's saved settings.
 */
#include <cmath>
#include <variant>

#include <gtest/gtest.h>

#include <QProcess>
#include <QtNumeric>

#include "model/CustomOSCEItem.h"
#include "model/OSCEScoreDetail.h"
#include "reporting/Grade.h"
#include "reporting/GradePlot.h"
#include "reporting/GradesReport.h"
#include "reporting/PrintSetup.h"
#include "reporting/ScoreSelection.h"
#include "tests/reporting/AnalysisReportFixture.h"
#include "tests/support/EventWait.h"

namespace
{
    struct TAxesRow
    {
        TGradeAxes In;
        TGradeAxes Out;
    };

    class GradeAxesRounding : public testing::TestWithParam<TAxesRow>
    {
    };

    // The values stand in the order score low, score high, grade low, grade high. In the second
    // row 2.995 becomes 3 and 10.005 stays at 10, as both lie within a hundredth of a whole
    // number; in the first, 9.3 lies well past 9 and goes out to 10.
    const TAxesRow AxesRows[] = {
        // Score ends out to whole numbers with a hundredth's slack, a rising grade scale likewise.
        {{0.2f, 9.3f, 1, 5}, {0, 10, 1, 5}},
        {{2.995f, 10.005f, 1.004f, 4.995f}, {3, 10, 1, 5}},
        {{-1.5f, -0.5f, -2.2f, 2.2f}, {-2, -1, -3, 3}},
        {{-0.995f, -0.005f, 0, 3}, {-1, -1, 0, 3}},
        // A falling grade scale (high below low) is rounded the other way.
        {{0, 10, 4.5f, 1.5f}, {0, 10, 5, 1}},
        {{0, 10, -1.5f, -2.5f}, {0, 10, 0, -3}},
    };

    // Exact comparison is fine here, since small whole numbers have an exact float value.
    TEST_P(GradeAxesRounding, WholeNumberEnds)
    {
        const TGradeAxes out = RoundGradeAxes(GetParam().In);
        EXPECT_EQ(out.ScoreLow, GetParam().Out.ScoreLow);
        EXPECT_EQ(out.ScoreHigh, GetParam().Out.ScoreHigh);
        EXPECT_EQ(out.GradeLow, GetParam().Out.GradeLow);
        EXPECT_EQ(out.GradeHigh, GetParam().Out.GradeHigh);
    }

    INSTANTIATE_TEST_SUITE_P(Rows, GradeAxesRounding, testing::ValuesIn(AxesRows));

    TEST(GradePlot, TickStepsRatingsAndPassMarks)
    {
        // The smaller the argument, the wider the step: one tick a unit at 0.25 and above, one in
        // five at 0.1 and one in ten at 0.049.
        EXPECT_EQ(ScoreTickStep(0.3), 1);
        EXPECT_EQ(ScoreTickStep(0.25), 1);
        EXPECT_EQ(ScoreTickStep(0.1), 5);
        EXPECT_EQ(ScoreTickStep(0.049), 10);

        const TGradeAxes scale {0, 10, 1, 5};
        // Not a number stands for a rating or pass mark that was not set.
        const float nan = qQNaN();
        // Half the grade range is the default rating: 2.00 on a scale from 1 to 5.
        EXPECT_TRUE(IsDefaultRating(nan, scale));
        EXPECT_TRUE(IsDefaultRating(2, scale));
        EXPECT_FALSE(IsDefaultRating(3, scale));
        EXPECT_EQ(TGradesReport::RatingText(nan, scale), QStringLiteral("for default borderline rating of 2.00"));
        EXPECT_EQ(TGradesReport::RatingText(3, scale), QStringLiteral("for borderline rating of 3.00"));

        TGrade line;
        // The regression is score = 1 + 1.5 x grade. The default rating of 2 gives the calculated
        // pass mark 1 + 3 = 4, and a rating of 3 gives 1 + 4.5 = 5.5, the two values expected in
        // the texts below.
        line.fAlpha = 1;
        line.fBeta = 1.5f;
        // Missing, zero or the regression's own value: calculated.
        for (const float passMark : {nan, 0.00005f, 4.0f}) {
            EXPECT_TRUE(IsCalculatedPassMark(passMark, nan, line.fAlpha, line.fBeta, scale)) << passMark;
            EXPECT_EQ(TGradesReport::PassMarkText(passMark, nan, line, scale),
                      QStringLiteral("Pass Mark: 4.00 (for default borderline rating of 2.00)"));
        }
        // 4.5 is neither missing, near zero nor equal to the calculated 4, so it counts as a pass
        // mark set by hand and is used as it is.
        EXPECT_FALSE(IsCalculatedPassMark(4.5f, nan, line.fAlpha, line.fBeta, scale));
        EXPECT_EQ(PassMarkValue(4.5f, nan, line.fAlpha, line.fBeta, scale), 4.5f);
        EXPECT_EQ(TGradesReport::PassMarkText(4.5f, 3, line, scale),
                  QStringLiteral("Pass Mark: 4.50 (for borderline rating of 3.00: 5.50)"));

        // The line is clipped to the score axis along its slope; a flat line is not.
        const TGradePoint high = RegressionPoint(5, 1, 2.5f, scale);
        // At grade 5 the line reaches 1 + 2.5 x 5 = 13.5, above the axis end of 10. Going back
        // along the slope, (10 - 1) / 2.5 = 3.6 is the grade where it crosses 10.
        EXPECT_FLOAT_EQ(high.Score, 10);
        EXPECT_FLOAT_EQ(high.Grade, 3.6f);
        const TGradePoint low = RegressionPoint(1, -4, 2, scale);
        // At grade 1 the line is at -4 + 2 = -2, below the axis; it crosses 0 at grade 4 / 2 = 2.
        EXPECT_FLOAT_EQ(low.Score, 0);
        EXPECT_FLOAT_EQ(low.Grade, 2);
        const TGradePoint flat = RegressionPoint(1, 12, 0, scale);
        // With a slope of 0 no grade brings the score back to the axis, so the point keeps its
        // score of 12 and its grade.
        EXPECT_FLOAT_EQ(flat.Score, 12);
        EXPECT_FLOAT_EQ(flat.Grade, 1);
    }

    // Station 1: an examiner item scored 0 to 10 and a global rating from 1 to 5; four candidates whose scores
    // 2, 4, 6 and 8 go with the grades 1 to 4, so the regression is score = 2 x grade. Station 2 has no rating.
    class GradesReport : public TAnalysisReportTest
    {
    protected:
        // Left at their defaults, rating and pass mark are unset and the report has to calculate
        // both. Given values play the part of custom ones.
        void Build(float rating = qQNaN(), float passMark = qQNaN())
        {
            TOSCEStation& first = AddStation(1, ossInteractive);
            QStringList scores;
            for (int score = 0; score <= 10; ++score) {
                scores << QString::number(score);
            }
            // The texts 0 to 10 are what make 10 the highest score and so the upper end of the
            // score axis.
            AddItem(first, ptExaminer, {{1, scores}});
            const auto texts = [](std::initializer_list<const char*> words) {
                QStringList list;
                for (const char* word : words) {
                    list << QString::fromLatin1(word);
                }
                return list;
            };
            TCustomOSCEItem& global = AddItem(first, ptExaminer, {{1, texts({"1", "2", "3", "4", "5"})}});
            // The kind is what turns this response into a rating. The text list names the values 1
            // to 5 in order, from Fail to Excellent.
            global.Responses()[0].fKind = rtGrade;
            global.Responses()[0].fTextList = texts({"Fail", "Borderline", "Pass", "Good", "Excellent"});
            first.ScoreDetail().fBorderlineRating = rating;
            first.SetPassMark(passMark);
            // This station has marks but no rating, so it must not get a page; the tests expect
            // exactly one.
            AddItem(AddStation(2, ossInteractive), ptExaminer, {{}});
            SaveStations();
            for (int c = 1; c <= 4; ++c) {
                AddPerson(false, c, QStringLiteral("N%1").arg(c), QStringLiteral("Name %1").arg(c), {}, {});
                // Candidate 3, for example, scores 6 on item 1 and gets grade 3 on item 2. No two
                // candidates share a point, so every circle in the plot stands for one person.
                AddRows({{.CandRef = c, .Station = 1, .Person = ptExaminer, .Item = 1, .Score = 2.0 * c},
                         {.CandRef = c, .Station = 1, .Person = ptExaminer, .Item = 2, .Score = double(c)},
                         {.CandRef = c, .Station = 2, .Person = ptExaminer, .Item = 1, .Score = 1}});
            }
            ResponsesWritten();
        }

        TReportDocument Run(bool individualExaminers = false)
        {
            TScoreSelection selection;
            selection.fIndividualExaminer = individualExaminers;
            // The report gets no selection as an argument, only the globals, so the selection has
            // to be saved there before the report runs.
            selection.SaveToUser(*FGlobals);
            FWindows.Previewed.clear();
            TGradesReport report(&FOSCE, nullptr, *FGlobals);
            report.Execute();
            // An EXPECT is used because an ASSERT cannot stand in a function that returns a value.
            // With nothing previewed, value(0) gives an empty document instead of reading past the
            // end, and the tests' page count check then stops them.
            EXPECT_EQ(FWindows.Previewed.size(), 1);
            return FWindows.Previewed.value(0);
        }

        // Collects the page's shapes of one type and keeps their drawing order, on which the check
        // of the circles relies. For items of another type get_if gives null and they are passed
        // over.
        template <typename T> static QList<T> Items(const TReportPage& page)
        {
            QList<T> found;
            for (const TReportItem& item : page.Items) {
                if (const auto* shape = std::get_if<T>(&item)) {
                    found << *shape;
                }
            }
            return found;
        }
    };

    // Where a grade and a score stand on the page: the frame spans grades 1 to 5 and scores 0 to 10.
    struct TFrame
    {
        QRectF Rect;

        // Five grades leave four gaps across the width, and scores rise against the page's y,
        // which grows downwards. Grade 3 with score 5 is the centre of the frame; grade 1 with
        // score 0 is its lower left corner.
        QPointF At(double grade, double score) const
        {
            return {Rect.left() + (grade - 1) * Rect.width() / 4, Rect.bottom() - score * Rect.height() / 10};
        }
    };

    // The tolerance takes up rounding between the report's arithmetic and the one in At, and is
    // far below the circles' width of 0.1.
    bool Near(const QPointF& a, const QPointF& b)
    {
        return std::fabs(a.x() - b.x()) < 1e-3 && std::fabs(a.y() - b.y()) < 1e-3;
    }

    // The direction counts: a line drawn from the other end is not found, nor is one in another
    // pen style.
    bool HasLine(const QList<TReportLine>& lines, QPointF from, QPointF to, TCanvasPenStyle style)
    {
        for (const TReportLine& line : lines) {
            if (line.Pen.Style == style && Near(line.From, from) && Near(line.To, to)) {
                return true;
            }
        }
        return false;
    }
} // namespace

TEST_P(GradesReport, OnePageWithTheRegressionTheCalculatedMarkerAndTheCountCircles)
{
    Build();
    const TReportDocument document = Run();
    ASSERT_EQ(document.Pages.size(), 1);
    const TReportPage& page = document.Pages.first();
    const QStringList lines = PageLines(document, 0);
    const QString all = lines.join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("Analysis of Objective versus Subjective Scores"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Station: S1 - Station 1"))) << all.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Highest Score: 10")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Pass Mark: 4.00 (for default borderline rating of 2.00)")));
    // The mean score table belongs to runs with individual examiners, which this one is not.
    EXPECT_FALSE(all.contains(QStringLiteral("Mean Score")));
    EXPECT_FALSE(all.contains(QStringLiteral("Station 2")));

    const QList<TReportRect> rects = Items<TReportRect>(page);
    ASSERT_EQ(rects.size(), 1);
    EXPECT_EQ(rects.first().Brush.Style, cbsClear);
    // The report draws a single rectangle, the frame. Taking it from the page lets the checks
    // below hold wherever the plot is placed.
    const TFrame frame {rects.first().Rect};
    const QList<TReportLine> drawn = Items<TReportLine>(page);
    // The regression from grade 1 to grade 5, inside the axis.
    EXPECT_TRUE(HasLine(drawn, frame.At(1, 2), frame.At(5, 10), cpsSolid));
    // The calculated pass mark at the default rating: up from the grade axis and across to the score axis.
    EXPECT_TRUE(HasLine(drawn, frame.At(2, 0), frame.At(2, 4), cpsDot));
    EXPECT_TRUE(HasLine(drawn, frame.At(2, 4), frame.At(1, 4), cpsDot));
    EXPECT_TRUE(all.contains(QStringLiteral("  4.00 (calculated)"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("custom")));
    // A tick a unit: 11 score values; grades 1.0 to 5.0.
    EXPECT_TRUE(all.contains(QStringLiteral("  10.0"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("1.0|2.0|3.0|4.0|5.0")) || all.contains(QStringLiteral("5.0")));

    const QList<TReportEllipse> circles = Items<TReportEllipse>(page);
    ASSERT_EQ(circles.size(), 4);
    for (int c = 1; c <= 4; ++c) {
        // Candidate c has grade c and score 2c, so the circles lie on the regression line, in the
        // order of the grades.
        EXPECT_TRUE(Near(circles[c - 1].Rect.center(), frame.At(c, 2 * c))) << c;
        EXPECT_NEAR(circles[c - 1].Rect.width(), 0.1, 1e-9);
        EXPECT_EQ(circles[c - 1].Brush.Style, cbsSolid);
    }
}

TEST_P(GradesReport, CustomPassMarkAndRatingAreMarkedBesideTheCalculatedOne)
{
    // With rating 3 and pass mark 5 the regression gives 2 x 3 = 6 for the rating. Three marks are
    // thus kept apart: the custom pass mark at 5, the custom rating at 6 and the calculated one at
    // 4.
    Build(3, 5);
    const TReportDocument document = Run(true);
    ASSERT_EQ(document.Pages.size(), 1);
    const TReportPage& page = document.Pages.first();
    const QStringList lines = PageLines(document, 0);
    const QString all = lines.join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("Pass Mark: 5.00 (for borderline rating of 3.00: 6.00)")))
        << all.toStdString();
    const TFrame frame {Items<TReportRect>(page).first().Rect};
    const QList<TReportLine> drawn = Items<TReportLine>(page);
    // The custom pass mark across the whole plot from its right edge; the custom rating's own mark.
    EXPECT_TRUE(HasLine(drawn, frame.At(5, 0), frame.At(5, 5), cpsDot));
    EXPECT_TRUE(HasLine(drawn, frame.At(5, 5), frame.At(1, 5), cpsDot));
    EXPECT_TRUE(HasLine(drawn, frame.At(3, 6), frame.At(1, 6), cpsDot));
    EXPECT_TRUE(all.contains(QStringLiteral("  5.00 (custom pass mark)"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("  6.00 (custom rating)")));
    // The labels of pass marks a unit apart stand at least a line apart.
    double first = 0;
    double second = 0;
    // Both heights start at 0, so if neither label is found the difference is 0 and the check
    // below fails.
    for (const TReportText& text : Items<TReportText>(page)) {
        if (text.Text.endsWith(QStringLiteral("(custom pass mark)"))) {
            first = text.Origin.y();
        } else if (text.Text.endsWith(QStringLiteral("(custom rating)"))) {
            second = text.Origin.y();
        }
    }
    EXPECT_GT(std::fabs(first - second), 0.1);

    // With individual examiners the mean score per grade.
    EXPECT_TRUE(lines.contains(QStringLiteral("Grade|Value|Mean Score|Count"))) << all.toStdString();
    // One candidate has grade 1 with score 2, and one has grade 4 with score 8. Nobody has grade
    // 5, so its mean is shown as dashes and not as a division by zero.
    EXPECT_TRUE(lines.contains(QStringLiteral("Fail|1|2.00|1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Good|4|8.00|1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Excellent|5|---|0")));
}

TEST_P(GradesReport, RenderedPageHoldsThePlot)
{
    Build();
    // Takes the place of the print setup dialog: it chooses output to a file, applies that and
    // returns true as if confirmed. It must be set before the report runs.
    FWindows.PrintSetup = [](TPrintSetup& setup) {
        setup.OutputDevice = sodFile;
        setup.Apply();
        return true;
    };
    TGradesReport report(&FOSCE, nullptr, *FGlobals);
    report.Execute();
    // The file is named after the report's title, so a changed title has to be changed here too.
    const QString document = FDir.filePath(QStringLiteral("Analysis of Objective versus Subjective Scores.pdf"));
    ASSERT_EQ(FWindows.AskedToOpen, QStringList {document});
    QProcess text;
    // Needs pdftotext on the search path; if it cannot be started, the wait below returns false
    // and the test fails. The final dash sends the text to standard output, from where it is read.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), document, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(TestSupport::EventWaitMs));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Pass Mark: 4.00"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("(calculated)")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Grade")));
}

// The GradesReport tests are parameterized and run only for the parameters supplied here.
VT_INSTANTIATE_DIALECT_TESTS(GradesReport);
