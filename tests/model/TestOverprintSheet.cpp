/*
 * Exercises TOverprintSheet from its defaults through validation to storage in an ini file.
 * Validation cases start from a sheet that passes, break it, and compare the single error box with
 * the expected list of faults. The storage tests save named sets with PutOvpSheet, one numbered
 * section per set, and load them by name with GetOvpSheet, which also validates what it read. Some
 * of them edit the ini file directly to produce contents that saving would not give. A scripted
 * prompt stands in for the user wherever a box may appear, so its message count shows whether one
 * did.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/MemIniFile.h"
#include "foundation/StandardFolders.h"
#include "model/OverprintSheet.h"
#include "model/ScriptedPrompt.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // A set that validates.
    void MakeValid(TOverprintSheet& sheet)
    {
        // Only these values need setting: paper size, mark style, tracks per inch and OMR mark
        // size already pass validation as constructed.
        sheet.fPrimaryTrack = 3;
        sheet.fPrimaryTop = 50;
        sheet.fPrimaryLeft = 40;
        sheet.fSecondaryPos = 700;
        sheet.fTertiaryAcross = 600;
        sheet.fTertiaryDown = 1000;
    }

    TEST(OverprintSheet, PaperTableAndDefaults)
    {
        TOverprintSheet sheet;
        EXPECT_EQ(sheet.PaperSize(), psA4);
        // Sizes are in hundredths of an inch: A4 is 210 mm wide, and 210 / 25.4 = 8.27 inches
        // gives 827.
        EXPECT_EQ(sheet.fSheetWidth, 827);
        EXPECT_EQ(sheet.fSheetLength, 1169);
        EXPECT_EQ(sheet.fTextFont.Font.family(), QStringLiteral("Arial"));
        EXPECT_EQ(sheet.fTextFont.Font.pointSize(), 11);
        EXPECT_EQ(sheet.fOverpText, QStringLiteral("Overprinting Alignment"));
        sheet.SetPaperSize(psA5);
        EXPECT_EQ(sheet.fSheetWidth, 583);
        EXPECT_EQ(sheet.fSheetLength, 827);
        // The custom size has no dimensions of its own, so choosing it clears the A5 ones. Width
        // and length have to be set after this call, not before.
        sheet.SetPaperSize(psCustom);
        EXPECT_EQ(sheet.fSheetWidth, 0);
        EXPECT_EQ(sheet.fSheetLength, 0);
    }

    TEST(OverprintSheet, AlignTrackFollowsThePrimaryTrackWhileZero)
    {
        TOverprintSheet sheet;
        sheet.fPrimaryTrack = 7;
        // Zero means unset, and the getter then answers with the primary track, here 7. Once 9 is
        // set, the primary track no longer matters.
        EXPECT_EQ(sheet.PrimaryAlignTrack(), 7);
        sheet.SetPrimaryAlignTrack(9);
        EXPECT_EQ(sheet.PrimaryAlignTrack(), 9);

        TOverprintSheet copy;
        sheet.SetPrimaryAlignTrack(0);
        copy.Assign(sheet);
        sheet.fPrimaryTrack = 8;
        // The copy took the effective value, not the unset one.
        EXPECT_EQ(copy.PrimaryAlignTrack(), 7);
    }

    struct TValidationCase
    {
        const char* Name;
        // Applied to a sheet that MakeValid has already filled, so the faults reported come from
        // this change alone.
        std::function<void(TOverprintSheet&)> Change;
        // The expected lines in the order Validate reports them; an empty list means it must
        // succeed without showing a box.
        QStringList Faults;
    };

    // Names the case in test listings.
    void PrintTo(const TValidationCase& c, std::ostream* os)
    {
        *os << c.Name;
    }

    class ValidationCases : public ::testing::TestWithParam<TValidationCase>
    {
    };

    TEST_P(ValidationCases, ListsEveryFaultInOneBox)
    {
        const TValidationCase& c = GetParam();
        TOverprintSheet sheet;
        MakeValid(sheet);
        c.Change(sheet);
        TScriptedPrompt prompt;
        TPromptScope scope(prompt);
        EXPECT_EQ(sheet.Validate(), c.Faults.isEmpty());
        if (c.Faults.isEmpty()) {
            EXPECT_EQ(prompt.Count(), 0);
        } else {
            // A fatal check, since the lines below read a message that has to exist.
            ASSERT_EQ(prompt.Count(), 1);
            EXPECT_EQ(prompt.Messages().first().Kind, pkError);
            // All faults share one box, a heading and a blank line followed by one fault per line.
            // CustomWithoutSize, for instance, ends in the width line and then the length line.
            EXPECT_EQ(prompt.LastText(), QStringLiteral("Invalid overprint settings\n\n") + c.Faults.join(u'\n'));
        }
    }

    // A null paper size is reported by itself, without the zero width and length lines that an
    // unsized custom paper produces.
    INSTANTIATE_TEST_SUITE_P(Sets,
                             ValidationCases,
                             ::testing::Values(TValidationCase {"Valid", [](TOverprintSheet&) {}, {}},
                                               TValidationCase {"NoPaper",
                                                                [](TOverprintSheet& s) { s.SetPaperSize(psNone); },
                                                                {QStringLiteral("Paper size is null")}},
                                               TValidationCase {"CustomWithoutSize",
                                                                [](TOverprintSheet& s) { s.SetPaperSize(psCustom); },
                                                                {QStringLiteral("Sheet width is zero"),
                                                                 QStringLiteral("Sheet length is zero")}},
                                               TValidationCase {"NoMarkStyle",
                                                                [](TOverprintSheet& s) { s.fMarkStyle = msNone; },
                                                                {QStringLiteral("Align mark style is null")}},
                                               TValidationCase {"NoTracksPerInch",
                                                                [](TOverprintSheet& s) { s.fTracksPI = 0; },
                                                                {QStringLiteral("Tracks per inch is zero")}},
                                               TValidationCase {"TracksPerInchUnusedWithoutTracks",
                                                                [](TOverprintSheet& s) {
                                                                    // With tracks switched off, neither the tracks per
                                                                    // inch nor the primary track is required, so both
                                                                    // zeros pass.
                                                                    s.fUseTracks = false;
                                                                    s.fTracksPI = 0;
                                                                    s.fPrimaryTrack = 0;
                                                                },
                                                                {}},
                                               TValidationCase {"LinePitchWithoutPrimaryLine",
                                                                [](TOverprintSheet& s) {
                                                                    // fPrimaryTrack still holds 3 from MakeValid, so
                                                                    // this fault does not depend on that field alone; it
                                                                    // appears when line pitch is used with tracks off.
                                                                    s.fUseTracks = false;
                                                                    s.fUseLPitch = true;
                                                                },
                                                                {QStringLiteral("Primary track is zero")}},
                                               TValidationCase {"Everything",
                                                                [](TOverprintSheet& s) {
                                                                    // Fixes the order of the fault lines when several
                                                                    // apply at once.
                                                                    s.SetPaperSize(psNone);
                                                                    s.fMarkStyle = msNone;
                                                                    s.fTracksPI = 0;
                                                                    s.fOMRMarkWidth = 0;
                                                                    s.fOMRMarkHeight = 0;
                                                                    s.fPrimaryTrack = 0;
                                                                    // The top stays at 50, so one zero coordinate is
                                                                    // enough to make the primary position invalid. The
                                                                    // tertiary position below works the same way, with
                                                                    // its across value still 600.
                                                                    s.fPrimaryLeft = 0;
                                                                    s.fSecondaryPos = 0;
                                                                    s.fTertiaryDown = 0;
                                                                },
                                                                {QStringLiteral("Paper size is null"),
                                                                 QStringLiteral("Align mark style is null"),
                                                                 QStringLiteral("Tracks per inch is zero"),
                                                                 QStringLiteral("OMR mark width is zero"),
                                                                 QStringLiteral("OMR mark height is zero"),
                                                                 QStringLiteral("Primary track is zero"),
                                                                 QStringLiteral("Primary position is invalid"),
                                                                 QStringLiteral("Secondary position is invalid"),
                                                                 QStringLiteral("Tertiary position is invalid")}}),
                             [](const auto& info) { return std::string(info.param.Name); });

    class OverprintSets : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The full path keeps the file inside the temporary folder, and IniFileName adds the
            // .ini extension.
            FSheet.fSheetIniFile = FDir.filePath(QStringLiteral("align"));
        }

        QTemporaryDir FDir;
        TOverprintSheet FSheet;
    };

    TEST_F(OverprintSets, ASetRoundTripsByName)
    {
        MakeValid(FSheet);
        FSheet.fSheetName = QStringLiteral("Form B");
        // A5, Courier New and 9 points differ from the constructed A4, Arial and 11, so a value
        // that was not stored would come back as the default and fail.
        FSheet.SetPaperSize(psA5);
        FSheet.fMarkStyle = msLozenge;
        FSheet.fCTrackRight = false;
        FSheet.fSecondaryAcross = false;
        FSheet.fTextFont.Font.setFamily(QStringLiteral("Courier New"));
        FSheet.fTextFont.Font.setPointSize(9);
        FSheet.fTextFont.Font.setItalic(true);
        FSheet.fTextFont.Font.setStrikeOut(true);
        FSheet.fTextFont.Charset = 238;
        FSheet.fTextFont.Colour = 0x0000FF;
        FSheet.fTextFont.Pitch = 2;
        // A semicolon starts a comment in many ini dialects; the text must come back whole.
        FSheet.fPrimaryText = QStringLiteral("Primary; mark");
        FSheet.fTextDown = 123;
        FSheet.PutOvpSheet();

        TOverprintSheet other;
        other.fSheetName = QStringLiteral("Form A");
        // Both sheets write to the same file, so the second save must add a set and leave the
        // first intact.
        other.fSheetIniFile = FSheet.fSheetIniFile;
        MakeValid(other);
        other.PutOvpSheet();

        QStringList names;
        FSheet.GetOvpSheetNames(names);
        // Names come back in the order they were saved, not alphabetically.
        EXPECT_EQ(names, (QStringList {QStringLiteral("Form B"), QStringLiteral("Form A")}));

        // A new object, so the values checked below can come only from the file or the defaults.
        TOverprintSheet read;
        read.fSheetIniFile = FSheet.fSheetIniFile;
        TScriptedPrompt prompt;
        TPromptScope scope(prompt);
        ASSERT_TRUE(read.GetOvpSheet(QStringLiteral("Form B")));
        EXPECT_EQ(read.PaperSize(), psA5);
        EXPECT_EQ(read.fSheetWidth, 583);
        EXPECT_EQ(read.fMarkStyle, msLozenge);
        EXPECT_FALSE(read.fCTrackRight);
        EXPECT_FALSE(read.fSecondaryAcross);
        EXPECT_EQ(read.fTextFont, FSheet.fTextFont);
        EXPECT_EQ(read.fPrimaryText, QStringLiteral("Primary; mark"));
        EXPECT_EQ(read.fTextDown, 123);
        EXPECT_EQ(read.fTertiaryDown, 1000);
        // Names are matched with case. An unknown name returns false without a box, as the count
        // of 0 below confirms.
        EXPECT_FALSE(read.GetOvpSheet(QStringLiteral("form b")));
        EXPECT_EQ(prompt.Count(), 0);

        // Saved again under the same name it takes the same slot.
        FSheet.fTextDown = 5;
        FSheet.PutOvpSheet();
        FSheet.GetOvpSheetNames(names);
        // A second save of Form B replaces its section, so the list still holds two names.
        EXPECT_EQ(names.size(), 2);
    }

    TEST_F(OverprintSets, TheAlignTrackKeyIsLeftOutWhenItEqualsThePrimaryTrack)
    {
        MakeValid(FSheet);
        FSheet.fSheetName = QStringLiteral("Form");
        const QString section = QStringLiteral("Sheet Align Overprint 0");
        const QString key = QStringLiteral("Primary Align Track");
        // MakeValid sets the primary track to 3, so this explicit value equals it and the key can
        // be dropped without loss.
        FSheet.SetPrimaryAlignTrack(3);
        FSheet.PutOvpSheet();
        // Each check opens the file anew, so it sees what was written to disk rather than a cached
        // copy.
        EXPECT_FALSE(TMemIniFile(FSheet.IniFileName()).ValueExists(section, key));

        FSheet.SetPrimaryAlignTrack(4);
        FSheet.PutOvpSheet();
        EXPECT_EQ(TMemIniFile(FSheet.IniFileName()).ReadInteger(section, key, 0), 4);

        // An unset align track is written as the primary track it reads as.
        FSheet.SetPrimaryAlignTrack(0);
        FSheet.PutOvpSheet();
        // The fallback of 0 would expose a missing key, and a 4 would be left over from the
        // previous save.
        EXPECT_EQ(TMemIniFile(FSheet.IniFileName()).ReadInteger(section, key, 0), 3);

        // Read without the key, the align track is the primary track read.
        TMemIniFile ini(FSheet.IniFileName());
        ini.DeleteKey(section, key);
        ini.WriteInteger(section, QStringLiteral("Primary Track"), 6);
        // Edits to a TMemIniFile stay in memory until UpdateFile writes them, so this must come
        // before the sheet is read.
        ini.UpdateFile();
        TOverprintSheet read;
        read.fSheetIniFile = FSheet.fSheetIniFile;
        // Loading must replace this 2; if it survived, a set without the key would inherit the
        // track of whatever was loaded before.
        read.SetPrimaryAlignTrack(2);
        ASSERT_TRUE(read.GetOvpSheet(QStringLiteral("Form")));
        EXPECT_EQ(read.PrimaryAlignTrack(), 6);
    }

    TEST_F(OverprintSets, AStoredZeroSizeComesFromThePaperTable)
    {
        TMemIniFile ini(FSheet.IniFileName());
        const QString section = QStringLiteral("Sheet Align Overprint 0");
        ini.WriteString(section, QStringLiteral("Description"), QStringLiteral("Custom"));
        ini.WriteInteger(section, QStringLiteral("Paper Size"), psCustom);
        // The paper table has no width for a custom size either, so the zero remains and
        // validation fails. The non-zero length beside it is kept as stored.
        ini.WriteInteger(section, QStringLiteral("Sheet Width"), 0);
        ini.WriteInteger(section, QStringLiteral("Sheet Length"), 1100);
        const QString second = QStringLiteral("Sheet Align Overprint 1");
        ini.WriteString(second, QStringLiteral("Description"), QStringLiteral("A4"));
        // No paper size is stored in this section, so the sheet keeps its constructed A4, and the
        // zero width is replaced by 827.
        ini.WriteInteger(second, QStringLiteral("Sheet Width"), 0);
        ini.UpdateFile();
        // The sections written above have no position keys; these values let validation pass on
        // everything but the sizes under test.
        MakeValid(FSheet);
        TScriptedPrompt prompt;
        TPromptScope scope(prompt);
        EXPECT_FALSE(FSheet.GetOvpSheet(QStringLiteral("Custom")));
        // The result was false, yet the sheet holds the stored length: the object is filled before
        // it is validated, so a failed load does not leave it unchanged.
        EXPECT_EQ(FSheet.fSheetLength, 1100);
        EXPECT_TRUE(prompt.LastText().contains(QStringLiteral("Sheet width is zero")));
        TOverprintSheet a4;
        a4.fSheetIniFile = FSheet.fSheetIniFile;
        MakeValid(a4);
        EXPECT_TRUE(a4.GetOvpSheet(QStringLiteral("A4")));
        EXPECT_EQ(a4.fSheetWidth, 827);
    }

    TEST(OverprintSheet, IniFileNames)
    {
        TestSupport::TTempHome home;
        // File names are appended directly, so the folder has to end with a separator.
        const QString common = GetCommonAppDataDir(true);
        TOverprintSheet sheet;
        // With no ini file named, the product name supplies it.
        EXPECT_EQ(sheet.IniFileName(), common + GetProductName() + QStringLiteral(".ini"));
        sheet.fSheetIniFile = QStringLiteral("align");
        EXPECT_EQ(sheet.IniFileName(), common + QStringLiteral("align.ini"));
        // An extension already present is kept; .ini is added only to a name without one.
        sheet.fSheetIniFile = QStringLiteral("align.cfg");
        EXPECT_EQ(sheet.IniFileName(), common + QStringLiteral("align.cfg"));
        // A name with its own folder is not moved to the common one.
        sheet.fSheetIniFile = QStringLiteral("/tmp/forms/align");
        EXPECT_EQ(sheet.IniFileName(), QStringLiteral("/tmp/forms/align.ini"));
        // A path ending in a slash has no file name, so the folder is ignored as well and the
        // default file is used.
        sheet.fSheetIniFile = QStringLiteral("/tmp/forms/");
        EXPECT_EQ(sheet.IniFileName(), common + GetProductName() + QStringLiteral(".ini"));
    }
} // namespace
