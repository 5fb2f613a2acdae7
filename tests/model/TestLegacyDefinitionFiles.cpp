/*
 * Writes small legacy definition files into a temporary folder, loads them with TSheetDef or
 * TClientDef and checks the resulting fields. A load starts from the ini text (.sdi or .cdi) and
 * goes on to the files beside it: the decode list, the pictures and the Paradox area table. The
 * tests set fFolderName before they load. Absent files give defaults or empty values, while a
 * picture or area table that exists but cannot be read makes the load throw.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "model/ClientDef.h"
#include "model/SheetDef.h"
#include "model/SqlTextCipher.h"
#include "tests/support/ParadoxWriter.h"

namespace
{
    using Type = TParadoxFieldType;

    void WriteText(const QString& fileName, const QByteArray& text)
    {
        // An ASSERT leaves only this function, so after a failed open the calling test runs on
        // without the file. The bytes go out unchanged, since no text mode is set, and the file is
        // closed when the object goes out of scope.
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // A folder of legacy definition files.
    class TLegacyDefinitionTest : public ::testing::Test
    {
    protected:
        QString Folder() const
        {
            return FDir.path() + QDir::separator();
        }

        QString Path(const char* name) const
        {
            return Folder() + QString::fromLatin1(name);
        }

        // An area table of the definition's file name: a header for the examination header sheet (skipped), a
        // response area repeated three times and a grade area.
        void WriteAreaTable(const QString& name)
        {
            // Each row lists its values in the order of the columns. Repeat is 3 and Person 2 for
            // the response row, and both are 1 for the grade row. The area counts, positions and
            // person sheets expected by the tests follow from these numbers, so a change here
            // changes those expectations too.
            TestSupport::WriteParadoxTable(
                Folder() + name + QStringLiteral(".DB"),
                {{QStringLiteral("Number"), Type::pftShort, 0},     {QStringLiteral("Name"), Type::pftAlpha, 30},
                 {QStringLiteral("Question"), Type::pftLogical, 0}, {QStringLiteral("Top"), Type::pftShort, 0},
                 {QStringLiteral("Left"), Type::pftShort, 0},       {QStringLiteral("Bottom"), Type::pftShort, 0},
                 {QStringLiteral("Right"), Type::pftShort, 0},      {QStringLiteral("BkColour"), Type::pftLong, 0},
                 {QStringLiteral("Frame"), Type::pftShort, 0},      {QStringLiteral("FrColour"), Type::pftLong, 0},
                 {QStringLiteral("Kind"), Type::pftShort, 0},       {QStringLiteral("Text"), Type::pftMemo, 15},
                 {QStringLiteral("RespTop"), Type::pftShort, 0},    {QStringLiteral("RespLeft"), Type::pftShort, 0},
                 {QStringLiteral("RespBottom"), Type::pftShort, 0}, {QStringLiteral("RespRight"), Type::pftShort, 0},
                 {QStringLiteral("Repeat"), Type::pftShort, 0},     {QStringLiteral("Extensible"), Type::pftLogical, 0},
                 {QStringLiteral("Person"), Type::pftShort, 0},     {QStringLiteral("SheetType"), Type::pftShort, 0}},
                {{1,
                  QStringLiteral("Head"),
                  false,
                  10,
                  10,
                  40,
                  700,
                  0,
                  0,
                  0,
                  int(akHeader),
                  QStringLiteral("{\\rtf1 head}"),
                  0,
                  0,
                  0,
                  0,
                  1,
                  false,
                  0,
                  int(stExamHeader)},
                 {2, QStringLiteral("R"), true,       100, 60,  140, 780, 0, 1,
                  0, int(akResponse),     QVariant(), 100, 500, 140, 780, 3, false,
                  2, int(stSheet)},
                 {3, QStringLiteral("G"), true,       300, 60, 340, 780, 0, 1,
                  0, int(akGrade),        QVariant(), 0,   0,  0,   0,   1, true,
                  1, int(stSheet)}});
        }

        // GoogleTest builds a new fixture for each test, so each starts with an empty folder,
        // which is deleted with the fixture.
        QTemporaryDir FDir;
    };

    // Loading a file that does not exist neither throws nor leaves these fields unset. The file
    // name falls back to "plain paper", and the decode file name carries that fallback too.
    TEST_F(TLegacyDefinitionTest, MissingIniGivesThePlainPaperDefaults)
    {
        TSheetDef def;
        def.fFolderName = Folder();
        def.LoadFromFile(Path("none.sdi"));
        EXPECT_EQ(def.fFileName, QStringLiteral("plain paper"));
        EXPECT_EQ(def.fDescription, QStringLiteral("Plain A4 Paper"));
        EXPECT_EQ(def.fDecodeFileName, Folder() + QStringLiteral("plain paper.dec"));
        EXPECT_EQ(def.fSize, twsA4);
        EXPECT_EQ(def.fPageRect.Top, 50);
        EXPECT_EQ(def.fPageRect.Right, 50);
        EXPECT_EQ(def.fOverprint.PrimaryLeft, 52);
        EXPECT_EQ(def.fOverprint.TertiaryDown, 1125);
        EXPECT_EQ(def.fOverprint.MarkStyle, msAcrossBox);
        EXPECT_TRUE(def.fOverprint.TrackRight);
        EXPECT_EQ(def.fSheetIDLength, 32);
        EXPECT_EQ(def.fColumnWidth, 40);
        EXPECT_EQ(def.fNoOfQuestions, 32);
        EXPECT_EQ(def.fDecodeList, QStringLiteral("0"));
        EXPECT_EQ(def.fSpecialTitle, QStringLiteral("Special Areas"));
        EXPECT_TRUE(def.fSQL.isEmpty());
        EXPECT_TRUE(def.fDecode.isEmpty());
        EXPECT_EQ(def.fSheetAreas.Count(), 0);
        ASSERT_EQ(def.PageDefs().Count(), 1);
        EXPECT_TRUE(def.PageDefs().Items(0)->fImage.isNull());
        EXPECT_EQ(def.ExtraFields().Count(), 0);

        TClientDef client;
        client.fFolderName = Folder();
        client.LoadFromFile(Path("none.cdi"));
        EXPECT_EQ(client.fStyle, QStringLiteral("OSCE"));
        EXPECT_EQ(client.fExamStyle, osOSCE);
        EXPECT_TRUE(client.fStationHeader);
        EXPECT_TRUE(client.fExamHeader);
        EXPECT_FALSE(client.fEnhancedScoring);
    }

    TEST_F(TLegacyDefinitionTest, EverySectionOfAStationDefinition)
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(Path("p1.png")));
        ASSERT_TRUE(picture.save(Path("general.png")));
        // \xEB is ë in Latin-1 but not valid UTF-8 on its own, so the "zoë" expected below shows
        // how the file is decoded. The final line break must not add an empty entry.
        WriteText(Path("gp.dec"), "line one\r\nzo\xEB\r\n");
        const QStringList sql {QStringLiteral("SELECT * FROM cands"), QStringLiteral("WHERE name = 'Zoë'")};
        // The enciphered lines are appended to the end of the text below and so belong to its last
        // section, [SQL]. A section added to the text must go before that one.
        const QByteArray sqlLines = SqlTextFileLines(EncipherSqlText(sql));
        WriteText(
            Path("gp.sdi"),
            "[Definition]\r\nFile=gp.txt\r\nDescription=General practice\r\nStations=2\r\nImage=general.png\r\n"
            "Size=letter\r\nPreprinted=1\r\n"
            "[Margins]\r\nTop=30\r\nLeft=31\r\n"
            "[Overprint]\r\nTrackRight=0\r\nMarkStyle=2\r\n"
            "[Decode]\r\nNoOfColumns=4\r\nNoOfSpecials=3\r\n"
            "[Specials]\r\nTitle=Extras\r\n1=Absent\r\n3=Late\r\n"
            "[Fields]\r\nCount=3\r\n"
            "[Field1]\r\nName=Ward\r\nType=3\r\nSize=12\r\nImport=1\r\nField=WARD\r\nCompare=1\r\nValidation=2\r\n"
            "[Field2]\r\nDescription=no name, no field\r\n"
            "[Field3]\r\nName=Bed\r\nType=x\r\n"
            "[Scores]\r\nCount=2\r\n1=Pass\r\n0=Fail\r\n"
            "[Grades]\r\nA=Top\r\nB=Good\r\n"
            "[Customs]\r\nCount=2\r\n[Custom1]\r\nType=Export\r\nName=csv\r\n[Custom2]\r\nType=export\r\n"
            "[Station1]\r\nTitle=History\r\nStyle=5\r\nImage=p1.png\r\n"
            "[Station1Scores]\r\nCount=1\r\n2=Good\r\n"
            "[STATION2RESPONSE3SCORES]\r\n1=Good\r\n"
            "[Station2ResponseXScores]\r\n1=Lost\r\n"
            "[Station2Grades]\r\n"
            "[SQL]\r\nLoaded=1\r\n"
                + sqlLines);
        // The definition names gp.txt and this file is GP.TXT.DB, so the areas load only if the
        // name is matched without regard to case and .DB is added after the existing extension.
        WriteAreaTable(QStringLiteral("GP.TXT"));

        // The second argument is the word the numbered response areas are named with, as in
        // "Question 1"; the table's own name for them, R, is not used.
        TSheetDef def(QString(), QStringLiteral("Question"));
        def.fFolderName = Folder();
        def.LoadFromFile(Path("gp.sdi"));

        EXPECT_EQ(def.fFileName, QStringLiteral("gp.txt"));
        EXPECT_EQ(def.fDecodeFileName, Path("gp.dec"));
        EXPECT_EQ(def.fDecode, QStringList({QStringLiteral("line one"), QStringLiteral("zoë")}));
        EXPECT_EQ(def.fSize, twsA4) << "sizes are compared with their case";
        EXPECT_TRUE(def.fPrePrinted);
        EXPECT_EQ(def.fPageRect.Top, 30);
        EXPECT_EQ(def.fPageRect.Left, 31);
        // Bottom is not in [Margins] and keeps its default of 50.
        EXPECT_EQ(def.fPageRect.Bottom, 50);
        EXPECT_FALSE(def.fOverprint.TrackRight);
        EXPECT_EQ(def.fOverprint.MarkStyle, msLozenge);
        // Four columns give the digits counting down from 3; the twelve columns of the client test
        // give letters counting up from A.
        EXPECT_EQ(def.fDecodeList, QStringLiteral("3210"));
        EXPECT_EQ(def.fSpecialTitle, QStringLiteral("Extras"));
        // NoOfSpecials is 3, but key 2 is missing and leaves no gap: Late moves up to the second
        // position.
        EXPECT_EQ(def.fSpecialList, QStringList({QStringLiteral("Absent"), QStringLiteral("Late")}));
        EXPECT_TRUE(def.fLoaded);
        EXPECT_EQ(def.fSQL, sql);

        // The first key of [Scores] is taken for the count; [Grades] has no count and gives nothing.
        EXPECT_EQ(def.fScoreList, QStringList({QStringLiteral("1"), QStringLiteral("0")}));
        EXPECT_EQ(def.fScoreText, QStringList({QStringLiteral("Pass"), QStringLiteral("Fail")}));
        EXPECT_TRUE(def.fGradeList.isEmpty());

        ASSERT_EQ(def.ExtraFields().Count(), 2) << "a field section without a name adds no field";
        const TExtraField& ward = *def.ExtraFields().Items(0);
        EXPECT_EQ(ward.fName, QStringLiteral("Ward"));
        EXPECT_EQ(ward.fFieldType, 3);
        EXPECT_EQ(ward.fSize, 12);
        EXPECT_TRUE(ward.fImport);
        EXPECT_EQ(ward.fImportField, QStringLiteral("WARD"));
        EXPECT_TRUE(ward.fAnalysis);
        EXPECT_EQ(ward.fValidation, fvMulti);
        // Bed is Field3 in the file but second here, as Field2 was dropped; its Type of x is no
        // number and reads as 0.
        EXPECT_EQ(def.ExtraFields().Items(1)->fFieldType, 0);

        ASSERT_EQ(def.CustomReports().Count(), 2);
        EXPECT_EQ(def.CustomReports().Items(0)->fCustomType, ctExport);
        EXPECT_EQ(def.CustomReports().Items(0)->fDescription, QStringLiteral("None"));
        // The type is compared with its case, so "export" gives ctNone where "Export" gave
        // ctExport.
        EXPECT_EQ(def.CustomReports().Items(1)->fCustomType, ctNone);

        // The general page comes first, then one page for each of the two stations, although the
        // file has no [Station2] section.
        ASSERT_EQ(def.PageDefs().Count(), 3);
        EXPECT_TRUE(def.PageDefs().Items(0)->fImage.isNull()) << "with station pages the general page has no picture";
        const TPageDef& history = *def.PageDefs().Items(1);
        EXPECT_EQ(history.fTitle, QStringLiteral("History"));
        EXPECT_EQ(history.fStyle, ossRolePlay);
        EXPECT_EQ(history.fImage.size(), QSize(8, 8));
        EXPECT_EQ(history.fScoreList, QStringList({QStringLiteral("2")}));
        EXPECT_EQ(history.fScoreText, QStringList({QStringLiteral("Good")}));
        const TPageDef& second = *def.PageDefs().Items(2);
        EXPECT_EQ(second.fTitle, QStringLiteral("Station 2"));
        EXPECT_EQ(second.fStyle, ossInteractive);
        EXPECT_TRUE(second.fImage.isNull());
        // The number after RESPONSE becomes a prefix, so response 3 with 1=Good gives "3___1" and
        // "3___Good". Here the first key is kept, unlike in [Scores]. The section name matches in
        // upper case, and the one with X in place of a number adds nothing: "Lost" turns up in
        // neither list.
        EXPECT_EQ(second.fScoreList, QStringList({QStringLiteral("3___1")}));
        EXPECT_EQ(second.fScoreText, QStringList({QStringLiteral("3___Good")}));
        EXPECT_EQ(second.fGradeList, QStringList({QString()})) << "an empty section adds one empty entry";

        // The header of the examination header sheet is skipped; the response area repeats; the grade area is
        // named as legacy definitions name it.
        ASSERT_EQ(def.fSheetAreas.Count(), 4);
        EXPECT_EQ(def.fSheetAreas.Items(0)->fName, QStringLiteral("Question 1"));
        EXPECT_EQ(def.fSheetAreas.Items(0)->fPerson, ptExaminer);
        // The third copy lies two area heights of 40 below the first: 100 + 2 * 40 = 180.
        EXPECT_EQ(def.fSheetAreas.Items(2)->fRect.Top, 180);
        EXPECT_EQ(def.fSheetAreas.Items(3)->fName, QStringLiteral("Grade 1"));
        EXPECT_EQ(def.AreaCount()[akResponse], 3);
        EXPECT_TRUE(def.LoadOptions().Contains(sloDetails));
    }

    TEST_F(TLegacyDefinitionTest, ClientStyleDecodeListAndPersonSheets)
    {
        // The spaces around EMQ must not matter: the type still gives osExtended. StationHeader is
        // left out, so it keeps its default of true.
        WriteText(Path("c.cdi"),
                  "[Definition]\r\nFile=c\r\nType= EMQ \r\nImage=missing.png\r\n[Decode]\r\nNoOfColumns=12\r\n"
                  "[Printing]\r\nExamHeader=0\r\nEnhancedScoring=1\r\n");
        WriteAreaTable(QStringLiteral("c"));
        TClientDef client;
        client.fFolderName = Folder();
        client.LoadFromFile(Path("c.cdi"));
        EXPECT_EQ(client.fExamStyle, osExtended);
        EXPECT_FALSE(client.fExamHeader);
        EXPECT_TRUE(client.fStationHeader);
        EXPECT_TRUE(client.fEnhancedScoring);
        EXPECT_EQ(client.fDecodeList, QStringLiteral("ABCDEFGHIJKL"));
        EXPECT_TRUE(client.fExaminerSheet);
        EXPECT_FALSE(client.fRolePlayerSheet);
        EXPECT_TRUE(client.PageDefs().Items(0)->fImage.isNull()) << "a missing picture leaves the page without one";

        WriteText(Path("d.cdi"), "[Definition]\r\nType=Nonsense\r\n");
        TClientDef other;
        other.fFolderName = Folder();
        // An unknown type falls back to osOSCE instead of failing, and reading the header alone is
        // enough to set the style.
        other.LoadHeader(Path("d.cdi"));
        EXPECT_EQ(other.fExamStyle, osOSCE);
    }

    TEST_F(TLegacyDefinitionTest, DamagedPictureOrAreaTableIsRaised)
    {
        // A picture that exists but cannot be read must stop the load, unlike missing.png above,
        // which is passed over.
        WriteText(Path("bad.png"), "not a picture");
        WriteText(Path("p.sdi"), "[Definition]\r\nFile=p\r\nImage=bad.png\r\n");
        TSheetDef pictured;
        pictured.fFolderName = Folder();
        EXPECT_ANY_THROW(pictured.LoadFromFile(Path("p.sdi")));

        WriteText(Path("t.sdi"), "[Definition]\r\nFile=t\r\n");
        WriteText(Path("t.db"), "not a table");
        TSheetDef tabled;
        tabled.fFolderName = Folder();
        EXPECT_ANY_THROW(tabled.LoadFromFile(Path("t.sdi")));
    }
} // namespace
