#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "scanning/OSCESheet.h"
#include "scanning/RespList.h"
#include "tests/scanning/AcceptanceExam.h"
#include "tests/support/DialectTest.h"

namespace
{
    QByteArray IdRow(int page, int person, int station, int candRef)
    {
        return TAcceptanceExam::IdRow(page, person, station, candRef);
    }

    QByteArray
    Document(const QByteArray& id, const char* candNo, const char* station, const char* specials, const char* grid)
    {
        return TAcceptanceExam::Document(id, candNo, station, specials, grid);
    }

    class OSCESheetAcceptance : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            Exam = std::make_unique<TAcceptanceExam>(Db());
            SetModelPrompt(&FPrompt);
            NewSheet();
        }

        void TearDown() override
        {
            FSheet.reset();
            SetModelPrompt(nullptr);
            Exam.reset();
            TDialectTest::TearDown();
        }

        void NewSheet()
        {
            FSheet = Exam->NewSheet(Database().TempPath());
        }

        bool Accept(const QByteArray& document)
        {
            QByteArray densities(document.size(), char(10));
            return FSheet->AcceptDocument(document, densities);
        }

        int Rows(const QString& condition = QStringLiteral("1 = 1"))
        {
            return Exam->Rows(condition);
        }

        QVariant Value(const QString& column, int item, int response)
        {
            return Exam->Value(column, item, response);
        }

        QStringList Audit()
        {
            return Exam->Audit();
        }

        TScriptedPrompt FPrompt;
        std::unique_ptr<TAcceptanceExam> Exam;
        std::unique_ptr<TOSCESheet> FSheet;
    };

    TEST_P(OSCESheetAcceptance, MarkedSheetStoresOneRowPerResponse)
    {
        // The number fields disagree with the marks: the marks win.
        ASSERT_TRUE(Accept(Document(IdRow(1, 0, 1, 1), "9999", "02", " S", " B AB  P    ")));
        EXPECT_EQ(Rows(), 4);
        EXPECT_EQ(
            Rows(QStringLiteral("examno = 5 AND candref = 1 AND qnnumber = 1 AND sheettype = 0 AND examinerno = 0")),
            4);
        EXPECT_EQ(Value(QStringLiteral("responses"), 1, 1).toString(), QStringLiteral("##*B*"));
        EXPECT_EQ(Value(QStringLiteral("score"), 1, 1).toDouble(), 1.0);
        EXPECT_EQ(Value(QStringLiteral("text"), 1, 1).toString(), QStringLiteral("b"));
        EXPECT_EQ(Value(QStringLiteral("text"), 1, 2).toString(), QStringLiteral("x,y"));
        EXPECT_EQ(Value(QStringLiteral("score"), 1, 2).toDouble(), 2.0);
        // The grade in the grid's third row, the special in the second special box.
        EXPECT_EQ(Value(QStringLiteral("text"), 0, 1).toString(), QStringLiteral("Pass"));
        EXPECT_EQ(Value(QStringLiteral("score"), 0, 1).toDouble(), 2.0);
        EXPECT_EQ(Value(QStringLiteral("score"), 0, 2).toDouble(), 1.5);
        EXPECT_EQ(Value(QStringLiteral("scanned"), 0, 2).toInt(), 1);
        ASSERT_EQ(FSheet->ScanLog().size(), 1);
        EXPECT_TRUE(FSheet->ScanLog().first().endsWith(
            QStringLiteral("Candidate No. 0007, Station No. 1, Sheet No. 1 - Sheet Accepted.")));
        EXPECT_TRUE(Audit().isEmpty());
    }

    TEST_P(OSCESheetAcceptance, UnknownCandidateIsCreatedOnlyWithScanCandidates)
    {
        FSheet->SetPage(1);
        EXPECT_FALSE(Accept(Document(IdRow(0, 0, 0, 0), "0042", "01", " S", " B AB  P    ")));
        EXPECT_EQ(Rows(), 0);
        EXPECT_TRUE(FSheet->ScanLog().first().contains(QStringLiteral("Candidate number 0042 not found on file. ")));
        Exam->OSCE.fScanCandidates = true;
        ASSERT_TRUE(Accept(Document(IdRow(0, 0, 0, 0), "0042", "01", " S", " B AB  P    ")));
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT candname FROM cands WHERE candref = 2")).toString(),
                  QStringLiteral("0042"));
        EXPECT_EQ(Rows(QStringLiteral("candref = 2")), 4);
    }

    TEST_P(OSCESheetAcceptance, StationOutOfRangeOrNotScannedIsRejected)
    {
        FSheet->SetPage(1);
        EXPECT_FALSE(Accept(Document(IdRow(0, 0, 0, 0), "0007", "07", " S", " B AB  P    ")));
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("Station number 7 out of range. ")));
        EXPECT_FALSE(Accept(Document(IdRow(0, 0, 0, 0), "0007", "xx", " S", " B AB  P    ")));
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("Station Number 'xx' invalid")));
        EXPECT_EQ(Rows(), 0);
    }

    TEST_P(OSCESheetAcceptance, SheetAlreadyReadIsOverwrittenOrSkipped)
    {
        const QByteArray first = Document(IdRow(1, 0, 1, 1), "    ", "  ", " S", " B AB  P    ");
        const QByteArray second = Document(IdRow(1, 0, 1, 1), "    ", "  ", " S", "  CAB  P    ");
        ASSERT_TRUE(Accept(first));
        FPrompt.AddYesNoToAllAnswers({ynNo});
        EXPECT_FALSE(Accept(second));
        EXPECT_EQ(Value(QStringLiteral("text"), 1, 1).toString(), QStringLiteral("b"));
        EXPECT_TRUE(FSheet->ScanLog().last().endsWith(QStringLiteral("Sheet No. 1 -  - Sheet Rejected.")));
        ASSERT_EQ(Audit().size(), 1);
        EXPECT_TRUE(Audit().first().startsWith(QStringLiteral("Scanning: ")));
        EXPECT_TRUE(Audit().first().endsWith(QStringLiteral("Sheet already read.  in Exam 5 (Skipped)")));
        FSheet->ScanOptions().Include(soAutoOverwrite);
        const int asked = FPrompt.Count();
        ASSERT_TRUE(Accept(second));
        EXPECT_EQ(FPrompt.Count(), asked);
        EXPECT_EQ(Rows(), 4);
        EXPECT_EQ(Value(QStringLiteral("text"), 1, 1).toString(), QStringLiteral("c"));
    }

    TEST_P(OSCESheetAcceptance, ReviewStopKeepsOrRejectsTheSheet)
    {
        FSheet->ScanOptions().Include(soStopOnMulti);
        int reviews = 0;
        TOSCESheet::SetReviewHandler([&reviews](const TSheetReview& review) {
            ++reviews;
            TCandRespItem& item = (*review.List)[0].CandRespList[0];
            EXPECT_EQ(item.Text, QStringLiteral(">"));
            item.Text = QStringLiteral("b");
            item.Score = 1;
            return reviews == 1;
        });
        const QByteArray ambiguous = Document(IdRow(1, 0, 1, 1), "    ", "  ", " S", " BCAB  P    ");
        ASSERT_TRUE(Accept(ambiguous));
        EXPECT_EQ(Value(QStringLiteral("text"), 1, 1).toString(), QStringLiteral("b"));
        EXPECT_EQ(Value(QStringLiteral("responses"), 1, 1).toString(), QStringLiteral("#>*BC"));
        FSheet->ScanOptions().Include(soAutoOverwrite);
        EXPECT_FALSE(Accept(ambiguous));
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("Sheet rejected by operator. ")));
        EXPECT_EQ(reviews, 2);
    }

    TEST_P(OSCESheetAcceptance, FailedWriteStoresNothingAndTheNextSheetGoesIn)
    {
        Exam->OSCE.fScanCandidates = true;
        FSheet->SetPage(1);
        if (Kind() == TSqlDialectKind::skSQLite) {
            ExecSql(Db(),
                    QStringLiteral("CREATE TRIGGER vt_refuse BEFORE INSERT ON candresps WHEN NEW.itemnumber = 0 "
                                   "AND NEW.responseno = 1 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        } else {
            ExecSql(Db(),
                    QStringLiteral("CREATE FUNCTION vt_refuse() RETURNS trigger AS $$ BEGIN IF NEW.itemnumber = 0 "
                                   "AND NEW.responseno = 1 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
                                   "LANGUAGE plpgsql"));
            ExecSql(Db(),
                    QStringLiteral("CREATE TRIGGER vt_refuse BEFORE INSERT ON candresps FOR EACH ROW "
                                   "EXECUTE FUNCTION vt_refuse()"));
        }
        FPrompt.AddAnswers({pbOK});
        EXPECT_FALSE(Accept(Document(IdRow(0, 0, 0, 0), "0042", "01", " S", " B AB  P    ")));
        EXPECT_EQ(Rows(), 0);
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 1);
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("An Error occurred during data transfer")));
        ASSERT_EQ(Audit().size(), 1);
        EXPECT_TRUE(Audit().first().endsWith(QStringLiteral("(Rejected)")));
        ExecSql(Db(),
                QStringLiteral("DROP TRIGGER vt_refuse")
                    + (Kind() == TSqlDialectKind::skSQLite ? QString() : QStringLiteral(" ON candresps")));
        ASSERT_TRUE(Accept(Document(IdRow(0, 0, 0, 0), "0007", "01", " S", " B AB  P    ")));
        EXPECT_EQ(Rows(QStringLiteral("candref = 1")), 4);
    }

    TEST_P(OSCESheetAcceptance, IdentificationFieldOfAnotherLengthRaises)
    {
        Exam->Def.fSheetIDLength = 31;
        EXPECT_THROW(Accept(Document(IdRow(1, 0, 1, 1).left(31), "    ", "  ", " S", " B AB  P    ")), EConvertError);
        EXPECT_EQ(Rows(), 0);
    }

    VT_INSTANTIATE_DIALECT_TESTS(OSCESheetAcceptance);
} // namespace
