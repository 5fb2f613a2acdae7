/*
 * Builds a complete small exam in memory and reads printed PDFs back for comparison. The
 * constructor links a session, an exam with its sheet definition, one station and the printer that
 * works on them; tests then add items and candidates as they need. The free functions run the
 * pdftoppm and pdftotext tools on a finished PDF and return page images, page texts or single
 * words with their places. Without the tool they return an empty list, so a caller has to tell
 * that case from an empty document.
 */
#include "tests/sheets/StationPrintFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "model/SheetArea.h"
#include "tests/support/EventWait.h"

// Wraps plain text in a minimal RTF document in 10 point type (fs counts half points). The text is
// not escaped, so braces and backslashes in it act as RTF, and characters outside Latin-1 are
// lost.
QByteArray Rtf(const QString& text)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 " + text.toLatin1() + "\\par}";
}

TStationPrintFixture::TStationPrintFixture()
    : Session(std::make_unique<TGlobals>())
{
    Session->Options().AuditEnabled = false;
    Session->User().fPrivileges.fCanModifyQn = true;
    Exam.fName = QStringLiteral("Spring OSCE");
    Exam.fExamNo = 7;
    Exam.fExamDate = QDateTime(QDate(2026, 3, 14), QTime(9, 0));
    // The definition must exist before Client or AddArea is called, as both go through this
    // pointer.
    Exam.fClientDef = std::make_unique<TClientDef>();
    Exam.fClientDef->fExaminerSheet = true;
    Exam.fClientDef->fRolePlayerSheet = true;

    TClientDef& client = Client();
    client.fDescription = QStringLiteral("Fixture client");
    client.fTitle = QStringLiteral("Royal College");
    client.fName = QStringLiteral("Final Examination");
    client.fColumnWidth = 100;
    client.fOMRPos = OmrPos;
    client.fDocCode = DocCode;
    client.fOverprint.PrimaryLeft = 760;
    client.fOverprint.PrimaryTrack = 1;
    client.fOverprint.TracksPI = 5;
    client.fOverprint.TrackRight = true;
    client.fOverprint.MarkWidth = 16;
    client.fOverprint.MarkHeight = 10;
    // Rectangles are given as left, top, right, bottom. Every text area has wording of its own, so
    // the text of a page shows which areas were printed on it.
    AddArea(akHeader, false, QStringLiteral("Title"), {60, 20, 780, 45}, Rtf(QStringLiteral("&StationName &CandNo")));
    // This area shares the name End with one of the footer areas below; only the kind tells them
    // apart.
    AddArea(akNone, false, QStringLiteral("End"), {60, 45, 780, 60}, Rtf(QStringLiteral("NOTHEADER")));
    AddArea(akSpecial, false, QStringLiteral("Special"), {60, 140, 580, 180}, QByteArray(), {600, 140, 800, 180});
    // Built by hand because AddArea sets the repeat count to 1 and has no parameter for the
    // response number.
    auto questions = std::make_unique<TSheetArea>();
    questions->fPerson = ptAll;
    questions->fAreaKind = akResponse;
    questions->fQuestion = true;
    questions->fRect = {60, 200, 580, 240};
    questions->fRespRect = {600, 200, 800, 240};
    questions->fResponseNo = 1;
    questions->fRepeatCount = 10;
    client.AddArea(std::move(questions));
    AddArea(akFooter, false, QStringLiteral("Page No"), {60, 1060, 300, 1090}, Rtf(QStringLiteral("Page &PageNo")));
    AddArea(akFooter, false, QStringLiteral("PTO"), {300, 1060, 500, 1090}, Rtf(QStringLiteral("Please turn over")));
    AddArea(akFooter, false, QStringLiteral("End"), {500, 1060, 780, 1090}, Rtf(QStringLiteral("End of sheet")));
    AddArea(akFooter, false, QStringLiteral("Other"), {60, 1090, 780, 1110}, Rtf(QStringLiteral("Never printed")));

    Station = std::make_unique<TOSCEStation>(&Exam);
    Station->Header().fNumber = 3;
    Station->Header().fTitle = QStringLiteral("Blood pressure");
    Station->StationDetail().fStnStyle = ossInteractive;
    Station->fText[ptCandidate] = Rtf(QStringLiteral("Measure the blood pressure."));
    Station->fText[ptExaminer] = Rtf(QStringLiteral("Watch the candidate."));

    Printer = std::make_unique<TStationPrint>(RichEdit, *Session);
    Printer->SetOSCE(&Exam);
    Printer->Station = Station.get();
    // Both pointers lead to the same definition, so a change a test makes through Client reaches
    // the printer by either way.
    Printer->ClientDef = &client;
    Printer->SheetDef = &client;
    Printer->PaperSize = twsA4;
}

TStationPrintFixture::~TStationPrintFixture()
{
    // The printer was given pointers to the station and the exam, and the station one to the exam.
    // Taking them down in this order means neither outlives what it points to, whatever order the
    // members are declared in.
    Printer.reset();
    Station.reset();
}

TClientDef& TStationPrintFixture::Client()
{
    return *Exam.fClientDef;
}

void TStationPrintFixture::AddArea(TAreaKind kind,
                                   bool question,
                                   const QString& name,
                                   const TSheetRect& rect,
                                   const QByteArray& text,
                                   TSheetRect respRect)
{
    auto area = std::make_unique<TSheetArea>();
    area->fPerson = ptAll;
    area->fAreaKind = kind;
    area->fQuestion = question;
    area->fRect = rect;
    area->fRespRect = respRect;
    area->fText = text;
    area->fRepeatCount = 1;
    // Ownership passes to the definition here and the local pointer is null afterwards. The name
    // is therefore set through the last entry of the list, which has to be the area just added.
    Client().AddArea(std::move(area));
    // The definition names areas by their kind; the form's own names are what the hooks look for.
    Client().fSheetAreas.Items(Client().fSheetAreas.Count() - 1)->fName = name;
}

// Adds items with two responses each to one person's part of the station. A second call for the
// same person adds more items, and its numbering starts again at Item 1.
void TStationPrintFixture::AddItems(TPersonType person, int items)
{
    for (int i = 0; i < items; ++i) {
        TCustomOSCEItem& item = Station->AddItem(person);
        item.fText = Rtf(QStringLiteral("Item %1 asks a question.").arg(i + 1));
        item.SetBorderStyle({});
        for (int j = 0; j < 2; ++j) {
            TCustomOSCEResponse& response = item.AddResponse();
            response.fText = Rtf(QStringLiteral("Response %1").arg(j + 1));
            response.fPrintText = true;
            // Varies the number of options among 2, 4 and 6, so that rows of different lengths
            // occur. The first item gets 2 and 4, the second 4 and 6, the third 6 and 2, then the
            // pattern repeats. Labels run from A and scores from 0, and both lists must stay
            // equally long.
            for (int k = 0; k < 2 + 2 * ((i + j) % 3); ++k) {
                response.fTextList.append(QString(QChar(u'A' + k)));
                response.fScoreList.append(QString::number(k));
            }
        }
    }
}

TCandidate& TStationPrintFixture::MakeCandidate(const QString& number, const QString& name, int ref)
{
    auto candidate = std::make_shared<TCandidate>();
    candidate->fCandNo = number;
    candidate->fCandName = name;
    candidate->fCandRef = ref;
    candidate->fSession = QStringLiteral("AM");
    candidate->fCentre = QStringLiteral("North");
    candidate->fCircuit = QStringLiteral("Blue");
    candidate->fDate = QStringLiteral("14/03/2026");
    candidate->fStartStn = 4;
    candidate->fExtraFields.AddField(QStringLiteral("Course")).fValue = QStringLiteral("MBBS");
    candidate->fExtraFields.AddField(QStringLiteral("Year")).fValue = QStringLiteral("5");
    // The list shares ownership, so the returned reference stays valid while the candidate is in
    // the list, even when the list grows.
    Candidates.append(candidate);
    return *candidate;
}

QList<QImage> RenderPdf(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty()) {
        return {};
    }
    const QString prefix = pdf + QStringLiteral("-page");
    // At 100 dots per inch one pixel is a hundredth of an inch, the unit PdfPageWords uses too, so
    // places in the image and in the text can be compared directly. The call blocks until the tool
    // has finished.
    QProcess::execute(tool, {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), pdf, prefix});
    QList<QImage> pages;
    const QDir dir = QFileInfo(pdf).dir();
    // The tool pads page numbers with zeros to equal length, so sorting by name gives page order
    // beyond page 9 as well.
    for (const QString& name :
         dir.entryList({QFileInfo(prefix).fileName() + QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        // One common pixel format lets pages be compared without regard to how each PNG was
        // stored.
        pages.append(QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

QStringList PdfPageTexts(const QString& pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        return {};
    }
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(TestSupport::EventWaitMs);
    // The tool ends each page with a form feed, so two pages "A" and "B" split into A, B and an
    // empty rest. Only that last piece is removed; a blank page before it keeps its place, and
    // list index plus 1 remains the page number.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

// Returns the words of one page, counted from 1, with their boxes in hundredths of an inch.
QList<TPdfWord> PdfPageWords(const QString& pdf, int page)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        return {};
    }
    QProcess process;
    const QString number = QString::number(page);
    // The same number as first and last page limits the output to that page, and the final dash
    // sends it to standard output.
    process.start(tool,
                  {QStringLiteral("-bbox"), QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
    process.waitForFinished(TestSupport::EventWaitMs);
    // <word xMin="..." yMin="..." xMax="..." yMax="...">text</word>, in points from the page's top left corner.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<TPdfWord> words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A point is 1/72 inch, so 36 points become 36 * 100 / 72 = 50.
        const auto hundredths = [&match](int index) { return match.captured(index).toDouble() * 100 / 72; };
        QString text = match.captured(5);
        // The ampersand must be decoded last. A printed "&lt;" arrives as "&amp;lt;"; decoding the
        // ampersand first would turn it into "&lt;" and then wrongly into "<".
        text.replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({QRectF(QPointF(hundredths(1), hundredths(2)), QPointF(hundredths(3), hundredths(4))), text});
    }
    return words;
}

// Joins the words whose centre lies in the rectangle, given in hundredths of an inch, with single
// spaces. Nothing found gives an empty string.
QString PdfTextIn(const QList<TPdfWord>& words, const TSheetRect& rect)
{
    // pdftotext gives a page's words line by line already.
    QStringList texts;
    for (const TPdfWord& word : words) {
        const QPointF centre = word.Box.center();
        // The centre decides, so a word that sticks out a little over an edge still counts. Left
        // and top belong to the rectangle, right and bottom do not: where one area ends at 45 and
        // the next begins there, a word centred on 45 is found only in the second.
        if (centre.x() >= rect.Left && centre.x() < rect.Right && centre.y() >= rect.Top && centre.y() < rect.Bottom) {
            texts.append(word.Text);
        }
    }
    return texts.join(u' ');
}
