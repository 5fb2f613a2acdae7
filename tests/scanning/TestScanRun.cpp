#include <algorithm>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseErrors.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "scanning/ComParams.h"
#include "scanning/NCSScanner.h"
#include "scanning/OMRParams.h"
#include "scanning/OSCESheet.h"
#include "scanning/ScanRun.h"
#include "scanning/Scanner.h"
#include "scanning/SerialLink.h"
#include "scanning/Sheet.h"
#include "tests/scanning/AcceptanceExam.h"
#include "tests/scanning/ActingPrompt.h"
#include "tests/scanning/DecodeLines.h"
#include "tests/scanning/NCSReader.h"
#include "tests/scanning/ScanEnvironment.h"
#include "tests/scanning/ScanTextRecorder.h"
#include "tests/scanning/ScanningFixture.h"
#include "tests/support/DialectTest.h"
#include "tests/support/EventWait.h"
#include "tests/support/ReadCut.h"

namespace
{
    constexpr int ReaderPort = 3;
    // Time-outs of 54 ticks pass in about a quarter of a second.
    constexpr int RunTickMs = 5;

    // A good sheet of candidate 0007 at station 1: response b, the multi-mark response x and y, grade Pass and the
    // special.
    QByteArray GoodDocument()
    {
        return TAcceptanceExam::Document(TAcceptanceExam::IdRow(1, 0, 1, 1), "    ", "  ", " S", " B AB  B    ");
    }

    // Two options of the first response marked alike.
    QByteArray AmbiguousDocument()
    {
        return TAcceptanceExam::Document(TAcceptanceExam::IdRow(1, 0, 1, 1), "    ", "  ", " S", " BC    B    ");
    }

    // A scan run over an NCS reader on a pseudo-terminal, into the acceptance examination on each dialect.
    class ScanRunTest : public TestSupport::TDialectTest, public TScanEnvironment
    {
    protected:
        void SetUpDatabase() override
        {
            ResetScannerTimerTrigger();
            Exam = std::make_unique<TAcceptanceExam>(Db());
            Reader = std::make_unique<TNCSReader>(ReaderPort, ncsStandard);
            TOMRParams omr;
            omr.Scanner = stNCSOpscan;
            omr.Config = ncsStandard;
            omr.SetParams();
            SetPort(ReaderPort, false);
            Sheet = Exam->NewSheet(Database().TempPath());
            Sheet->SetDecodeList(TAcceptanceExam::DecodeLines());
            Run.SetSheet(Sheet.get());
        }

        void TearDown() override
        {
            Sheet.reset();
            Reader.reset();
            Exam.reset();
            TDialectTest::TearDown();
        }

        static void SetPort(int port, bool autoDetect)
        {
            TComParams com;
            com.GetParams();
            com.Port = port;
            com.Baud = 38400;
            com.AutoDetectPort = autoDetect;
            com.SetParams();
        }

        void Prepare()
        {
            ASSERT_TRUE(Run.Prepare());
            Run.Scanner()->findChild<ISerialLink*>()->SetTickMs(RunTickMs);
        }

        // Runs until the sheets are counted, then presses Done.
        TScanErrorCode RunUntilCounted(int sheets)
        {
            const auto countDone = [this, sheets](const QString&) {
                if (Good.Text().toInt() + Bad.Text().toInt() >= sheets) {
                    Run.Cancel();
                }
            };
            Good.OnText = countDone;
            Bad.OnText = countDone;
            // A run that hangs ends all the same.
            QTimer::singleShot(TestSupport::EventWaitMs, &FTestScope, [this] { Run.Cancel(); });
            return Run.ScanLoop({&Action, &Status, &Message, &Good, &Bad}, {});
        }

        bool Shown(const QString& text) const
        {
            return std::any_of(FPrompt.Messages().begin(), FPrompt.Messages().end(), [&](const TPromptMessage& m) {
                return m.Text == text;
            });
        }

        TScriptedPrompt FPrompt;
        TPromptScope FPromptScope {FPrompt};
        std::unique_ptr<TAcceptanceExam> Exam;
        std::unique_ptr<TNCSReader> Reader;
        std::unique_ptr<TOSCESheet> Sheet;
        TScanRun Run;
        TScanTextRecorder Action;
        TScanTextRecorder Status;
        TScanTextRecorder Message;
        TScanTextRecorder Good;
        TScanTextRecorder Bad;
        // The timers of a test end with it.
        QObject FTestScope;
    };

    TEST_P(ScanRunTest, AGoodSheetIsStoredALengthErrorAndAnAmbiguousSheetRejected)
    {
        Sheet->ScanOptions() = {soRejectMulti, soLogErrors};
        Reader->QueueSheet(TNCSReader::Encode(ncsStandard, TAcceptanceExam::ReaderImage(GoodDocument())));
        Reader->QueueSheet(TNCSReader::Encode(ncsStandard, TAcceptanceExam::ReaderImage(GoodDocument(), 39)));
        Reader->QueueSheet(TNCSReader::Encode(ncsStandard, TAcceptanceExam::ReaderImage(AmbiguousDocument())));
        Prepare();
        EXPECT_EQ(RunUntilCounted(3), seNoError);
        EXPECT_EQ(Good.Text(), QStringLiteral("1"));
        EXPECT_EQ(Bad.Text(), QStringLiteral("2"));
        EXPECT_EQ(Exam->Rows(QStringLiteral("examno = 5 AND candref = 1 AND qnnumber = 1 AND sheettype = 0")), 4);
        EXPECT_EQ(Exam->Rows(), 4);
        EXPECT_EQ(Exam->Value(QStringLiteral("text"), 1, 1).toString(), QStringLiteral("b"));
        EXPECT_EQ(Exam->Value(QStringLiteral("text"), 1, 2).toString(), QStringLiteral("x,y"));
        EXPECT_EQ(Exam->Value(QStringLiteral("text"), 0, 1).toString(), QStringLiteral("Pass"));
        EXPECT_EQ(Exam->Value(QStringLiteral("score"), 0, 2).toDouble(), 1.5);
        EXPECT_TRUE(Shown(
            QStringLiteral("Sheet error\r\nIncorrect sheet fed\r\n\r\nFront Sheet length 39\r\nRear Sheet length 0")));

        // The scan log: one line per document accepted or rejected, readable by its owner only.
        QFile log(Sheet->ScanLogFile());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("Station No. 1, Sheet No. 1 - Sheet Accepted.")));
        EXPECT_TRUE(lines.at(1).contains(QStringLiteral("Multiple marks on sheet. ")));
        EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("Sheet Rejected.")));
        EXPECT_EQ(QFileInfo(log).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
        EXPECT_TRUE(Shown(QStringLiteral("View Scan Log?")));
        // The port is closed afterwards.
        EXPECT_FALSE(Run.Scanner()->findChild<ISerialLink*>()->IsOpen());
    }

    TEST_P(ScanRunTest, ACableCutMidSheetStoresNothingOfItAndKeepsTheSheetsBefore)
    {
        Reader->QueueSheet(TNCSReader::Encode(ncsStandard, TAcceptanceExam::ReaderImage(GoodDocument())));
        const QByteArray other =
            TAcceptanceExam::Document(TAcceptanceExam::IdRow(1, 0, 1, 0), "0042", "  ", " S", "A  A    C   ");
        Reader->QueueSheet(TNCSReader::Encode(ncsStandard, TAcceptanceExam::ReaderImage(other)));
        Exam->OSCE.fScanCandidates = true;
        Good.OnText = [this](const QString& count) {
            if (count == QStringLiteral("1")) {
                Reader->CutNextSheetAfter = 20;
            }
        };
        // The reader stops answering: Cancel ends the run.
        FPrompt.AddAnswers({pbCancel});
        Prepare();
        // A line failure that never arrives fails the test rather than hanging it.
        QTimer::singleShot(TestSupport::EventWaitMs, &FTestScope, [this] { Run.Cancel(); });
        EXPECT_EQ(Run.ScanLoop({&Action, &Status, &Message, &Good, &Bad}, {}), seNoError);
        EXPECT_TRUE(Run.Cancelled());
        EXPECT_TRUE(FPrompt.LastText().startsWith(QStringLiteral("The scanner is not responding")));
        EXPECT_EQ(Good.Text(), QStringLiteral("1"));
        EXPECT_EQ(Bad.Text(), QStringLiteral("0"));
        EXPECT_EQ(Exam->Rows(), 4);
        EXPECT_EQ(Exam->Rows(QStringLiteral("candref = 1")), 4);
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 1);
    }

    // The server ends the session while the reader is ready: the sheet's store meets a lost connection, which the
    // scan says as such (never as a port or a reader problem) and stores nothing of.
    TEST_P(ScanRunTest, ASessionEndedBeforeASheetIsSaidAsALostConnection)
    {
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            GTEST_SKIP() << "a SQLite database has no server to lose";
        }
        Reader->QueueSheet(TNCSReader::Encode(ncsStandard, TAcceptanceExam::ReaderImage(GoodDocument())));
        Prepare();
        QSqlDatabase other = Database().OpenConnection();
        ASSERT_GE(TestSupport::CutOtherSessions(other, TestSupport::scTerminate), 1);
        RunUntilCounted(1);
        const auto lostSaid =
            std::count_if(FPrompt.Messages().begin(), FPrompt.Messages().end(), [](const TPromptMessage& m) {
                return m.Text.startsWith(ConnectionLostText());
            });
        EXPECT_EQ(lostSaid, 1) << FPrompt.LastText().toStdString();
        EXPECT_EQ(SqlScalar(other, QStringLiteral("SELECT COUNT(*) FROM candresps")).toInt(), 0);
        EXPECT_FALSE(Run.Scanner()->findChild<ISerialLink*>()->IsOpen());
    }

    TEST_P(ScanRunTest, DoneBeforeTheLoopOpensNothing)
    {
        Prepare();
        Run.Cancel();
        EXPECT_EQ(Run.ScanLoop({&Action, &Status, &Message, &Good, &Bad}, {}), seNoError);
        EXPECT_FALSE(Run.Scanner()->findChild<ISerialLink*>()->IsOpen());
        EXPECT_TRUE(Reader->Received().isEmpty());
        EXPECT_EQ(FPrompt.Count(), 0);
    }

    TEST_P(ScanRunTest, ASearchedPortAndSpeedAreReadBack)
    {
        TNCSReader silent(2, ncsStandard);
        silent.Silent = true;
        SetPort(2, true);
        Reader->QueueSheet(TNCSReader::Encode(ncsStandard, TAcceptanceExam::ReaderImage(GoodDocument())));
        Prepare();
        EXPECT_EQ(RunUntilCounted(1), seNoError);
        EXPECT_EQ(Good.Text(), QStringLiteral("1"));
        const std::optional<TDetectedPort> detected = Run.DetectedPort();
        ASSERT_TRUE(detected.has_value());
        // The simulator answers at any speed: the one the search had reached is read back.
        EXPECT_EQ(detected->Port, ReaderPort);
        EXPECT_TRUE(QList<int>({38400, 19200, 9600, 4800, 2400}).contains(detected->Baud)) << detected->Baud;
        // Without the search nothing is read back.
        SetPort(ReaderPort, false);
    }

    TEST_P(ScanRunTest, APortTheMachineLacksEndsTheRunWithItsMessage)
    {
        SetPort(9, false);
        Prepare();
        // The box's Help is the port settings' topic, which tells how to connect the reader.
        TScanHelpContexts help;
        help.DataError = 11;
        help.PortSettings = 12;
        help.ScannerError = 13;
        EXPECT_EQ(Run.ScanLoop({&Action, &Status, &Message, &Good, &Bad}, help), seNoError);
        EXPECT_TRUE(FPrompt.LastText().startsWith(
            QStringLiteral("During the scanning process, the following error occurred: \r\n")))
            << FPrompt.LastText().toStdString();
        ASSERT_FALSE(FPrompt.Messages().isEmpty());
        EXPECT_EQ(FPrompt.Messages().constFirst().HelpContext, 12);
        EXPECT_TRUE(Reader->Received().isEmpty());
        TComParams stored;
        stored.GetParams();
        EXPECT_EQ(stored.Port, 0);
    }

    VT_INSTANTIATE_DIALECT_TESTS(ScanRunTest);

    // A document of two pages told apart by their lengths, each page one mark field.
    QStringList TwoPageLines()
    {
        DecodeLines::TPage first;
        first.Front = 40;
        first.Length = 1;
        DecodeLines::TPage second = first;
        second.PageNo = 2;
        second.Front = 41;
        second.Start = 2;
        return {DecodeLines::R(0, 0, 0, 0, 0, false),
                DecodeLines::P(first),
                DecodeLines::Field('H', QStringLiteral("1"), 1, 10, QStringLiteral("AB")),
                DecodeLines::P(second),
                DecodeLines::Field('H', QStringLiteral("+"), 1, 10, QStringLiteral("AB"))};
    }

    QByteArray PageImage(int rows)
    {
        TNCSReader::TImage image;
        for (int row = 0; row < rows; ++row) {
            image.Front.append(TNCSReader::Row());
        }
        image.Front[0][9] = 'F';
        return TNCSReader::Encode(ncsStandard, image);
    }

    class ScanLoopTest : public TScanningFixture
    {
    };

    // When the operator presses Done while the reader is asked for the second page of a document, and when the
    // page is fed.
    struct TDoneMidDocument
    {
        const char* Name;
        // The status shown at the moment of Done: while the reader's status is polled (nothing requested yet), or
        // once the request went out.
        QString DoneAt;
        // Done comes a moment later, while the loop waits for the page.
        bool DoneWhileWaiting = false;
        // The page is fed and read while the question is shown (the reader has been asked for it), else just after
        // the answer.
        bool FeedWhileAsked = false;
        // How long the reader takes to answer a status poll.
        int StatusDelayMs = 0;
    };

    void PrintTo(const TDoneMidDocument& row, std::ostream* os)
    {
        *os << row.Name;
    }

    class DoneMidDocumentTest : public ScanLoopTest, public ::testing::WithParamInterface<TDoneMidDocument>
    {
    };

    const QString PollingStatus = QStringLiteral("Polling Status");
    const QString RequestedSheet = QStringLiteral("Requested Sheet");

    INSTANTIATE_TEST_SUITE_P(
        ScanLoop,
        DoneMidDocumentTest,
        ::testing::Values(TDoneMidDocument {"WhileStatusIsPolled", PollingStatus},
                          TDoneMidDocument {"WhileASlowStatusReplyIsAwaited", PollingStatus, false, false, 60},
                          TDoneMidDocument {"RightAfterTheRequest", RequestedSheet},
                          TDoneMidDocument {"RightAfterTheRequestFedWhileAsked", RequestedSheet, false, true},
                          TDoneMidDocument {"WhileWaitingForThePage", RequestedSheet, true},
                          TDoneMidDocument {"WhileWaitingForThePageFedWhileAsked", RequestedSheet, true, true}),
        [](const ::testing::TestParamInfo<TDoneMidDocument>& info) { return std::string(info.param.Name); });

    // Done after the first page asks whether the document may be abandoned; No goes on, and the second page, fed
    // at whichever moment, is read once and completes the document.
    TEST_P(DoneMidDocumentTest, NoGoesOnAndThePageFedIsRead)
    {
        const TDoneMidDocument& row = GetParam();
        ResetScannerTimerTrigger();
        TNCSReader reader(5, ncsStandard);
        reader.StatusDelayMs = row.StatusDelayMs;
        TOMRParams omr;
        omr.SetParams();
        TComParams com;
        com.Port = 5;
        com.AutoDetectPort = false;
        com.SetParams();
        TSheet sheet;
        sheet.SetDecodeList(TwoPageLines());
        sheet.OpenDataFile(QString(), dfmNoFile);
        TScanRun run;
        // The timers of the test end with it.
        QObject testScope;
        run.SetSheet(&sheet);
        ASSERT_TRUE(run.Prepare());
        run.Scanner()->findChild<ISerialLink*>()->SetTickMs(RunTickMs);
        reader.QueueSheet(PageImage(40));
        TActingPrompt prompt;
        TPromptScope promptScope(prompt);
        prompt.Answers = {pbNo};
        const auto feed = [&] { reader.QueueSheet(PageImage(41)); };
        prompt.OnShow = [&](const TPromptMessage&) {
            if (!row.FeedWhileAsked) {
                QTimer::singleShot(0, &testScope, feed);
                return;
            }
            // The reader reads the page at once, and the box processes events as a real one does: the page is in
            // before the answer.
            feed();
            QElapsedTimer waited;
            waited.start();
            while (!run.Scanner()->GotSheet() && waited.elapsed() < TestSupport::EventWaitMs) {
                QCoreApplication::processEvents();
                QThread::msleep(1);
            }
        };
        TScanTextRecorder action, status, message, good, bad;
        bool donePressed = false;
        status.OnText = [&](const QString& text) {
            if (donePressed || !sheet.SomeSheetsRead() || text != row.DoneAt) {
                return;
            }
            donePressed = true;
            if (row.DoneWhileWaiting) {
                QTimer::singleShot(50, &testScope, [&] { run.Cancel(); });
            } else {
                run.Cancel();
            }
        };
        // Done again once the document is in.
        good.OnText = [&](const QString& count) {
            if (count == QStringLiteral("2")) {
                run.Cancel();
            }
        };
        QTimer::singleShot(TestSupport::EventWaitMs, &testScope, [&] { run.Cancel(); });
        EXPECT_EQ(run.ScanLoop({&action, &status, &message, &good, &bad}, {}), seNoError);
        EXPECT_EQ(prompt.Texts.join(QLatin1Char('|')).toStdString(),
                  "An incomplete document has been read.\r\nAre you sure?");
        EXPECT_EQ(good.Text().toStdString(), "2");
        EXPECT_EQ(bad.Text().toStdString(), "0");
        EXPECT_TRUE(action.History.contains(QStringLiteral("Please Feed Sheet 2")));
        // The reader was asked for each page once.
        EXPECT_EQ(reader.Received().count(TNCSScanner::ConfigEntry(ncsStandard, 5)), 2);
    }

    TEST_F(ScanLoopTest, AnErrorWhileTakingASheetRejectsThatSheetAndScanningGoesOn)
    {
        ResetScannerTimerTrigger();
        TNCSReader reader(6, ncsStandard);
        TOMRParams omr;
        omr.SetParams();
        TComParams com;
        com.Port = 6;
        com.AutoDetectPort = false;
        com.SetParams();
        // The page's document code is read from a mark field the definition lacks.
        DecodeLines::TPage page;
        page.Front = 40;
        page.Length = 1;
        page.DocCodeField = 9;
        page.DocCodeCount = 1;
        page.Code = QStringLiteral("1");
        TSheet sheet;
        sheet.SetDecodeList({DecodeLines::R(1, 0, 0, 0, 0, false),
                             DecodeLines::P(page),
                             DecodeLines::Field('H', QStringLiteral("1"), 1, 10, QStringLiteral("AB"))});
        sheet.OpenDataFile(QString(), dfmNoFile);
        TScanRun run;
        // The timers of the test end with it.
        QObject testScope;
        run.SetSheet(&sheet);
        ASSERT_TRUE(run.Prepare());
        run.Scanner()->findChild<ISerialLink*>()->SetTickMs(RunTickMs);
        reader.QueueSheet(PageImage(40));
        TScanTextRecorder action, status, message, good, bad;
        // The next sheet is asked for after the error; Done then ends the run.
        bad.OnText = [&](const QString& count) {
            if (count == QStringLiteral("1")) {
                QTimer::singleShot(300, &testScope, [&] { run.Cancel(); });
            }
        };
        QTimer::singleShot(TestSupport::EventWaitMs, &testScope, [&] { run.Cancel(); });
        EXPECT_EQ(run.ScanLoop({&action, &status, &message, &good, &bad}, {}), seNoError);
        ASSERT_EQ(FPrompt.Count(), 1);
        EXPECT_EQ(FPrompt.LastText(),
                  QStringLiteral("An Error occurred during data transfer\r\n\r\nDo you want to see the details of this "
                                 "problem ?"));
        EXPECT_EQ(bad.Text(), QStringLiteral("1"));
        EXPECT_EQ(good.Text(), QStringLiteral("0"));
        // The reader was asked for another sheet after the rejected one.
        EXPECT_GE(reader.Received().count(TNCSScanner::ConfigEntry(ncsStandard, 5)), 2);
    }
} // namespace
