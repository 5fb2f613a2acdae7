/*
 * Prints a station's extra sheets through the fixture's printer: the pack's cover page, the
 * station header sheet, the rest and preparatory sheets, and the examiner's check list. A test
 * sets up the exam, client or station in the shared fixture, prints into a temporary PDF or onto
 * an image, and then examines the result. Text is read back page by page, while the black marks at
 * the sheet's edge are sampled from rendered pages and decoded. Without the external text tool the
 * text tests are skipped, not failed. The check list tests reuse the same set-up and add a list of
 * candidates.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>

#include "foundation/Exceptions.h"
#include "model/SheetIdRow.h"
#include "sheets/PdfPrintJob.h"
#include "sheets/StnPageSink.h"
#include "tests/sheets/StationPrintFixture.h"

namespace
{
    // Keeps a copy of each finished page of a canvas without pages, as the preview does.
    class TPageKeeper final : public IStnPageSink
    {
    public:
        // Only a reference is kept, so the image must outlive the keeper and NewPage sees whatever
        // has been painted on it by then.
        explicit TPageKeeper(const QImage& page)
            : FPage(page)
        {}

        void NewPage() override
        {
            // The copy has to be deep: the painter goes on drawing on the same image, and the kept
            // page must not change with it.
            Pages.append(FPage.copy());
        }

        QList<QImage> Pages;

    private:
        const QImage& FPage;
    };

    class ExtraPages : public ::testing::Test
    {
    protected:
        // Both the client's setting and the printer's choice for header sheets are switched on
        // here. The header's fields get recognisable texts that the tests look for on the printed
        // rows.
        void SetUp() override
        {
            F.Client().fStationHeader = true;
            F.Printer->Choices.HeaderSheets = true;
            F.Printer->Person = ptCandidate;
            F.AddItems(ptCandidate, 1);
            TQuestionHeader& header = F.Station->Header();
            header.fSynopsis = QStringLiteral("Take a blood pressure");
            header.fSkill = QStringLiteral("Examination");
            header.fSubject = QStringLiteral("Cardiology");
            header.fPersonnel = QStringLiteral("One patient");
            // Two and a half minutes in seconds; the written station's row is expected to read "2
            // minutes", without the half.
            header.fQnTime = 150;
            header.fEquipment = QStringLiteral("Sphygmomanometer");
        }

        QString Pdf(const QString& name)
        {
            return FDir.filePath(name);
        }

        // Returns the path of the file, so a test can read its text and render its images from one
        // print. An exception from the printer passes through to the caller, which the tests for
        // missing areas and a damaged logo rely on.
        QString PrintStation(const QString& name)
        {
            TPdfPrintJob job(Pdf(name), twsA4);
            F.Printer->PrintStation(true, &job);
            return Pdf(name);
        }

        // Reads the sheet's identification back from a rendered page. The page has 100 pixels to
        // the inch, so a track's position in hundredths of an inch is also its pixel column. No
        // alignment is applied, so this suits only prints made with the printer's alignment left
        // as the fixture has it.
        TSheetIdFields Row(const QImage& page)
        {
            QString characters;
            // The highest track comes first because Decode expects the characters in that order;
            // counting upwards would hand it the row mirrored.
            for (int track = TSheetIdRow::ReaderLength; track >= 1; --track) {
                const int x = static_cast<int>(std::lround(F.Printer->Overprint().TracksTo100ths(track)));
                // Mid-grey is the limit, so a mark with softened edges still counts as black.
                characters += qGray(page.pixel(x, TStationPrintFixture::OmrPos)) < 128 ? u'1' : u'0';
            }
            return TSheetIdRow::Decode(characters);
        }

        TStationPrintFixture F;
        QTemporaryDir FDir;
    };

    TEST_F(ExtraPages, CoverPageShowsTheDurationInHoursWithTheTimes)
    {
        // Ninety minutes, the same span as 9:00 to 10:30 below. The cover is expected to say "1
        // hours": only the whole hours appear, and the word stays plural.
        F.Exam.fExamDuration = 90;
        F.Exam.fFirstTime = QDateTime(QDate(2026, 3, 14), QTime(9, 0));
        F.Exam.fLastTime = QDateTime(QDate(2026, 3, 14), QTime(10, 30));
        F.Exam.fDescription = QStringLiteral("Final year");
        F.Exam.fRubric = QStringLiteral("Read every instruction.");
        F.Printer->Candidate = &F.MakeCandidate(QStringLiteral("C-17"), QStringLiteral("Ann Smith"), 1234);
        TPdfPrintJob job(Pdf(QStringLiteral("cover.pdf")), twsA4);
        F.Printer->BeginJob(job);
        F.Printer->PrintPackHeader();
        // The job must be ended before its file is read back.
        F.Printer->EndJob();

        const QStringList pages = PdfPageTexts(Pdf(QStringLiteral("cover.pdf")));
        if (pages.isEmpty()) {
            // The skip macro returns from the function it stands in, so this check is repeated in
            // the tests and not hidden in a helper that returns a value.
            GTEST_SKIP() << "pdftotext is not installed";
        }
        const QLocale locale;
        // The times are formatted with the default locale, so the expected text follows the
        // machine's settings and is not tied to one clock format.
        const QString times = QStringLiteral("1 hours (") + locale.toString(QTime(9, 0), QLocale::ShortFormat)
                              + QStringLiteral(" - ") + locale.toString(QTime(10, 30), QLocale::ShortFormat) + u')';
        // Runs of spaces and line breaks become single spaces, so a match does not depend on how
        // the text was spaced or broken on the page.
        const QString cover = pages.at(0).simplified();
        for (const QString& text : {QStringLiteral("Royal College"),
                                    QStringLiteral("Final Examination"),
                                    QStringLiteral("Final year"),
                                    times,
                                    QStringLiteral("Starting Station Number:"),
                                    QStringLiteral("Candidate Name:"),
                                    QStringLiteral("Ann Smith"),
                                    QStringLiteral("C-17"),
                                    QStringLiteral("Candidate Instructions:"),
                                    QStringLiteral("Read every instruction.")}) {
            EXPECT_TRUE(cover.contains(text)) << text.toStdString();
        }
        // The cover page ends with a new page for the candidate's first station.
        EXPECT_EQ(pages.size(), 2);
    }

    TEST_F(ExtraPages, WrittenStationHeaderSheetHasASecondPageWithItsRows)
    {
        F.Station->StationDetail().fStnStyle = ossWritten;
        F.Printer->Candidate = &F.MakeCandidate(QStringLiteral("C-17"), QStringLiteral("Ann Smith"), 1234);
        const QString pdf = PrintStation(QStringLiteral("written.pdf"));

        const QStringList pages = PdfPageTexts(pdf);
        if (pages.isEmpty()) {
            GTEST_SKIP() << "pdftotext is not installed";
        }
        // The header sheet, its second page with the rows, and the station's own sheet, in that
        // order.
        ASSERT_EQ(pages.size(), 3);
        EXPECT_TRUE(pages.at(0).contains(QStringLiteral("STATION")));
        EXPECT_FALSE(pages.at(0).contains(QStringLiteral("REST")));
        const QString rows = pages.at(1).simplified();
        for (const QString& text : {QStringLiteral("Title: Blood pressure"),
                                    QStringLiteral("Synopsis: Take a blood pressure"),
                                    QStringLiteral("Personnel: One patient"),
                                    QStringLiteral("Time for completion: 2 minutes"),
                                    QStringLiteral("Raw score"),
                                    QStringLiteral("Equipment:"),
                                    QStringLiteral("Sphygmomanometer")}) {
            EXPECT_TRUE(rows.contains(text)) << text.toStdString() << " in " << rows.toStdString();
        }
        EXPECT_TRUE(pages.at(2).contains(QStringLiteral("Page 1")));
        const QList<QImage> images = RenderPdf(pdf);
        ASSERT_EQ(images.size(), 3);
        // The header sheet's own page carries no row; its second page the row with page 0.
        EXPECT_EQ(Row(images.at(0)), TSheetIdFields {});
        // The fields are the page, the person, the station number and the candidate's reference.
        // Page 0 keeps the header's rows apart from the station's own sheet, which starts at 1.
        EXPECT_EQ(Row(images.at(1)), (TSheetIdFields {0, ptCandidate, 3, 1234}));
        EXPECT_EQ(Row(images.at(2)), (TSheetIdFields {1, ptCandidate, 3, 1234}));
    }

    TEST_F(ExtraPages, RestAndPreparatoryStationsHaveTheirHeadingAndNoSecondPage)
    {
        const struct
        {
            TOSCEStnStyle Style;
            const char* Heading;
        } rows[] {{ossRest, "REST STATION"}, {ossPrep, "PREPARATORY STATION"}};

        for (const auto& row : rows) {
            F.Station->StationDetail().fStnStyle = row.Style;
            const QString pdf = PrintStation(QString::fromLatin1(row.Heading) + QStringLiteral(".pdf"));
            const QStringList pages = PdfPageTexts(pdf);
            if (pages.isEmpty()) {
                GTEST_SKIP() << "pdftotext is not installed";
            }
            // One page for the heading and one for the station's own sheet; a second header page
            // would make three.
            ASSERT_EQ(pages.size(), 2) << row.Heading;
            EXPECT_TRUE(pages.at(0).simplified().contains(QString::fromLatin1(row.Heading))) << row.Heading;
            EXPECT_FALSE(pages.at(0).contains(QStringLiteral("Title:")));
        }
    }

    TEST_F(ExtraPages, HeaderSheetRowsWithoutAreasNameTheClientDefinition)
    {
        F.Station->StationDetail().fStnStyle = ossWritten;
        TSheetAreas& areas = F.Client().fSheetAreas;
        // Only three of the ten question areas are left: the seven rows cannot all find one.
        for (int i = areas.Count() - 1; i >= 0; --i) {
            if (areas.Items(i)->fQuestion && areas.Items(i)->fRect.Top >= 320) {
                // Walking from the last area to the first keeps the indexes still to be visited
                // valid after a deletion.
                areas.Delete(i);
            }
        }
        try {
            PrintStation(QStringLiteral("short.pdf"));
            // Reached only if nothing was thrown; the failure then also ends the test.
            FAIL() << "printing went on without areas";
        } catch (const ETwError& error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("Fixture client")));
        }
    }

    TEST_F(ExtraPages, ADamagedLogoEndsThePrintingWithItsFileName)
    {
        const QString logo = FDir.filePath(QStringLiteral("logo.png"));
        QFile file(logo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        // Closing writes the buffered bytes out, so the printer finds the bad content and not an
        // empty file.
        file.close();
        F.Session->ExamSettings().LogoFile = logo;
        try {
            PrintStation(QStringLiteral("logo.pdf"));
            FAIL() << "a damaged logo was printed";
        } catch (const ETwError& error) {
            EXPECT_TRUE(error.Message().contains(logo));
        }
    }

    TEST_F(ExtraPages, ALogoAsHighAsItsBoxIsDrawnAtItsOwnSize)
    {
        // At 100 dots per inch the box is 150 pixels high: a logo of that height fills it.
        QImage picture(150, 150, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString logo = FDir.filePath(QStringLiteral("logo.png"));
        ASSERT_TRUE(picture.save(logo));
        F.Session->ExamSettings().LogoFile = logo;
        // A rest station's header sheet is a single page, so just one page change happens before
        // the station's own sheet.
        F.Station->StationDetail().fStnStyle = ossRest;
        // A4 at 100 dots per inch: 8.27 by 11.69 inches, and 3937 dots per metre divided by 39.37
        // inches.
        QImage page(827, 1169, QImage::Format_RGB32);
        page.setDotsPerMeterX(3937);
        page.setDotsPerMeterY(3937);
        page.fill(Qt::white);
        TPageKeeper keeper(page);
        F.Printer->SetPageSink(&keeper);
        QPainter painter(&page);
        F.Printer->SetCanvas(&painter);
        F.Printer->PrintToCanvas();
        painter.end();
        // The header sheet is the page kept when the station's sheet began.
        ASSERT_EQ(keeper.Pages.size(), 1);
        // The box starts at pixel 100 and is 150 high, so 175 is its middle. The next two checks
        // pin the upper edge: red just inside it at 101, white just above it at 99.
        EXPECT_EQ(keeper.Pages.at(0).pixelColor(420, 175), QColor(Qt::red));
        EXPECT_EQ(keeper.Pages.at(0).pixelColor(420, 101), QColor(Qt::red));
        EXPECT_EQ(keeper.Pages.at(0).pixelColor(420, 99), QColor(Qt::white));
    }

    class CheckList : public ExtraPages
    {
    protected:
        QList<TCandidate*> Candidates(int count)
        {
            QList<TCandidate*> list;
            for (int i = 0; i < count; ++i) {
                TCandidate& c =
                    F.MakeCandidate(QStringLiteral("N%1").arg(i + 1), QStringLiteral("Person %1").arg(i + 1), 500 + i);
                // The first five candidates are in the morning session and the rest in the
                // afternoon, so a list of six already shows both.
                c.fSession = i < 5 ? QStringLiteral("AM") : QStringLiteral("PM");
                list.append(&c);
            }
            return list;
        }

        QStringList Print(const QString& name, int count, bool allSessions)
        {
            F.Printer->Person = ptExaminer;
            TPdfPrintJob job(Pdf(name), twsA4);
            F.Printer->PrintExaminerCheckSheet(Candidates(count), allSessions, true, &job);
            // The text is read while the job object still exists, so the printer must have
            // finished the file by the time it returns.
            return PdfPageTexts(Pdf(name));
        }
    };

    TEST_F(CheckList, ALongListContinuesWithTheFullHeadingAndTheFirstCandidatesReference)
    {
        const QStringList pages = Print(QStringLiteral("check.pdf"), 10, false);
        if (pages.isEmpty()) {
            GTEST_SKIP() << "pdftotext is not installed";
        }
        // Ten question areas: the name, the headings and eight rows a page.
        ASSERT_EQ(pages.size(), 2);
        // Ten areas less the name and the headings leave eight rows, so ten candidates split into
        // eight and two, and both pages repeat the heading.
        for (const QString& page : pages) {
            EXPECT_TRUE(page.contains(QStringLiteral("Examiner Name:")));
            EXPECT_TRUE(page.simplified().contains(QStringLiteral("Order Number Name Check")));
        }
        EXPECT_TRUE(pages.at(0).simplified().contains(QStringLiteral("8 N8 Person 8")));
        EXPECT_TRUE(pages.at(1).simplified().contains(QStringLiteral("10 N10 Person 10")));
        const QList<QImage> images = RenderPdf(Pdf(QStringLiteral("check.pdf")));
        ASSERT_EQ(images.size(), 2);
        for (const QImage& image : images) {
            // Both pages carry page 0 and reference 500, that of the first candidate, although the
            // second page starts with the ninth, whose reference is 508.
            EXPECT_EQ(Row(image), (TSheetIdFields {0, ptExaminer, 3, 500}));
        }
    }

    TEST_F(CheckList, AllSessionsShowsEachCandidatesSessionUnderTheSessionLabel)
    {
        const QStringList pages = Print(QStringLiteral("sessions.pdf"), 6, true);
        if (pages.isEmpty()) {
            GTEST_SKIP() << "pdftotext is not installed";
        }
        const QString text = pages.at(0).simplified();
        // With all sessions listed, the first column holds the session in place of the order
        // number. Six candidates fit on one page, so reading the first page is enough.
        EXPECT_TRUE(text.contains(QStringLiteral("Session Number Name Check")));
        EXPECT_TRUE(text.contains(QStringLiteral("AM N1 Person 1")));
        EXPECT_TRUE(text.contains(QStringLiteral("PM N6 Person 6")));
        EXPECT_FALSE(text.contains(QStringLiteral("Order")));
    }
} // namespace
