/*
 * Checks that items, their responses and base questions survive the way into the database tables
 * and back. FillItem and FillResponse set distinctive values, the fixture's helpers append or edit
 * rows, and the tests then read them through the model classes or with plain SQL. An item's
 * SaveToFile fills the record being edited and also replaces its rows in osceresp, so it is called
 * between Append or Edit and Post. Examination and bank copies share the same tables and differ by
 * examno and bank.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <QtNumeric>

#include "foundation/Exceptions.h"
#include "data/twQuery.h"
#include "model/CustomBaseQuestion.h"
#include "model/CustomOSCEItem.h"
#include "model/OSCEResponse.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    // Wraps the words in a small RTF document, so that the backslashes and braces of real texts
    // pass through the columns too.
    QByteArray ItemRtf(const char* text)
    {
        return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + text + QByteArray("\\par}");
    }

    // A response holding a value of its own in every stored column.
    void FillResponse(TCustomOSCEResponse& response, int seed)
    {
        response.fText = ItemRtf("Palpates the abdomen");
        response.fFeedback = ItemRtf("Good");
        response.fNegFeedback = ItemRtf("Missed it");
        // The last score is the seed, which makes responses filled with different seeds unequal.
        response.fScoreList = {QStringLiteral("0"), QStringLiteral("1.5"), QStringLiteral("%1").arg(seed)};
        // The texts share one column, so an entry containing a comma and quotation marks must come
        // back as one entry.
        response.fTextList = {QStringLiteral("No"), QStringLiteral("In part, \"mostly\""), QStringLiteral("Yes")};
        response.fPrintText = true;
        response.fPrintFirstOnly = true;
        response.fBorderStyle = TBorder {bsLeft, bsBottom};
        response.fImportance = 2;
        response.fEssentialPositive = true;
        response.fBoxSize = 3;
        response.fBorderLine = blDash;
        response.fBorderWidth = blwThick;
        response.fMultiMark = true;
        response.fTakeLast = true;
        // 0.5 and 1.25 are exact in binary, so they compare equal after being stored.
        response.fInitialScore = 0.5f;
        response.fThreshold = 1.25f;
        response.fKind = rtSpecial;
        response.fPreDefined = true;
        response.fFirstResp = 4;
        response.fLastResp = 6;
        response.fPage = 2;
        response.fScoring = orsDisabled;
    }

    void FillItem(TCustomOSCEItem& item)
    {
        // Gives the item number 0, under which the tests look it up again.
        item.CreateItem(0);
        item.fNumber = 7;
        item.fVersion = 1;
        item.fLanguage = ptExaminer;
        item.fExamNo = 3;
        item.fText = ItemRtf("Takes a history");
        item.fFeedback = ItemRtf("Well done");
        item.fScore = 2.5f;
        item.SetMaxScore(6);
        item.fBonusMarks = 1;
        item.fResponseBoxSize = 2;
        item.fBorderLine = blDot;
        item.fBorderWidth = blwMedium;
        item.fRespBorderStyle = rbsEach;
        item.fRespBorderLine = blDouble;
        item.fRespBorderWidth = blwHairline;
        item.fGradeText = {QStringLiteral("Poor, weak"), QStringLiteral("Good")};
        item.fGradeScore = {QStringLiteral("1"), QStringLiteral("2.5")};
        item.fNoTickBox = true;
        item.fTopic = 4;
        for (int i = 0; i < 3; ++i) {
            TCustomOSCEResponse& response = item.AddResponse();
            FillResponse(response, i);
            // Numbers the responses 10, 9 and 8, so a save that kept these numbers instead of
            // counting from 0 would be noticed.
            response.fResponseNo = 10 - i;
        }
    }

    class ItemRows : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            // The base class has to set up the database before the bank can be inserted.
            TModelDatabaseTest::SetUpDatabase();
            Exec(QStringLiteral("INSERT INTO banks (filename, name) VALUES ('B1', 'Bank one')"));
        }

        // Appends an osceit row written by the item, and its responses.
        void SaveNew(TCustomOSCEItem& item)
        {
            auto table = OpenTable(QStringLiteral("osceit"));
            table->Append();
            item.SaveToFile(table.get());
            table->Post();
        }

        // Edits the item's stored row (examination copy, or the bank's copy for ExamNo 0).
        void SaveOver(TCustomOSCEItem& item)
        {
            auto table = ItemTable(item);
            // A failed ASSERT ends only this helper, and the test that called it goes on.
            ASSERT_TRUE(item.FindItem(table.get(), item.fNumber, item.fVersion, item.fLanguage, item.fItemNo));
            table->Edit();
            item.SaveToFile(table.get());
            table->Post();
        }

        // Opens osceit limited to the item's own examination or bank. FindItem is not told which
        // copy is wanted, so this filter is what keeps it from finding the other copy of the same
        // number.
        std::unique_ptr<TtwTable> ItemTable(const TCustomOSCEItem& item)
        {
            return item.fExamNo > 0
                       ? OpenTable(QStringLiteral("osceit"), QStringLiteral("examno='%1'").arg(item.fExamNo))
                       : OpenTable(QStringLiteral("osceit"), QStringLiteral("bank='%1'").arg(item.fBankName));
        }

        int ResponseRows(const QString& condition)
        {
            return Scalar(QStringLiteral("SELECT COUNT(*) FROM osceresp WHERE ") + condition).toInt();
        }

        QStringList StoredResponseTexts(const QString& condition)
        {
            QStringList texts;
            auto table = OpenTable(QStringLiteral("osceresp"), condition);
            // Sorts by response number, so lists read before and after a save can be compared
            // entry by entry.
            table->SetIndexFieldNames(QStringLiteral("responseno"));
            for (table->First(); !table->Eof(); table->Next()) {
                texts << table->FieldByName(QStringLiteral("textlist")).AsString();
            }
            return texts;
        }
    };
} // namespace

TEST_P(ItemRows, ResponseRoundTripsEveryColumn)
{
    TOSCEResponse response;
    response.CreateResponse(0);
    FillResponse(response, 2);
    response.fNumber = 7;
    response.fVersion = 1;
    response.fLanguage = ptRolePlayer;
    // A negative item number is stored and found like any other.
    response.fItemNo = -1;
    response.fExamNo = 3;
    auto table = OpenTable(QStringLiteral("osceresp"));
    table->Append();
    response.SaveToFile(table.get());
    table->Post();

    // Printing the text and printing only the first are stored together as the single code Z.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT printtext FROM osceresp")).toString(), QStringLiteral("Z"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT esspos FROM osceresp")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT essneg FROM osceresp")).toString(), QStringLiteral("N"));
    // The set of border sides is stored as one number; left and bottom together give 9.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT borderstyle FROM osceresp")).toInt(), 9);
    // An examination's response has no bank, which is stored as NULL and not as an empty text.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT bank FROM osceresp")).isNull());

    auto reread = OpenTable(QStringLiteral("osceresp"));
    TOSCEResponse loaded;
    ASSERT_TRUE(loaded.FindResponse(reread.get(), 7, 1, ptRolePlayer, -1, 0));
    ASSERT_TRUE(loaded.LoadFromFile(reread.get()));
    EXPECT_TRUE(loaded.Compare(&response));
    EXPECT_EQ(loaded.fText, response.fText);
    EXPECT_EQ(loaded.fTextList, response.fTextList);
    // The last argument is the response number, and only number 0 was saved.
    EXPECT_FALSE(loaded.FindResponse(reread.get(), 7, 1, ptRolePlayer, -1, 1));

    loaded.fLastResp = 9;
    EXPECT_FALSE(loaded.Compare(&response)) << "a special response compares its sheet positions";
    TCustomOSCEResponse plain;
    // Compare is not symmetric. The base class ignores what only a special response checks, so the
    // same pair is unequal one way round and equal the other.
    plain.Assign(&response);
    EXPECT_FALSE(response.Compare(&plain)) << "a special response compares only with another";
    EXPECT_TRUE(plain.Compare(&response));
}

TEST_P(ItemRows, StoredPrintCodesAndFlagsRead)
{
    struct TStoredRow
    {
        QVariant PrintCode;
        const char* Flag;
        bool PrintText;
        bool PrintScore;
        bool FirstOnly;
        bool FlagRead;
    };

    // X reads as score only, Y as text, and Z as text of the first only; N, an empty text and NULL
    // print nothing. The ordinary flags accept Y, y and T as true.
    const QList<TStoredRow> rows {
        {QStringLiteral("X"), "Y", false, true, false, true},
        {QStringLiteral("Y"), "y", true, false, false, true},
        {QStringLiteral("Z"), "N", true, false, true, false},
        {QStringLiteral("N"), "T", false, false, false, true},
        {QStringLiteral(""), "n", false, false, false, false},
        {QVariant(), "", false, false, false, false},
    };
    for (int i = 0; i < rows.size(); ++i) {
        const QString flag = QString::fromLatin1(rows[i].Flag);
        // The row's index is stored as its response number, so the loop below finds each row by
        // the same index.
        Exec(QStringLiteral("INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, responseno, "
                            "printtext, esspos, essneg, multimark, takelast) VALUES (1, 1, 1, 0, 0, ?, ?, ?, ?, ?, ?)"),
             {i, rows[i].PrintCode, flag, flag, flag, flag});
    }
    auto table = OpenTable(QStringLiteral("osceresp"));
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        TCustomOSCEResponse response;
        ASSERT_TRUE(response.FindResponse(table.get(), 1, 1, 0, 0, i));
        response.LoadFromFile(table.get());
        EXPECT_EQ(response.fPrintText, rows[i].PrintText);
        EXPECT_EQ(response.fPrintScore, rows[i].PrintScore);
        EXPECT_EQ(response.fPrintFirstOnly, rows[i].FirstOnly);
        EXPECT_EQ(response.fMultiMark, rows[i].FlagRead);
        EXPECT_EQ(response.fTakeLast, rows[i].FlagRead);
        // QLatin1String compares the characters, case included; comparing the two char pointers
        // would compare addresses.
        const bool exactlyY = QLatin1String(rows[i].Flag) == QLatin1String("Y");
        EXPECT_EQ(response.fEssentialPositive, exactlyY) << "only an upper-case Y is essential";
        EXPECT_EQ(response.fEssentialNegative, exactlyY);
    }

    TCustomOSCEResponse both;
    // When both flags are set the score code X is written, and without either the code is N.
    both.fPrintText = true;
    both.fPrintScore = true;
    table->Append();
    both.SaveToFile(table.get());
    table->Post();
    EXPECT_EQ(table->FieldByName(QStringLiteral("printtext")).AsString(), QStringLiteral("X"));
    TCustomOSCEResponse neither;
    table->Append();
    neither.SaveToFile(table.get());
    table->Post();
    EXPECT_EQ(table->FieldByName(QStringLiteral("printtext")).AsString(), QStringLiteral("N"));
}

TEST_P(ItemRows, SheetPositionsAreWrittenOnlyForPredefinedOrPrintedResponses)
{
    Exec(QStringLiteral("INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, responseno, "
                        "firstresp, lastresp) VALUES (1, 1, 1, 0, 0, 0, 3, 4)"));
    auto table = OpenTable(QStringLiteral("osceresp"));
    TCustomOSCEResponse response;
    ASSERT_TRUE(response.LoadFromFile(table.get()));
    response.fFirstResp = 7;
    response.fLastResp = 8;
    // Packs both positions into one number, so 34 means first 3 and last 4.
    const auto saveAndRead = [&] {
        table->Edit();
        response.SaveToFile(table.get());
        table->Post();
        return Scalar(QStringLiteral("SELECT firstresp FROM osceresp")).toInt() * 10
               + Scalar(QStringLiteral("SELECT lastresp FROM osceresp")).toInt();
    };
    // The response now holds 7 and 8, but it is neither printed nor predefined, so saving leaves
    // the stored 3 and 4 alone.
    EXPECT_EQ(saveAndRead(), 34);
    response.fPrinting = true;
    EXPECT_EQ(saveAndRead(), 78);
    response.fPrinting = false;
    // Being predefined is enough by itself, so 1 and 2 are written with printing switched off
    // again.
    response.fPreDefined = true;
    response.fFirstResp = 1;
    response.fLastResp = 2;
    EXPECT_EQ(saveAndRead(), 12);
}

TEST_P(ItemRows, ItemRoundTripsWithItsResponsesRenumbered)
{
    TCustomOSCEItem item;
    FillItem(item);
    item.SetBorderStyle(TBorder {bsDefault});
    SaveNew(item);

    // The default border is stored as 16.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT border FROM osceit")).toInt(), 16);
    // No pass mark was set. That is NaN in memory and NULL in the table, and it must read back as
    // NaN.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT passmark FROM osceit")).isNull());
    EXPECT_EQ(ResponseRows(QStringLiteral("examno = 3 AND qnnumber = 7 AND language = 1 AND itemnumber = 0")), 3);
    // Three responses with 2 as the highest number: they were counted from 0 and did not keep 10,
    // 9 and 8.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MAX(responseno) FROM osceresp")).toInt(), 2);

    auto table = OpenTable(QStringLiteral("osceit"));
    TCustomOSCEItem loaded;
    ASSERT_TRUE(loaded.FindItem(table.get(), 7, 1, ptExaminer, 0));
    ASSERT_TRUE(loaded.LoadFromFile(table.get()));
    EXPECT_EQ(loaded.fResponsesRead, 3);
    EXPECT_TRUE(loaded.Compare(&item));
    EXPECT_EQ(loaded.fGradeText, item.fGradeText);
    EXPECT_FLOAT_EQ(loaded.MaxScore(), 6);
    EXPECT_TRUE(std::isnan(loaded.PassMark()));

    TCustomOSCEItem copy;
    copy.Assign(&loaded);
    EXPECT_TRUE(copy.Compare(&loaded));
    // Changing the copy must leave the loaded item as it was, so this also shows that Assign
    // copies the responses and does not share them.
    copy.Responses()[1].fScoreList[0] = QStringLiteral("0.5");
    EXPECT_FALSE(copy.Compare(&loaded)) << "responses compare entry by entry";
    EXPECT_FALSE(loaded.FindItem(table.get(), 7, 1, ptExaminer, 1));
}

// A save replaces the whole set of stored responses, so an emptied list must remove the three old
// rows and not leave them behind.
TEST_P(ItemRows, ItemSavedWithoutItsResponsesLeavesNone)
{
    TCustomOSCEItem item;
    FillItem(item);
    SaveNew(item);
    auto table = OpenTable(QStringLiteral("osceit"));
    TCustomOSCEItem loaded;
    ASSERT_TRUE(loaded.FindItem(table.get(), 7, 1, ptExaminer, 0));
    ASSERT_TRUE(loaded.LoadFromFile(table.get()));
    loaded.Responses().Clear();
    SaveOver(loaded);
    EXPECT_EQ(ResponseRows(QStringLiteral("1 = 1")), 0);
}

TEST_P(ItemRows, ExaminationAndBankCopiesOfOneNumberAreKeptApart)
{
    TCustomOSCEItem exam;
    FillItem(exam);
    SaveNew(exam);
    TCustomOSCEItem bank;
    FillItem(bank);
    bank.fExamNo = 0;
    bank.fBankName = QStringLiteral("B1");
    // Leaves the bank copy with two responses against the examination's three, so the counts tell
    // the copies apart.
    bank.Responses().Delete(0);
    SaveNew(bank);
    EXPECT_EQ(ResponseRows(QStringLiteral("examno = 3")), 3);
    EXPECT_EQ(ResponseRows(QStringLiteral("bank = 'B1'")), 2);

    // After these two deletions one response is left. Saving has to drop the surplus rows of
    // examination 3 only, though the bank's rows have the same number, version and language.
    exam.Responses().Delete(0);
    exam.Responses().Delete(0);
    SaveOver(exam);
    EXPECT_EQ(ResponseRows(QStringLiteral("examno = 3")), 1);
    EXPECT_EQ(ResponseRows(QStringLiteral("bank = 'B1'")), 2) << "the bank's copy is not the examination's";

    auto bankTable = ItemTable(bank);
    TCustomOSCEItem loadedBank;
    ASSERT_TRUE(loadedBank.FindItem(bankTable.get(), 7, 1, ptExaminer, 0));
    ASSERT_TRUE(loadedBank.LoadFromFile(bankTable.get()));
    EXPECT_EQ(loadedBank.Responses().Count(), 2);
    EXPECT_EQ(loadedBank.fBankName, QStringLiteral("B1"));

    // Deleting an item takes its responses along, again only those of its own copy.
    loadedBank.Delete(bankTable.get());
    EXPECT_EQ(ResponseRows(QStringLiteral("bank = 'B1'")), 0);
    EXPECT_EQ(ResponseRows(QStringLiteral("examno = 3")), 1);
}

TEST_P(ItemRows, LevelTwentyLeavesTheTextsAndAGivenEmptyResponseSetLeavesNone)
{
    TCustomOSCEItem item;
    FillItem(item);
    SaveNew(item);
    auto table = OpenTable(QStringLiteral("osceit"));
    TCustomItem plain;
    // A marker: it must survive the load without texts and be replaced by the full load that
    // follows.
    plain.fText = "kept";
    ASSERT_TRUE(plain.PartialLoadFromFile(table.get(), TCustomItem::LevelWithoutTexts));
    EXPECT_EQ(plain.fText, QByteArray("kept"));
    EXPECT_EQ(plain.fNumber, 7);
    EXPECT_FLOAT_EQ(plain.fScore, 2.5f);
    ASSERT_TRUE(plain.LoadFromFile(table.get()));
    EXPECT_EQ(plain.fText, item.fText);

    TtwQuery none;
    // Has the right columns but no rows. The table still holds three responses, so an empty result
    // proves that the given set was used in its place.
    none.SQL() = {QStringLiteral("SELECT * FROM osceresp WHERE 1 = 0")};
    none.Open();
    TCustomOSCEItem loaded;
    ASSERT_TRUE(loaded.LoadFromTables(table.get(), &none));
    EXPECT_TRUE(loaded.Responses().IsEmpty());
    EXPECT_EQ(loaded.fResponsesRead, 0);
}

TEST_P(ItemRows, ARefusedResponseLeavesTheStoredResponsesAsTheyWere)
{
    TCustomOSCEItem item;
    FillItem(item);
    item.Responses().Delete(2);
    SaveNew(item);
    const QStringList before = StoredResponseTexts(QStringLiteral("examno='3'"));
    // Makes the database refuse the third response, which comes after the first two have been
    // accepted.
    RefuseInserts(QStringLiteral("osceresp"), QStringLiteral("NEW.responseno = 2"));

    FillResponse(item.AddResponse(), 9);
    // Changes a response that is saved before the refused one, so the final comparison would show
    // a save that was only half undone.
    item.Responses()[0].fTextList = {QStringLiteral("changed")};
    auto table = ItemTable(item);
    ASSERT_TRUE(item.FindItem(table.get(), 7, 1, ptExaminer, 0));
    table->Edit();
    EXPECT_THROW(item.SaveToFile(table.get()), EDatabaseError);
    // The failed save leaves the table in edit mode, and cancelling drops the unfinished record.
    table->Cancel();
    EXPECT_EQ(StoredResponseTexts(QStringLiteral("examno='3'")), before);
}

TEST_P(ItemRows, BaseQuestionOfABankWithAQuoteInItsName)
{
    // The doubled quotation mark is SQL's way of writing one, so the bank is named o'hara.
    Exec(QStringLiteral("INSERT INTO banks (filename, name) VALUES ('o''hara', 'Quoted')"));
    Exec(QStringLiteral("INSERT INTO osce (bank, qnnumber, version, language, text, itemstyle, itemsep) "
                        "VALUES ('o''hara', 4, 2, 0, ?, 3, ')')"),
         {ItemRtf("Station text")});
    auto table = OpenTable(QStringLiteral("osce"));
    TCustomBaseQuestion question;
    question.SetBaseTableName(QStringLiteral("osce"));
    ASSERT_TRUE(question.FindQuestion(table.get(), 4, 2, 0));
    // Level 20 reads the number and bank but no texts, so fText is still empty until the full load
    // below.
    ASSERT_TRUE(question.PartialLoadFromFile(table.get(), QStringLiteral("o'hara"), 20));
    EXPECT_EQ(question.fNumber, 4);
    EXPECT_EQ(question.fBankName, QStringLiteral("o'hara"));
    EXPECT_TRUE(question.fText.isEmpty()) << "a header-only level reads no texts";

    ASSERT_TRUE(question.LoadFromFile(table.get(), QStringLiteral("o'hara")));
    EXPECT_EQ(question.fText, ItemRtf("Station text"));
    // The stored item style 3 stands for lower-case numbering.
    EXPECT_EQ(question.fItemNumbering, nsLowerCase);
    EXPECT_EQ(question.fItemSeparator, QStringLiteral(")"));

    // The whole text is taken as one bank name, which no row has. If its quotation marks ended the
    // name, the rest would be a condition true for every row and the load would succeed.
    EXPECT_FALSE(question.LoadFromFile(table.get(), QStringLiteral("x' OR '1'='1")));
    // The same question number and version exist only in language 0.
    EXPECT_FALSE(question.FindQuestion(table.get(), 4, 2, 1));
}

// Runs the cases above for the dialects; without it they would be defined but not run.
VT_INSTANTIATE_DIALECT_TESTS(ItemRows);
