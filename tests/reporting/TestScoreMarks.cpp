#include <cstdint>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "model/ExtraFields.h"
#include "reporting/ResponseTemplate.h"
#include "ScoreTestExam.h"

namespace
{
    QStringList MarkScores(std::initializer_list<const char*> entries)
    {
        QStringList list;
        for (const char* entry : entries) {
            list.append(QString::fromLatin1(entry));
        }
        return list;
    }

    // One station with one examiner item of two responses (boxes A 0, B 1, C 2 and A -1, B 3) and one special.
    class ScoreMarksTest : public testing::Test
    {
    protected:
        ScoreMarksTest()
        {
            Exam.Station(1);
            Exam.Station(2);
            Exam.Item(1, ptExaminer, 0);
            Exam.Response(1, ptExaminer, 0, 0, MarkScores({"0", "1", "2"}));
            Exam.Response(1, ptExaminer, 0, 1, MarkScores({"-1", "3"}));
            Exam.Special(1, ptExaminer, 0, MarkScores({"0", "4"}));
        }

        TScoreTestExam Exam;
    };
} // namespace

TEST_F(ScoreMarksTest, ACandidateWithoutMarksKeepsNoCopiesAndNoResult)
{
    Exam.Exam.GradeScore = MarkScores({"0", "5"});
    Exam.Exam.GradeText = MarkScores({"Fail", "Pass"});
    Exam.Candidate(7);
    Exam.Mark(8, 1, ptExaminer, 3, 0, 0, 2);
    Exam.Run();

    const TReportCand& absent = Exam.Candidate(7);
    EXPECT_TRUE(absent.fStationScores.empty());
    EXPECT_EQ(absent.StationScores(0), nullptr);
    EXPECT_FALSE(absent.fAttended);
    EXPECT_EQ(absent.fTotalRaw, 0);
    EXPECT_EQ(absent.fTotalScore, 0);
    EXPECT_TRUE(absent.fExamResult.isEmpty());
    EXPECT_TRUE(Exam.Candidate(8).fAttended);
    EXPECT_EQ(Exam.Candidate(8).fExamResult, QStringLiteral("Fail"));
}

TEST_F(ScoreMarksTest, RowsFindTheirCandidatesInAnyListOrder)
{
    // The list holds the candidates in another order than their rows come in.
    for (const int cand : {9, 5, 3, 7}) {
        Exam.Candidate(cand);
    }
    for (const int cand : {3, 5, 7, 9}) {
        Exam.Mark(cand, 1, ptExaminer, 3, 0, 0, float(cand));
    }
    Exam.Run();

    for (const int cand : {3, 5, 7, 9}) {
        SCOPED_TRACE(cand);
        EXPECT_TRUE(Exam.Candidate(cand).fAttended);
        EXPECT_EQ(Exam.Candidate(cand).fTotalRaw, float(cand));
    }
}

TEST_F(ScoreMarksTest, RowsWithUnknownKeysAreSkipped)
{
    Exam.Mark(1, 1, ptExaminer, 3, 0, 0, 2);
    Exam.Mark(1, 9, ptExaminer, 3, 0, 0, 50);     // station
    Exam.Mark(1, 1, ptExaminer, 3, 4, 0, 50);     // item
    Exam.Mark(1, 1, ptExaminer, 3, 0, 7, 50);     // response
    Exam.Mark(1, 1, ptCandidate, 3, 0, 0, 50);    // person without that item
    Exam.Mark(1, 1, TPersonType(9), 3, 0, 0, 50); // no such person
    Exam.SpecialMark(1, 1, ptExaminer, 3, 5, 50); // special
    TScoreMark stranger = Exam.Marks.front();     // candidate not in the list
    stranger.CandRef = 99;
    Exam.Marks.push_back(stranger);
    Exam.Run();

    EXPECT_EQ(Exam.Candidate(1).fTotalRaw, 2);
    EXPECT_EQ(Exam.Candidates.Count(), 1);
}

TEST(ScoreMarkTargets, RowsReachTheFirstItemAndResponseOfTheirNumbersInAnyDefinitionOrder)
{
    TScoreTestExam exam;
    exam.Station(1);
    exam.Item(1, ptExaminer, 2);
    exam.Item(1, ptExaminer, 0);
    exam.Item(1, ptExaminer, 2);
    exam.Item(1, ptExaminer, 5000);
    // Both items numbered 2 get these two; rows reach the first one.
    exam.Response(1, ptExaminer, 2, 1, MarkScores({"0", "1"}));
    exam.Response(1, ptExaminer, 2, 0, MarkScores({"0", "2"}));
    // Numbers that no table of positions on a sheet would hold (damaged data) are still found.
    exam.Response(1, ptExaminer, 0, -3, MarkScores({"0", "4"}));
    exam.Response(1, ptExaminer, 0, 3000, MarkScores({"0", "8"}));
    exam.Response(1, ptExaminer, 5000, 0, MarkScores({"0", "16"}));
    exam.Special(1, ptExaminer, 7, MarkScores({"0", "32"}));
    exam.Special(1, ptExaminer, 7, MarkScores({"0", "64"}));
    exam.Mark(1, 1, ptExaminer, 3, 2, 0, 2);
    exam.Mark(1, 1, ptExaminer, 3, 2, 1, 1);
    exam.Mark(1, 1, ptExaminer, 3, 0, -3, 4);
    exam.Mark(1, 1, ptExaminer, 3, 0, 3000, 8);
    exam.Mark(1, 1, ptExaminer, 3, 5000, 0, 16);
    exam.SpecialMark(1, 1, ptExaminer, 3, 7, 32);
    // No such response of item 0, no item 1, no special 0: skipped.
    exam.Mark(1, 1, ptExaminer, 3, 0, 1, 50);
    exam.Mark(1, 1, ptExaminer, 3, 1, 0, 50);
    exam.SpecialMark(1, 1, ptExaminer, 3, 0, 50);
    exam.Run();

    const struct
    {
        int item;
        int response;
        float raw;
    } expected[] = {{0, 0, 1}, {0, 1, 2}, {1, 0, 4}, {1, 1, 8}, {2, 0, 0}, {2, 1, 0}, {3, 0, 16}};

    for (const auto& row : expected) {
        SCOPED_TRACE(testing::Message() << "item " << row.item << " response " << row.response);
        EXPECT_EQ(exam.Resp(1, 0, ptExaminer, row.item, row.response, 1).RawScore(), row.raw);
    }
    const TExaminerScores& examiner = exam.Examiner(1, 0, ptExaminer, 1);
    EXPECT_EQ(examiner.Special(0).RawScore(), 32);
    EXPECT_EQ(examiner.Special(1).RawScore(), 0);
    EXPECT_EQ(exam.Candidate(1).fTotalRaw, 63);
}

TEST_F(ScoreMarksTest, CandidateCopiesShareTheStationDefinition)
{
    Exam.Mark(1, 1, ptExaminer, 3, 0, 0, 2);
    Exam.Mark(2, 1, ptExaminer, 3, 0, 0, 1);
    Exam.Run();

    for (const int index : {0, 1}) {
        const TOSCEStation* definition = Exam.Definition(index).fStation.get();
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(Exam.Copy(1, index).fStation.get(), definition);
        EXPECT_EQ(Exam.Copy(2, index).fStation.get(), definition);
    }
}

TEST_F(ScoreMarksTest, TwoRowsOfOneResponseAddScoreAndInitialScoreTwice)
{
    Exam.Definitions.Responses[0].InitialScore = 0.5f;
    Exam.Mark(1, 1, ptExaminer, 3, 0, 0, 1, QStringLiteral("B"));
    Exam.Mark(1, 1, ptExaminer, 3, 0, 0, 2, QStringLiteral("C"));
    Exam.Run();

    EXPECT_EQ(Exam.Resp(1, 0, ptExaminer, 0, 0, 1).RawScore(), 4);
    EXPECT_EQ(Exam.Resp(1, 0, ptExaminer, 0, 0, 1).Responses(), QStringLiteral("C"));
    EXPECT_EQ(Exam.Resp(1, 0, ptExaminer, 0, 0).RawScore(), 4);
}

TEST_F(ScoreMarksTest, MarkedBoxesAreCountedOnceFromTheLastMarks)
{
    // Response 0: A scores 0 (incorrect), C scores 2 (correct); response 1: A scores -1, B 3.
    Exam.Mark(1, 1, ptExaminer, 3, 0, 0, 2, QStringLiteral("AC"));
    Exam.Mark(1, 1, ptExaminer, 3, 0, 0, 0, QStringLiteral("AC"));
    Exam.Mark(1, 1, ptExaminer, 3, 0, 1, 2, QStringLiteral("AB"));
    Exam.Mark(1, 2, ptExaminer, 3, 0, 0, 0);
    Exam.Run();

    const TResponseScores first = Exam.Resp(1, 0, ptExaminer, 0, 0, 1);
    EXPECT_EQ(first.CorrectCount(), 1);
    EXPECT_EQ(first.IncorrectCount(), 1);
    const TQuestionScores item = Exam.Examiner(1, 0, ptExaminer).Question(0);
    EXPECT_EQ(item.CorrectCount(), 2);
    EXPECT_EQ(item.IncorrectCount(), 2);
    EXPECT_EQ(Exam.Examiner(1, 0, ptExaminer, 1).fCorrectCount, 2);
    EXPECT_EQ(Exam.Examiner(1, 0, ptTotal).fCorrectCount, 2);
    EXPECT_EQ(Exam.Candidate(1).fTotalCorrect, 2);
    EXPECT_EQ(Exam.Candidate(1).fTotalIncorrect, 2);
}

TEST_F(ScoreMarksTest, BoxesBeyondTheDecodeLettersAreNotCounted)
{
    Exam.Exam.DecodeLetters = QStringLiteral("AB");
    Exam.Mark(1, 1, ptExaminer, 3, 0, 0, 2, QStringLiteral("BC"));
    Exam.Run();
    EXPECT_EQ(Exam.Resp(1, 0, ptExaminer, 0, 0, 1).CorrectCount(), 1);
    EXPECT_EQ(Exam.Resp(1, 0, ptExaminer, 0, 0, 1).IncorrectCount(), 0);
}

TEST_F(ScoreMarksTest, GradeFlagFromTheRowUnlessGradesMayChange)
{
    for (const bool allowChange : {false, true}) {
        SCOPED_TRACE(allowChange);
        TScoreTestExam exam;
        exam.Settings.AllowGradeChange = allowChange;
        exam.Station(1);
        exam.Item(1, ptExaminer, 0);
        exam.Response(1, ptExaminer, 0, 0, MarkScores({"0", "1"}));
        exam.Mark(1, 1, ptExaminer, 3, 0, 0, 1).Grade = true;
        exam.Run();
        EXPECT_EQ(exam.Resp(1, 0, ptExaminer, 0, 0, 1).IsGrade(), !allowChange);
    }
}

TEST_F(ScoreMarksTest, CopiesAttendanceExaminersAndExtraFields)
{
    TExtraFields fields;
    fields.AddField(QStringLiteral("Room"));
    fields.AddField(QStringLiteral("Seat"));
    Exam.Exam.SheetExtraFields = &fields;
    Exam.Mark(1, 1, ptExaminer, 3, 0, 0, 1).ExtraValues = MarkScores({"R1", "S1"});
    Exam.Mark(1, 1, ptExaminer, 5, 0, 0, 1).ExtraValues = MarkScores({"R2"});
    Exam.SpecialMark(1, 1, ptExaminer, 6, 0, 4).ExtraValues = MarkScores({"R3"});
    Exam.Run();

    ASSERT_EQ(Exam.Candidate(1).fStationScores.size(), 2u);
    const TStationScores& copy = Exam.Copy(1, 0);
    EXPECT_TRUE(copy.fAttended);
    EXPECT_FALSE(Exam.Copy(1, 1).fAttended);
    // The last row's values replace the earlier ones.
    ASSERT_EQ(copy.fExtraFields.Count(), 2);
    EXPECT_EQ(copy.fExtraFields.Items(0)->fValue, QStringLiteral("R3"));
    EXPECT_EQ(copy.fExtraFields.Items(1)->fValue, QString());
    const auto& examiners = copy.fExaminerScores[ptExaminer];
    ASSERT_EQ(examiners.size(), 4u);
    EXPECT_EQ(examiners[1]->fExaminerRef, 3);
    EXPECT_EQ(examiners[2]->fExaminerRef, 5);
    EXPECT_EQ(examiners[3]->fExaminerRef, 6);
    EXPECT_EQ(examiners[3]->Special(0).RawScore(), 4);
    EXPECT_EQ(copy.fPersonCount[ptExaminer], 3);
    EXPECT_EQ(Exam.Definition(0).fPersonCount[ptExaminer], 3);
}

TEST_F(ScoreMarksTest, ExaminerItemCopiesCarryTheItemPassMark)
{
    Exam.Exam.StnPassMark = 9;
    Exam.Definitions.Items[0].PassMark = 2;
    Exam.Mark(1, 1, ptExaminer, 3, 0, 0, 1);
    Exam.Run();
    EXPECT_EQ(Exam.Examiner(1, 0, ptExaminer, 1).Question(0).Def().PassMark, 2);
    EXPECT_EQ(Exam.Examiner(1, 0, ptExaminer, 0).Question(0).Def().PassMark, 2);
}

TEST_F(ScoreMarksTest, TheTextsOfRowsAreHeldOncePerResponse)
{
    // Each row brings texts of its own, as rows read from a table do.
    for (int cand = 1; cand <= 3; ++cand) {
        Exam.Mark(cand, 1, ptExaminer, 3, 0, 0, 1, QString::fromLatin1("B")).Text = QString::fromLatin1("seen");
        Exam.Mark(cand, 1, ptExaminer, 3, 0, 1, 1, QString::fromLatin1("B"));
    }
    Exam.Run();

    const TResponseScores first = Exam.Resp(1, 0, ptExaminer, 0, 0, 1);
    EXPECT_EQ(first.Responses(), QStringLiteral("B"));
    EXPECT_EQ(first.Text(), QStringLiteral("seen"));
    for (const int cand : {2, 3}) {
        const TResponseScores other = Exam.Resp(cand, 0, ptExaminer, 0, 0, 1);
        EXPECT_TRUE(other.Responses().isSharedWith(first.Responses()));
        EXPECT_TRUE(other.Text().isSharedWith(first.Text()));
    }
    // The other response keeps texts of its own; a response without a row has none.
    EXPECT_EQ(Exam.Resp(1, 0, ptExaminer, 0, 1, 1).Responses(), QStringLiteral("B"));
    EXPECT_TRUE(Exam.Resp(1, 0, ptExaminer, 0, 1, 1).Text().isEmpty());
}

TEST_F(ScoreMarksTest, EachRowReadsItsOwnMarksAndTextOverManyCandidates)
{
    // More different marks than a response keeps the reads of, long marks, no marks, and the same marks with and
    // without a text, in turn over the candidates: each row reads as its own, whichever read a row before kept.
    const QStringList marks = MarkScores({"B", "A", "C", "AB", "AC", "BC", "ABC", "", "ABCA", "B", "CA", "A"});
    for (int cand = 1; cand <= 3 * marks.size(); ++cand) {
        const QString& own = marks[(cand - 1) % marks.size()];
        TScoreMark& row = Exam.Mark(cand, 1, ptExaminer, 3, 0, 0, 1, own);
        if (cand % 5 == 0) {
            row.Text = QStringLiteral("note %1").arg(cand);
        }
    }
    Exam.Run();

    for (int cand = 1; cand <= 3 * marks.size(); ++cand) {
        SCOPED_TRACE(cand);
        const QString& own = marks[(cand - 1) % marks.size()];
        const TResponseScores response = Exam.Resp(cand, 0, ptExaminer, 0, 0, 1);
        EXPECT_EQ(response.Responses(), own);
        EXPECT_EQ(response.Text(), cand % 5 == 0 ? QStringLiteral("note %1").arg(cand) : QString());
        // A scores 0; B and C score above it.
        const bool a = own.contains(QLatin1Char('A'));
        const int correct = (own.contains(QLatin1Char('B')) ? 1 : 0) + (own.contains(QLatin1Char('C')) ? 1 : 0);
        EXPECT_EQ(response.CorrectCount(), correct);
        EXPECT_EQ(response.IncorrectCount(), a ? 1 : 0);
    }
}

// Two examiners added or averaged over many candidates: each candidate's combined response reads its own examiners'
// texts and box counts, whichever pairs of marks the candidates before brought. The marks and texts make more
// different reads than the pairs kept for combining, so that some pairs are combined anew for every candidate.
TEST(ScoreMarksCombined, EachCandidateCombinesItsOwnExaminersReads)
{
    const QStringList marks = MarkScores({"B", "A", "C", "AB", "AC", "BC", "ABC", "", "ABCA", "CA"});
    const auto textOf = [](int cand, int examiner) {
        const bool noted = examiner == 3 ? cand % 5 == 0 : cand % 7 == 3;
        return noted ? QStringLiteral("note %1/%2").arg(cand).arg(examiner) : QString();
    };
    // A scores 0 and is incorrect; B and C score above it.
    const auto correctOf = [](const QString& own) {
        return (own.contains(QLatin1Char('B')) ? 1 : 0) + (own.contains(QLatin1Char('C')) ? 1 : 0);
    };
    const auto incorrectOf = [](const QString& own) { return own.contains(QLatin1Char('A')) ? 1 : 0; };
    for (const TMultipleAction action : {maAdd, maMean}) {
        SCOPED_TRACE(action);
        TScoreTestExam exam;
        exam.Station(1);
        exam.Item(1, ptExaminer, 0);
        exam.Response(1, ptExaminer, 0, 0, MarkScores({"0", "1", "2"}));
        exam.Settings.ExaminerAction = action;
        constexpr int Candidates = 60;
        // The examiners' marks vary apart, so that each mark of one meets many of the other's.
        const auto marksOf = [&marks](int cand, int examiner) {
            return marks[(examiner == 3 ? cand : cand / 3) % marks.size()];
        };
        for (int cand = 1; cand <= Candidates; ++cand) {
            for (const int examiner : {3, 4}) {
                exam.Mark(cand, 1, ptExaminer, examiner, 0, 0, float(examiner), marksOf(cand, examiner)).Text =
                    textOf(cand, examiner);
            }
        }
        exam.Run();

        for (int cand = 1; cand <= Candidates; ++cand) {
            SCOPED_TRACE(cand);
            const TResponseScores combined = exam.Resp(cand, 0, ptExaminer, 0, 0);
            const QString first = textOf(cand, 3);
            EXPECT_EQ(combined.Text(), first.isEmpty() ? textOf(cand, 4) : first + QLatin1Char(',') + textOf(cand, 4));
            const int correct = correctOf(marksOf(cand, 3)) + correctOf(marksOf(cand, 4));
            const int incorrect = incorrectOf(marksOf(cand, 3)) + incorrectOf(marksOf(cand, 4));
            // Averaged counts round half to even.
            const auto mean = [](int sum) { return sum / 2 + (sum % 2 != 0 && (sum / 2) % 2 != 0 ? 1 : 0); };
            EXPECT_EQ(combined.CorrectCount(), action == maMean ? mean(correct) : correct);
            EXPECT_EQ(combined.IncorrectCount(), action == maMean ? mean(incorrect) : incorrect);
            EXPECT_EQ(combined.RawScore(), action == maMean ? 3.5f : 7.0f);
        }
    }
}

// The box counts of a read, held in the template for the first positions where they fit, are those of the read at
// every position: small, large and negative counts, before and beyond the positions held.
TEST(ResponseTemplate, ReadCountsAreThoseOfTheReadAtEveryPosition)
{
    TResponseTemplate response;
    const int counts[][2] = {{1, 0}, {0, 2}, {255, 256}, {-1, 3}, {4, 4}, {300, 0}, {2, 1}, {0, 0}, {7, 1}, {1, 9}};
    std::vector<std::uint32_t> positions {0};
    for (const auto& [correct, incorrect] : counts) {
        positions.push_back(response.Read(TResponseRead {0, 0, correct, incorrect}));
    }
    // Read again: each keeps its position.
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        EXPECT_EQ(response.Read(TResponseRead {0, 0, counts[i][0], counts[i][1]}), positions[i + 1]);
    }
    for (const std::uint32_t position : positions) {
        SCOPED_TRACE(position);
        const TResponseRead& read = response.ReadAt(position);
        EXPECT_EQ(response.ReadCounts(position), std::make_pair(read.CorrectCount, read.IncorrectCount));
    }
    EXPECT_EQ(response.ReadCounts(positions[3]), std::make_pair(255, 256));
    EXPECT_EQ(response.ReadCounts(positions[4]), std::make_pair(-1, 3));
    EXPECT_EQ(response.ReadCounts(positions[10]), std::make_pair(1, 9));
}

TEST(ResponseTemplate, InternGivesEachTextOnePositionBeyondTheScannedFew)
{
    TResponseTemplate response;
    EXPECT_EQ(response.Intern(QString()), 0);
    EXPECT_TRUE(response.Text(0).isEmpty());
    std::vector<std::uint16_t> positions;
    for (int i = 0; i < 40; ++i) {
        positions.push_back(response.Intern(QString::number(i)));
    }
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(positions[static_cast<std::size_t>(i)], i + 1);
        EXPECT_EQ(response.Intern(QString::number(i)), positions[static_cast<std::size_t>(i)]);
        EXPECT_EQ(response.Text(positions[static_cast<std::size_t>(i)]), QString::number(i));
    }
}

// Texts that a packed comparison could take for one another: a character that is 0, prefixes and extensions of
// each other, characters beyond one byte, long texts alike in their first characters. Each keeps its own position,
// and the empty and the null text are both position 0.
TEST(ResponseTemplate, InternKeepsTextsAlikeInTheirFirstCharactersApart)
{
    const QString texts[] = {QStringLiteral("A"),
                             QString(QChar(u'A')) + QChar(u'\0'),
                             QString(QChar(u'\0')),
                             QStringLiteral("AB"),
                             QStringLiteral("BA"),
                             QStringLiteral("ABC"),
                             QStringLiteral("ABCD"),
                             QStringLiteral("ABCE"),
                             QStringLiteral("ABCDE"),
                             QString::fromUtf8("\xc3\xa9"),
                             QString(QChar(0x0141)),
                             QString::fromUtf8("\xce\x91\xce\x92"),
                             QString(QChar(0xffff)) + QChar(0xffff) + QChar(0xffff),
                             QStringLiteral("a")};
    TResponseTemplate response;
    EXPECT_EQ(response.Intern(QString()), 0);
    EXPECT_EQ(response.Intern(QStringLiteral("")), 0);
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(response.Intern(texts[i]), i + 1);
    }
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(response.Intern(QString(texts[i].constData(), texts[i].size())), i + 1);
        EXPECT_EQ(response.Text(static_cast<std::uint16_t>(i + 1)), texts[i]);
    }
}

// The combined reads, taken from a table for small box counts, keep the positions that Read gives: first seen through
// either, found again through either; counts beyond the table, negative counts and reads with marks or text go
// through Read as they are.
TEST(ResponseTemplate, CombinedReadKeepsTheReadPositions)
{
    TResponseTemplate response;
    const std::uint16_t text = response.Intern(QStringLiteral("note"));
    const TResponseRead reads[] = {{0, 0, 0, 0},
                                   {0, 0, 1, 0},
                                   {0, 0, 0, 1},
                                   {0, 0, 7, 7},
                                   {0, 0, 8, 0},
                                   {0, 0, 0, 8},
                                   {0, 0, -1, 2},
                                   {0, text, 1, 0},
                                   {1, 0, 1, 0},
                                   {0, 0, 3, 2}};
    std::vector<std::uint32_t> positions;
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        // Every other read is first seen through Read, the others through CombinedRead.
        positions.push_back(i % 2 == 0 ? response.Read(reads[i]) : response.CombinedRead(reads[i]));
    }
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(positions[i], i);
        EXPECT_EQ(response.CombinedRead(reads[i]), positions[i]);
        EXPECT_EQ(response.Read(reads[i]), positions[i]);
        EXPECT_EQ(response.ReadAt(positions[i]), reads[i]);
    }
}

TEST(ResponseTemplate, ReadGivesEachReadOnePositionWithItsTextsAndCountsWhole)
{
    TResponseTemplate response;
    EXPECT_EQ(response.Read(TResponseRead()), 0u);
    const std::uint16_t letters = response.Intern(QStringLiteral("AB"));
    const std::uint16_t text = response.Intern(QStringLiteral("note"));
    // Reads that differ in one part only, past the few found by comparing each; counts beyond 16 bits, as adding
    // many examiners' counts may give, are kept whole.
    std::vector<TResponseRead> reads;
    for (int i = 0; i < 40; ++i) {
        reads.push_back({letters, i % 2 == 0 ? text : std::uint16_t(0), i, 70000 + i});
    }
    reads.push_back({0, text, 1, 70000});
    std::vector<std::uint32_t> positions;
    for (const TResponseRead& read : reads) {
        positions.push_back(response.Read(read));
    }
    for (std::size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(positions[i], i + 1);
        EXPECT_EQ(response.Read(reads[i]), positions[i]);
        EXPECT_EQ(response.ReadAt(positions[i]), reads[i]);
    }
}
