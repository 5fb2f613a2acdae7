#include <gtest/gtest.h>

#include "platform/reportcanvas/ReportTextLines.h"
#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "model/ClientDef.h"
#include "model/ExtraFields.h"
#include "model/Globals.h"
#include "reporting/ResultsListReport.h"
#include "tests/reporting/StationScoresExam.h"

// The results list and the plain candidate and examiner lists over the small examination of the station scores
// report (N0 absent, Ann 5, Bob 4): the columns chosen in the list's section, absentees, the examination's
// statistics on the first page only, the widths measured from the data.
namespace
{
    class ResultsListReport : public TStationScoresExamTest
    {
    protected:
        void SetUpDatabase() override
        {
            TStationScoresExamTest::SetUpDatabase();
            TExtraField& group = FOSCE.fClientDef->ExtraFields().AddField(QStringLiteral("grp"));
            group.fDescription = QStringLiteral("Group");
            ExecSql(Db(), QStringLiteral("UPDATE cands SET extrafields = 'grp=G1' WHERE examno = 5"));
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname, startstn) VALUES "
                                   "(5, 11, 'E11', 'Eve', 2)"));
            FGlobals->UpdateExamRecords();
        }

        void Choose(const QString& section, const QStringList& keys)
        {
            for (const QString& key : keys) {
                Option(section, key, true);
            }
        }

        // Runs the list; the pages of the preview.
        QList<TReportPage> Run(bool results, bool examiners = false, TCandSortType order = cstNumber)
        {
            FWindows.Previewed.clear();
            TResultsListReport report(&FOSCE, nullptr, *FGlobals);
            report.SetResults(results);
            report.SetExaminers(examiners);
            report.SetSortOrder(order);
            report.Execute();
            EXPECT_EQ(FWindows.Previewed.size(), 1);
            return FWindows.Previewed.isEmpty() ? QList<TReportPage>() : FWindows.Previewed.first().Pages;
        }

        // The lines of every page, in order.
        static QStringList AllLines(const QList<TReportPage>& pages)
        {
            QStringList lines;
            for (const TReportPage& page : pages) {
                lines << ReportPageLines(page);
            }
            return lines;
        }

        // The lines from the one that starts with the heading on.
        static QStringList From(const QStringList& lines, const QString& heading)
        {
            for (qsizetype index = 0; index < lines.size(); ++index) {
                if (lines[index].startsWith(heading)) {
                    return lines.mid(index);
                }
            }
            ADD_FAILURE() << heading.toStdString() << "\n" << lines.join(u'\n').toStdString();
            return {};
        }

        const QString Results = TResultsListReport::Section(true, false);
    };
} // namespace

TEST_P(ResultsListReport, AbsenteesHaveEmptyScoresAndAbsentAsGrade)
{
    Choose(Results,
           {QStringLiteral("Candidate Number"),
            QStringLiteral("Candidate Name"),
            QStringLiteral("Group"),
            QStringLiteral("Exam Score"),
            QStringLiteral("Exam Percentage Score"),
            QStringLiteral("Exam Grade"),
            QStringLiteral("Absentees")});
    const QList<TReportPage> pages = Run(true);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.first().Orientation, roLandscape);
    const QStringList lines = AllLines(pages);
    EXPECT_TRUE(lines.contains(QStringLiteral("Results List"))) << lines.join(u'\n').toStdString();
    const QStringList table = From(lines, QStringLiteral("Number|Name|Group|Score|% Score|Grade"));
    ASSERT_GE(table.size(), 4);
    // The absent candidate: no score cells, "Absent" as the grade. The grades come from the examination's grade
    // list, which this examination has none of.
    EXPECT_EQ(table[1], QStringLiteral("N0|Absent|G1|Absent"));
    EXPECT_TRUE(table[2].startsWith(QStringLiteral("N1|Ann|G1|5.00|"))) << table[2].toStdString();
    EXPECT_TRUE(table[3].startsWith(QStringLiteral("N2|Bob|G1|4.00|"))) << table[3].toStdString();
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Mean:"))) << "no statistics unless chosen";

    // Without absentees the absent candidate has no line; by rank Ann comes before Bob either way.
    Option(Results, QStringLiteral("Absentees"), false);
    const QStringList ranked = From(AllLines(Run(true, false, cstRank)), QStringLiteral("Number|"));
    ASSERT_GE(ranked.size(), 3);
    EXPECT_TRUE(ranked[1].startsWith(QStringLiteral("N1|"))) << ranked[1].toStdString();
    EXPECT_TRUE(ranked[2].startsWith(QStringLiteral("N2|"))) << ranked[2].toStdString();
    EXPECT_FALSE(ranked.join(u'\n').contains(QStringLiteral("N0"))) << ranked.join(u'\n').toStdString();
}

TEST_P(ResultsListReport, StatisticsLinesOnTheFirstPageOnly)
{
    // Enough absent candidates for a second page.
    for (int ref = 10; ref < 80; ++ref) {
        ExecSql(Db(),
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES (5, ?, ?, 'Away')"),
                {ref, QStringLiteral("X%1").arg(ref)});
    }
    FGlobals->UpdateExamRecords();
    Choose(Results, {QStringLiteral("Candidate Number"), QStringLiteral("Absentees"), QStringLiteral("Exam Stats")});
    const QList<TReportPage> pages = Run(true);
    ASSERT_GE(pages.size(), 2);
    const QStringList first = ReportPageLines(pages[0]);
    // Ann 5 and Bob 4: the mean 4.5, the sample standard deviation 0.71; the percentages follow the maximum.
    const QStringList mean = first.filter(QStringLiteral("Exam Mean:   4.50  ("));
    ASSERT_EQ(mean.size(), 1) << first.join(u'\n').toStdString();
    EXPECT_TRUE(mean.first().endsWith(QStringLiteral("%)"))) << mean.first().toStdString();
    const qsizetype at = first.indexOf(mean.first());
    EXPECT_TRUE(first[at + 1].startsWith(QStringLiteral("Exam Standard Deviation:   0.71  (")))
        << first[at + 1].toStdString();
    EXPECT_EQ(first[at + 2], QStringLiteral("Number"));
    for (qsizetype page = 1; page < pages.size(); ++page) {
        const QStringList lines = ReportPageLines(pages[page]);
        EXPECT_TRUE(lines.filter(QStringLiteral("Mean:")).isEmpty()) << page;
        EXPECT_TRUE(lines.contains(QStringLiteral("Number"))) << "each page has the heading row";
    }
}

TEST_P(ResultsListReport, WithoutResponsesEveryCandidateIsListedAndNoStatisticIsPrinted)
{
    ExecSql(Db(), QStringLiteral("DELETE FROM candresps WHERE examno = 5"));
    FGlobals->UpdateExamRecords();
    Choose(Results, {QStringLiteral("Candidate Number"), QStringLiteral("Exam Stats")});
    const QStringList lines = AllLines(Run(true));
    EXPECT_TRUE(lines.filter(QStringLiteral("Mean:")).isEmpty()) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("Deviation:")).isEmpty());
    EXPECT_EQ(
        From(lines, QStringLiteral("Number")).mid(0, 4),
        (QStringList {QStringLiteral("Number"), QStringLiteral("N0"), QStringLiteral("N1"), QStringLiteral("N2")}));
}

TEST_P(ResultsListReport, PlainListsOfCandidatesAndExaminersTakeTheirOwnSections)
{
    const QString candidates = TResultsListReport::Section(false, false);
    Choose(candidates,
           {QStringLiteral("Candidate Number"), QStringLiteral("Candidate Name"), QStringLiteral("Absentees")});
    // Keys of the results list do not reach the plain list.
    Choose(Results, {QStringLiteral("Centre"), QStringLiteral("Exam Score")});
    // The plain lists ask for no scoring style: a refusal stops nothing.
    FWindows.ConfirmScoring = false;
    QStringList lines = AllLines(Run(false));
    EXPECT_TRUE(lines.contains(QStringLiteral("Candidate List")));
    EXPECT_EQ(From(lines, QStringLiteral("Number")).mid(0, 4),
              (QStringList {QStringLiteral("Number|Name"),
                            QStringLiteral("N0|Absent"),
                            QStringLiteral("N1|Ann"),
                            QStringLiteral("N2|Bob")}));

    const QString examiners = TResultsListReport::Section(false, true);
    EXPECT_EQ(examiners, QStringLiteral("Examiner Report Options"));
    Choose(examiners,
           {QStringLiteral("Examiner Number"),
            QStringLiteral("Examiner Name"),
            QStringLiteral("Station"),
            QStringLiteral("Absentees")});
    lines = AllLines(Run(false, true));
    EXPECT_TRUE(lines.contains(QStringLiteral("Examiner List")));
    EXPECT_EQ(From(lines, QStringLiteral("Number")).mid(0, 2),
              (QStringList {QStringLiteral("Number|Name|Station"), QStringLiteral("E11|Eve|2")}));
}

// "Imported Order" lists the people by reference, whatever order their list window shows: two more candidates and
// examiners, in orders of storing, of reference, of number and of name that all differ, the windows sorted by name.
TEST_P(ResultsListReport, ImportedOrderIsTheReferenceOrderWhateverTheWindowShows)
{
    for (const char* table : {"cands", "examiners"}) {
        ExecSql(Db(),
                QStringLiteral("INSERT INTO %1 (examno, candref, candno, candname) VALUES "
                               "(5, 5, 'N8', 'Aaron'), (5, 4, 'N9', 'Zoe')")
                    .arg(QLatin1StringView(table)));
    }
    FGlobals->UpdateExamRecords();
    const QString candidates = TResultsListReport::Section(false, false);
    Choose(candidates,
           {QStringLiteral("Candidate Number"), QStringLiteral("Candidate Name"), QStringLiteral("Absentees")});
    const QString examiners = TResultsListReport::Section(false, true);
    Choose(examiners, {QStringLiteral("Examiner Number"), QStringLiteral("Absentees")});
    for (TtwDataset* table :
         {static_cast<TtwDataset*>(&FCand->dsCand()), static_cast<TtwDataset*>(&FCand->dsExaminer())}) {
        table->Open();
        table->SetIndexFieldNames(QStringLiteral("candname"));
    }
    EXPECT_EQ(From(AllLines(Run(false, false, cstNone)), QStringLiteral("Number")).mid(0, 6),
              (QStringList {QStringLiteral("Number|Name"),
                            QStringLiteral("N0|Absent"),
                            QStringLiteral("N1|Ann"),
                            QStringLiteral("N2|Bob"),
                            QStringLiteral("N9|Zoe"),
                            QStringLiteral("N8|Aaron")}));
    EXPECT_EQ(
        From(AllLines(Run(false, true, cstNone)), QStringLiteral("Number")).mid(0, 4),
        (QStringList {QStringLiteral("Number"), QStringLiteral("N9"), QStringLiteral("N8"), QStringLiteral("E11")}));
    // The windows keep their own order.
    EXPECT_EQ(FCand->dsCand().IndexFieldNames(), QStringLiteral("candname"));
    EXPECT_EQ(FCand->dsExaminer().IndexFieldNames(), QStringLiteral("candname"));
}

// A person whose name is not used keeps the others' names in the list and shows an empty name of its own: "(not
// used)" is a mark, never a name. It sorts among the names as the lists sort it.
TEST_P(ResultsListReport, APersonWhoseNameIsNotUsedPrintsNoName)
{
    ExecSql(Db(), QStringLiteral("UPDATE cands SET candname = '(not used)', centre = '(not used)' WHERE candref = 1"));
    const QString candidates = TResultsListReport::Section(false, false);
    Choose(candidates,
           {QStringLiteral("Candidate Number"),
            QStringLiteral("Candidate Name"),
            QStringLiteral("Centre"),
            QStringLiteral("Absentees")});
    const QStringList lines = AllLines(Run(false, false, cstName));
    EXPECT_EQ(From(lines, QStringLiteral("Number")).mid(0, 4),
              (QStringList {QStringLiteral("Number|Name|Centre"),
                            QStringLiteral("N0"),
                            QStringLiteral("N1|Ann"),
                            QStringLiteral("N2|Bob")}));
    EXPECT_TRUE(lines.filter(QStringLiteral("(not used)")).isEmpty()) << lines.join(u'\n').toStdString();
}

TEST_P(ResultsListReport, TheNumberColumnIsAsWideAsTheWidestNumber)
{
    const QString candidates = TResultsListReport::Section(false, false);
    Choose(candidates,
           {QStringLiteral("Candidate Number"), QStringLiteral("Candidate Name"), QStringLiteral("Absentees")});
    const auto nameStart = [this] {
        const QList<TReportPage> pages = Run(false);
        for (const TReportTextLine& line : ReportTextLines(pages.first())) {
            if (line.Runs.size() == 2 && line.Runs[1].Text == QStringLiteral("Ann")) {
                return line.Runs[1].X;
            }
        }
        ADD_FAILURE() << "no line of Ann";
        return 0.0;
    };
    // Short numbers: the heading's width decides; a long one widens the column by its own width.
    const double narrow = nameStart();
    ExecSql(Db(), QStringLiteral("UPDATE cands SET candno = 'N2-0000000000000000' WHERE candref = 3"));
    const double wide = nameStart();
    EXPECT_GT(wide, narrow + 1.0);
    EXPECT_GT(narrow, 0.5 + 0.05);
}

VT_INSTANTIATE_DIALECT_TESTS(ResultsListReport);
