/*
 * Checks how the reader settings and the communications settings are loaded from the ini file, the
 * machine registry key or the user registry key, and how they are saved back to the file. The
 * tests first prepare those sources, then call GetParams on a new object and compare its members;
 * the saving tests call SetParams and compare the bytes on disk and the messages shown. The ini
 * file's path is looked up once and remembered, so the order of creating files, changing
 * permissions and the first lookup matters. Permission bits are set before superuser rights are
 * dropped, since they do not bind root.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/registry/RegistryKey.h"
#include "foundation/Exceptions.h"
#include "scanning/ComParams.h"
#include "scanning/OMRIniFile.h"
#include "scanning/OMRParams.h"
#include "tests/scanning/ScanningFixture.h"

namespace
{
    // The first two paths are used under the machine root. UserKey is their parent, and the tests
    // append the section name to it for values under the current user's root.
    const QString ScannerKey = QStringLiteral("Software\\Tarnwick\\OMR\\Scanner");
    const QString PortKey = QStringLiteral("Software\\Tarnwick\\OMR\\Communications");
    const QString UserKey = QStringLiteral("Software\\Tarnwick\\OMR");

    class TOMRParamsTest : public TScanningFixture
    {
    };
} // namespace

TEST_F(TOMRParamsTest, WithoutFileOrKeysTheCreationDefaultsAreReadButAutoStartIsOn)
{
    TOMRParams reader;
    ASSERT_TRUE(reader.GetParams());
    EXPECT_EQ(reader.Scanner, stNCSOpscan);
    EXPECT_EQ(reader.Config, ncsStandard);
    EXPECT_EQ(reader.Heads, 1);
    EXPECT_EQ(reader.Tracks, 40);
    EXPECT_EQ(reader.MinDark, 6);
    EXPECT_EQ(reader.MinDiff, 5);
    EXPECT_EQ(reader.MinAdd, 6);
    EXPECT_TRUE(reader.AutoStart);
    // A newly built object has AutoStart off, so the true value above was set by GetParams and is
    // not merely left over from construction.
    EXPECT_FALSE(TOMRParams().AutoStart);
    EXPECT_EQ(reader.ScannerName(), QStringLiteral("Scantron iNSIGHT/NCS OpScan"));
    // With no ini file there is no list at all, which is different from an empty one.
    EXPECT_FALSE(reader.ParameterList().has_value());

    TComParams port;
    ASSERT_TRUE(port.GetParams());
    EXPECT_TRUE(port.AutoDetectPort);
    EXPECT_EQ(port.Port, 1);
    EXPECT_EQ(port.Baud, 38400);
    EXPECT_EQ(port.Parity, pNone);
    EXPECT_EQ(port.DataBits, 8);
    EXPECT_EQ(port.StopBits, 1);
    // Reading the user's key created it, empty.
    const auto key = TRegistryKey::Open(TRegistryRoot::rrCurrentUser, UserKey);
    ASSERT_TRUE(key.has_value());
    EXPECT_TRUE(key->ValueNames().isEmpty());
    // Loading the settings must not leave an ini file behind.
    EXPECT_FALSE(QFile::exists(IniFileName()));
}

TEST_F(TOMRParamsTest, BothSectionsRoundTripInKeyOrderBesideTheOtherSections)
{
    // The commented-out section and the lone byte 0xE9, which is not valid UTF-8, would both be
    // damaged by a save that parsed and re-encoded the whole file. The comparison below is byte
    // for byte, so either change would show.
    const QByteArray others = "; printer alignment, kept by the alignment program\r\n"
                              "[Printer Alignment HP LaserJet]\r\n"
                              "Left=12\r\n"
                              "; [Printer Alignment Old]\r\n"
                              "; Left=3\r\n"
                              "\r\n"
                              "[Other Program]\r\n"
                              "Name=Caf\xe9\r\n";
    WriteFile(IniFileName(), others);
    TOMRParams reader;
    reader.GetParams();
    reader.Scanner = stDRS;
    reader.Heads = 2;
    reader.Tracks = 48;
    reader.ClockTrack = 1;
    reader.MinDark = 7;
    reader.MinDiff = 4;
    reader.MinAdd = 3;
    reader.Printer = true;
    reader.SwapOutput = true;
    reader.AutoStart = false;
    reader.SetParams();
    TComParams port;
    port.GetParams();
    port.AutoDetectPort = false;
    port.Port = 3;
    port.Baud = 9600;
    port.Parity = pEven;
    port.DataBits = 7;
    port.StopBits = 2;
    port.SetParams();

    EXPECT_EQ(FPrompt.Count(), 0) << FPrompt.LastText().toStdString();
    // The untouched text comes first, then each new section after a blank line, in the order of
    // the two saves. No Config line is expected because the reader is not NCS. The port is written
    // twice, as the name COM3 and as the number 3, and pEven is written as 2.
    EXPECT_EQ(ReadFile(IniFileName()),
              others
                  + "\r\n[Scanner]\r\nType=DRS CD & OMR\r\nHeads=2\r\nTracks=48\r\nClock Track=1\r\nMin. Dark=7\r\n"
                    "Min. Diff=4\r\nMin. Add=3\r\nPrinter=1\r\nSwap Output=1\r\nAuto Start=0\r\n"
                    "\r\n[Communications]\r\nAutoDetectPort=0\r\nPort=COM3\r\nPortNo=3\r\nBaud=9600\r\nParity=2\r\n"
                    "DataBits=7\r\nStopBits=2\r\n");

    TOMRParams readerAgain;
    readerAgain.GetParams();
    EXPECT_EQ(readerAgain.Scanner, stDRS);
    EXPECT_EQ(readerAgain.ClockTrack, 1);
    EXPECT_EQ(readerAgain.MinAdd, 3);
    EXPECT_FALSE(readerAgain.AutoStart);
    EXPECT_TRUE(readerAgain.SwapOutput);
    TComParams portAgain;
    portAgain.GetParams();
    EXPECT_FALSE(portAgain.AutoDetectPort);
    EXPECT_EQ(portAgain.Port, 3);
    EXPECT_EQ(portAgain.Com(), QStringLiteral("COM3"));
    EXPECT_EQ(portAgain.Parity, pEven);
    EXPECT_EQ(portAgain.StopBits, 2);

    EXPECT_EQ(readerAgain.ParameterList()->mid(0, 2),
              QStringList({QStringLiteral("[Scanner]"), QStringLiteral("Type=DRS CD & OMR")}));
    // The port's list has a File Path line, with a trailing slash, between the section name and
    // the values. That line is not in the file's own section, as the bytes compared above show.
    EXPECT_EQ(portAgain.ParameterList()->mid(0, 3),
              QStringList({QStringLiteral("[Communications]"),
                           QStringLiteral("File Path=") + SharedFolder() + QLatin1Char('/'),
                           QStringLiteral("AutoDetectPort=0")}));
}

TEST_F(TOMRParamsTest, ConfigIsWrittenOnlyForNcsAndAnUnknownReaderKeepsTheModel)
{
    // The lines end in a bare newline here, and the checks after each save look for the same
    // ending, so saving must not turn this file's line ends into CR LF.
    WriteFile(IniFileName(), "[Scanner]\nType=Kendata XR5\nConfig=0\n");
    TOMRParams reader;
    reader.GetParams();
    EXPECT_EQ(reader.Scanner, stXR5);
    EXPECT_EQ(reader.Config, ncsTarnwick);
    reader.Config = ncsStandard;
    reader.SetParams();
    // The member now says ncsStandard, yet the file keeps its 0 because an XR5 reader does not
    // write Config. Once the reader is NCS the same member is written as 1.
    EXPECT_TRUE(ReadFile(IniFileName()).contains("\nConfig=0\n"));
    reader.Scanner = stNCSOpscan;
    reader.SetParams();
    EXPECT_TRUE(ReadFile(IniFileName()).contains("\nConfig=1\n"));

    // In the file a name that matches no reader leaves the member alone, so stAxiome, set before
    // loading, must survive. The machine key treats such a name differently and falls back to
    // stNCSOpscan.
    WriteFile(IniFileName(), "[Scanner]\nType=None\n");
    TOMRParams other;
    other.Scanner = stAxiome;
    other.GetParams();
    EXPECT_EQ(other.Scanner, stAxiome);
}

TEST_F(TOMRParamsTest, AByteValueOutsideItsRangeRaises)
{
    WriteFile(IniFileName(), "[Scanner]\nHeads=2\nTracks=256\nMin. Dark=9\n");
    TOMRParams reader;
    EXPECT_THROW(reader.GetParams(), EConvertError);
    // What was read before the bad value stays.
    EXPECT_EQ(reader.Heads, 2);
    // Tracks=256 is one above the largest byte, 255, and is read before Min. Dark. The 9 in the
    // file is therefore never reached and the default 6 remains.
    EXPECT_EQ(reader.MinDark, 6);
    // The other end of the range: -1 is below the smallest byte and must raise instead of wrapping
    // round to 255.
    WriteFile(IniFileName(), "[Communications]\nStopBits=-1\n");
    TComParams port;
    EXPECT_THROW(port.GetParams(), EConvertError);
}

TEST_F(TOMRParamsTest, TheMachineKeyIsReadWithItsQuirks)
{
    // The machine key stores the reader's name under "Scanner", whereas the file and the user key
    // store it under "Type".
    SetMachineValue(ScannerKey, QStringLiteral("Scanner"), QStringLiteral("Some Other Reader"));
    for (const char* name : {"Heads", "Tracks", "Clock Track", "Min. Dark", "Min. Diff", "Min. Add"}) {
        SetMachineValue(ScannerKey, QString::fromLatin1(name), QStringLiteral("2"));
    }
    for (const char* name : {"Printer", "Swap Output", "Auto Start"}) {
        SetMachineValue(ScannerKey, QString::fromLatin1(name), QStringLiteral("0"));
    }
    TOMRParams reader;
    // Both members start away from the values expected later, so a member that was overwritten can
    // be told from one that was left alone.
    reader.Scanner = stDRS;
    reader.Config = ncsTarnwick;
    reader.GetParams();
    EXPECT_EQ(reader.Scanner, stNCSOpscan); // a name that is no reader
    EXPECT_EQ(reader.Config, ncsTarnwick);  // no Config value: unchanged
    EXPECT_EQ(reader.Tracks, 2);
    EXPECT_FALSE(reader.AutoStart);
    SetMachineValue(ScannerKey, QStringLiteral("Config"), QStringLiteral("1"));
    SetMachineValue(ScannerKey, QStringLiteral("Scanner"), QStringLiteral("Axiome AXM 900"));
    reader.GetParams();
    EXPECT_EQ(reader.Config, ncsStandard);
    EXPECT_EQ(reader.Scanner, stAxiome);

    SetMachineValue(PortKey, QStringLiteral("AutoDetectPort"), QStringLiteral("0"));
    // In the machine key PortNo holds the port's name as text. In the file the name is under Port
    // and PortNo is the number.
    SetMachineValue(PortKey, QStringLiteral("PortNo"), QStringLiteral("COM4"));
    SetMachineValue(PortKey, QStringLiteral("Baud"), QStringLiteral("19200"));
    SetMachineValue(PortKey, QStringLiteral("Parity"), QStringLiteral("1"));
    SetMachineValue(PortKey, QStringLiteral("DataBits"), QStringLiteral("7"));
    SetMachineValue(PortKey, QStringLiteral("StopBits"), QStringLiteral("1"));
    TComParams port;
    port.GetParams();
    // The port's name changes, its number (what the scanning window opens) does not.
    EXPECT_EQ(port.Com(), QStringLiteral("COM4"));
    EXPECT_EQ(port.Port, 1);
    EXPECT_EQ(port.Baud, 19200);
    EXPECT_EQ(port.Parity, pOdd);

    // The machine key holds every value: one missing, or not a number, or not a byte, raises.
    struct TBadValue
    {
        const char* Name;
        const char* Value;
    };

    // Each round breaks one value of an otherwise complete key; a null Value means the entry is
    // deleted. "two" is not a number and 256 does not fit a byte.
    for (const TBadValue& bad : {TBadValue {"Min. Add", nullptr}, TBadValue {"Heads", "two"}, {"Tracks", "256"}}) {
        SCOPED_TRACE(bad.Name);
        const auto key = TRegistryKey::Open(TRegistryRoot::rrLocalMachine, ScannerKey);
        if (bad.Value == nullptr) {
            key->DeleteValue(QString::fromLatin1(bad.Name));
        } else {
            key->WriteString(QString::fromLatin1(bad.Name), QString::fromLatin1(bad.Value));
        }
        TOMRParams broken;
        EXPECT_THROW(broken.GetParams(), EConvertError);
        // Puts a good value back, recreating the deleted entry if need be, so that the next round
        // can fail only through its own bad value.
        key->WriteString(QString::fromLatin1(bad.Name), QStringLiteral("2"));
    }
}

TEST_F(TOMRParamsTest, AMachineKeyTheUserCannotWriteCountsAsMissing)
{
    SetMachineValue(ScannerKey, QStringLiteral("Scanner"), QStringLiteral("Kendata XR5"));
    // The machine key names a valid reader, XR5, and the user key an unknown one. Ending up with
    // stNCSOpscan thus shows that the user key was the one read.
    SetUserValue(UserKey + QStringLiteral("\\Scanner"), QStringLiteral("Type"), QStringLiteral("No Such Reader"));
    SetUserValue(UserKey + QStringLiteral("\\Scanner"), QStringLiteral("Tracks"), QStringLiteral("48"));
    SetUserValue(UserKey + QStringLiteral("\\Communications"), QStringLiteral("PortNo"), QStringLiteral("7"));
    SetUserValue(UserKey + QStringLiteral("\\Communications"), QStringLiteral("Port"), QStringLiteral("COM7"));
    QFile::setPermissions(TRegistryKey::HiveFileName(TRegistryRoot::rrLocalMachine),
                          QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
    // Must come after the keys are written and the hive is made read-only, because root would
    // still be able to write to it.
    TestSupport::TWithoutSuperuser user({Home()});
    TOMRParams reader;
    reader.Scanner = stDRS;
    reader.GetParams();
    EXPECT_EQ(reader.Scanner, stNCSOpscan); // the user key's unknown name
    EXPECT_EQ(reader.Tracks, 48);
    TComParams port;
    // PortNo=7 is set in the user key, but only the name in Port is taken from there, so the
    // number stays at its default of 1.
    port.GetParams();
    EXPECT_EQ(port.Com(), QStringLiteral("COM7"));
    EXPECT_EQ(port.Port, 1); // the user key has no port number
}

TEST_F(TOMRParamsTest, TheFileIsLocatedOnceInTheFirstWritableFolder)
{
    // The shared folder refuses files; an older copy lies in the user's maker folder.
    QDir().mkpath(SharedFolder());
    // Read and execute without write: files in the folder can still be opened, but none can be
    // created there.
    QFile::setPermissions(SharedFolder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString copy = Home() + QStringLiteral("/.config/Tarnwick/tarnomr.ini");
    WriteFile(copy, "[Scanner]\nType=Kendata XR5\n");
    TestSupport::TWithoutSuperuser user({Home()});
    const QString target = Home() + QStringLiteral("/var/lib/vantrel/Tarnwick/tarnomr.ini");
    // The first lookup does the work: it passes over the shared folder, settles on the target and
    // copies the older file to it.
    EXPECT_EQ(GetOMRIniFileName(), target);
    EXPECT_EQ(ReadFile(target), QByteArray("[Scanner]\nType=Kendata XR5\n"));
    // Copied once: the next search finds the copy in place and leaves the old one alone.
    WriteFile(copy, "[Scanner]\nType=DRS CD & OMR\n");
    // Forgets the remembered path. Without this the next call could answer from memory and the
    // second search would go untested.
    ResetOMRIniFileName();
    EXPECT_EQ(GetOMRIniFileName(), target);
    TOMRParams reader;
    reader.GetParams();
    // The old copy now says DRS, so reading XR5 shows that the target was not copied over again.
    EXPECT_EQ(reader.Scanner, stXR5);
}

TEST_F(TOMRParamsTest, AWritableFileInAFolderThatRefusesNewFilesIsSavedInPlace)
{
    WriteFile(IniFileName(), "[Scanner]\nType=Kendata XR5\n");
    // The file may be written but nothing can be created beside it, so a save that depends on a
    // new file renamed into place cannot work here.
    QFile::setPermissions(IniFileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    QFile::setPermissions(SharedFolder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    TestSupport::TWithoutSuperuser user({Home()});
    TOMRParams reader;
    reader.GetParams();
    reader.Heads = 2;
    reader.SetParams();
    EXPECT_EQ(FPrompt.Count(), 0) << FPrompt.LastText().toStdString();
    EXPECT_TRUE(ReadFile(IniFileName()).contains("Heads=2"));
}

TEST_F(TOMRParamsTest, AFileThatCannotBeWrittenIsRefusedAndKeptAsItWas)
{
    const QByteArray old = "[Scanner]\nType=Kendata XR5\n";
    WriteFile(IniFileName(), old);
    // Located while it can still be written; then an administrator takes the rights away.
    EXPECT_EQ(GetOMRIniFileName(), IniFileName());
    QFile::setPermissions(IniFileName(), QFile::ReadOwner | QFile::ReadOther);
    TestSupport::TWithoutSuperuser user({Home()});
    TOMRParams reader;
    reader.GetParams();
    reader.Heads = 2;
    reader.SetParams();
    TComParams port;
    // Saved without loading first, so this object holds its defaults; the refusal must be reported
    // and the file left alone all the same.
    port.SetParams();
    ASSERT_EQ(FPrompt.Count(), 2);
    EXPECT_EQ(FPrompt.Messages().at(0).Text,
              QStringLiteral("Cannot save OMR settings.\r\nYou do not have write access to the file ") + IniFileName());
    EXPECT_EQ(FPrompt.Messages().at(0).Kind, pkError);
    EXPECT_EQ(FPrompt.Messages().at(1).Text,
              QStringLiteral("Cannot save communications settings.\r\nYou do not have write access to the file ")
                  + IniFileName());
    EXPECT_EQ(ReadFile(IniFileName()), old);
}

TEST_F(TOMRParamsTest, ASaveFailingMidwayIsReportedAndKeepsTheOldFile)
{
    // The file comes to 4341 bytes: 51 for the first three lines and 4290 for the 200 offset
    // lines. That is well above the 1024-byte limit below, so the save fails after it has started
    // writing.
    QByteArray old = "[Communications]\r\nPortNo=2\r\n[Printer Alignment A]\r\n";
    for (int line = 0; line < 200; ++line) {
        old += "Offset" + QByteArray::number(line) + "=1234567890\r\n";
    }
    WriteFile(IniFileName(), old);
    TComParams port;
    port.GetParams();
    port.Port = 4;
    {
        // The limit lasts until the closing brace, so it is gone before the message and the file
        // are checked.
        const TestSupport::TFileSizeLimit diskFull(1024);
        port.SetParams();
    }
    ASSERT_EQ(FPrompt.Count(), 1);
    EXPECT_TRUE(FPrompt.LastText().startsWith(QStringLiteral("Cannot save communications settings.\r\n")));
    EXPECT_TRUE(FPrompt.LastText().contains(IniFileName()));
    EXPECT_EQ(ReadFile(IniFileName()), old);
}
