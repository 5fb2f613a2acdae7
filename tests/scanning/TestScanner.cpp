/*
 * Drives the scanner base class through a minimal driver and a simulated reader that answers its
 * one-letter commands. A request polls the status first, asks for the sheet only once the poll is
 * answered, and leaves the arrival of the sheet to WaitForSheet. Both ends are then disturbed:
 * noise, oversized replies, silence, late answers, a cut cable, and bytes that come while a
 * message box is open. Most expectations compare what the reader received, what the driver stored
 * and which texts were shown. A test that needs no port uses a link in memory instead.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "model/ModelPrompt.h"
#include "scanning/QtSerialLink.h"
#include "scanning/Scanner.h"
#include "scanning/ScanningErrors.h"
#include "tests/scanning/ActingPrompt.h"
#include "tests/scanning/MemoryLink.h"
#include "tests/scanning/ReaderSimulator.h"
#include "tests/scanning/ScanTextRecorder.h"
#include "tests/scanning/ScanningFixture.h"

namespace
{
    const char Stx = 2;
    const char Etx = 3;
    // 54 ticks of 15 ms: the reader has 810 ms to answer, ample on a busy machine.
    constexpr int TickMs = 15;

    // Framed("ABC") is five bytes: 2, A, B, C, 3.
    QByteArray Framed(const QByteArray& data)
    {
        return Stx + data + Etx;
    }

    // The least a driver of the NCS family does: "?" polls the status (a start character and 50 bytes come
    // back), "R" asks for a sheet, "G" and "B" eject.
    class TTestScanner final : public TScanner
    {
    public:
        explicit TTestScanner(ISerialLink* link)
            : TScanner(link)
        {
            // The base class's receive handling finds a sheet by these: what precedes the start
            // character is dropped, and the end character closes the sheet and is kept with it.
            fStartChars = QByteArray(1, Stx);
            fEndDocChars = QByteArray(1, Etx);
        }

        void GetStatus() override
        {
            // All reply state is cleared before the command goes out; a flag left from an earlier
            // poll would end the wait below at once.
            fStatBuffCount = 0;
            fGotStatus = false;
            fTimedOut = false;
            fLinkLost = false;
            fLastCommand = scStatus;
            if (fComport) {
                // Bytes left over from before the poll must not be counted as its reply.
                fComport->FlushInBuffer();
            }
            SetStatus(QStringLiteral("Polling Status"));
            ArmTimeOut(54);
            WriteString("?");
            // PumpMessages is what lets the reply, the time-out or a cancel come in. Each of the
            // four flags ends the wait, and the caller has to look at fGotStatus to learn whether
            // the reader answered.
            while (!fGotStatus && !fTimedOut && !fCancelled && !fLinkLost) {
                PumpMessages();
            }
        }

        void RequestSheetBuffer() override
        {
            ResetSheetReceive();
            while (!fCancelled) {
                GetStatus();
                if (!fGotStatus) {
                    // The result decides how to go on: true ends the loop as cancelled, false
                    // polls again, either on the next port and speed of a search or after the user
                    // chose Retry.
                    fCancelled = TryNextPortBaud();
                    continue;
                }
                AutoDetectSucceeded();
                // Anything still waiting from the status reply would otherwise be read as the
                // start of the sheet.
                fComport->FlushInBuffer();
                fLastCommand = scRequestSheet;
                WriteString("R");
                // Returns as soon as the request is written; the sheet itself is awaited in
                // WaitForSheet.
                return;
            }
        }

        void GotSheetData(bool /*doubleSided*/) override
        {
            // fEnd is one more than the number of bytes held: after the five bytes of
            // Framed("ABC") it is 6, so the length is 5.
            fSheetLength = fEnd - 1;
        }

        void Eject(TEjectType ejectType) override
        {
            // Every eject type other than Good sends B.
            PutChar(ejectType == Good ? 'G' : 'B');
        }

        bool GotStatus() const
        {
            return fGotStatus;
        }

        QByteArray Stored() const
        {
            return fScanBuff.left(fEnd - 1);
        }

        // A command whose reply the driver does not wait for: the receive handling takes nothing after it.
        void SendUnansweredCommand()
        {
            // Nothing is written to the link; only the remembered command changes, so bytes that
            // arrive next belong to no reply and are reported as unexpected.
            fLastCommand = scEjectGood;
        }

        using TScanner::TryNextPortBaud;

    protected:
        bool IsNCSFamily() const override
        {
            return true;
        }
    };

    // A reader of that family: a status after each "?", the next sheet after each "R", or silence.
    class TTestReader final : public TReaderSimulator
    {
    public:
        using TReaderSimulator::TReaderSimulator;

        // These settings are atomic and the sheets have a lock because a test may change them
        // while the simulator is handling a byte.
        std::atomic<int> StatusDelayMs {0};
        std::atomic<bool> Silent {false};
        // Answers only at this speed (0: at any).
        std::atomic<int> AnswerAtBaud {0};

        void QueueSheet(const QByteArray& reply)
        {
            const std::lock_guard guard(FSheetsLock);
            FSheets.append(reply);
        }

    protected:
        void OnByte(char byte) override
        {
            // A byte that gets no answer still appears in Received(), so tests can count the polls
            // a silent reader ignored.
            if (Silent || (AnswerAtBaud != 0 && LineBaud() != AnswerAtBaud)) {
                return;
            }
            if (byte == '?') {
                Send(Stx + QByteArray(50, '0'), StatusDelayMs);
            } else if (byte == 'R') {
                const std::lock_guard guard(FSheetsLock);
                // With no sheet queued the request goes unanswered, which leaves a test free to
                // send the reply by hand.
                if (!FSheets.isEmpty()) {
                    Send(FSheets.takeFirst());
                }
            }
        }

    private:
        std::mutex FSheetsLock;
        QList<QByteArray> FSheets;
    };

    const QString NotResponding =
        QStringLiteral("The scanner is not responding, ensure it is switched on and connected");

    class TScannerTest : public TScanningFixture
    {
    protected:
        TScannerTest()
        {
            ResetScannerTimerTrigger();
        }

        // A driver on the serial link to COM<number>, opened.
        std::unique_ptr<TTestScanner> Driver(int number)
        {
            // The driver keeps a plain pointer to this link, so a test should call Driver once: a
            // second call would destroy the link under the first driver. The fixture's members
            // outlive the driver, which is local to the test.
            FLink = std::make_unique<TQtSerialLink>();
            FLink->SetTickMs(TickMs);
            FLink->SetPortNumber(number);
            FLink->Open();
            auto driver = std::make_unique<TTestScanner>(FLink.get());
            driver->SetStatusPanel(&FStatus);
            driver->SetMessageEdit(&FMessage);
            return driver;
        }

        std::unique_ptr<TQtSerialLink> FLink;
        TScanTextRecorder FStatus;
        TScanTextRecorder FMessage;
    };
} // namespace

TEST(Scanner, WithoutALinkThereIsNoDriver)
{
    try {
        // The constructor itself has to throw. FAIL is reached only if it does not, and returns
        // from the test without throwing.
        TTestScanner driver(nullptr);
        FAIL() << "a driver without a link";
    } catch (const EScannerError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Port not provided"));
    }
}

TEST(Scanner, DelayIsScaledByTheSpeed)
{
    TMemoryLink link;
    TTestScanner driver(&link);

    struct TCase
    {
        int Milliseconds;
        int Speed;
        int Duration;
    };

    // The results fit milliseconds * 240 / speed with the fraction dropped: 1000 at 9600 gives 25,
    // and 1000 at 38400 gives 6.25, so 6. The speeds 0, 100 and -9600 leave the delay unscaled,
    // and a negative delay becomes 0.
    const TCase cases[] = {{1000, 9600, 25},
                           {1000, 38400, 6},
                           {1000, 2400, 100},
                           {500, 19200, 6},
                           {500, 0, 500},
                           {500, 100, 500},
                           {500, -9600, 500},
                           {-5, 9600, 0}};
    for (const TCase& c : cases) {
        driver.SetSpeed(c.Speed);
        EXPECT_EQ(driver.DelayDuration(c.Milliseconds), c.Duration) << c.Milliseconds << " at " << c.Speed;
    }
}

TEST_F(TScannerTest, EveryCountEjectsTheSheet)
{
    TMemoryLink link;
    TTestScanner driver(&link);
    TScanTextRecorder good;
    TScanTextRecorder bad;
    driver.SetGoodEdit(&good);
    driver.SetBadEdit(&bad);
    driver.SetMessageEdit(&FMessage);
    // Attaching the field already shows the count, before any sheet.
    EXPECT_EQ(good.Text(), QStringLiteral("0"));
    driver.SetGoodCountInt(3);
    // The same count again is not skipped: each call ejects a sheet, hence two G before the B.
    driver.SetGoodCountInt(3);
    EXPECT_EQ(driver.GetGoodCount(), 3);
    driver.SetBadCountInt(1);
    EXPECT_EQ(link.TakeSent(), QByteArray("GGB"));
    EXPECT_EQ(bad.Text(), QStringLiteral("1"));
    EXPECT_EQ(FMessage.Text(), QStringLiteral("Sheet Rejected"));
    driver.SetDoubleSided(2);
    EXPECT_TRUE(driver.IsDoubleSided());
    driver.SetDoubleSided(1);
    EXPECT_FALSE(driver.IsDoubleSided());
}

TEST_F(TScannerTest, SheetsAreFramedByTheirStartAndEndCharacters)
{
    TTestReader reader(1);
    // The five bytes before the start character must not reach the stored sheet.
    reader.QueueSheet("noise" + Framed("ABC"));
    auto driver = Driver(1);
    driver->RequestSheetBuffer();
    driver->WaitForSheet();
    EXPECT_EQ(driver->Stored(), Framed("ABC"));
    EXPECT_EQ(driver->GetEnd(), 6);
    EXPECT_EQ(FMessage.Text(), QStringLiteral("Processing sheet data"));
    // One poll and one request: the noise caused no second attempt.
    EXPECT_EQ(reader.Received(), QByteArray("?R"));
}

TEST_F(TScannerTest, AReplyOfTheTerminatorAloneIsAskedForAgain)
{
    TTestReader reader(1);
    reader.QueueSheet(QByteArray(1, Etx));
    reader.QueueSheet("XY" + QByteArray(1, Etx));
    auto driver = Driver(1);
    // Without start characters the first byte already belongs to the sheet, so a lone end
    // character makes a complete but empty one.
    driver->SetStartChars(QByteArray());
    driver->RequestSheetBuffer();
    driver->WaitForSheet();
    EXPECT_TRUE(FMessage.History.contains(QStringLiteral("Sheet not read, requesting again")));
    EXPECT_EQ(driver->Stored(), QByteArray("XY\x03"));
    // Asking again repeats the whole exchange, status poll included.
    EXPECT_EQ(reader.Received(), QByteArray("?R?R"));
}

TEST_F(TScannerTest, ReplyLongerThanTheBufferIsRejectedWholeAndTheNextReadWhole)
{
    TTestReader reader(1);
    // With its two framing characters the reply is 102 bytes longer than the buffer.
    reader.QueueSheet(Framed(QByteArray(ScanBufferSize + 100, 'A')));
    reader.QueueSheet(Framed("next"));
    auto driver = Driver(1);
    driver->RequestSheetBuffer();
    driver->WaitForSheet();
    EXPECT_TRUE(driver->SheetOverflowed());
    EXPECT_EQ(FMessage.Text(), QStringLiteral("Sheet Rejected, the reader sent more data than a sheet can hold"));
    // The second sheet shows that the overflow flag is cleared by a new request and that no
    // remainder of the long reply runs into the next one.
    driver->RequestSheetBuffer();
    driver->WaitForSheet();
    EXPECT_FALSE(driver->SheetOverflowed());
    EXPECT_EQ(driver->Stored(), Framed("next"));
}

TEST_F(TScannerTest, BytesNoParserExpectsAreReported)
{
    TTestReader reader(1);
    auto driver = Driver(1);
    // No command has been sent yet, so no reply is expected and the bytes can only be stray.
    reader.Send("unsolicited");
    QElapsedTimer timer;
    timer.start();
    // The limit turns a missing report into a failed expectation instead of an endless loop.
    while (FPrompt.Count() == 0 && timer.elapsed() < 60000) {
        driver->PumpMessages();
    }
    EXPECT_EQ(FPrompt.LastText(), QStringLiteral("Unexpected data received"));
}

namespace
{
    // A modal box processes events until it is answered: the port reads what arrives meanwhile.
    void ProcessEventsAsABoxDoes(int milliseconds)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    // Waits without events until the reader has sent everything queued.
    void WaitUntilSent(const TReaderSimulator& reader)
    {
        QElapsedTimer timer;
        timer.start();
        while (!reader.Idle() && timer.elapsed() < 10000) {
            QThread::msleep(1);
        }
    }
} // namespace

TEST_F(TScannerTest, BytesArrivingWhileANoticeIsHandledAreAnnouncedAfterIt)
{
    TTestReader reader(1);
    TQtSerialLink link;
    link.SetPortNumber(1);
    link.Open();
    QByteArray taken;
    int notices = 0;
    // Uses the link alone, without a driver. The first notice takes "first" and is still being
    // handled when "rest" arrives; the link must hold back a nested notice and send the second one
    // after the handler returns.
    QObject::connect(&link, &ISerialLink::DataAvailable, &link, [&](int count) {
        ++notices;
        for (int n = 0; n < count && link.BytesWaiting() > 0; ++n) {
            taken += link.GetChar();
        }
        // Only the first notice sends more, otherwise each notice would cause another.
        if (notices == 1) {
            // The handler shows a box; the rest of the reply arrives while it is open.
            reader.Send("rest");
            WaitUntilSent(reader);
            ProcessEventsAsABoxDoes(300);
        }
    });
    reader.Send("first");
    QElapsedTimer timer;
    timer.start();
    while (taken != QByteArray("firstrest") && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(taken, QByteArray("firstrest"));
    // More than two would mean that a notice was raised inside the handler or without new bytes;
    // fewer, that the rest was never announced.
    EXPECT_EQ(notices, 2);
}

TEST_F(TScannerTest, AReplyArrivingWhileTheHandlerShowsABoxIsTaken)
{
    TTestReader reader(1);
    auto driver = Driver(1);
    TActingPrompt prompt;
    // For the life of this scope the acting prompt answers the boxes in place of the fixture's
    // scripted one.
    TPromptScope scope(prompt);
    bool statusInBox = false;
    prompt.OnShow = [&](const TPromptMessage&) {
        // While the box is open, a wait runs (the queued request of a sheet read empty does) and more stray
        // bytes come; the poll's reply is read by the port but announced by nobody.
        driver->GetStatus();
        // Noted while the box is still open, since the point is that the poll is answered inside
        // it.
        statusInBox = driver->GotStatus();
        // The poll has made the status the last command, so this is set again to make the coming
        // noise unexpected too.
        driver->SendUnansweredCommand();
        reader.Send("more noise");
        WaitUntilSent(reader);
        ProcessEventsAsABoxDoes(300);
    };
    driver->SendUnansweredCommand();
    reader.Send("noise");
    QElapsedTimer timer;
    timer.start();
    while (prompt.Texts.isEmpty() && timer.elapsed() < 10000) {
        driver->PumpMessages();
    }
    // The noise that came with the box does not show it again.
    ProcessEventsAsABoxDoes(300);
    EXPECT_TRUE(statusInBox);
    // Exactly one box: the noise that arrived during it is discarded without a second report.
    EXPECT_EQ(prompt.Texts, QStringList({QStringLiteral("Unexpected data received")}));
}

TEST_F(TScannerTest, AReplyJustInsideTheTimeOutIsTakenOneBeyondIsSilence)
{
    TTestReader reader(1);
    auto driver = Driver(1);
    // Well within the 810 ms the driver waits.
    reader.StatusDelayMs = 100;
    driver->GetStatus();
    EXPECT_TRUE(driver->GotStatus());

    // Well beyond the 810 ms, so the poll times out and the user is asked; Cancel then ends the
    // request before any sheet is asked for.
    reader.StatusDelayMs = 1500;
    FPrompt.AddAnswers({pbCancel});
    driver->RequestSheetBuffer();
    EXPECT_TRUE(driver->Cancelled());
    EXPECT_EQ(FPrompt.LastText(), NotResponding);
    EXPECT_EQ(FPrompt.Messages().last().Buttons, (TPromptButtons {pbRetry, pbCancel}));
}

TEST_F(TScannerTest, ASilentReaderIsAskedAboutWithoutTheSearch)
{
    TTestReader reader(1);
    reader.Silent = true;
    // Queued from the start, but handed out only on a request, which is not sent until a poll has
    // been answered.
    reader.QueueSheet(Framed("late"));
    auto driver = Driver(1);
    // Retry polls again; once the reader answers the sheet is requested.
    TActingPrompt prompt;
    TPromptScope scope(prompt);
    prompt.Answers = {pbRetry};
    prompt.OnShow = [&](const TPromptMessage&) { reader.Silent = false; };
    driver->RequestSheetBuffer();
    driver->WaitForSheet();
    EXPECT_FALSE(driver->Cancelled());
    EXPECT_EQ(prompt.Texts, QStringList({NotResponding}));
    EXPECT_EQ(driver->Stored(), Framed("late"));
    // The first poll met silence, the second followed Retry and was answered, then came the
    // request.
    EXPECT_EQ(reader.Received(), QByteArray("??R"));
    EXPECT_FALSE(driver->AutoDetectedPort());
}

TEST_F(TScannerTest, TheSearchTriesEveryPortFromTheHighestSpeedDown)
{
    TTestReader com1(1);
    TTestReader com3(3);
    com1.Silent = true;
    // At 38400 and 19200 this reader stays silent as well, so the search has to come down to the
    // third speed.
    com3.AnswerAtBaud = 9600;
    com3.QueueSheet(Framed("found"));
    auto driver = Driver(1);
    driver->SetAutoDetectPort(true);
    driver->RequestSheetBuffer();
    driver->WaitForSheet();
    EXPECT_EQ(driver->Stored(), Framed("found"));
    EXPECT_TRUE(driver->AutoDetectedPort());
    EXPECT_FALSE(driver->ProbingPortBaud());
    EXPECT_EQ(driver->CurrentPortBaud(), QStringLiteral("COM3/9600"));
    // All ports are tried at one speed before the next lower one, so COM3 at 9600 is the sixth
    // attempt.
    EXPECT_EQ(FStatus.History.filter(QStringLiteral("Trying")),
              QStringList({QStringLiteral("Trying (COM1/38400)"),
                           QStringLiteral("Trying (COM3/38400)"),
                           QStringLiteral("Trying (COM1/19200)"),
                           QStringLiteral("Trying (COM3/19200)"),
                           QStringLiteral("Trying (COM1/9600)"),
                           QStringLiteral("Trying (COM3/9600)")}));
    EXPECT_TRUE(FStatus.History.contains(QStringLiteral("Polling Status (COM3/9600)")));
    // During a search a silent port is passed over without asking the user.
    EXPECT_EQ(FPrompt.Count(), 0);
}

TEST_F(TScannerTest, PortsWithTwoDigitsAreSplitAtTheirOwnSlash)
{
    TTestReader com9(9);
    TTestReader com10(10);
    com9.Silent = true;
    com10.Silent = true;
    auto driver = Driver(9);
    driver->SetAutoDetectPort(true);
    // Stopping at the third attempt is enough: by then the search has gone through both ports and
    // returned to COM10 at the next speed.
    FStatus.OnText = [&](const QString& text) {
        if (text == QStringLiteral("Trying (COM10/19200)")) {
            driver->SetCancelled(true);
        }
    };
    driver->RequestSheetBuffer();
    // COM10 comes before COM9, as the names sort as text and not as numbers.
    EXPECT_EQ(FStatus.History.filter(QStringLiteral("Trying")),
              QStringList({QStringLiteral("Trying (COM10/38400)"),
                           QStringLiteral("Trying (COM9/38400)"),
                           QStringLiteral("Trying (COM10/19200)")}));
}

TEST_F(TScannerTest, ACablePulledMidSheetIsASilentReader)
{
    TTestReader reader(1);
    auto driver = Driver(1);
    TActingPrompt prompt;
    TPromptScope scope(prompt);
    // Retry with the cable plugged in again: the sheet comes whole, nothing of the cut one stays.
    prompt.Answers = {pbRetry};
    prompt.OnShow = [&](const TPromptMessage&) {
        // The line is restored before the sheet is queued and before Retry is answered, so the
        // repeated poll and request find a working reader.
        reader.Reconnect();
        reader.QueueSheet(Framed("second"));
    };
    driver->RequestSheetBuffer();
    // The cut comes after 8 of the 18 framed bytes, so the end character never arrives and the
    // driver is left with part of a sheet.
    reader.SendAndCut(Framed("first sheet, cut"), 8);
    driver->WaitForSheet();
    EXPECT_EQ(prompt.Texts, QStringList({NotResponding}));
    EXPECT_EQ(driver->Stored(), Framed("second"));
    EXPECT_TRUE(FLink->IsOpen());

    // Cancel ends the wait.
    prompt.Answers = {pbCancel};
    // Without the handler nothing reconnects the cable this time.
    prompt.OnShow = nullptr;
    driver->RequestSheetBuffer();
    reader.SendAndCut(Framed("third, cut"), 4);
    driver->WaitForSheet();
    EXPECT_TRUE(driver->Cancelled());
    // The few bytes received before the cut must not count as a sheet.
    EXPECT_FALSE(driver->GotSheet());
}

TEST_F(TScannerTest, APortTheMapLacksFailsToOpenByItsName)
{
    TQtSerialLink link;
    link.SetPortNumber(0);
    try {
        link.Open();
        FAIL() << "port 0 opened";
    } catch (const EScannerError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The port COM0 does not exist on this machine."));
    }
    // A failed Open leaves the link closed.
    EXPECT_FALSE(link.IsOpen());
}
