/*
 * Checks how two examinations become a third: whether their structures allow it, how their people
 * are joined and what the merged rows look like. The first cases call MergePeople on lists in
 * memory. The rest build examinations 1 and 2 with equal structure, then either spoil one of them
 * and compare the lines that CheckMergeable reports, or merge them as examination 5 and read the
 * rows back. Candidate numbers and scores are derived from the examination and the candidate, so a
 * merged row can be traced to its source after its references have changed.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/sql/SqlExec.h"
#include "shell/ExamMerge.h"
#include "tests/model/ModelDatabaseFixture.h"

using namespace Qt::StringLiterals;

namespace
{
    // Both maps lead from a person's reference in the second examination to the one in the merged
    // examination. RefMap covers everybody in Second; Written only those who need a row of their
    // own, so a person joined to one in First is missing from it.
    struct TPeopleCase
    {
        // Becomes part of the test's name through the generator at the end of the list, so it has
        // to be unique and free of spaces and punctuation.
        const char* Name;
        TMergeMatch Match;
        QList<TMergePerson> First;
        QList<TMergePerson> Second;
        std::map<int, int> RefMap;
        std::map<int, int> Written;
    };

    class MergePeopleCases : public ::testing::TestWithParam<TPeopleCase>
    {
    };

    TEST_P(MergePeopleCases, SecondExaminationsPeopleJoinOrAreKept)
    {
        const TPeopleCase& c = GetParam();
        const TPeopleMerge merge = MergePeople(c.First, c.Second, c.Match);
        EXPECT_EQ(merge.RefMap, c.RefMap);
        EXPECT_EQ(merge.Written, c.Written);
    }

    // References 1 and 2 are taken here, so the first person who clashes with them gets 3.
    const QList<TMergePerson> Ann {{1, u"A1"_s, u"Ann"_s}, {2, u"B2"_s, u"Bob"_s}};

    // Append joins nobody, even an identical Ann: her reference 1 is taken and becomes 3, while
    // Eve's 5 is free and stays. By number, "b2" finds "B2", so 7 leads to 2 and nothing is
    // written. A person in First can be joined once only: of two with number A1 the first becomes
    // 1, and the second, whose own reference 2 is Bob's, is written as 3. In the last case 3 is
    // free and kept, so the clashing 1 and 2 move on to 4 and 5.
    INSTANTIATE_TEST_SUITE_P(
        Matches,
        MergePeopleCases,
        ::testing::Values(
            TPeopleCase {"Append",
                         mmAppend,
                         Ann,
                         {{1, u"A1"_s, u"Ann"_s}, {5, u""_s, u"Eve"_s}},
                         {{1, 3}, {5, 5}},
                         {{1, 3}, {5, 5}}},
            TPeopleCase {"ByNumberIgnoringCase", mmByNumber, Ann, {{7, u"b2"_s, u"Other"_s}}, {{7, 2}}, {}},
            TPeopleCase {"ByName", mmByName, Ann, {{7, u"X"_s, u"ann"_s}}, {{7, 1}}, {}},
            TPeopleCase {"AnEmptyNumberIsNeverMatched",
                         mmByNumber,
                         {{1, u""_s, u"Ann"_s}},
                         {{4, u""_s, u"Ann"_s}},
                         {{4, 4}},
                         {{4, 4}}},
            TPeopleCase {"TwoMatchingOneAppendTheSecond",
                         mmByNumber,
                         Ann,
                         {{1, u"A1"_s, u"Ann"_s}, {2, u"A1"_s, u"Ann again"_s}},
                         {{1, 1}, {2, 3}},
                         {{2, 3}}},
            // A kept reference counts as written: the clash after it goes above it, never onto it.
            TPeopleCase {"AClashGoesAboveEveryReferenceWritten",
                         mmAppend,
                         Ann,
                         {{3, u"C3"_s, u"Cy"_s}, {1, u"D4"_s, u"Di"_s}, {2, u"E5"_s, u"Ed"_s}},
                         {{3, 3}, {1, 4}, {2, 5}},
                         {{3, 3}, {1, 4}, {2, 5}}}),
        [](const ::testing::TestParamInfo<TPeopleCase>& info) { return std::string(info.param.Name); });

    // Two examinations of two stations each (the second station with a role-player sheet), each with three
    // candidates, an examiner and responses.
    class ExamMerge : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();
            for (const int examNo : {1, 2}) {
                Exec(u"INSERT INTO exams (examno, version, examname, status, maxscore) VALUES (?, -1, ?, 2, 40)"_s,
                     {examNo, u"Exam %1"_s.arg(examNo)});
                for (int station = 1; station <= 2; ++station) {
                    // Station 1 gets one sheet and station 2 gets two, so both layouts are present
                    // in every test.
                    AddStation(examNo, station, station == 2 ? 2 : 1);
                }
            }
            for (const int examNo : {1, 2}) {
                for (int ref = 1; ref <= 3; ++ref) {
                    // Numbers differ between the examinations (N11 against N21) while names repeat
                    // ("Name 1" in both). Matching candidates by number therefore joins nobody
                    // until a test changes a number.
                    Exec(u"INSERT INTO cands (examno, version, candref, candno, candname) VALUES (?, -1, ?, ?, ?)"_s,
                         {examNo, ref, u"N%1%2"_s.arg(examNo).arg(ref), u"Name %1"_s.arg(ref)});
                    // The score works as a label: candidate 3 of examination 2 gets 2 * 10 + 3 =
                    // 23, and no two responses share one.
                    Exec(u"INSERT INTO candresps (examno, version, candref, qnnumber, sheettype, examinerno, "
                         "itemnumber, responseno, scanned, score) VALUES (?, -1, ?, 1, 0, 1, 1, 1, 1, ?)"_s,
                         {examNo, ref, examNo * 10 + ref});
                }
                // The examiners are the reverse of the candidates: the same reference and number
                // E1 in both examinations, but different names.
                Exec(u"INSERT INTO examiners (examno, version, candref, candno, candname) VALUES (?, -1, 1, 'E1', "
                     "?)"_s,
                     {examNo, u"Dr %1"_s.arg(examNo)});
            }
        }

        // Sheets are stored in the language column. Sheets and items count from 0 and responses
        // from 1; with the defaults a sheet has 2 items and 2 * 2 = 4 response rows.
        void AddStation(int examNo, int station, int sheets, int items = 2, int responses = 2)
        {
            Exec(u"INSERT INTO osce (examno, qnnumber, version) VALUES (?, ?, -1)"_s, {examNo, station});
            for (int sheet = 0; sheet < sheets; ++sheet) {
                for (int item = 0; item < items; ++item) {
                    Exec(u"INSERT INTO osceit (examno, qnnumber, version, language, itemnumber) VALUES (?, ?, -1, ?, "
                         "?)"_s,
                         {examNo, station, sheet, item});
                    for (int response = 1; response <= responses; ++response) {
                        Exec(u"INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, responseno) "
                             "VALUES (?, ?, -1, ?, ?, ?)"_s,
                             {examNo, station, sheet, item, response});
                    }
                }
            }
        }

        // An empty list means that the two can be merged. In the expected lines "Exam 1 - Exam 1"
        // is the number followed by the name, which happen to read alike here.
        QStringList Check()
        {
            return CheckMergeable(Db(), TMergeTerms {}, {1, u"Exam 1"_s}, {2, u"Exam 2"_s});
        }

        int Count(const QString& table, int examNo)
        {
            return Scalar(u"SELECT COUNT(*) FROM %1 WHERE examno = ?"_s.arg(table), {examNo}).toInt();
        }

        // Turns each row into one comma-separated string, so a whole result compares with a short
        // list. A query that returns several rows needs an ORDER BY to give a fixed order.
        QStringList Rows(const QString& sql)
        {
            QStringList rows;
            QSqlQuery query = ExecSql(Db(), sql);
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i) {
                    values << query.value(i).toString();
                }
                rows << values.join(u',');
            }
            return rows;
        }
    };

    // The untouched fixture must report nothing; only then can the lines in the tests below be put
    // down to the change each of them makes.
    TEST_P(ExamMerge, TheSameStructureMerges)
    {
        EXPECT_EQ(Check(), QStringList());
    }

    TEST_P(ExamMerge, ADifferentStationCountIsTheOnlyLine)
    {
        // The added station also has 5 items where the others have 2, but the station count must
        // be the only difference reported.
        AddStation(2, 3, 1, 5);
        EXPECT_EQ(Check(),
                  (QStringList {u"Station counts do not match"_s,
                                u"  Exam 1 - Exam 1 - 2 Stations."_s,
                                u"  Exam 2 - Exam 2 - 3 Stations."_s}));
    }

    TEST_P(ExamMerge, ARolePlayerSheetInOneExaminationOnly)
    {
        // Deletes the items of sheet 1 and leaves its response rows in place. The expected count
        // of 1 thus rests on osceit, and the orphaned responses must not add a line.
        Exec(u"DELETE FROM osceit WHERE examno = 2 AND qnnumber = 2 AND language = 1"_s);
        EXPECT_EQ(Check(),
                  (QStringList {u"Station 2 - Sheet type counts do not match"_s,
                                u"  Exam 1 - Exam 1 - 2 sheet types."_s,
                                u"  Exam 2 - Exam 2 - 1 sheet types."_s}));
    }

    TEST_P(ExamMerge, ItemAndResponseCountsNameTheirSheet)
    {
        // The new item has no responses either, yet only the question count is reported. The
        // station has two sheets and the message says which one is meant; the message for station
        // 1 below, which has one sheet, carries no such line.
        Exec(u"INSERT INTO osceit (examno, qnnumber, version, language, itemnumber) VALUES (2, 2, -1, 1, 9)"_s);
        EXPECT_EQ(Check(),
                  (QStringList {u"Station 2 - Question counts do not match"_s,
                                u"(Examiner sheets)"_s,
                                u"  Exam 1 - Exam 1 - 2 Questions."_s,
                                u"  Exam 2 - Exam 2 - 3 Questions."_s}));
        // Takes the extra item out again, so the structures agree before the next difference is
        // made.
        Exec(u"DELETE FROM osceit WHERE itemnumber = 9"_s);
        // Item 1 appears as "Question 2" in the message because the table counts items from 0.
        Exec(u"DELETE FROM osceresp WHERE examno = 2 AND qnnumber = 1 AND itemnumber = 1 AND responseno = 2"_s);
        EXPECT_EQ(Check(),
                  (QStringList {u"Station 1 - Question 2 - Response counts do not match"_s,
                                u"  Exam 1 - Exam 1 - 2 Responses."_s,
                                u"  Exam 2 - Exam 2 - 1 Responses."_s}));
    }

    TEST_P(ExamMerge, TheMergedExaminationJoinsPeopleAndRemapsResponses)
    {
        // The second examination's candidate 2 has the first's candidate 1 number; its examiner the same number.
        Exec(u"UPDATE cands SET candno = 'N11' WHERE examno = 2 AND candref = 2"_s);
        QList<int> progress;
        // The first rule is for candidates and the second for examiners. Matching the examiners by
        // number would join them, since both have E1; by name they stay two people.
        MergeExaminations(
            Db(), {1, 2, 5, u"Merged Exam"_s, mmByNumber, mmByName}, [&progress](int percent) { progress << percent; });
        // Equal neighbours still count as sorted, so reporting the same percentage twice is
        // allowed.
        EXPECT_TRUE(std::is_sorted(progress.cbegin(), progress.cend())) << "the bar never goes back";
        for (const int quarter : {25, 50, 75}) {
            EXPECT_TRUE(progress.contains(quarter)) << quarter;
        }
        EXPECT_GT(progress.size(), 4) << "the second examination's rows move the bar between the quarters";
        EXPECT_EQ(progress.last(), 100);
        EXPECT_EQ(Rows(u"SELECT examname, status, maxscore FROM exams WHERE examno = 5"_s),
                  QStringList {u"Merged Exam,2,40"_s});
        // The structure is taken over once. Adding up both examinations would give twice the count
        // of examination 1.
        for (const char* table : {"osce", "osceit", "osceresp"}) {
            EXPECT_EQ(Count(QString::fromLatin1(table), 5), Count(QString::fromLatin1(table), 1)) << table;
        }
        // The second examination's candidate 2 joins reference 1 and gets no row. Its candidates 1
        // and 3 clash with references already taken and become 4 (N21) and 5 (N23).
        EXPECT_EQ(Rows(u"SELECT candref, candno FROM cands WHERE examno = 5 ORDER BY candref"_s),
                  (QStringList {u"1,N11"_s, u"2,N12"_s, u"3,N13"_s, u"4,N21"_s, u"5,N23"_s}));
        EXPECT_EQ(Rows(u"SELECT candref, candname FROM examiners WHERE examno = 5 ORDER BY candref"_s),
                  (QStringList {u"1,Dr 1"_s, u"2,Dr 2"_s}));
        // Scores 11 and 22 both end at candidate 1, the joined person. Those two rows differ only
        // in score and examiner, which is why the second examination's examiner has to become 2
        // here as well as in the examiners table.
        EXPECT_EQ(Rows(u"SELECT score, candref, examinerno FROM candresps WHERE examno = 5 ORDER BY score"_s),
                  (QStringList {u"11,1,1"_s, u"12,2,1"_s, u"13,3,1"_s, u"21,4,2"_s, u"22,1,2"_s, u"23,5,2"_s}));
    }

    TEST_P(ExamMerge, AFailureHalfwayLeavesNoTrace)
    {
        // Score 22 is the second of the three responses from examination 2, so the refusal comes
        // in the middle of copying them and not at the start or the end.
        RefuseInserts(u"candresps"_s, u"NEW.examno = 5 AND NEW.score = 22"_s);
        EXPECT_ANY_THROW(MergeExaminations(Db(), {1, 2, 5, u"Merged"_s, mmAppend, mmAppend}));
        // Every table the merge fills is checked, including those written before the refused row,
        // since a partly merged examination must not stay behind.
        for (const char* table : {"exams", "osce", "osceit", "osceresp", "cands", "candresps", "examiners"}) {
            EXPECT_EQ(Count(QString::fromLatin1(table), 5), 0) << table;
        }
    }

    VT_INSTANTIATE_DIALECT_TESTS(ExamMerge);
} // namespace
