/*
 * Checks how score and border settings are saved, loaded and inherited from an examination by its
 * stations. A record with an fParent stores NULL for a value equal to the parent's, and on loading
 * takes the parent's present value for NULL. The parent must therefore be set and filled before a
 * station is loaded or saved. The fixture moves records through database tables, or inserts raw
 * rows where a test needs stored values of its own choice. The tests after the dialect line work
 * in memory only.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <QtNumeric>

#include "foundation/Exceptions.h"
#include "model/OSCEBorderDetail.h"
#include "model/OSCEScoreDetail.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    // A default QVariant is bound as SQL NULL, which the print modes tell apart from an empty
    // string.
    const QVariant Null;

    // The examination's settings: the root a station inherits from.
    void FillExamination(TOSCEScoreDetail& exam)
    {
        exam.fMaxScore = 20;
        exam.fPassMark = 10;
        // Score and text lists run in parallel by index: station score 0 is Fail, 1 is Borderline
        // and 2 is Pass. Each list is stored as one comma-separated column.
        exam.fStationScore = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
        exam.fStationText = {QStringLiteral("Fail"), QStringLiteral("Borderline"), QStringLiteral("Pass")};
        exam.fGradeScore = {QStringLiteral("1"), QStringLiteral("2")};
        exam.fGradeText = {QStringLiteral("Poor"), QStringLiteral("Very good")};
        exam.fResponseScore = {QStringLiteral("0"), QStringLiteral("1")};
        exam.fResponseText = {QStringLiteral("No"), QStringLiteral("Yes")};
        exam.fImportanceScore = {QStringLiteral("1")};
        exam.fImportanceText = {QStringLiteral("Normal")};
        exam.fImportanceDefault = 2;
        exam.fGradePrint = ospPrint;
        exam.fResponsePrint = ospPrintScore;
        exam.fStationPrint = ospPrintFirst;
        exam.fQnMaxScore = 5;
        exam.fQnWeightedScore = 100;
        exam.fQnPassMark = 2.5f;
        exam.fBorderlineRating = 1;
    }

    class ScoreBorderDetail : public TModelDatabaseTest
    {
    protected:
        // Appends an exams row of that number holding the record.
        void SaveExamination(int examNo, const TOSCEScoreDetail& score, const TOSCEBorderDetail& border)
        {
            auto table = OpenTable(QStringLiteral("exams"));
            table->Append();
            table->FieldByName(QStringLiteral("examno")).SetAsInteger(examNo);
            // Both records fill columns of the same pending row, so they have to come between
            // Append and Post.
            score.SaveToFile(table.get());
            border.SaveToFile(table.get());
            table->Post();
        }

        void LoadExamination(int examNo, TOSCEScoreDetail& score, TOSCEBorderDetail& border)
        {
            auto table = OpenTable(QStringLiteral("exams"), QStringLiteral("examno='%1'").arg(examNo));
            // A failed ASSERT leaves only this helper, not the test that called it. It keeps the
            // loads below from running without exactly one row.
            ASSERT_EQ(table->RecordCount(), 1);
            score.LoadFromFile(table.get());
            border.LoadFromFile(table.get());
        }

        // Appends (or rewrites) the osce row of a station of examination 1.
        void SaveStation(int number, const TOSCEScoreDetail& score, const TOSCEBorderDetail* border = nullptr)
        {
            auto table = OpenTable(QStringLiteral("osce"), QStringLiteral("qnnumber='%1'").arg(number));
            // Saving a station again must edit its row. A second row with the same number would
            // break the count of 1 that LoadStation insists on.
            if (table->IsEmpty()) {
                table->Append();
                table->FieldByName(QStringLiteral("examno")).SetAsInteger(1);
                table->FieldByName(QStringLiteral("qnnumber")).SetAsInteger(number);
            } else {
                table->Edit();
            }
            score.SaveToFile(table.get());
            // Without a border record the border columns are not touched, so a row that already
            // exists keeps what it has there.
            if (border != nullptr) {
                border->SaveToFile(table.get());
            }
            table->Post();
        }

        void LoadStation(int number, TOSCEScoreDetail& score, TOSCEBorderDetail* border = nullptr)
        {
            auto table = OpenTable(QStringLiteral("osce"), QStringLiteral("qnnumber='%1'").arg(number));
            ASSERT_EQ(table->RecordCount(), 1);
            score.LoadFromFile(table.get());
            if (border != nullptr) {
                border->LoadFromFile(table.get());
            }
        }

        QVariant StationColumn(int number, const QString& column)
        {
            // A placeholder can stand for a value but not for a column name, so the name goes into
            // the SQL text and the number is bound.
            return Scalar(QStringLiteral("SELECT %1 FROM osce WHERE qnnumber = ?").arg(column), {number});
        }

        void AddStationRow(int number, const QString& columns, const QVariantList& values)
        {
            // The station number takes the first placeholder and each value adds another, so three
            // values give four marks. The values must match the listed columns in number and
            // order; the examination is fixed at 1.
            QVariantList row {number};
            row.append(values);
            QString marks = QStringLiteral("?");
            for (qsizetype i = 0; i < values.size(); ++i) {
                marks += QStringLiteral(", ?");
            }
            Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, %1) VALUES (1, %2)").arg(columns, marks), row);
        }
    };

    TEST_P(ScoreBorderDetail, StationInheritsTheExaminationThroughNullColumns)
    {
        TOSCEScoreDetail exam;
        FillExamination(exam);
        TOSCEBorderDetail examBorder;
        examBorder.fHeaderBorder = {bsLeft, bsTop};
        examBorder.fResponseBorder = rbsEach;
        examBorder.fRespBorderLine = blDash;
        SaveExamination(1, exam, examBorder);

        TOSCEScoreDetail loadedExam;
        TOSCEBorderDetail loadedExamBorder;
        LoadExamination(1, loadedExam, loadedExamBorder);
        EXPECT_TRUE(loadedExam.Compare(&exam));
        EXPECT_TRUE(loadedExamBorder.Compare(&examBorder));

        // A station equal to its examination but for its weight stores NULL everywhere else.
        TOSCEScoreDetail station;
        // The parent has to be linked before saving, since the save compares each value with it to
        // choose between NULL and the value.
        station.fParent = &loadedExam;
        station.Assign(&loadedExam);
        station.fWeightedScore = 3;
        TOSCEBorderDetail stationBorder;
        stationBorder.fParent = &loadedExamBorder;
        stationBorder.Assign(&loadedExamBorder);
        SaveStation(1, station, &stationBorder);
        for (const char* column : {"maxscore",
                                   "passmark",
                                   "stnscore",
                                   "stntext",
                                   "gradescore",
                                   "gradetext",
                                   "printgrade",
                                   "printresp",
                                   "printstn",
                                   "qnmaxscore",
                                   "importancedefault",
                                   "borderlinerating",
                                   "hborder",
                                   "rborder",
                                   "rline"}) {
            EXPECT_TRUE(StationColumn(1, QLatin1String(column)).isNull()) << column;
        }
        EXPECT_EQ(StationColumn(1, QStringLiteral("weightedscore")).toDouble(), 3.0);

        // Changing the examination carries through to the station's inherited values only.
        loadedExam.fMaxScore = 30;
        loadedExam.fGradeText[1] = QStringLiteral("Excellent");
        loadedExamBorder.fRespBorderLine = blDouble;
        // Loaded into a new record, and the changed examination is not saved, so the 30 can only
        // come from the parent in memory and not from a stored column.
        TOSCEScoreDetail reloaded;
        reloaded.fParent = &loadedExam;
        TOSCEBorderDetail reloadedBorder;
        reloadedBorder.fParent = &loadedExamBorder;
        LoadStation(1, reloaded, &reloadedBorder);
        EXPECT_EQ(reloaded.fMaxScore, 30.0f);
        EXPECT_EQ(reloaded.fWeightedScore, 3.0f);
        EXPECT_EQ(reloaded.fGradeText.at(1), QStringLiteral("Excellent"));
        EXPECT_EQ(reloaded.fResponsePrint, ospPrintScore);
        EXPECT_EQ(reloaded.fImportanceDefault, 2);
        EXPECT_EQ(reloadedBorder.fRespBorderLine, blDouble);
        EXPECT_EQ(reloadedBorder.fHeaderBorder, (TBorder {bsLeft, bsTop}));

        // One changed entry writes the whole list.
        reloaded.fGradeScore[0] = QStringLiteral("1.5");
        // Lists are compared as a whole: "1.5,2" differs from the parent's "1,2", so both entries
        // are stored and the station stops following the examination's grade scores. The grade
        // texts are compared on their own and stay NULL.
        SaveStation(1, reloaded);
        EXPECT_EQ(StationColumn(1, QStringLiteral("gradescore")).toString(), QStringLiteral("1.5,2"));
        EXPECT_TRUE(StationColumn(1, QStringLiteral("gradetext")).isNull());
    }

    TEST_P(ScoreBorderDetail, OwnValueEqualToTheParentsSurvivesWhenNotInherited)
    {
        TOSCEScoreDetail exam;
        FillExamination(exam);
        exam.fBonusMarks = 1;
        exam.fWeightedScore = 4;
        exam.fPredictedMark = 12;
        exam.fPassMarkUsesGrade = true;

        const TOSCENoInherits all {oniMaxScore, oniBonusMarks, oniWeightedScore, oniPassMark, oniPredictedMark};
        // The five members fill bits 0 to 4: 1 + 2 + 4 + 8 + 16 = 31.
        ASSERT_EQ(all.Mask(), 31U);
        TOSCEScoreDetail station;
        station.fParent = &exam;
        // Matters on both sides. When saving, it makes the station write a value even if it equals
        // the parent's; when loading, it makes NULL mean not set instead of inherited. The record
        // that reloads the row therefore needs the same set.
        station.fNoInherit = all;
        station.Assign(&exam);
        SaveStation(2, station);
        EXPECT_EQ(StationColumn(2, QStringLiteral("maxscore")).toDouble(), 20.0);
        EXPECT_EQ(StationColumn(2, QStringLiteral("passmarkusesgrade")).toString(), QStringLiteral("T"));

        TOSCEScoreDetail reloaded;
        reloaded.fParent = &exam;
        reloaded.fNoInherit = all;
        LoadStation(2, reloaded);
        EXPECT_EQ(reloaded.fMaxScore, 20.0f);
        EXPECT_EQ(reloaded.fPassMark, 10.0f);
        EXPECT_EQ(reloaded.fBonusMarks, 1.0f);
        EXPECT_EQ(reloaded.fWeightedScore, 4.0f);
        EXPECT_EQ(reloaded.fPredictedMark, 12.0f);
        EXPECT_TRUE(reloaded.fPassMarkUsesGrade);

        // A value not set at the station stays not set, whatever the examination holds.
        station.fMaxScore = qQNaN();
        station.fPassMarkUsesGrade = false;
        // NaN marks a score as not set, and it has to come back as NaN rather than as the
        // examination's 20.
        SaveStation(2, station);
        // The record still holds 20 and true from the first load, so the load has to overwrite
        // both.
        LoadStation(2, reloaded);
        EXPECT_TRUE(std::isnan(reloaded.fMaxScore));
        EXPECT_FALSE(reloaded.fPassMarkUsesGrade);
    }

    TEST_P(ScoreBorderDetail, NullScoresFollowNoInheritAndTheRoot)
    {
        // One row of NULLs is read three times below, and only the parent and fNoInherit of the
        // reading record make the results differ.
        AddStationRow(3, QStringLiteral("maxscore, passmark, ebelscore"), {Null, Null, Null});
        TOSCEScoreDetail exam;
        FillExamination(exam);
        exam.fEbelScore = 7;

        TOSCEScoreDetail inheriting;
        inheriting.fParent = &exam;
        LoadStation(3, inheriting);
        EXPECT_EQ(inheriting.fMaxScore, 20.0f);
        EXPECT_EQ(inheriting.fEbelScore, 7.0f);

        TOSCEScoreDetail guarded;
        guarded.fParent = &exam;
        // Protects the maximum score alone: it becomes NaN, while the pass mark in the same row
        // still inherits 10.
        guarded.fNoInherit = {oniMaxScore};
        LoadStation(3, guarded);
        EXPECT_TRUE(std::isnan(guarded.fMaxScore));
        EXPECT_EQ(guarded.fPassMark, 10.0f);

        // With no parent to ask, NULL falls back to a default that depends on the column: 0 for
        // the maximum and Ebel scores, but NaN for the pass mark.
        TOSCEScoreDetail root;
        LoadStation(3, root);
        EXPECT_EQ(root.fMaxScore, 0.0f);
        EXPECT_TRUE(std::isnan(root.fPassMark));
        EXPECT_EQ(root.fEbelScore, 0.0f);
    }

    TEST_P(ScoreBorderDetail, PrintLettersWithAndWithoutParent)
    {
        struct TCase
        {
            QVariant Stored;
            TOSCEScorePrint Root;
            TOSCEScorePrint Child;
        };

        // Root is the mode read without a parent, Child the one read under an examination set to
        // ospPrintFirst. An unknown letter such as q is a definite ospNone for both. Empty or
        // blank text and NULL let the child inherit; without a parent, blank text gives ospNone
        // but NULL gives ospDefault.
        const TCase cases[] = {
            {QStringLiteral("X"), ospPrintScore, ospPrintScore},
            {QStringLiteral("Y"), ospPrint, ospPrint},
            {QStringLiteral("Z"), ospPrintFirst, ospPrintFirst},
            {QStringLiteral("N"), ospNone, ospNone},
            {QStringLiteral("q"), ospNone, ospNone},
            {QString(QLatin1String("")), ospNone, ospPrintFirst},
            {QStringLiteral("  "), ospNone, ospPrintFirst},
            {Null, ospDefault, ospPrintFirst},
        };
        TOSCEScoreDetail exam;
        FillExamination(exam);
        // Each case gets its own station: eight cases use 10 to 17 and stay clear of 20 and 21
        // below.
        int number = 10;
        for (const TCase& c : cases) {
            AddStationRow(number, QStringLiteral("printstn"), {c.Stored});
            TOSCEScoreDetail root;
            LoadStation(number, root);
            EXPECT_EQ(root.fStationPrint, c.Root) << c.Stored.toString().toStdString();
            TOSCEScoreDetail child;
            child.fParent = &exam;
            LoadStation(number, child);
            EXPECT_EQ(child.fStationPrint, c.Child) << c.Stored.toString().toStdString();
            ++number;
        }
        // A mode equal to the parent's is stored as NULL, another as its letter; ospDefault always as NULL.
        TOSCEScoreDetail child;
        child.fParent = &exam;
        child.Assign(&exam);
        // The examination has ospPrint here, so the child differs and must store its own letter N.
        child.fGradePrint = ospNone;
        SaveStation(20, child);
        EXPECT_TRUE(StationColumn(20, QStringLiteral("printstn")).isNull());
        EXPECT_EQ(StationColumn(20, QStringLiteral("printgrade")).toString(), QStringLiteral("N"));
        TOSCEScoreDetail root;
        root.fStationPrint = ospDefault;
        root.fResponsePrint = ospPrintScore;
        SaveStation(21, root);
        EXPECT_TRUE(StationColumn(21, QStringLiteral("printstn")).isNull());
        EXPECT_EQ(StationColumn(21, QStringLiteral("printresp")).toString(), QStringLiteral("X"));
    }

    TEST_P(ScoreBorderDetail, BorderValuesAndTheirInheritance)
    {
        TOSCEBorderDetail station;
        station.fHeaderBorder = {bsLeft, bsTop, bsDefault};
        station.fQuestionBorder = {bsDefault};
        station.fHeaderBorderLine = blDot;
        station.fRespBorderWidth = blwThick;
        SaveStation(4, TOSCEScoreDetail(), &station);
        // The sides are stored as bits, here 1 + 4. bsDefault is dropped when real sides are
        // present and is stored, as 16, only when it stands alone, as in the question border.
        EXPECT_EQ(StationColumn(4, QStringLiteral("hborder")).toInt(), 5);
        EXPECT_EQ(StationColumn(4, QStringLiteral("qborder")).toInt(), 16);

        TOSCEBorderDetail root;
        TOSCEScoreDetail score;
        LoadStation(4, score, &root);
        // The default member given beside the two sides was not stored, so it does not come back.
        EXPECT_EQ(root.fHeaderBorder, (TBorder {bsLeft, bsTop}));
        EXPECT_EQ(root.fQuestionBorder, TBorder {bsDefault});
        EXPECT_EQ(root.fHeaderBorderLine, blDot);
        EXPECT_EQ(root.fRespBorderWidth, blwThick);

        // With a parent, NULL and the inheriting members take the parent's values.
        AddStationRow(
            5, QStringLiteral("hborder, qborder, rborder, hline, hwidth, rline, rwidth"), {31, Null, 3, 7, Null, 7, 5});
        TOSCEBorderDetail exam;
        exam.fHeaderBorder = {bsBottom};
        exam.fQuestionBorder = {bsRight};
        exam.fResponseBorder = rbsAll;
        exam.fHeaderBorderLine = blDouble;
        exam.fHeaderBorderWidth = blwMedium;
        exam.fRespBorderLine = blDashDot;
        exam.fRespBorderWidth = blwHairline;
        TOSCEBorderDetail child;
        child.fParent = &exam;
        LoadStation(5, score, &child);
        // All seven columns hold either NULL or a value that reads as a default member, so nothing
        // of the row itself is left and the child equals its parent.
        EXPECT_TRUE(child.Compare(&exam));
        // Without a parent the same row shows its bare meaning. 31 contains the bit 16, which
        // overrides the four sides; NULL leaves the question border empty; 3 and 7 read as the
        // default members that make a child inherit.
        TOSCEBorderDetail orphan;
        LoadStation(5, score, &orphan);
        EXPECT_EQ(orphan.fHeaderBorder, TBorder {bsDefault});
        EXPECT_TRUE(orphan.fQuestionBorder.IsEmpty());
        EXPECT_EQ(orphan.fResponseBorder, rbsDefault);
        EXPECT_EQ(orphan.fRespBorderLine, blDefault);
    }

    TEST_P(ScoreBorderDetail, ExamsRowHasNoHeaderLine)
    {
        TOSCEBorderDetail exam;
        exam.fHeaderBorderLine = blDot;
        exam.fHeaderBorderWidth = blwThick;
        SaveExamination(2, TOSCEScoreDetail(), exam);
        TOSCEBorderDetail loaded;
        // Set to a style that was not saved, to show that the load leaves this member alone. The
        // header width, in contrast, is set by the load: it becomes blwThin, not the blwThick that
        // was saved.
        loaded.fHeaderBorderLine = blDashDotDot;
        TOSCEScoreDetail score;
        LoadExamination(2, score, loaded);
        EXPECT_EQ(loaded.fHeaderBorderLine, blDashDotDot);
        EXPECT_EQ(loaded.fHeaderBorderWidth, blwThin);
    }

    TEST_P(ScoreBorderDetail, MissingRequiredColumnEndsTheLoad)
    {
        auto table = OpenTable(QStringLiteral("qn"));
        // Gives the load a current row, so that the exception comes from a column this table does
        // not have. The row is never posted, and Cancel drops it at the end.
        table->Append();
        TOSCEScoreDetail score;
        EXPECT_THROW(score.LoadFromFile(table.get()), EDatabaseError);
        TOSCEBorderDetail border;
        EXPECT_THROW(border.LoadFromFile(table.get()), EDatabaseError);
        table->Cancel();
    }

    VT_INSTANTIATE_DIALECT_TESTS(ScoreBorderDetail);

    TEST(ScoreDetail, CompareTreatsNaNAsEqualToNaN)
    {
        TOSCEScoreDetail a;
        TOSCEScoreDetail b;
        // NaN is unequal to itself in C++, so a plain comparison of the members would report two
        // new records as different because of their unset pass marks.
        EXPECT_TRUE(a.Compare(&b));
        EXPECT_FALSE(a.Compare(nullptr));
        b.fPassMark = 50;
        EXPECT_FALSE(a.Compare(&b));
        b.fPassMark = qQNaN();
        b.fStationText.append(QStringLiteral("Fail"));
        EXPECT_FALSE(a.Compare(&b));
        a.fStationText = b.fStationText;
        EXPECT_TRUE(a.Compare(&b));
        a.fStationText = a.fStationText;
        EXPECT_EQ(a.fStationText.size(), 1);

        // A station without Ebel or contrasting-groups values equals its own reload.
        for (TOSCEScoreDetail* detail : {&a, &b}) {
            detail->fEbelScore = qQNaN();
            detail->fCCTScore = qQNaN();
        }
        EXPECT_TRUE(a.Compare(&b));
        b.fEbelScore = 3;
        EXPECT_FALSE(a.Compare(&b));
        b.fEbelScore = qQNaN();
        // 0 is a real score and must differ from NaN, which means not set.
        b.fCCTScore = 0;
        EXPECT_FALSE(a.Compare(&b));
    }

    TEST(ScoreDetail, PrintPropertiesMoveBetweenModes)
    {
        TOSCEScoreDetail score;
        // One member holds one mode at a time. A setter given false acts only if its own mode is
        // the current one, which is why clearing the score mode leaves ospPrint in place.
        score.fStationPrint = ospPrint;
        score.SetPrintStationScore(false);
        EXPECT_EQ(score.fStationPrint, ospPrint);
        score.SetStationFirstOnly(true);
        // First-only counts as a form of printing, so both questions are answered with true.
        EXPECT_TRUE(score.PrintStation());
        EXPECT_TRUE(score.StationFirstOnly());
        // Leaving first-only goes back to ospPrint, whereas switching off ospPrint or
        // ospPrintScore ends at ospNone.
        score.SetStationFirstOnly(false);
        EXPECT_EQ(score.fStationPrint, ospPrint);
        score.SetPrintStation(false);
        EXPECT_EQ(score.fStationPrint, ospNone);
        score.SetPrintGradeScore(true);
        EXPECT_TRUE(score.PrintGradeScore());
        EXPECT_FALSE(score.PrintGrade());
        // The mode is ospPrintScore by now, so switching off plain grade printing must not disturb
        // it.
        score.SetPrintGrade(false);
        EXPECT_EQ(score.fGradePrint, ospPrintScore);
        score.SetPrintGradeScore(false);
        EXPECT_EQ(score.fGradePrint, ospNone);
        score.SetRespFirstOnly(true);
        EXPECT_EQ(score.fResponsePrint, ospPrintFirst);
    }

    TEST(ScoreDetail, BankDefaultsAndBorderForms)
    {
        TOSCEScoreDetail bank;
        // Gives the three fQn members definite values but leaves the maximum score at NaN, that
        // is, not set.
        bank.CreateBank();
        EXPECT_EQ(bank.fQnMaxScore, 0.0f);
        EXPECT_EQ(bank.fQnPassMark, 0.0f);
        EXPECT_EQ(bank.fQnWeightedScore, 100.0f);
        EXPECT_TRUE(std::isnan(bank.fMaxScore));
        EXPECT_EQ(BorderToStored({bsLeft, bsTop, bsDefault}), 5);
        EXPECT_EQ(BorderToStored({bsDefault}), 16);
        EXPECT_EQ(BorderToStored({}), 0);
        // 31 is 16 + 15: once the default bit is present the four side bits are ignored. In 10 it
        // is absent, and 2 + 8 give two sides.
        EXPECT_EQ(StoredToBorder(31), TBorder {bsDefault});
        EXPECT_EQ(StoredToBorder(10), (TBorder {bsRight, bsBottom}));
    }
} // namespace
