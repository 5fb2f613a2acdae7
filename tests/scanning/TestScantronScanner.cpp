/*
 * Checks how a decode becomes the form lines a Scantron reader takes, and how a driver sends those
 * lines and then reads sheets. The conversion tests hand decode lines to ConvertToScantronForm and
 * compare what comes back. The exchange tests run a driver over a serial link to a simulated
 * reader on the same port number, then look at the commands the reader logged, the prompts shown
 * and the state of the driver. One fixture template serves both the Scantron and the Scanmark
 * driver. Queued sheets, refusals and prompt answers must be set before RequestSheetBuffer,
 * because the exchange runs inside that call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "foundation/FileUtils.h"
#include "foundation/StandardFolders.h"
#include "scanning/BufferBarCodeField.h"
#include "scanning/BufferScanField.h"
#include "scanning/Decode.h"
#include "scanning/QtSerialLink.h"
#include "scanning/ReaderProgramFile.h"
#include "scanning/ScanmarkScanner.h"
#include "scanning/ScanningErrors.h"
#include "scanning/ScantronConversion.h"
#include "tests/scanning/DecodeLines.h"
#include "tests/scanning/ScanTextRecorder.h"
#include "tests/scanning/ScanningFixture.h"
#include "tests/scanning/ScantronReader.h"

using namespace DecodeLines;

namespace
{
    // Shared by the fixture's link and the links TheReadCommandFollowsTheModel makes for itself,
    // so both run at the same tick.
    constexpr int ScantronTickMs = 15;

    // A page of front length 63 whose data starts after a common area of 2 positions.
    QStringList PageData(const QStringList& fields)
    {
        TPage page;
        page.Front = 63;
        page.Start = 1;
        page.Length = 250;
        return QStringList({R(0, 0, 0, 0, 2, false), P(page)}) + fields;
    }

    class TScantronConversionTest : public TScanningFixture
    {
    };
} // namespace

// Compares the joined bytes of the whole form, the same shape the download test expects in the
// cache file, so a difference in a single byte fails.
TEST_F(TScantronConversionTest, TheFixtureDecodeGivesTheFormWorkedOutByHand)
{
    const auto decode = Golden();
    const QList<QByteArray> lines = ConvertToScantronForm(*decode, 48, false);
    EXPECT_EQ(FileBytes(lines), ReadFile(QStringLiteral(VT_SCANNING_FIXTURES "/golden.scn")));
}

TEST_F(TScantronConversionTest, EveryFieldComesBackAtTheBufferPositionTheDecodeReads)
{
    const auto decode = Golden();
    // The reader's bytes per page: one per field line, the bar code's characters, the gaps declared.
    QList<QList<int>> pages;
    int position = 0;
    for (const QByteArray& line : ConvertToScantronForm(*decode, 48, false)) {
        if (line.startsWith("FRM=FS")) {
            pages.append(QList<int>());
            position = 0;
        } else if (line.startsWith("FRM=RI") || line.startsWith("FRM=RSE")) {
            // Positions count from 1, so the counter goes up before it is stored. An FRM=FS line
            // has to come first, or pages.last() would have no list to return.
            pages.last().append(++position);
        } else if (line.startsWith("FRM=BC") || line.startsWith("FRM=IN")) {
            // These lines move the count on without adding an entry, since they stand for several
            // characters. The length is the third word of a bar code line, so FRM=BC 1 03 0 N 42
            // adds 3, and the second word of a gap line, so FRM=IN 99 adds 99.
            position += line.split(' ').at(line.startsWith("FRM=BC") ? 2 : 1).toInt();
        }
    }
    ASSERT_EQ(pages.size(), 2);
    const auto& fields = decode->Fields();
    for (int page = 1; page <= 2; ++page) {
        // Each page starts with the common area, defined once before the first page.
        QList<int> expected;
        for (int n = 0; n < 6; ++n) {
            expected.append(fields.at(n)->fBuffPos);
        }
        // Page 1 goes on at index 6, right behind the six common fields, so that they are not
        // expected twice. LastField is inclusive.
        for (int n = page == 1 ? 6 : decode->Page(page).FirstField; n <= decode->Page(page).LastField; ++n) {
            expected.append(fields.at(n)->fBuffPos);
        }
        EXPECT_EQ(pages.at(page - 1), expected) << page;
    }
}

TEST_F(TScantronConversionTest, MarksGapsAndDocumentCodes)
{
    struct TCase
    {
        const char* Name;
        QStringList Decode;
        QList<QByteArray> Expected; // the lines after "FRM=FS", before the closing "FRM=LS"
    };

    // The form counts rows from the other end: row 10 on a length of 63 becomes 63 + 1 - 10 = 54,
    // and row 1 becomes 63. The H field keeps that number and steps its track from 5 down to 2,
    // while the V field keeps track 7 and steps from 63 to 62. In the last case positions 11 to
    // 209 lie between the fields, 199 in all, declared as 99 + 99 + 1. Nothing is declared ahead
    // of the field at 10.
    const TCase cases[] = {
        {"a front field along the tracks runs leftwards from the bottom",
         PageData({Field('H', QStringLiteral("3"), 10, 5, QStringLiteral("ABCD"))}),
         {"FRM=RI N N 1/1 54 5 A/1 54 4 B/1 54 3 C/1 54 2 D"}},
        {"a comment line is no record; a comment after a field is cut off",
         PageData({QStringLiteral("; H 1     1  1 X"),
                   QStringLiteral("B 2"),
                   Field('V', QStringLiteral("+"), 1, 7, QStringLiteral("YN")) + QStringLiteral("  ; yes or no")}),
         {"FRM=RI N N 1/1 63 7 Y/1 62 7 N"}},
        {"gaps of more than 99 positions are declared in parts",
         PageData({Field('H', QStringLiteral("10"), 1, 1, QStringLiteral("A")),
                   Field('H', QStringLiteral("210"), 1, 1, QStringLiteral("A"))}),
         {"FRM=RI N N 1/1 63 1 A",
          "FRM=IN 99 " + QByteArray(99, ' '),
          "FRM=IN 99 " + QByteArray(99, ' '),
          "FRM=IN 1  ",
          "FRM=RI N N 1/1 63 1 A"}},
    };
    for (const TCase& c : cases) {
        const auto decode = Processed(c.Decode);
        QList<QByteArray> lines = ConvertToScantronForm(*decode, 48, false);
        // Ends the test early, because first() and mid() below rely on both an opening and a
        // closing line.
        ASSERT_GE(lines.size(), 2) << c.Name;
        EXPECT_EQ(lines.first(), QByteArray("FRM=FS 63 0 48 N N N 0")) << c.Name;
        EXPECT_EQ(lines.mid(1, lines.size() - 2), c.Expected) << c.Name;
    }
}

TEST_F(TScantronConversionTest, DocumentCodeFields)
{
    TPage page;
    page.Front = 40;
    page.Length = 10;
    page.Start = 3;
    page.DocCodeField = 1;
    page.DocCodeCount = 2;
    page.Code = QStringLiteral("36");
    const auto decode = Processed({R(2, 0, 0, 0, 2, false),
                                   Field('V', QStringLiteral("1"), 5, 3, QStringLiteral("1248")),
                                   Field('H', QStringLiteral("2"), 5, 9, QStringLiteral("0000")),
                                   P(page)});
    // Row 5 on a length of 40 becomes 40 + 1 - 5 = 36, and the V field steps down from there to
    // 33. The first code digit, 3, is the sum of the values 1 and 2, so over 1248 its pattern is
    // 1100, standing behind 35 X, one fewer than 36. The second field has 0 for all its values,
    // and its ID line holds nothing but X. An ID line comes directly before the field it
    // describes.
    EXPECT_EQ(ConvertToScantronForm(*decode, 48, true),
              QList<QByteArray>({"FRM=FS 40 0 48 Y N N 0",
                                 "FRM=ID 1 C 3 " + QByteArray(35, 'X') + "1100",
                                 "FRM=RI N N 1/1 36 3 1/1 35 3 2/1 34 3 4/1 33 3 8",
                                 "FRM=ID 1 L 36 XXXXXXXXX",
                                 "FRM=RI N N 1/1 36 9 0/1 36 8 0/1 36 7 0/1 36 6 0",
                                 "FRM=LS"}));

    // A code with fewer digits than the area cannot say what the second field reads.
    page.Code = QStringLiteral(" 6");
    // The decode gets a name because the error text is searched for it below.
    const auto shortCode = Processed({QStringLiteral("NAME Short"),
                                      R(2, 0, 0, 0, 2, false),
                                      Field('V', QStringLiteral("1"), 5, 3, QStringLiteral("1248")),
                                      Field('H', QStringLiteral("2"), 5, 9, QStringLiteral("1248")),
                                      P(page)});
    try {
        // Coming back from this call is itself the failure. Without the ADD_FAILURE after it, a
        // conversion that throws nothing would pass unnoticed.
        ConvertToScantronForm(*shortCode, 48, false);
        ADD_FAILURE() << "converted";
    } catch (const EDecodeError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Short"))) << e.Message().toStdString();
    }
}

TEST_F(TScantronConversionTest, ALineOverTwoThousandCharactersIsRefused)
{
    // A choice takes nine characters or more in the form line, as in "/1 54 4 B", so 200 choices
    // in a single field are enough to go over the limit.
    const auto decode = Processed(PageData({Field('H', QStringLiteral("3"), 10, 1, QString(200, QLatin1Char('A')))}));
    try {
        ConvertToScantronForm(*decode, 48, false);
        ADD_FAILURE() << "converted";
    } catch (const EDecodeError& e) {
        // The message quotes just the first 20 characters of the refused line, not the whole of
        // it.
        EXPECT_EQ(e.Message(), QStringLiteral("Decode Line too long.\r\nFRM=RI N N 1/1 54 1 "));
    }
}

TEST_F(TScantronConversionTest, CacheNames)
{
    const auto first = Processed({QStringLiteral("NAME Exam 1"), R(0, 0, 0, 0, 2, false)});
    const auto same = Processed({QStringLiteral("NAME Exam 1"), R(0, 0, 0, 0, 2, false)});
    const auto changed = Processed({QStringLiteral("NAME Exam 1"), R(0, 0, 0, 0, 3, false)});
    // A decode without a file name gets a cache file named after its NAME line, with the space
    // turned into an underscore, followed by a part that depends on the content. Equal decodes
    // share a file, while a changed one gets a new name and so does not pick up the form of its
    // predecessor.
    const QString name = ReaderProgramFileName(*first, QStringLiteral(".scn"));
    EXPECT_TRUE(name.startsWith(JoinPath(GetCommonAppDataDir(true), QStringLiteral("Exam_1-")))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(".scn")));
    EXPECT_EQ(ReaderProgramFileName(*same, QStringLiteral(".scn")), name);
    EXPECT_NE(ReaderProgramFileName(*changed, QStringLiteral(".scn")), name);
    // The extra argument goes into the name too, so one decode can have separate cached forms for
    // different values of it.
    EXPECT_NE(ReaderProgramFileName(*first, QStringLiteral(".scn"), "48N"), name);

    TDecode fromFile;
    // With a file name set, the cache name is that name with its extension replaced, with no part
    // taken from the content. A path keeps its directory; a bare file name is placed in the common
    // data directory.
    fromFile.SetDecFileName(QStringLiteral("/data/forms/exam.dec"));
    EXPECT_EQ(ReaderProgramFileName(fromFile, QStringLiteral(".scn")), QStringLiteral("/data/forms/exam.scn"));
    fromFile.SetDecFileName(QStringLiteral("exam.dec"));
    EXPECT_EQ(ReaderProgramFileName(fromFile, QStringLiteral(".aur")),
              JoinPath(GetCommonAppDataDir(true), QStringLiteral("exam.aur")));
}

namespace
{
    // Joins a simulated reader, a link and the driver under test, and gives the driver a small
    // decode whose form is SmallForm. The driver type is the parameter, so differences between the
    // two drivers show up under the same setup.
    template <class TDriver> class TScantronExchange : public TScanningFixture
    {
    protected:
        TScantronExchange()
        {
            ResetScannerTimerTrigger();
            Link.SetTickMs(ScantronTickMs);
            // Has to be the number Reader is constructed with below, or the two would not be on
            // the same port.
            Link.SetPortNumber(1);
            Link.Open();
            Driver.SetSpeed(38400);
            Driver.SetDensities(6, 5);
            Driver.SetTracks(48);
            Driver.SetStatusPanel(&Status);
            Driver.SetActionPanel(&Action);
            Driver.SetMessageEdit(&Message);
            Decode = Processed({QStringLiteral("NAME Small"),
                                R(0, 0, 0, 0, 0, false),
                                P(TPage {}),
                                Field('H', QStringLiteral("1"), 10, 5, QStringLiteral("ABCD")),
                                Field('H', QStringLiteral("+"), 11, 5, QStringLiteral("ABCD")),
                                QStringLiteral("C +   1 03 *")});
            // The driver gets a plain pointer while the fixture keeps ownership. A test that
            // replaces Decode must call SetDecode again, or the driver would be left with a
            // pointer to a deleted object.
            Driver.SetDecode(Decode.get());
        }

        QByteArray Values()
        {
            return DecodedValues(Driver, *Decode);
        }

        TScantronReader Reader {1};
        TQtSerialLink Link;
        // Link has to stay declared ahead of Driver: members are built in order of declaration and
        // destroyed in reverse, so the link exists for the driver's whole life.
        TDriver Driver {&Link};
        TScanTextRecorder Status;
        TScanTextRecorder Action;
        TScanTextRecorder Message;
        std::unique_ptr<TDecode> Decode;
    };

    using TScantronExchangeTest = TScantronExchange<TScantronScanner>;
    using TScanmarkExchangeTest = TScantronExchange<TScanmarkScanner>;

    // The form of the fixture's decode, for a front length of 40: rows 10 and 11 become 41 - 10 =
    // 31 and 41 - 11 = 30. The 03 is the bar code length from the C line, and 42 is the ASCII code
    // of the star that ends it.
    const QList<QByteArray> SmallForm = {"FRM=FS 40 0 48 N N N 0",
                                         "FRM=RI N N 1/1 31 5 A/1 31 4 B/1 31 3 C/1 31 2 D",
                                         "FRM=RI N N 1/1 30 5 A/1 30 4 B/1 30 3 C/1 30 2 D",
                                         "FRM=BC 1 03 0 N 42",
                                         "FRM=LS"};
} // namespace

TEST_F(TScantronExchangeTest, TheLinkIsSetUpTheFormConvertedDownloadedAndASheetRead)
{
    EXPECT_EQ(Driver.DiscriminationString(), QByteArray("THR=37"));
    // B and C are the choices read by the two mark fields and 123 fills the three bar code
    // characters, which Values returns as BC/123.
    Reader.QueueSheet("BC123");
    Driver.RequestSheetBuffer();
    ASSERT_TRUE(Driver.GotSheet());
    Driver.GotSheetData(false);
    EXPECT_EQ(Reader.Commands(),
              QList<QByteArray>({"SRST", "NMK=60", "MMK=62", "THR=37", "QREV", "QSTS"}) + SmallForm
                  + QList<QByteArray>({"READ 10 Y", "QSTS"}));
    EXPECT_EQ(Driver.Model(), 8400);
    EXPECT_EQ(ReadFile(Driver.CacheFileName()), FileBytes(SmallForm));
    EXPECT_TRUE(Driver.CacheFileName().startsWith(GetCommonAppDataDir(true)));
    EXPECT_EQ(Values(), QByteArray("BC/123"));
    EXPECT_EQ(Driver.SheetLength(), -1);
    EXPECT_TRUE(Message.History.contains(QStringLiteral("Scantron 8400 detected.")));
    EXPECT_TRUE(Status.History.contains(QStringLiteral("Downloading decode - Line 5")));

    // The next sheet reads at once; no reset, no download.
    Reader.QueueSheet("DA456");
    Driver.RequestSheetBuffer();
    Driver.GotSheetData(false);
    // Skips what the first sheet caused: 6 setup commands, 5 form lines, and the READ and QSTS of
    // the read itself, 13 in all.
    EXPECT_EQ(Reader.Commands().mid(6 + SmallForm.size() + 2), QList<QByteArray>({"READ 10 Y", "QSTS"}));
    EXPECT_EQ(Values(), QByteArray("DA/456"));
}

TEST_F(TScantronExchangeTest, TheReadCommandFollowsTheModel)
{
    struct TCase
    {
        int Model;
        QByteArray Read;
    };

    for (const TCase& c : {TCase {8000, "READ Y"}, TCase {2050, "READ 10 Y E"}, TCase {8400, "READ 10 Y"}}) {
        // New objects for every model, since a driver that has already set up its link would not
        // ask again. Port 2 keeps them apart from the fixture's own reader on port 1. The driver
        // is declared last so that it goes before the link it points to.
        TScantronReader reader(2);
        TQtSerialLink link;
        link.SetTickMs(ScantronTickMs);
        link.SetPortNumber(2);
        link.Open();
        TScantronScanner driver(&link);
        driver.SetSpeed(38400);
        // Setting the model this late still works because the driver asks for it during
        // RequestSheetBuffer.
        reader.Model = c.Model;
        reader.QueueSheet("AB");
        driver.RequestSheetBuffer();
        EXPECT_TRUE(reader.Commands().contains(c.Read)) << c.Model;
    }
}

// With the model at 0 the reader leaves the query unanswered. The driver then settles on 8000,
// uses the READ command of that model and shows the operator no prompt.
TEST_F(TScantronExchangeTest, ASilentModelQueryGivesTheDefaultModel)
{
    // An earlier command's time-out does not count: only this query's.
    Reader.Model = 0;
    Reader.QueueSheet("AB123");
    Driver.RequestSheetBuffer();
    EXPECT_EQ(Driver.Model(), 8000);
    EXPECT_TRUE(Reader.Commands().contains("READ Y"));
    EXPECT_EQ(FPrompt.Count(), 0);
}

// The same silence as for the Scantron driver leads to 2000 here, and to the READ command that a
// 2050 also gets.
TEST_F(TScanmarkExchangeTest, ASilentModelQueryGivesTheScanmarkDefault)
{
    Reader.Model = 0;
    Reader.QueueSheet("AB123");
    Driver.RequestSheetBuffer();
    EXPECT_EQ(Driver.Model(), 2000);
    EXPECT_TRUE(Reader.Commands().contains("READ 10 Y E"));
}

TEST_F(TScanmarkExchangeTest, EjectsGoToTheirStackersWithThePrintText)
{
    Reader.Model = 2050;
    Reader.QueueSheet("AB123");
    Driver.RequestSheetBuffer();
    // Remembers where the log stands, so that setup and read commands stay out of the comparison.
    const qsizetype before = Reader.Commands().size();
    Driver.Eject(Good);
    Driver.Eject(Bad);
    Driver.SetSwapOutput(true);
    Driver.Eject(Good);
    Driver.Eject(Bad);
    Driver.SetSwapOutput(false);
    Driver.SetPrinter(true);
    Driver.Eject(Good);
    Driver.Print("No 12");
    Driver.Eject(Bad);
    // Six ejects give six commands, so Print sends nothing itself: its text waits for the next
    // eject. Good goes to A and Bad to C until the outputs are swapped. With the printer on, the
    // command gains a space and the text, which leaves a bare trailing space while no text has
    // been given.
    EXPECT_EQ(Reader.Commands().mid(before),
              QList<QByteArray>({"EJCT A", "EJCT C", "EJCT C", "EJCT A", "EJCT A ", "EJCT C No 12"}));
}

TEST_F(TScantronExchangeTest, ARefusedFormLineStopsTheDownload)
{
    // Form lines are counted from 1 here, so 2 is SmallForm.at(1). Two refused resets mean that
    // the third SRST gets through.
    Reader.RefusedFormLine = 2;
    Reader.RefusedResets = 2;
    Driver.RequestSheetBuffer();
    EXPECT_TRUE(Driver.Cancelled());
    EXPECT_FALSE(Driver.GetDecodeLoaded());
    EXPECT_EQ(FPrompt.LastText(),
              QStringLiteral("An error occurred while downloading the decode.\r\nCommand ")
                  + QString::fromLatin1(SmallForm.at(1)) + QStringLiteral("\r\n"));
    const QList<QByteArray> commands = Reader.Commands();
    // Refused resets are repeated; after the refused line the reader's status is asked and the run cancelled.
    EXPECT_EQ(commands.mid(0, 3), QList<QByteArray>({"SRST", "SRST", "SRST"}));
    EXPECT_EQ(commands.mid(commands.size() - 2), QList<QByteArray>({SmallForm.at(1), "QSTS"}));
}

TEST_F(TScantronExchangeTest, ReadErrorsPaperJamsAndTheEndButton)
{
    // A time-out with the paper jammed, then a read error the reader cannot classify, then END.
    Reader.QueueRead({"\a", 1, 2, 64});
    Reader.QueueRead({"\a", 0, 0, 0});
    Reader.QueueRead({"!", 0, 0, 0});
    // Two answers are enough for three reads, because the END button finishes the request without
    // a prompt.
    FPrompt.AddAnswers({pbOK, pbOK});
    Driver.RequestSheetBuffer();
    ASSERT_EQ(FPrompt.Count(), 2);
    EXPECT_EQ(FPrompt.Messages().at(0).Text, QStringLiteral("Paper Jam.\r\nClear jam, and press 'END' button."));
    EXPECT_EQ(FPrompt.Messages().at(1).Text,
              QStringLiteral("A read error occured when reading the last sheet.\r\nRe-feed the sheet or press cancel "
                             "to abandon scanning."));
    EXPECT_TRUE(Driver.Cancelled());
    EXPECT_FALSE(Driver.GotSheet());
    // The eject can reach the reader after RequestSheetBuffer has returned, so the log is copied
    // only once the command has arrived.
    EXPECT_TRUE(Reader.WaitForCommand("EJCT C"));
    const QList<QByteArray> commands = Reader.Commands();
    EXPECT_EQ(commands.mid(commands.size() - 6),
              QList<QByteArray>({"READ 10 Y", "QSTS", "READ 10 Y", "QSTS", "READ 10 Y", "EJCT C"}));

    // An error the reader names, and a sheet read with an error, both cancelled by the operator.
    Reader.QueueRead({"\a", 2, 1, 0});
    FPrompt.Clear();
    FPrompt.AddAnswers({pbCancel});
    // A cancelled driver can be asked again: this request starts a new read although the one
    // before ended in cancellation.
    Driver.RequestSheetBuffer();
    EXPECT_EQ(FPrompt.LastText(),
              QStringLiteral("Error - Zone marking error.\r\n\r\nFeed another sheet or press cancel to abandon "
                             "scanning."));
    EXPECT_TRUE(Driver.Cancelled());
    Reader.QueueRead({"AB123", 1, 3, 0});
    FPrompt.Clear();
    FPrompt.AddAnswers({pbCancel});
    Driver.RequestSheetBuffer();
    EXPECT_EQ(FPrompt.LastText(),
              QStringLiteral("The following error occured when reading the last sheet\r\nBar code read error.\r\n\r\n"
                             "Re-feed another sheet or press cancel to abandon scanning"))
        << FPrompt.LastText().toStdString();
    EXPECT_FALSE(Driver.GotSheet());
}

// Going over the buffer does not make the read fail. GotSheet still says true, so a caller has to
// look at SheetOverflowed as well before it uses the data.
TEST_F(TScantronExchangeTest, ASheetLongerThanTheBufferIsRejected)
{
    Reader.QueueSheet(QByteArray(ScanBufferSize + 10, 'A'));
    Driver.RequestSheetBuffer();
    EXPECT_TRUE(Driver.GotSheet());
    EXPECT_TRUE(Driver.SheetOverflowed());
}

TEST_F(TScantronExchangeTest, ACancelledConversionLeavesNoForm)
{
    QStringList lines = {QStringLiteral("NAME Long"), R(0, 0, 0, 0, 0, false), P(TPage {})};
    for (int n = 0; n < 400; ++n) {
        lines.append(Field('H', QStringLiteral("+"), 10, 5, QStringLiteral("ABCD")));
    }
    Decode = Processed(lines);
    Driver.SetDecode(Decode.get());
    // Cancels from within the conversion, part of the way through the 400 fields. The progress
    // text must match exactly; if its wording changed, the conversion would run to its end and the
    // checks below would fail.
    Status.OnText = [&](const QString& text) {
        if (text == QStringLiteral("Converting decode.... 200")) {
            Driver.SetCancelled(true);
        }
    };
    Driver.RequestSheetBuffer();
    EXPECT_TRUE(Driver.Cancelled());
    EXPECT_FALSE(QFile::exists(Driver.CacheFileName()));
    // Looks at the whole directory as well, so a partly written form under another name would be
    // found too. This relies on the directory holding no .scn file when the test starts.
    EXPECT_TRUE(QDir(GetCommonAppDataDir(true)).entryList({QStringLiteral("*.scn")}).isEmpty());
    EXPECT_FALSE(Reader.Commands().contains("READ 10 Y"));
}

TEST_F(TScantronExchangeTest, AMissingDecodeFileIsReported)
{
    // The prompt names gone.scn rather than gone.dec, because the driver looks for the form under
    // the decode's name with the extension replaced, as CacheNames shows.
    Decode->SetDecFileName(Home() + QStringLiteral("/forms/gone.dec"));
    Driver.RequestSheetBuffer();
    EXPECT_TRUE(Driver.Cancelled());
    ASSERT_EQ(FPrompt.Count(), 1);
    EXPECT_EQ(FPrompt.LastText(),
              QStringLiteral("Decode File '") + Home() + QStringLiteral("/forms/gone.scn'not found."));
    EXPECT_TRUE(FPrompt.Messages().last().Buttons.Contains(pbHelp));
}
