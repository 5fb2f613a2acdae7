/*
 * Exercises the printer alignment sets that the overprint engine keeps in an ini file shared with
 * other programs' settings. Each test works on its own copy of a fixture file: the engine reads
 * the sets, a set is loaded into the engine's offset and scale fields, edited there and saved back
 * to the list, and only PutOvpPrinters takes the list to disk. The tests compare whole file
 * contents, because lines outside the store must survive a write unchanged.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/MemIniFile.h"
#include "model/ScriptedPrompt.h"
#include "sheets/OverprintPrint.h"
#include "sheets/OvpAlignStore.h"
#include "tests/model/StandInPrinters.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // Reads bytes without text translation, so the \r\n line ends remain visible to comparisons. A
    // file that cannot be opened gives an empty array.
    QByteArray ReadAll(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    class OvpAlignStore : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            FFile = FDir.filePath(QStringLiteral("tarnomr.ini"));
            ASSERT_TRUE(QFile::copy(QStringLiteral(VT_SHEETS_FIXTURES "/tarnomr.ini"), FFile));
            // A copied file can take over read-only permissions from its source, so owner write
            // access is set before a test saves.
            QFile::setPermissions(FFile, QFile::ReadOwner | QFile::WriteOwner);
            FEngine.AlignIniFile = FFile;
        }

        TestSupport::TTempHome FHome;
        QTemporaryDir FDir;
        QString FFile;
        TStandInPrinters FPrinters {{QStringLiteral("HP LaserJet"), QStringLiteral("Brother")},
                                    QStringLiteral("HP LaserJet")};
        TOverprintPrint FEngine;
    };
} // namespace

TEST_F(OvpAlignStore, ReadsTheAlignmentSectionsKeyedByTheirSectionName)
{
    EXPECT_TRUE(FEngine.GetOvpPrinters());
    const auto& sets = FEngine.AlignSets();
    ASSERT_EQ(sets.Count(), 2) << "only sections starting exactly with \"Printer Alignment \" belong to the store";
    EXPECT_EQ(sets.Strings(0), QStringLiteral("HP LaserJet"));
    EXPECT_EQ(sets.Strings(1), QStringLiteral("Old Name"));
    // The list key comes from the section name, the printer from the value inside the section, and
    // the two may differ.
    EXPECT_EQ(sets.Objects(1)->Printer, QStringLiteral("New Name"));
    EXPECT_EQ(sets.Objects(1)->Left, 2);
    EXPECT_EQ(sets.Objects(1)->Top, 0);
    EXPECT_EQ(sets.Objects(1)->Across, 1000);
    // The selected printer's set is in use.
    EXPECT_EQ(FEngine.PrinterName, QStringLiteral("HP LaserJet"));
    EXPECT_EQ(FEngine.LeftOffset, 5);
    EXPECT_EQ(FEngine.TopOffset, -3);
    EXPECT_EQ(FEngine.AcrossScale, 1010);
    EXPECT_EQ(FEngine.DownScale, 990);
}

TEST_F(OvpAlignStore, LoadsAPrinterIgnoringCaseAndReportsANegativeScale)
{
    FEngine.GetOvpPrinters();
    EXPECT_TRUE(FEngine.LoadOvpPrinter(QStringLiteral("old name")));
    // The lookup matched the key "Old Name", but the name taken over is the set's Printer value.
    EXPECT_EQ(FEngine.PrinterName, QStringLiteral("New Name"));
    EXPECT_EQ(FEngine.LeftOffset, 2);

    EXPECT_FALSE(FEngine.LoadOvpPrinter(QStringLiteral("Nobody")));
    EXPECT_EQ(FEngine.PrinterName, QStringLiteral("New Name")) << "an unknown printer changes nothing";

    FEngine.AcrossScale = -1000;
    FEngine.SaveOvpPrinter();
    EXPECT_FALSE(FEngine.LoadOvpPrinter(QStringLiteral("New Name")));
    EXPECT_EQ(FEngine.AcrossScale, -1000) << "loaded all the same";

    // The first call returns false because Brother has no set, yet selects it with default values.
    // The second call finds the set the first one left behind, again ignoring case.
    EXPECT_FALSE(FEngine.CheckLoadAlignSet(QStringLiteral("Brother")));
    EXPECT_EQ(FEngine.PrinterName, QStringLiteral("Brother"));
    EXPECT_EQ(FEngine.AcrossScale, 1000);
    EXPECT_TRUE(FEngine.CheckLoadAlignSet(QStringLiteral("brother")));
}

TEST_F(OvpAlignStore, WritingKeepsEveryOtherLineAndDropsDefaultSets)
{
    FEngine.GetOvpPrinters();
    // Somebody else writes into the file after it was read.
    {
        // This write comes after the engine's read, so "Late Comer" can survive only if
        // PutOvpPrinters goes back to the file's current contents.
        TMemIniFile other(FFile);
        other.WriteString(QStringLiteral("Late Comer"), QStringLiteral("Key"), QStringLiteral("1"));
        other.UpdateFile();
    }
    // HP LaserJet goes back to the defaults; Brother gets a set.
    FEngine.LoadOvpPrinter(QStringLiteral("HP LaserJet"));
    // Offsets of 0 with scales of 1000 are the defaults, so this set must vanish from the file
    // instead of being written with neutral values.
    FEngine.LeftOffset = 0;
    FEngine.TopOffset = 0;
    FEngine.AcrossScale = 1000;
    FEngine.DownScale = 1000;
    FEngine.SaveOvpPrinter();
    FEngine.CheckLoadAlignSet(QStringLiteral("Brother"));
    FEngine.TopOffset = 4;
    FEngine.DownScale = 1002;
    FEngine.SaveOvpPrinter();
    ASSERT_TRUE(FEngine.PutOvpPrinters());

    const QString written = QString::fromUtf8(ReadAll(FFile));
    // Untouched sections keep their order, comments and spacing ("Key = Value"), and the
    // lower-case section stays because its prefix differs in case. The store's sections follow at
    // the end, named after each set's printer, so "Old Name" becomes "New Name".
    EXPECT_EQ(written,
              QStringLiteral("; Reader settings shared with the scanner\r\n[Scanner]\r\nModel=NCS\r\nSerial=1\r\n\r\n"
                             "[Communications]\r\nPort=COM1\r\n\r\n"
                             "[Somebody Else]\r\n; kept as written\r\nKey = Value\r\n\r\n"
                             "[printer alignment lower]\r\nLeft Offset=7\r\n\r\n"
                             "[Late Comer]\r\nKey=1\r\n\r\n"
                             "[Printer Alignment New Name]\r\nPrinter=New Name\r\nTop Offset=0\r\nLeft Offset=2\r\n"
                             "Across Scale=1000\r\nDown Scale=1000\r\n\r\n"
                             "[Printer Alignment Brother]\r\nPrinter=Brother\r\nTop Offset=4\r\nLeft Offset=0\r\n"
                             "Across Scale=1000\r\nDown Scale=1002\r\n"))
        << written.toStdString();

    // Read back: the set once keyed "Old Name" is now found under its own printer's name.
    TOverprintPrint again;
    again.AlignIniFile = FFile;
    again.GetOvpPrinters();
    EXPECT_EQ(again.AlignSets().IndexOf(QStringLiteral("New Name")), 0);
    EXPECT_EQ(again.AlignSets().IndexOf(QStringLiteral("HP LaserJet")), -1);
}

TEST_F(OvpAlignStore, AFileThatCannotBeWrittenIsLeftWhole)
{
    FEngine.GetOvpPrinters();
    // Gives the engine a change to write, so an unchanged file at the end means something.
    FEngine.LeftOffset = 9;
    FEngine.SaveOvpPrinter();
    // A folder where the file should be, and a file where its folder should be: neither can take the store.
    const QString folder = FDir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& target : {folder, FFile + QStringLiteral("/tarnomr.ini")}) {
        // A new prompt for each target makes the count of 1 apply to that attempt alone.
        TScriptedPrompt prompt;
        const TPromptScope scope(prompt);
        FEngine.AlignIniFile = target;
        EXPECT_FALSE(FEngine.PutOvpPrinters()) << target.toStdString();
        ASSERT_EQ(prompt.Count(), 1);
        EXPECT_EQ(prompt.Messages().first().Kind, pkError);
        EXPECT_EQ(prompt.LastText(),
                  QStringLiteral(
                      "Insufficient privileges to save new parameters\n\rPlease contact your system administator"));
    }
    // In the second attempt FFile stood in the place of a folder; it must still match the fixture
    // byte for byte.
    EXPECT_EQ(ReadAll(FFile), ReadAll(QStringLiteral(VT_SHEETS_FIXTURES "/tarnomr.ini")));
}
