#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "platform/sql/SqlExec.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/CheckListReport.h"
#include "reporting/PrintSetup.h"
#include "tests/reporting/StationScoresExam.h"
#include "tests/support/EventWait.h"
#include "tests/support/LocaleNames.h"

// The examiners' check lists over the stations of the station scores examination (1 and 2 interactive, 3 a
// double role-play station, 4 a rest station): a circuit of five candidates at centre "St John's" starting at
// stations 5 to 1, a second centre of two, examiners found per group or not at all, a written examination's
// sessions, the candidate list's filter left as it was.
namespace
{
    // Derives from the station scores fixture for its stations and fake windows, but brings its
    // own people, whose start stations are chosen so that the order on each list can be worked out
    // by hand.
    class CheckListReport : public TStationScoresExamTest
    {
    protected:
        void SetUpDatabase() override
        {
            TStationScoresExamTest::SetUpDatabase();
            // The inherited candidates and their responses go first, so that the lists hold the
            // seven candidates inserted below and nobody else.
            ExecSql(Db(), QStringLiteral("DELETE FROM cands WHERE examno = 5"));
            ExecSql(Db(), QStringLiteral("DELETE FROM candresps WHERE examno = 5"));
            for (int number = 1; number <= 4; ++number) {
                // Gives the stations the short titles "1" to "4", which the page headings show and
                // StationPages looks for. Station 3 is renamed to "3A" afterwards, so this loop
                // has to run first.
                ExecSql(Db(),
                        QStringLiteral("UPDATE osce SET shorttitle = ? WHERE qnnumber = ?"),
                        {QString::number(number), number});
            }
            ExecSql(Db(), QStringLiteral("UPDATE osce SET doublestn = 'Y', shorttitle = '3A' WHERE qnnumber = 3"));
            // The circuit in reference order 1..5 starts at stations 5..1.
            for (int ref = 1; ref <= 5; ++ref) {
                // Reference order and start order run against each other: candidate 1 starts at
                // station 5 and candidate 5 at station 1. A list left in reference order is
                // therefore noticed. The apostrophes in centre and session test the quoting of
                // values in the report's queries.
                Candidate(ref, QStringLiteral("St John's"), QStringLiteral("S'1"), 6 - ref);
            }
            Candidate(6, QStringLiteral("Zeta"), QStringLiteral("S2"), 1);
            Candidate(7, QStringLiteral("Zeta"), QStringLiteral("S2"), 2);
            FGlobals->UpdateExamRecords();
            // Opened last, so that the tables read the new rows.
            FCand->dsCand().Open();
            FCand->dsExaminer().Open();
        }

        // The day Mon and the circuit C1 are the same for everybody, so groups differ by centre
        // and session alone.
        void Candidate(int ref, const QString& centre, const QString& session, int start)
        {
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                                   "circuit, startstn) VALUES (5, ?, ?, ?, ?, 'Mon', ?, 'C1', ?)"),
                    {ref, QStringLiteral("N%1").arg(ref), QStringLiteral("Name %1").arg(ref), centre, session, start});
        }

        // The examiner's station goes into the column startstn, and the report finds the examiner
        // by the group and that station.
        void Examiner(int ref, const QString& number, const QString& centre, const QString& session, int station)
        {
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname, centre, examday, "
                                   "session, circuit, startstn) VALUES (5, ?, ?, ?, ?, 'Mon', ?, 'C1', ?)"),
                    {ref, number, QStringLiteral("Dr %1").arg(number), centre, session, station});
            FGlobals->UpdateExamRecords();
        }

        // Runs the check list; the pages of the preview as lines of texts joined by "|".
        QList<QStringList> Run(bool examiners = false, bool allSessions = false, TCandSortType order = cstNone)
        {
            // A test may call Run several times, and pages left from the run before would be
            // counted again.
            FWindows.Previewed.clear();
            // A new report per run, so the settings of one call do not reach the next.
            TCheckListReport report(&FOSCE, nullptr, *FGlobals);
            report.SetExaminers(examiners);
            report.SetAllSessions(allSessions);
            report.SetSortOrder(order);
            report.Execute();
            QList<QStringList> pages;
            for (const TReportDocument& document : FWindows.Previewed) {
                for (const TReportPage& page : document.Pages) {
                    pages << ReportPageLines(page);
                }
            }
            return pages;
        }

        // The candidate numbers listed on a page, in order.
        static QStringList Numbers(const QStringList& page)
        {
            QStringList numbers;
            bool table = false;
            // Headings above the table also contain bars, so lines count only after the table's
            // header has been seen. A candidate's line has at least two bars, and the number is
            // the second column under both kinds of header.
            for (const QString& line : page) {
                if (line.startsWith(QStringLiteral("Order|Number"))
                    || line.startsWith(QStringLiteral("Session|Number"))) {
                    table = true;
                } else if (table && line.count(u'|') >= 2) {
                    numbers << line.section(u'|', 1, 1);
                }
            }
            return numbers;
        }

        static bool Has(const QStringList& page, const QString& text)
        {
            return page.join(u'\n').contains(text);
        }

        // The pages of one station, by the station's heading.
        static QList<QStringList> StationPages(const QList<QStringList>& pages, const QString& shortTitle)
        {
            QList<QStringList> chosen;
            for (const QStringList& page : pages) {
                // Looks for the title as a part of the page's text, so a short title that begins
                // another one would match both. The titles "1", "2", "3A" and "4" do not collide.
                if (Has(page, QStringLiteral("Station Number: ") + shortTitle)) {
                    chosen << page;
                }
            }
            return chosen;
        }
    };
} // namespace

TEST_P(CheckListReport, CandidatesInTheOrderTheyReachTheStationAndDoubleStationsInTwoHalves)
{
    // The choice of -1 stands for all stations.
    FWindows.StationChoice = -1;
    const QList<QStringList> pages = Run();
    // The question is put once for the whole run, not per centre or station.
    ASSERT_EQ(FWindows.StationTitles, QStringList {QStringLiteral("Print Examiners Check Lists")});
    // Stations 1, 2 and the two halves of 3 for each centre; none for the rest station.
    ASSERT_EQ(pages.size(), 8);
    const QList<QStringList> first = StationPages(pages, QStringLiteral("1"));
    ASSERT_EQ(first.size(), 2);
    // Candidates move up one station per round and wrap round. N5 starts at station 1, N1 comes
    // from station 5 in the second round and N2 from station 4 in the third.
    EXPECT_EQ(Numbers(first[0]),
              (QStringList {QStringLiteral("N5"),
                            QStringLiteral("N1"),
                            QStringLiteral("N2"),
                            QStringLiteral("N3"),
                            QStringLiteral("N4")}));
    // The same rule in a circuit with gaps: N6 starts here, and N7 starts at station 2 and arrives
    // last.
    EXPECT_EQ(Numbers(first[1]), (QStringList {QStringLiteral("N6"), QStringLiteral("N7")}));
    const QList<QStringList> third = StationPages(pages, QStringLiteral("3A"));
    ASSERT_EQ(third.size(), 4);
    // Start stations 3, 2, 1, 5, 4 dealt alternately.
    EXPECT_EQ(Numbers(third[0]), (QStringList {QStringLiteral("N3"), QStringLiteral("N5"), QStringLiteral("N2")}));
    EXPECT_EQ(Numbers(third[1]), (QStringList {QStringLiteral("N4"), QStringLiteral("N1")}));
    // The order number starts at 1 in each half of a double station, so N3 and N4 are both first
    // on their lists.
    EXPECT_TRUE(third[0].contains(QStringLiteral("1|N3|Name 3"))) << third[0].join(u'\n').toStdString();
    EXPECT_TRUE(third[1].contains(QStringLiteral("1|N4|Name 4")));
    // The heading: the group on the left, the station on the right, the examiner's line to fill in.
    EXPECT_TRUE(third[0].contains(QStringLiteral("Centre: St John's|Station Number: 3A")))
        << third[0].join(u'\n').toStdString();
    EXPECT_TRUE(third[0].contains(QStringLiteral("Date: Mon|Station 3")));
    EXPECT_TRUE(third[0].contains(QStringLiteral("Session: S'1")));
    EXPECT_TRUE(third[0].contains(QStringLiteral("Circuit: C1")));
    EXPECT_TRUE(Has(third[0], QStringLiteral("Examiner's Name:")));
    EXPECT_TRUE(third[0].contains(QStringLiteral("Order|Number|Name|Check|Comments")));
    // The pages come centre by centre: both halves for St John's, then both for Zeta.
    EXPECT_TRUE(Has(third[2], QStringLiteral("Centre: Zeta")));
    EXPECT_EQ(FMainWindow.Statuses.filter(QStringLiteral("Building Candidate List")).size(), 1);
    // The status line has to be empty again when the report is done.
    EXPECT_TRUE(FMainWindow.Statuses.last().isEmpty());
}

TEST_P(CheckListReport, ExaminersFoundPerGroupHeadTheirListsWithValuesHoldingQuotes)
{
    // One examiner per group at the same station. Mixing up the groups would put the wrong name at
    // the head of a list, and an unescaped apostrophe would break the search for the first.
    Examiner(11, QStringLiteral("E1"), QStringLiteral("St John's"), QStringLiteral("S'1"), 1);
    Examiner(12, QStringLiteral("E2"), QStringLiteral("Zeta"), QStringLiteral("S2"), 1);
    FWindows.StationChoice = 1;
    const QList<QStringList> pages = Run();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Examiner's Name: Dr E1|Number: E1")))
        << pages[0].join(u'\n').toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Examiner's Name: Dr E2|Number: E2")));

    // A station without an examiner record: the line to fill in.
    FWindows.StationChoice = 2;
    const QList<QStringList> second = Run();
    ASSERT_EQ(second.size(), 2);
    EXPECT_TRUE(Has(second[0], QStringLiteral("Examiner's Name:")));
    // The examiners of station 1 must not appear on the list of station 2.
    EXPECT_FALSE(Has(second[0], QStringLiteral("Number: E")));
}

TEST_P(CheckListReport, FromTheExaminerListTheCurrentExaminersCandidatesAtTheirStation)
{
    Examiner(12, QStringLiteral("E2"), QStringLiteral("Zeta"), QStringLiteral("S2"), 2);
    // Closed and opened again so that the table contains the examiner just inserted and has a
    // current record to offer.
    FCand->dsExaminer().Close();
    FCand->dsExaminer().Open();
    // True prints for the current examiner, false for all of them, and an empty value is Cancel.
    FWindows.CurrentExaminer = true;
    QList<QStringList> pages = Run(true);
    EXPECT_EQ(FWindows.ExaminerAsked, 1);
    EXPECT_TRUE(FWindows.StationTitles.isEmpty()) << "no station choice from the examiner list";
    ASSERT_EQ(pages.size(), 1);
    // At station 2 the order turns round compared with station 1: N7 starts here and N6 arrives a
    // round later.
    EXPECT_EQ(Numbers(pages[0]), (QStringList {QStringLiteral("N7"), QStringLiteral("N6")}));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Examiner's Name: Dr E2|Number: E2")));

    // All examiners: every group at every marked station.
    FWindows.CurrentExaminer = false;
    pages = Run(true);
    EXPECT_EQ(pages.size(), 8);

    // Cancel prints nothing.
    FWindows.CurrentExaminer.reset();
    EXPECT_TRUE(Run(true).isEmpty());
}

TEST_P(CheckListReport, AWrittenExaminationListsAllSessionsTogetherAndAllExaminersEveryStation)
{
    // Set after the fixture's setup and before Run, because the report reads the style from this
    // object.
    FOSCE.fStyle = osWritten;
    // The written examination's station choice proposes the last station.
    FWindows.StationChoice = 1;
    QList<QStringList> pages = Run(false, true);
    // One page per centre for the chosen station.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Session|Number|Name|Check|Comments")))
        << pages[0].join(u'\n').toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("S'1|N5|Name 5")));
    // With the sessions together the session moves from the heading into the first column, where
    // the order number stood.
    EXPECT_FALSE(Has(pages[0], QStringLiteral("Session: ")));

    // From the examiner list without an examiner chosen: every station, not none.
    FWindows.CurrentExaminer = false;
    Examiner(12, QStringLiteral("E2"), QStringLiteral("Zeta"), QStringLiteral("S2"), 2);
    FCand->dsExaminer().Close();
    FCand->dsExaminer().Open();
    pages = Run(true, true);
    // Stations 1 and 2 and the two halves of station 3, for both centres: 4 x 2 pages.
    EXPECT_EQ(pages.size(), 8);
}

// Accented surnames came after "Zhou" in a list ordered by name: now they come where the user's language puts them.
TEST_P(CheckListReport, ByNameInTheOrderOfTheUsersLanguage)
{
    // In force until the end of the test, so it covers the sorting inside Run.
    const TestSupport::TDefaultLocale locale(TestSupport::EnglishLocale());
    ExecSql(Db(), QStringLiteral("DELETE FROM cands WHERE examno = 5"));
    const QStringList names = TestSupport::AccentedNames();
    for (int i = 0; i < names.size(); ++i) {
        // Everybody shares centre, day, session, circuit and start station, so the names fall into
        // one group on one page and nothing but the name can decide the order.
        ExecSql(Db(),
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                               "circuit, startstn) VALUES (5, ?, ?, ?, 'Aula', 'Mon', 'S1', 'C1', 1)"),
                {i + 1, QStringLiteral("M%1").arg(i + 1), names[i]});
    }
    // The candidates were exchanged behind the back of the exam records, so these have to be
    // brought up to date before the report uses them.
    FGlobals->UpdateExamRecords();
    FOSCE.fStyle = osWritten;
    FWindows.StationChoice = 1;
    const QList<QStringList> pages = Run(false, true, cstName);
    ASSERT_EQ(pages.size(), 1);
    QStringList listed;
    for (const QString& line : pages[0]) {
        // Picks the candidate lines by session and the first letter of the number; the name is the
        // third column.
        if (line.startsWith(QStringLiteral("S1|M"))) {
            listed << line.section(u'|', 2, 2);
        }
    }
    // The expected order is computed by a collator for the same locale, so the test does not spell
    // out the names.
    EXPECT_EQ(listed, TestSupport::CollatorSorted(names, TestSupport::EnglishLocale()))
        << pages[0].join(u'\n').toStdString();
}

namespace
{
    // The same examination in a database made in Swedish, whose own order puts "Ødegård" after "Zhou".
    class CheckListReportInSwedish : public CheckListReport
    {
    protected:
        // The only difference from the base fixture. A sort left to the database would follow
        // Swedish rules and show up in the comparison.
        QString DatabaseLanguage() const override
        {
            return QStringLiteral("sv-SE");
        }
    };
} // namespace

// The check list by name takes the order of the candidate list: the user's language, whatever the database's, and
// the people without a name first, NULL and empty alike.
TEST_P(CheckListReportInSwedish, ByNameInTheOrderOfTheCandidateList)
{
    const TestSupport::TDefaultLocale locale(TestSupport::EnglishLocale());
    ExecSql(Db(), QStringLiteral("DELETE FROM cands WHERE examno = 5"));
    // A list of variants and not of strings, because one of the values has to be able to reach the
    // database as NULL.
    const QVariantList names = TestSupport::AccentedNamesAndNone();
    for (int i = 0; i < names.size(); ++i) {
        ExecSql(Db(),
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                               "circuit, startstn) VALUES (5, ?, ?, ?, 'Aula', 'Mon', 'S1', 'C1', 1)"),
                {i + 1, QStringLiteral("M%1").arg(i + 1), names[i]});
    }
    FGlobals->UpdateExamRecords();
    TtwExamTable& table = FCand->dsCand();
    // The table was opened in the setup and still holds the old candidates. It is refreshed before
    // the index asks for the order by name.
    table.Refresh();
    table.SetIndexFieldNames(QStringLiteral("candname"));
    QStringList listed;
    QStringList listedNames;
    for (table.First(); !table.Eof(); table.Next()) {
        listed << table.FieldByName(QStringLiteral("candno")).AsString();
        listedNames << table.FieldByName(QStringLiteral("candname")).AsString();
    }
    // NULL and an empty name both read back as an empty string, so two empty entries are expected
    // in front of the sorted names.
    EXPECT_EQ(listedNames,
              QStringList({QString(), QString()})
                  + TestSupport::CollatorSorted(TestSupport::AccentedNames(), TestSupport::EnglishLocale()));
    // These two come from positions 5 and 3 of the list of names, counted from 0, which are the
    // entries without a name. Their order is fixed by number, since the names cannot tell them
    // apart.
    EXPECT_EQ(listed.mid(0, 2), (QStringList {QStringLiteral("M6"), QStringLiteral("M4")}));

    FOSCE.fStyle = osWritten;
    FWindows.StationChoice = 1;
    const QList<QStringList> pages = Run(false, true, cstName);
    ASSERT_EQ(pages.size(), 1);
    QStringList printed;
    for (const QString& line : pages[0]) {
        if (line.startsWith(QStringLiteral("S1|M"))) {
            // Collects numbers instead of names, so that the two nameless candidates can be told
            // apart when the printed list is held against the table.
            printed << line.section(u'|', 1, 1);
        }
    }
    EXPECT_EQ(printed, listed) << pages[0].join(u'\n').toStdString();
}

// A derived fixture is a test suite of its own. It does not take over the tests of its base and
// needs its own instantiation.
VT_INSTANTIATE_DIALECT_TESTS(CheckListReportInSwedish);

TEST_P(CheckListReport, TheCandidateListsFilterNarrowsTheListAndIsLeftAsItWas)
{
    TtwExamTable& table = FCand->dsCand();
    // Removes the whole centre Zeta and one candidate from the middle of the circuit. The doubled
    // quote is the SQL form of the apostrophe in the name.
    table.SetFilter(QStringLiteral("centre = 'St John''s' AND candname <> 'Name 2'"));
    table.SetFiltered(true);
    FWindows.StationChoice = 1;
    const QList<QStringList> pages = Run();
    ASSERT_EQ(pages.size(), 1);
    // The order for station 1 is as without a filter, with N2 left out and the others keeping
    // their places.
    EXPECT_EQ(Numbers(pages[0]),
              (QStringList {QStringLiteral("N5"), QStringLiteral("N1"), QStringLiteral("N3"), QStringLiteral("N4")}));
    EXPECT_EQ(table.Filter(), QStringLiteral("centre = 'St John''s' AND candname <> 'Name 2'"));
    EXPECT_TRUE(table.Filtered());

    // After Cancel, and after a filter the query cannot take, the same.
    FWindows.StationChoice.reset();
    // Cancel leaves the report early, and the filter has to survive that path too.
    EXPECT_TRUE(Run().isEmpty());
    EXPECT_EQ(table.Filter(), QStringLiteral("centre = 'St John''s' AND candname <> 'Name 2'"));
    // Closed, so that the table itself does not apply the filter it cannot take.
    table.Close();
    table.SetFilter(QStringLiteral("(centre = 'x'"));
    FWindows.StationChoice = 1;
    // The unclosed bracket makes the query fail. The report may throw, but the lines below require
    // that filter, filter switch and status line are in order afterwards.
    EXPECT_ANY_THROW(Run());
    EXPECT_EQ(table.Filter(), QStringLiteral("(centre = 'x'"));
    EXPECT_TRUE(table.Filtered());
    EXPECT_TRUE(FMainWindow.Statuses.last().isEmpty());
}

TEST_P(CheckListReport, OneCheckListToPdfReadsBackWithPdftotext)
{
    FWindows.StationChoice = 2;
    const QString file = FDir.filePath(QStringLiteral("check.pdf"));
    // Stands in for the print setup window: it directs the output to a file, applies the setting
    // and returns true so that printing goes on. The file name is captured by reference, which
    // holds because Run is called in the same scope.
    FWindows.PrintSetup = [&file](TPrintSetup& setup) {
        setup.OutputDevice = sodFile;
        setup.OutputFile = file;
        setup.Apply();
        return true;
    };
    Run();
    // Checked before the conversion, so that a report without output is not mistaken for a problem
    // in pdftotext.
    ASSERT_TRUE(QFile::exists(file));
    QProcess text;
    // The tool has to be found on the search path. The last argument makes it write the text to
    // standard output, where it is read below.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // Also returns false when the program cannot be started, so a machine without the tool fails
    // this test and does not skip it.
    ASSERT_TRUE(text.waitForFinished(TestSupport::EventWaitMs));
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(read.contains(QStringLiteral("Centre: St John's"))) << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("Examiner's Check List")));
    EXPECT_TRUE(read.contains(QStringLiteral("Comments")));
    // Candidate 4 starts at station 2, the station printed here, so a table row and not just the
    // heading has reached the file.
    EXPECT_TRUE(read.contains(QStringLiteral("Name 4")));
}

// Placed after the last test of the suite. Without it these parameterised tests would have no
// parameter to run with.
VT_INSTANTIATE_DIALECT_TESTS(CheckListReport);
