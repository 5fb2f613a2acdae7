/*
 * Exercises banks and question headers against database tables, then the numbering of topics. The
 * database tests put rows in through the model or by plain SQL, load them into model objects and
 * compare fields, so that column mapping, cutting to width and null handling show up as
 * differences. They run once per dialect that the fixture's macro instantiates, whereas the topic
 * test needs no database.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include "data/twQuery.h"
#include "model/CustomBank.h"
#include "model/CustomQuestion.h"
#include "model/TopicList.h"
#include "model/TopicNumbering.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    // The apostrophe would end a string literal if the name were pasted into a statement, so
    // loading and opening by this name shows that it is passed on as data.
    const QString QuotedBank = QStringLiteral("o'hara");

    class CustomBank : public TModelDatabaseTest
    {
    protected:
        // Saves a new bank row through the model.
        void AddBank(TCustomBank& bank)
        {
            // The table must already be in insert state when the bank writes itself. No Post
            // follows here, unlike the question test below, which posts its row itself.
            auto table = OpenTable(QStringLiteral("banks"));
            table->Append();
            bank.SaveToFile(table.get());
        }

        void AddQuestion(const QString& bank, int number, const QString& title)
        {
            // Version 1, 90 seconds and the active status are the same for these questions; the
            // header test below relies on the 90 and the status.
            Exec(QStringLiteral(
                     "INSERT INTO qn (bank, number, version, title, qntime, status) VALUES (?, ?, 1, ?, 90, ?)"),
                 {bank, number, title, int(qstActive)});
        }
    };

    TEST_P(CustomBank, NameWithQuotesRoundTripsAndOpensItsTables)
    {
        TCustomBank bank;
        bank.Values().fFileName = QuotedBank;
        bank.Values().fName = QStringLiteral("O'Hara's \"cardiology\" bank, 2026 edition");
        bank.Values().fDescription = QStringLiteral("It's; DROP TABLE banks; --");
        bank.Values().fCreator = QStringLiteral("d'Arcy");
        bank.Values().fCreateDate = QDateTime(QDate(2026, 3, 1), QTime(9, 30));
        bank.Values().fKeepOldVersions = true;
        bank.Values().fQnNumbering = nsRomanUpper;
        QStringList grades {QStringLiteral("Can't say"), QStringLiteral("Good")};
        bank.ScoreDetail().fGradeText = grades;
        // The list grows after it was assigned. The bank must still hold two grades, which mid(0,
        // 2) checks after the load.
        grades.append(QStringLiteral("Kept by the caller"));
        bank.BorderDetail().fHeaderBorder = {bsTop};
        bank.ScoreDetail().SetPrintStation(true);
        AddBank(bank);
        // A bank saved with its defaults is stored under the file name "new". It gives the load a
        // second row that it must not pick.
        TCustomBank other;
        AddBank(other);

        TCustomBank loaded;
        ASSERT_TRUE(loaded.LoadFromDatabase(Db(), QuotedBank));
        EXPECT_TRUE(loaded.OwnsDataset());
        EXPECT_EQ(loaded.Values().fFileName, QuotedBank);
        // The name is cut to its column's width.
        EXPECT_EQ(loaded.Values().fName, bank.Values().fName.left(30));
        EXPECT_EQ(loaded.Values().fDescription, bank.Values().fDescription);
        EXPECT_EQ(loaded.Values().fCreator, QStringLiteral("d'Arcy"));
        EXPECT_EQ(loaded.Values().fCreateDate, bank.Values().fCreateDate);
        EXPECT_TRUE(loaded.Values().fKeepOldVersions);
        EXPECT_EQ(loaded.Values().fQnNumbering, nsRomanUpper);
        // Never set above, so this is the default, carried through the save and the load.
        EXPECT_EQ(loaded.Values().fItemNumbering, nsUpperCase);
        EXPECT_EQ(loaded.ScoreDetail().fGradeText, QStringList(grades.mid(0, 2)));
        EXPECT_EQ(loaded.BorderDetail().fHeaderBorder, TBorder {bsTop});
        EXPECT_EQ(loaded.ScoreDetail().fStationPrint, ospPrint);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM banks")).toInt(), 2);

        // Both banks get a question number 1. A record count of 1 with the title "Chest pain"
        // therefore proves that the opened table is restricted to the loaded bank.
        AddQuestion(QuotedBank, 1, QStringLiteral("Chest pain"));
        AddQuestion(QStringLiteral("new"), 1, QStringLiteral("Other bank"));
        ASSERT_TRUE(loaded.OpenQuestionTables());
        ASSERT_EQ(loaded.QuestionTable(), &loaded.Questions());
        ASSERT_EQ(loaded.Questions().RecordCount(), 1);
        EXPECT_EQ(loaded.Questions().FieldByName(QStringLiteral("title")).AsString(), QStringLiteral("Chest pain"));
        EXPECT_TRUE(loaded.Keywords().Active());
        loaded.CloseQuestionTables();
        EXPECT_FALSE(loaded.Questions().Active());

        // A query that was given SQL but no database is refused, while null is a valid argument
        // and opens the same table.
        TtwQuery query;
        query.SQL() << QStringLiteral("SELECT * FROM qn");
        EXPECT_FALSE(loaded.OpenQuestionTable(&query, QStringLiteral("qn")));
        EXPECT_TRUE(loaded.OpenQuestionTable(nullptr, QStringLiteral("qn")));
    }

    TEST_P(CustomBank, UnknownBankLeavesTheBankBound)
    {
        TCustomBank bank;
        AddBank(bank);
        TCustomBank loaded;
        ASSERT_TRUE(loaded.LoadFromDatabase(Db(), QStringLiteral("new")));
        // The dataset of the successful load is remembered, because a failed load must neither
        // replace nor release it.
        TtwDataset* bound = loaded.Dataset();
        // Pasted between quotes in a condition, this text would match every row. Taken as a plain
        // name it matches none, so the load has to fail.
        EXPECT_FALSE(loaded.LoadFromDatabase(Db(), QStringLiteral("x' OR '1'='1")));
        EXPECT_EQ(loaded.Dataset(), bound);
        EXPECT_TRUE(loaded.OwnsDataset());
    }

    TEST_P(CustomBank, MarksComeFromTheScoreColumns)
    {
        // The marks differ so that swapped columns show: the 1 in correct comes back as the
        // weighted score and the 0.5 in void as the pass mark, and both are also kept in Values().
        Exec(QStringLiteral("INSERT INTO banks (filename, name, correct, incorrect, void, qborder, hborder, rborder, "
                            "importancedefault) VALUES ('b1', 'One', 1, 0, 0.5, 0, 0, 0, 0)"));
        TCustomBank bank;
        ASSERT_TRUE(bank.LoadFromDatabase(Db(), QStringLiteral("b1")));
        EXPECT_EQ(bank.ScoreDetail().fMaxScore, 0.0f);
        EXPECT_EQ(bank.ScoreDetail().fWeightedScore, 1.0f);
        EXPECT_EQ(bank.ScoreDetail().fPassMark, 0.5f);
        EXPECT_EQ(bank.Values().fCorrectScore, 1.0f);
        EXPECT_EQ(bank.Values().fVoidScore, 0.5f);

        TCustomBank copy;
        copy.Assign(&bank);
        EXPECT_TRUE(copy.Compare(&bank));
        // One changed score must break the equality. This shows that Compare reaches the score
        // detail and that Assign gave the copy its own one, since a shared detail would change on
        // both sides.
        copy.ScoreDetail().fQnMaxScore = 9;
        EXPECT_FALSE(copy.Compare(&bank));
    }

    TEST_P(CustomBank, QuestionHeaderReadsBothTableShapes)
    {
        Exec(QStringLiteral("INSERT INTO banks (filename, name) VALUES ('b1', 'One')"));
        AddQuestion(QStringLiteral("b1"), 7, QStringLiteral("Murmur"));
        Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, stntime, title, createdby) "
                            "VALUES (1, 3, 2, 0, 300, 'Knee', 'Ann')"));

        // The same object is used for all the loads below, so what an earlier load left behind
        // stays visible when a later one reads less.
        TCustomQuestion question;
        auto qn = OpenTable(QStringLiteral("qn"));
        ASSERT_TRUE(question.LoadFromFile(qn.get()));
        EXPECT_EQ(question.Header().fNumber, 7);
        EXPECT_EQ(question.BankNumber(), 7);
        EXPECT_EQ(question.Header().fQnTime, 90);
        EXPECT_EQ(question.Header().fStatus, qstActive);
        EXPECT_EQ(question.Header().fBankName, QStringLiteral("b1"));
        EXPECT_EQ(question.TableName(), QStringLiteral("qn"));

        auto osce = OpenTable(QStringLiteral("osce"));
        // Loading the keys alone takes number 3 and version 2 from the new row and resets the
        // status, but title and time are still those of the qn row, "Murmur" and 90.
        ASSERT_TRUE(question.PartialLoadFromFile(osce.get(), TCustomQuestion::LevelKeys));
        EXPECT_EQ(question.Header().fNumber, 3);
        EXPECT_EQ(question.Header().fVersion, 2);
        EXPECT_EQ(question.Header().fStatus, qstNone);
        EXPECT_EQ(question.Header().fTitle, QStringLiteral("Murmur"));
        EXPECT_EQ(question.Header().fQnTime, 90);
        // The full load now replaces them; the time comes from stntime here and from qntime in the
        // other table.
        ASSERT_TRUE(question.LoadFromFile(osce.get()));
        EXPECT_EQ(question.Header().fTitle, QStringLiteral("Knee"));
        EXPECT_EQ(question.Header().fQnTime, 300);
        EXPECT_TRUE(question.IsLoaded());
        // Asking for nothing counts as not loaded: it returns false and also clears the loaded
        // state of the previous call.
        EXPECT_FALSE(question.PartialLoadFromFile(osce.get(), TCustomQuestion::LevelNothing));
        EXPECT_FALSE(question.IsLoaded());

        // A table of neither shape is refused even with a row at hand. Cancel drops that row
        // before anything is written.
        auto cat = OpenTable(QStringLiteral("cat"));
        cat->Append();
        EXPECT_FALSE(question.LoadFromFile(cat.get()));
        cat->Cancel();
    }

    TEST_P(CustomBank, QuestionHeaderSavesCutAndNullBank)
    {
        TCustomQuestion question;
        question.Header().fNumber = 4;
        question.Header().fVersion = 1;
        question.Header().fBankName = QStringLiteral("   ");
        // SetTitle cuts to 100 characters at once, in memory. The creator below is assigned
        // directly, keeps its 60 characters in the object and is cut to 50 only in the saved row.
        question.SetTitle(QString(120, u't'));
        EXPECT_EQ(question.Header().fTitle.size(), 100);
        question.Header().fCreator = QString(60, u'c');
        question.Header().fSkill = QStringLiteral("O'Brien's \"test\"");
        question.Header().fQnTime = 240;
        auto osce = OpenTable(QStringLiteral("osce"));
        osce->Append();
        osce->FieldByName(QStringLiteral("examno")).SetAsInteger(1);
        question.SaveToFile(osce.get());
        osce->Post();
        EXPECT_TRUE(Scalar(QStringLiteral("SELECT bank FROM osce WHERE qnnumber = 4")).isNull());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT stntime FROM osce WHERE qnnumber = 4")).toInt(), 240);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT createdby FROM osce WHERE qnnumber = 4")).toString().size(), 50);

        TCustomQuestion loaded;
        ASSERT_TRUE(loaded.LoadFromFile(osce.get()));
        // The creator was cut and the blank bank name stored as NULL.
        EXPECT_FALSE(loaded.Compare(&question));
        // Once the two fields altered by saving are put back, equality proves that the remaining
        // compared fields survived unchanged.
        loaded.Header().fCreator = question.Header().fCreator;
        loaded.Header().fBankName = question.Header().fBankName;
        EXPECT_TRUE(loaded.Compare(&question));
        EXPECT_EQ(loaded.Header().fSkill, question.Header().fSkill);

        TCustomQuestion copy;
        copy.Assign(&loaded);
        EXPECT_TRUE(copy.Compare(&loaded));
        EXPECT_EQ(copy.TableName(), QStringLiteral("osce"));
        // The copy takes over the table's name but not the table, so it does not point at a
        // dataset it never loaded from.
        EXPECT_EQ(copy.Table(), nullptr);
    }

    VT_INSTANTIATE_DIALECT_TESTS(CustomBank);

    TEST(TopicNumbering, NextNumberIsTheLowestUnused)
    {
        // The gap decides, not the highest number: 1, 2, 4 gives 3, and 2, 3 gives 1. Order does
        // not matter (4, 1, 3, 2, 6 gives 5), a duplicate counts once (1, 1, 2 gives 3), and an
        // empty list starts at 1.
        const struct
        {
            std::vector<int> Numbers;
            int Expected;
        } cases[] = {{{}, 1}, {{1, 2, 4}, 3}, {{2, 3}, 1}, {{1, 2, 3}, 4}, {{4, 1, 3, 2, 6}, 5}, {{1, 1, 2}, 3}};

        for (const auto& c : cases) {
            TTopicList topics;
            for (const int number : c.Numbers) {
                topics.AddTopic(number, QStringLiteral("Topic %1").arg(number));
            }
            EXPECT_EQ(GetNextNo(topics), c.Expected) << ::testing::PrintToString(c.Numbers);
        }
    }
} // namespace
