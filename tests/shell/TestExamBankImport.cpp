/*
 * Imports a bank examination into the main database and checks the lookup of an earlier copy,
 * saving under a new number, overwriting and rolling back. Two connections are in play: the bank
 * supplies the header and questions, the main database receives them. Most tests prepare an
 * earlier copy, load the bank examination under a chosen number, call SaveBankExam and compare the
 * rows that are then stored. The open table is shared by the lookup and the loaded examinations,
 * while results are read by SQL past its filter.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "data/dmOSCEADOData.h"
#include "data/twTable.h"
#include "model/OSCE.h"
#include "shell/ExamListCommands.h"
#include "tests/model/BankFixture.h"
#include "tests/model/ModelDatabaseFixture.h"

using namespace Qt::StringLiterals;

namespace
{
    // The bank examination 40 of the questions "Three" and "Four" of the bank B1, imported into an examination
    // database (of the same dialect) through its examination table.
    class ExamBankImport : public TBankTest
    {
    protected:
        // The bank's questions 3 and 4 become the stations 1 and 2, so a mix-up of question number
        // and station number shows up in the station lists.
        void SetUpDatabase() override
        {
            TBankTest::SetUpDatabase();
            AddBankExam(BankExamNo, qsOSCE, 1);
            AddBank(u"B1"_s);
            AddOsceQuestion(u"B1"_s, 3, 1, u"Three"_s);
            AddOsceQuestion(u"B1"_s, 4, 1, u"Four"_s);
            AddExamQuestion(1, u"B1"_s, 3, 1);
            AddExamQuestion(2, u"B1"_s, 4, 1);
            FExams = std::make_unique<TtwTable>();
            FExams->SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
            FExams->SetTableName(u"exams"_s);
            FExams->Open();
            // The list hides deleted examinations.
            FExams->SetFilter(u"status <> 4"_s);
            // Setting the filter text alone hides nothing; filtering has to be switched on as
            // well.
            FExams->SetFiltered(true);
        }

        void TearDown() override
        {
            // Released before the base fixture takes the databases down.
            FExams.reset();
            TBankTest::TearDown();
        }

        // An earlier import of the bank examination as examination 6 with the stations 1 "Old" and 9 "Kept".
        void AddEarlierImport(TExamStatus status)
        {
            QSqlDatabase main = MainDb();
            // The bank examination's number in bnexamno is what makes this row recognizable as a
            // copy; its name and its own number 6 say nothing about the bank.
            ExecSql(
                main,
                u"INSERT INTO exams (examno, version, status, examname, bnexamno) VALUES (6, -1, ?, 'Old copy', ?)"_s,
                {int(status), BankExamNo});
            // Station 1 also exists in the bank examination, station 9 does not. An overwrite that
            // merely updated matching stations would leave 9 behind.
            for (const auto& [number, title] : {std::pair {1, "Old"}, std::pair {9, "Kept"}}) {
                ExecSql(main,
                        u"INSERT INTO osce (examno, qnnumber, version, language, title) VALUES (6, ?, 1, 0, ?)"_s,
                        {number, QString::fromLatin1(title)});
            }
            // The rows were written by SQL behind the open table's back, so it has to read them
            // again.
            FExams->Refresh();
        }

        // The bank examination as the import loads it, numbered as the dialog left it.
        std::unique_ptr<TOSCE> Loaded(int examNo)
        {
            auto exam = std::make_unique<TOSCE>(FGlobals.get(), FExams.get());
            // A failed load is reported here, but the test goes on with the examination as it is.
            EXPECT_TRUE(exam->LoadFromBN(BankDb(), BankExamNo));
            // Set after loading, so that the number chosen by the test is the one that counts when
            // saving.
            exam->fExamNo = examNo;
            return exam;
        }

        QVariant MainScalar(const QString& sql, const QVariantList& values = {})
        {
            QSqlDatabase main = MainDb();
            return SqlScalar(main, sql, values);
        }

        // "number:title" of the examination's stations in number order.
        QStringList Stations(int examNo)
        {
            QSqlDatabase main = MainDb();
            // Station lists are compared as a whole, so the order has to be fixed by the query.
            QSqlQuery rows =
                ExecSql(main, u"SELECT qnnumber, title FROM osce WHERE examno = ? ORDER BY qnnumber"_s, {examNo});
            QStringList stations;
            while (rows.next()) {
                stations << rows.value(0).toString() + u':' + rows.value(1).toString();
            }
            return stations;
        }

        // "number:name:status" of every examination row.
        QStringList Exams()
        {
            // Asks the database and not FExams, whose filter would leave out a deleted
            // examination.
            QSqlDatabase main = MainDb();
            QSqlQuery rows = ExecSql(main, u"SELECT examno, examname, status FROM exams ORDER BY examno"_s);
            QStringList exams;
            while (rows.next()) {
                exams << u"%1:%2:%3"_s.arg(
                    rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString());
            }
            return exams;
        }

        // Examinations made by the tests hold a plain pointer to this table and must be gone
        // before TearDown releases it.
        std::unique_ptr<TtwTable> FExams;
    };
} // namespace

TEST_P(ExamBankImport, FindsTheEarlierImportWhateverTheFilterHides)
{
    // With no copy present the lookup gives an empty result, not an error.
    EXPECT_FALSE(FindBankExamCopy(*FExams, BankExamNo).has_value());
    AddEarlierImport(esDeleted);
    // The copy has the status the filter hides, yet it must be found: otherwise a deleted import
    // would look as if it had never been made.
    const auto copy = FindBankExamCopy(*FExams, BankExamNo);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->ExamNo, 6);
    EXPECT_TRUE(copy->Deleted);
    // However the lookup gets past the filter, the list must have its filter back afterwards.
    EXPECT_EQ(FExams->Filter(), u"status <> 4"_s);
    // The match is on the bank examination's number, so the copy of another one is not reported.
    EXPECT_FALSE(FindBankExamCopy(*FExams, BankExamNo + 1).has_value());
}

TEST_P(ExamBankImport, ANewExaminationGetsTheHeaderAndTheStations)
{
    AddEarlierImport(esInactive);
    auto exam = Loaded(7);
    // The third argument is false, so nothing may be overwritten; number 7 is free and the save
    // succeeds although a copy exists under 6.
    EXPECT_TRUE(SaveBankExam(*exam, BankDb(), false, u"ann"_s));
    EXPECT_EQ(Exams(), QStringList({u"6:Old copy:1"_s, u"7:Spring finals:1"_s}));
    EXPECT_EQ(MainScalar(u"SELECT bnexamno FROM exams WHERE examno = 7"_s).toInt(), BankExamNo);
    // The bank examination's version 2 is the bank's: the examination is found by its number.
    EXPECT_EQ(MainScalar(u"SELECT version FROM exams WHERE examno = 7"_s).toInt(), -1);
    TOSCE found(FGlobals.get(), FExams.get());
    EXPECT_TRUE(found.Find(7, false));
    EXPECT_EQ(MainScalar(u"SELECT changedby FROM exams WHERE examno = 7"_s).toString(), u"ann"_s);
    EXPECT_EQ(Stations(7), QStringList({u"1:Three"_s, u"2:Four"_s}));
    // The earlier import is kept as it was.
    EXPECT_EQ(Stations(6), QStringList({u"1:Old"_s, u"9:Kept"_s}));
}

TEST_P(ExamBankImport, ANumberTakenMeanwhileWritesNothing)
{
    AddEarlierImport(esInactive);
    auto exam = Loaded(6);
    // A number in use is answered with false, not with an exception, and neither the header nor
    // the stations under it are touched.
    EXPECT_FALSE(SaveBankExam(*exam, BankDb(), false, u"ann"_s));
    EXPECT_EQ(Exams(), QStringList({u"6:Old copy:1"_s}));
    EXPECT_EQ(Stations(6), QStringList({u"1:Old"_s, u"9:Kept"_s}));
}

TEST_P(ExamBankImport, OverwritingReplacesTheRowAndItsStations)
{
    // A deleted earlier import comes back with the bank's status.
    for (const TExamStatus status : {esInactive, esDeleted}) {
        SCOPED_TRACE(int(status));
        AddEarlierImport(status);
        auto exam = Loaded(6);
        bool told = false;
        // The callback is for an earlier import that has vanished. Here the row is still there, so
        // it must stay silent.
        EXPECT_TRUE(SaveBankExam(*exam, BankDb(), true, u"ann"_s, [&told] { told = true; }));
        EXPECT_FALSE(told);
        // Both passes end with status 1, also the one that started from a deleted row.
        EXPECT_EQ(Exams(), QStringList({u"6:Spring finals:1"_s}));
        // The stations are replaced as a set: "Old" gives way to "Three", and station 9 is gone.
        EXPECT_EQ(Stations(6), QStringList({u"1:Three"_s, u"2:Four"_s}));
        QSqlDatabase main = MainDb();
        // The next pass inserts examination 6 and its stations again, so both tables have to be
        // emptied first.
        ExecSql(main, u"DELETE FROM osce"_s);
        ExecSql(main, u"DELETE FROM exams"_s);
    }
}

TEST_P(ExamBankImport, AnEarlierImportGoneMeanwhileIsAddedAsNew)
{
    auto exam = Loaded(6);
    bool told = false;
    // Overwriting is asked for, but there is no examination 6. The save goes ahead as an insertion
    // and the callback reports the difference.
    EXPECT_TRUE(SaveBankExam(*exam, BankDb(), true, u"ann"_s, [&told] { told = true; }));
    EXPECT_TRUE(told);
    EXPECT_EQ(Exams(), QStringList({u"6:Spring finals:1"_s}));
    EXPECT_EQ(Stations(6), QStringList({u"1:Three"_s, u"2:Four"_s}));
}

TEST_P(ExamBankImport, AFailingStationLeavesNoTrace)
{
    AddEarlierImport(esInactive);
    QSqlDatabase main = MainDb();
    // Inserts are refused for the items of station 2 only, so the failure comes in the middle of a
    // save and not at its start.
    RefuseInserts(main, Kind(), u"osceit"_s, u"NEW.qnnumber = 2"_s);
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        // Adding uses the free number 7, overwriting the number 6 of the earlier import; both ways
        // have to roll back.
        auto exam = Loaded(overwrite ? 6 : 7);
        EXPECT_ANY_THROW(SaveBankExam(*exam, BankDb(), overwrite, u"ann"_s));
        // In the overwriting pass this means that the replaced header and stations are back as
        // well.
        EXPECT_EQ(Exams(), QStringList({u"6:Old copy:1"_s}));
        EXPECT_EQ(Stations(6), QStringList({u"1:Old"_s, u"9:Kept"_s}));
        EXPECT_EQ(MainScalar(u"SELECT COUNT(*) FROM osce WHERE examno = 7"_s).toInt(), 0);
    }
}

// A TEST_P runs through an instantiation alone; without this line the tests above would not be
// executed.
VT_INSTANTIATE_DIALECT_TESTS(ExamBankImport);
