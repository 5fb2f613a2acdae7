/*
 * Saves the stations of an examination as questions of a bank and checks both ends of the link.
 * The fixture writes the stations, items and responses by SQL before the save reads them.
 * Afterwards each station in the main database must name its bank and question number, and that
 * number must lead to the right question in the bank.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "model/OSCE.h"
#include "shell/ExamBankSave.h"
#include "tests/model/BankFixture.h"
#include "tests/model/ModelDatabaseFixture.h"

using namespace Qt::StringLiterals;

namespace
{
    // Examination 3 with two stations of an item and a response each, saved into the bank CARDIO.
    class ExamBankSave : public TBankTest
    {
    protected:
        void SetUpDatabase() override
        {
            TBankTest::SetUpDatabase();
            // The bank has to exist beforehand: saving to an unknown one stores nothing.
            AddBank(u"CARDIO"_s);
            QSqlDatabase main = MainDb();
            for (int station = 1; station <= 2; ++station) {
                ExecSql(
                    main,
                    u"INSERT INTO osce (examno, qnnumber, version, language, title, text) VALUES (?, ?, 1, 0, ?, ?)"_s,
                    {ExamNo, station, u"Station %1"_s.arg(station), TestRtf(u"Text %1"_s.arg(station))});
                // The item hangs on its station by examination, station number, version and
                // language; the response below repeats these and adds item number 0.
                ExecSql(
                    main,
                    u"INSERT INTO osceit (examno, qnnumber, version, language, itemnumber, text) VALUES (?, ?, 1, 0, "
                    "0, ?)"_s,
                    {ExamNo, station, TestRtf(u"Item"_s)});
                ExecSql(
                    main,
                    u"INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, responseno, scorelist) "
                    "VALUES (?, ?, 1, 0, 0, 0, '0,1')"_s,
                    {ExamNo, station});
            }
        }
    };

    TEST_P(ExamBankSave, EveryStationBecomesAQuestionAndKnowsItsNumber)
    {
        // Collects the station numbers passed to the callback, which must come once per station
        // and in order.
        QList<int> saving;
        EXPECT_EQ(SaveExamStationsToBank(*FExam, BankDb(), u"CARDIO"_s, [&saving](int n) { saving << n; }), 2);
        EXPECT_EQ(saving, (QList<int> {1, 2}));
        EXPECT_EQ(BankCount(u"qn"_s, u"bank = 'CARDIO'"_s), 2);
        QSqlDatabase main = MainDb();
        for (int station = 1; station <= 2; ++station) {
            // The bank's number for the question is read back instead of being assumed, then used
            // to look the question up.
            const QVariant number =
                SqlScalar(main, u"SELECT banknumber FROM osce WHERE examno = ? AND qnnumber = ?"_s, {ExamNo, station});
            EXPECT_EQ(
                SqlScalar(main, u"SELECT bankname FROM osce WHERE examno = ? AND qnnumber = ?"_s, {ExamNo, station})
                    .toString(),
                u"CARDIO"_s);
            // A count of 1 under both number and title shows that station 1 points to "Station 1"
            // and not to its neighbour.
            EXPECT_EQ(BankCount(u"qn"_s,
                                u"bank = 'CARDIO' AND number = ? AND title = ?"_s,
                                {number, u"Station %1"_s.arg(station)}),
                      1);
        }
        // The examination's own items keep their examination keys.
        EXPECT_EQ(SqlScalar(main, u"SELECT COUNT(*) FROM osceit WHERE examno = ? AND bank IS NULL"_s, {ExamNo}).toInt(),
                  2);
    }

    TEST_P(ExamBankSave, ABankThatIsNotThereSavesNothing)
    {
        // An unknown bank gives a count of 0 and no exception. The callback may be left out.
        EXPECT_EQ(SaveExamStationsToBank(*FExam, BankDb(), u"NOBANK"_s), 0);
        QSqlDatabase main = MainDb();
        EXPECT_EQ(SqlScalar(main, u"SELECT COUNT(*) FROM osce WHERE bankname IS NOT NULL"_s).toInt(), 0);
    }

    VT_INSTANTIATE_DIALECT_TESTS(ExamBankSave);
} // namespace
