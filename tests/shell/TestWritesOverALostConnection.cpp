/*
 * On PostgreSQL, a test here prepares a write while the connection is live, ends the other
 * sessions of the database from a second connection, and only then runs the write. It passes if
 * the write raises a lost connection and the row counts of osce, exams and userconfig stay as they
 * were. A prepared write is a closure that holds what it needs past the cut, either its own tables
 * and objects or a reference to the fixture's session. Counting goes through the second
 * connection, the one session the cut spares.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/DatabaseIniFile.h"
#include "data/dmOSCEADOData.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "reporting/FeedbackOptions.h"
#include "shell/ExamListCommands.h"
#include "shell/ExamTemplateWrites.h"
#include "shell/StationCreation.h"
#include "tests/shell/ExamTableFixture.h"
#include "tests/support/ReadCut.h"

// Writes that read their list or settings again at their end, also after a failure, meet a connection whose session
// another session ended: that read must not end the program from its scope guard, the write raises the lost
// connection, and nothing of it is stored.
namespace
{
    // The false keeps QSqlDatabase::database from opening the connection when it is closed, so
    // asking for the handle does not itself start a new session.
    QSqlDatabase MainConnection()
    {
        return QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false);
    }

    // Readies a write on the live connection and answers the write itself, run once the session is gone.
    using TPrepare = std::function<std::function<void()>(TGlobals& session)>;

    // The table is opened here, while the session lives, so that the insertion and not the opening
    // meets the loss. The station is built only when the closure runs.
    std::function<void()> NewStation(bool nextNumber)
    {
        auto table = std::make_shared<TtwExamTable>(5);
        table->SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
        table->SetTableName(QStringLiteral("osce"));
        table->Open();
        auto exam = std::make_shared<TOSCE>(nullptr);
        exam->fExamNo = 5;
        return [table, exam, nextNumber] {
            TOSCEStation station(exam.get());
            station.fExamNo = 5;
            station.Header().fNumber = 1;
            station.SetTitle(QStringLiteral("Mine"));
            if (nextNumber) {
                InsertStationWithNextNumber(*table, station);
            } else {
                InsertNewStation(*table, station);
            }
        };
    }

    // The closure must hold the table as well as the examination: the examination gets only the
    // bare pointer from table.get(), and the table would otherwise be destroyed when this function
    // returns.
    std::function<void()> ExamWrite(TGlobals& session, const std::function<void(TOSCE& exam)>& write)
    {
        auto table = std::make_shared<TtwTable>();
        table->SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
        table->SetTableName(QStringLiteral("exams"));
        table->Open();
        auto exam = std::make_shared<TOSCE>(&session, table.get());
        exam->fExamNo = 5;
        exam->fName = QStringLiteral("Mine");
        return [table, exam, write] { write(*exam); };
    }

    class WritesOverALostConnection : public TExamTableTest
    {
    protected:
        // Ends every session of the test's database but the one that ends them.
        void EndSessions()
        {
            // Opened on the first cut and kept, because the session that ends the others is the
            // one left to count the rows.
            if (!FOther.isValid()) {
                FOther = Database().OpenConnection();
            }
            // At least one session must have ended, or the write would run on a live connection
            // and the test would prove nothing.
            ASSERT_GE(TestSupport::CutOtherSessions(FOther, TestSupport::scTerminate), 1);
        }

        // Usable only after EndSessions, which opens FOther.
        int Rows(const QString& sql)
        {
            return SqlScalar(FOther, sql).toInt();
        }

        void ExpectTheLossRaisedAndNothingStored(const TPrepare& prepare)
        {
            if (Kind() != TSqlDialectKind::skPostgreSQL) {
                GTEST_SKIP() << "a SQLite database has no server to lose";
            }
            // The order matters: prepare on the live connection, cut, count, write. Counting after
            // the preparation puts whatever that stored into the starting figures. With 3
            // examinations counted here, a fourth after the write means that something of it was
            // stored.
            const std::function<void()> write = prepare(*FGlobals);
            EndSessions();
            const int stations = Rows(QStringLiteral("SELECT COUNT(*) FROM osce"));
            const int exams = Rows(QStringLiteral("SELECT COUNT(*) FROM exams"));
            const int settings = Rows(QStringLiteral("SELECT COUNT(*) FROM userconfig"));
            // Stays false both when the write returns normally and when it raises some other
            // std::exception, so either case fails the check below.
            bool lost = false;
            try {
                write();
            } catch (const std::exception& error) {
                lost = IsConnectionLost(error);
            }
            EXPECT_TRUE(lost);
            EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM osce")), stations);
            EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM exams")), exams);
            EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM userconfig")), settings);
        }

        QSqlDatabase FOther;
    };

    TEST_P(WritesOverALostConnection, ANewStation)
    {
        ExpectTheLossRaisedAndNothingStored([](TGlobals&) { return NewStation(false); });
    }

    TEST_P(WritesOverALostConnection, AStationWithTheNextNumber)
    {
        ExpectTheLossRaisedAndNothingStored([](TGlobals&) { return NewStation(true); });
    }

    TEST_P(WritesOverALostConnection, TheExaminationSavedAsTheTemplate)
    {
        ExpectTheLossRaisedAndNothingStored([](TGlobals& session) {
            return ExamWrite(session, [](TOSCE& exam) { SaveExamAsTemplate(exam, QStringLiteral("ann")); });
        });
    }

    TEST_P(WritesOverALostConnection, ANewExamination)
    {
        ExpectTheLossRaisedAndNothingStored([](TGlobals& session) {
            return ExamWrite(session, [](TOSCE& exam) { InsertNewExam(exam, QStringLiteral("ann")); });
        });
    }

    TEST_P(WritesOverALostConnection, TheTemplateSettingsReadAgain)
    {
        ExpectTheLossRaisedAndNothingStored([](TGlobals& session) {
            // The template is the current root already: only its read again meets the lost connection.
            session.SetExamGlobals(0);
            // Holding the session by reference is enough, since the write runs before the helper
            // that passed it in returns.
            return std::function<void()>([&session] { session.SetExamGlobals(0); });
        });
    }

    // The root is changed while the connection is live, which leaves the saving of default options
    // as the step that meets the loss.
    TEST_P(WritesOverALostConnection, TheFeedbackOptionsStored)
    {
        ExpectTheLossRaisedAndNothingStored([](TGlobals&) {
            auto ini = std::make_shared<TDatabaseIniFile>(MainConnection());
            ini->ChangeRoot(QStringLiteral("exam5"), true);
            return std::function<void()>([ini] { TFeedbackOptions().Save(*ini); });
        });
    }

    VT_INSTANTIATE_DIALECT_TESTS(WritesOverALostConnection);
} // namespace
