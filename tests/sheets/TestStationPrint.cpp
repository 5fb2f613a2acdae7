/*
 * Prints ordinary station sheets and checks both what a person and what a mark reader would find
 * on them. The printing tests write a PDF, compare its page texts, then render it and decode the
 * identification row through the printer's current alignment, so that alignment has to match the
 * one used for printing. Other tests run the replacement of codes such as &CandNo directly on a
 * rich text, with and without a candidate, and compare the list of codes offered to the user. One
 * test checks that an unusable form is reported without printing anything.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>

#include "foundation/TwRichText.h"
#include "model/Candidate.h"
#include "model/ExtraFields.h"
#include "model/SheetIdRow.h"
#include "sheets/PdfPrintJob.h"
#include "sheets/frmOSCEStnPrint.h"
#include "tests/sheets/StationPrintFixture.h"

namespace
{
    class StationPrint : public ::testing::Test
    {
    protected:
        // What a reader sees on a page rendered at 100 dots per inch: the centre of every track's mark sampled
        // through the alignment, "1" where it is black, track 38 first.
        QString Tracks(const QImage& page, int from, int to)
        {
            // The alignment in use at the moment of reading decides where to look, not the one the
            // page was printed with. A test that printed with another set must put those values in
            // place first.
            const TOvpTrayAlignSet& alignment = F.Printer->AlignSet();
            QString characters;
            for (int track = to; track >= from; --track) {
                const int x = static_cast<int>(std::lround(F.Printer->Overprint().TracksTo100ths(track)));
                // The track's centre is scaled and shifted in the way the alignment moves print,
                // and only the resulting left and top are used as the pixel. The rectangle's other
                // values play no part in the sampling.
                const TSheetRect centre = alignment.ScaleRect({x, TStationPrintFixture::OmrPos, x, 0});
                characters += qGray(page.pixel(centre.Left, centre.Top)) < 128 ? u'1' : u'0';
            }
            return characters;
        }

        TSheetIdFields Row(const QImage& page)
        {
            // Only the tracks that make up the identification are decoded; the fixed mark and the
            // document code are looked at separately through Tracks.
            return TSheetIdRow::Decode(Tracks(page, 1, TSheetIdRow::ReaderLength));
        }

        // Prints one station into the temporary directory with whatever person, candidate and
        // alignment the test has set, and returns the path for reading text and images.
        QString Print(const QString& name)
        {
            const QString file = FDir.filePath(name);
            TPdfPrintJob job(file, twsA4);
            F.Printer->PrintStation(true, &job);
            return file;
        }

        TStationPrintFixture F;
        QTemporaryDir FDir;
    };

    TEST_F(StationPrint, TwoPageStationCarriesRowsFootersAndHeaderUnderTheAlignment)
    {
        // Three examiner items are enough to run over onto a second page, which the footer checks
        // need.
        F.AddItems(ptExaminer, 3);
        F.Printer->Person = ptExaminer;
        F.Printer->Candidate = &F.MakeCandidate(QStringLiteral("C-17"), QStringLiteral("Ann Smith"), 1234);
        TOvpTrayAlignSet& alignment = F.Printer->AlignSet();
        // Offsets in both directions and scales on either side of 1000 make the rows depend on the
        // alignment, so reading them back has to follow it.
        alignment.Left = 5;
        alignment.Top = -3;
        alignment.Across = 1010;
        alignment.Down = 990;
        const QString pdf = Print(QStringLiteral("station.pdf"));

        const QStringList texts = PdfPageTexts(pdf);
        if (texts.isEmpty()) {
            GTEST_SKIP() << "pdftotext is not installed";
        }
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts.at(0).contains(QStringLiteral("Blood pressure C-17")));
        EXPECT_TRUE(texts.at(0).contains(QStringLiteral("Page 1")));
        // The two footers exclude each other: a page with another to follow asks the reader to
        // turn over, and only the last one announces the end.
        EXPECT_TRUE(texts.at(0).contains(QStringLiteral("Please turn over")));
        EXPECT_FALSE(texts.at(0).contains(QStringLiteral("End of sheet")));
        EXPECT_TRUE(texts.at(1).contains(QStringLiteral("Page 2")));
        EXPECT_TRUE(texts.at(1).contains(QStringLiteral("End of sheet")));
        EXPECT_FALSE(texts.at(1).contains(QStringLiteral("Please turn over")));
        // The header never prints an area named "End"; the footer prints every one on the last page.
        EXPECT_FALSE(texts.at(0).contains(QStringLiteral("NOTHEADER")));
        // The same area is missing from the first page and present on the last, so it is the
        // footer that printed it.
        EXPECT_TRUE(texts.at(1).contains(QStringLiteral("NOTHEADER")));
        for (const QString& text : texts) {
            EXPECT_FALSE(text.contains(QStringLiteral("Never printed")));
        }

        const QList<QImage> pages = RenderPdf(pdf);
        ASSERT_EQ(pages.size(), 2);
        // The page number in the row counts up with the sheet, while the person, the station and
        // the candidate's reference stay the same on both pages.
        EXPECT_EQ(Row(pages.at(0)), (TSheetIdFields {1, ptExaminer, 3, 1234}));
        EXPECT_EQ(Row(pages.at(1)), (TSheetIdFields {2, ptExaminer, 3, 1234}));
        // Document code 5 on tracks 33 and 35, and the fixed mark on 38.
        EXPECT_EQ(Tracks(pages.at(0), 33, 38), QStringLiteral("100101"));
    }

    TEST_F(StationPrint, SpareSheetsCarryNoCandidateAndBlankSheetsKeepTheirCodes)
    {
        F.AddItems(ptCandidate, 1);
        TCandidate& spare = F.MakeCandidate(QStringLiteral("C-1"), QStringLiteral("Bob"), 77);
        // A spare sheet has a candidate object whose fields are empty, which is not the same as
        // having no candidate. With the object present the codes are replaced by nothing; with a
        // null pointer they stay in the text as typed.
        spare.Clear();
        spare.fCandRef = 0;
        F.Printer->Candidate = &spare;
        const QString sparePdf = Print(QStringLiteral("spare.pdf"));
        F.Printer->Candidate = nullptr;
        const QString blankPdf = Print(QStringLiteral("blank.pdf"));

        const QStringList spareTexts = PdfPageTexts(sparePdf);
        const QStringList blankTexts = PdfPageTexts(blankPdf);
        if (spareTexts.isEmpty()) {
            GTEST_SKIP() << "pdftotext is not installed";
        }
        EXPECT_FALSE(spareTexts.at(0).contains(QStringLiteral("&CandNo")));
        EXPECT_TRUE(blankTexts.at(0).contains(QStringLiteral("Blood pressure &CandNo")));
        const QList<QImage> pages = RenderPdf(sparePdf);
        ASSERT_FALSE(pages.isEmpty());
        // Reference 0 in the row shows that the sheet belongs to nobody, while the page, the
        // person and the station are still encoded.
        EXPECT_EQ(Row(pages.at(0)), (TSheetIdFields {1, ptCandidate, 3, 0}));
    }

    TEST_F(StationPrint, PrintingFromThePreviewUsesTheChosenPrintersSetAndPutsTheOldOneBack)
    {
        F.AddItems(ptCandidate, 1);
        const QString store = FDir.filePath(QStringLiteral("tarnomr.ini"));
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Printer Alignment HP]\nPrinter=HP\nLeft Offset=30\nTop Offset=20\nAcross Scale=1000\n"
                   "Down Scale=1000\n");
        file.close();
        // The path has to be set before the printers are read, since GetOvpPrinters is what loads
        // the sets from it.
        F.Printer->Overprint().AlignIniFile = store;
        F.Printer->Overprint().GetOvpPrinters();
        // A reference to the live set, so changes made through it take effect in the printer and
        // in the sampling done by Tracks.
        TOvpTrayAlignSet& inUse = F.Printer->AlignSet();
        // A value that differs from the stored offset of 30, so the checks after printing can tell
        // a restored set from one left behind.
        inUse.Left = -40;
        QImage preview(827, 1169, QImage::Format_RGB32);
        QPainter painter(&preview);
        F.Printer->SetCanvas(&painter);
        const QString pdf = FDir.filePath(QStringLiteral("preview.pdf"));
        // The job's printer name matches the section in the store, and that is how the stored set
        // is chosen for this print.
        TPdfPrintJob job(pdf, twsA4, QStringLiteral("HP"));
        F.Printer->PrintFromPreview(job);
        // Printing from the preview borrows the printer object, so the preview's painter must be
        // its canvas again afterwards, along with the old alignment.
        EXPECT_EQ(F.Printer->Canvas(), &painter);
        EXPECT_EQ(F.Printer->AlignSet().Left, -40);
        EXPECT_EQ(F.Printer->AlignSet().Top, 0);
        const QList<QImage> pages = RenderPdf(pdf);
        if (pages.isEmpty()) {
            GTEST_SKIP() << "pdftoppm is not installed";
        }
        // The marks stand where the printer's own set puts them.
        inUse.Left = 30;
        inUse.Top = 20;
        EXPECT_EQ(Row(pages.at(0)), (TSheetIdFields {1, ptCandidate, 3, 0}));
    }

    TEST_F(StationPrint, AFormWithoutTracksPerInchIsRefusedBeforePrinting)
    {
        EXPECT_FALSE(F.Printer->SheetProblem().has_value());
        F.Client().fOverprint.TracksPI = 0;
        ASSERT_TRUE(F.Printer->SheetProblem().has_value());
        EXPECT_TRUE(F.Printer->SheetProblem()->contains(QStringLiteral("Fixture client")));
        // Without an OMR position the form has no marks to place, so the missing tracks per inch
        // no longer matters and the problem disappears.
        F.Client().fOMRPos = 0;
        EXPECT_FALSE(F.Printer->SheetProblem().has_value());
    }

    struct TCodeCase
    {
        // Becomes the last part of the test's name, so it must be unique and consist of characters
        // a test name may hold.
        const char* Name;
        const char* Text;
        bool WithCandidate;
        const char* Expected;
    };

    class SubstitutionCodes : public ::testing::TestWithParam<TCodeCase>
    {
    protected:
        TStationPrintFixture F;
    };

    // "{date}" stands for the examination's date in the short date format, "{marks}" for the station's mark text.
    TEST_P(SubstitutionCodes, ReplaceTheFirstOccurrenceOfEachCodeWithoutRegardToCase)
    {
        const TCodeCase& row = GetParam();
        F.Session->SetClientName(QStringLiteral("St Elsewhere"));
        F.Session->SetDeptName(QStringLiteral("Surgery"));
        F.AddItems(ptCandidate, 2);
        if (row.WithCandidate) {
            F.Printer->Candidate = &F.MakeCandidate(QStringLiteral("C-17"), QStringLiteral("Ann Smith"), 1234);
        }
        // The person is set before the station is asked for its scores, so the expected mark text
        // is worked out for the candidate.
        F.Station->fPerson = ptCandidate;
        // The expected text comes from the same function as the printed one, so the case checks
        // the insertion and the upper case, not the wording of the marks.
        const QString marks = TfrmOSCEStnPrint::MarkStr(F.Station->MaxScore(), F.Station->BonusMarks()).toUpper();
        TTwRichText text;
        text.LoadRtf(QByteArray(row.Text));
        F.Printer->ReplaceSubstitutionCodes(text);
        // The placeholders are filled in at run time because the short date format depends on the
        // default locale.
        const QString expected =
            QString::fromUtf8(row.Expected)
                .replace(QStringLiteral("{date}"), QLocale().toString(QDate(2026, 3, 14), QLocale::ShortFormat))
                .replace(QStringLiteral("{marks}"), marks);
        EXPECT_EQ(text.Text().trimmed(), expected);
    }

    // The cases fix the less obvious rules. &StationNumber gives "3" here because the station has
    // no short title. A code written twice is replaced once, so "&CandNo and &CandNo" becomes
    // "C-17 and &CandNo". &ExamDate must not be mistaken for &Date: the first follows the locale,
    // the second reads 14/03/2026. Candidate codes stay untouched without a candidate, and &PageNo
    // stays even with one.
    INSTANTIATE_TEST_SUITE_P(
        Texts,
        SubstitutionCodes,
        ::testing::Values(
            TCodeCase {"General", "&ClientName/&DeptName", false, "St Elsewhere/Surgery"},
            TCodeCase {"Examination", "&ExamTitle on &ExamDate", false, "Spring OSCE on {date}"},
            TCodeCase {"StationWithoutShortTitle",
                       "&StationLabel &StationNumber: &StationName",
                       false,
                       "Station 3: Blood pressure"},
            TCodeCase {"Labels", "&SessionLabel &CircuitLabel &CandLabel", false, "Session Circuit Candidate"},
            TCodeCase {"Candidate",
                       "&CandNo &CandName &Centre &Circuit &Session &StartStation",
                       true,
                       "C-17 Ann Smith North Blue AM 4"},
            TCodeCase {"RepeatedCodeOnlyOnce", "&CandNo and &CandNo", true, "C-17 and &CandNo"},
            TCodeCase {"MixedCase", "&candno &CANDNAME &examtitle", true, "C-17 Ann Smith Spring OSCE"},
            TCodeCase {"ExamDateBesideDate", "&ExamDate|&Date", true, "{date}|14/03/2026"},
            TCodeCase {"ExtraFields", "&Course year &Year", true, "MBBS year 5"},
            TCodeCase {"WithoutCandidateCodesStay", "&CandNo &Course &Date", false, "&CandNo &Course &Date"},
            TCodeCase {"PageNoOnlyInFooters", "&PageNo", true, "&PageNo"},
            TCodeCase {"MarksInUpperCase", "&Marks", false, "{marks}"}),
        [](const ::testing::TestParamInfo<TCodeCase>& info) { return std::string(info.param.Name); });

    // "(not used)" is a mark, not a name or a place: a sheet leaves a field the person does not use empty, in its text
    // and in the list of codes.
    TEST(StationPrintCodes, APersonsUnusedFieldsPrintEmpty)
    {
        TStationPrintFixture f;
        f.Client().ExtraFields().AddField(QStringLiteral("Course"));
        TCandidate& candidate = f.MakeCandidate(QStringLiteral("0022"), QStringLiteral("(not used)"), 22);
        candidate.fCentre = QStringLiteral("(not used)");
        // The start station is a number, so -1 takes the place of the text mark.
        candidate.fStartStn = -1;
        candidate.fExtraFields.FieldByName(QStringLiteral("Course"))->fValue = QStringLiteral("(not used)");
        f.Printer->Candidate = &candidate;
        TTwRichText text;
        text.LoadRtf(QByteArrayLiteral("Candidate: &CandNo &CandName|&Centre|&StartStation|&Course|&Session"));
        f.Printer->ReplaceSubstitutionCodes(text);
        // The four bars stand with nothing between them: name, centre, start station and course
        // are empty, and only the number and the session remain. The space before the first bar
        // belongs to the text itself.
        EXPECT_EQ(text.Text().trimmed(), QStringLiteral("Candidate: 0022 ||||AM"));

        const QStringList lines = f.Printer->CodeLines();
        // An empty value still leaves the space and the tab after the description, so the line
        // keeps its third column.
        EXPECT_TRUE(lines.contains(QStringLiteral("&CandName\tName \t"))) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("&StartStation\tStart Station \t")));
        EXPECT_TRUE(lines.contains(QStringLiteral("&Course\tExtra Candidate field \t")));
        EXPECT_TRUE(lines.filter(QStringLiteral("(not used)")).isEmpty());
    }

    TEST(StationPrintCodes, CodeListShowsCandidateValuesOnlyWithACandidate)
    {
        TStationPrintFixture f;
        f.Station->StationDetail().fShortTitle = QStringLiteral("BP");
        f.Client().ExtraFields().AddField(QStringLiteral("Course"));
        f.Client().ExtraFields().AddField(QStringLiteral("Year"));
        const QStringList blank = f.Printer->CodeLines();
        EXPECT_EQ(blank.mid(0, 3), (QStringList {QString(), QStringLiteral("General codes:"), QString(68, u'-')}));
        // Once a short title is set, &StationNumber stands for it and the line's description
        // changes to match, so "BP" appears in place of the number.
        EXPECT_TRUE(blank.contains(QStringLiteral("&StationNumber\tShort title \tBP")));
        EXPECT_TRUE(blank.contains(QStringLiteral("&ExamTitle\tExam title \tSpring OSCE")));
        // Without a candidate the line ends after the description; with one, a space, a tab and
        // the value follow, as the merged list below shows.
        EXPECT_TRUE(blank.contains(QStringLiteral("&CandNo\tNumber")));
        EXPECT_TRUE(blank.contains(QStringLiteral("Candidate extra fields:")));
        EXPECT_TRUE(blank.contains(QStringLiteral("&Year\tExtra Candidate field")));

        f.Printer->Candidate = &f.MakeCandidate(QStringLiteral("C-17"), QStringLiteral("Ann Smith"), 1234);
        const QStringList merged = f.Printer->CodeLines();
        // A candidate adds values to existing lines and never adds or removes a line.
        EXPECT_EQ(merged.size(), blank.size());
        EXPECT_TRUE(merged.contains(QStringLiteral("&CandNo\tNumber \tC-17")));
        EXPECT_TRUE(merged.contains(QStringLiteral("&StartStation\tStart Station \t4")));
        EXPECT_TRUE(merged.contains(QStringLiteral("&Year\tExtra Candidate field \t5")));

        f.Client().ExtraFields().Clear();
        // The heading of the extra fields goes when the client has none, so no empty section is
        // left.
        EXPECT_FALSE(f.Printer->CodeLines().contains(QStringLiteral("Candidate extra fields:")));
    }
} // namespace
