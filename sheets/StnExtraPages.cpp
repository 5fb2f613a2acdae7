// The extra pages of a print run: a station's header sheet, a candidate's cover page and the examiners' check list.

#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QScopeGuard>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "foundation/Exceptions.h"
#include "foundation/Rounding.h"
#include "foundation/TwRichText.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/SheetDef.h"
#include "model/StationScoreFigures.h"
#include "sheets/StationPrint.h"
#include "sheets/StnPrintJob.h"
#include "sheets/StnPrintModel.h"
#include "sheets/StnTextPrinter.h"
#include "sheets/frmOSCEStnPrint.h"

namespace
{
    // A plain text in one font and alignment, as the rich text prints it.
    void SetText(TTwRichText& text, const QString& value, const QFont& font, Qt::Alignment alignment)
    {
        // Both callers' loops and rows reuse one rich text, so the old content goes first. The
        // alignment and the block's character format are set before the text goes in. Paragraphs
        // that a line break in the value starts take over the alignment, and an empty paragraph
        // still gets the height of this font.
        text.Clear();
        QTextCursor cursor(text.Document());
        QTextBlockFormat block;
        block.setAlignment(alignment);
        cursor.setBlockFormat(block);
        QTextCharFormat format;
        format.setFont(font);
        cursor.setBlockCharFormat(format);
        cursor.insertText(value, format);
    }

    // Works on its own copy of the font, so the font kept in the exam settings stays unchanged.
    // Both properties are set outright: a font that is already italic loses it unless italic is
    // passed.
    QFont Styled(QFont font, bool bold, bool italic = false)
    {
        font.setBold(bold);
        font.setItalic(italic);
        return font;
    }

    TSheetRect Rect(int left, int top, int right, int bottom)
    {
        return {left, top, right, bottom};
    }
} // namespace

// Thickness of ruled lines and box frames: 2/100 inch in pixels of the current vertical
// resolution, so 300 pixels per inch gives 6.
int TStationPrint::PenWidth() const
{
    return RoundHalfEvenToInt(FRichEdit.PixelsPerInchY() * 2.0 / 100);
}

// The question area the text ended in (the last one that begins above its end), and the next question area after
// it; the rows of a header sheet and of a check list go on there. Past the areas nothing is left to print in.
TSheetArea* TStationPrint::AreaBelow(const TSheetRect& rest, const char* what) const
{
    // The row above the rest is the last one the text used. With areas beginning at 100, 130 and
    // 160, a rest from 160 on means that row 159 was the last: the text ended in the area at 130,
    // and the one at 160 is next. Without the minus one, the area at 160 would count as used and
    // be skipped.
    TSheetArea* endedIn = nullptr;
    const TSheetArea* last = ClientDef->LastQuestionArea();
    if (last && rest.Top - 1 < last->fRect.Bottom) {
        const TSheetAreas& areas = ClientDef->fSheetAreas;
        for (int i = 0; i < areas.Count(); ++i) {
            TSheetArea* area = areas.Items(i);
            // A later match replaces an earlier one, so the result depends on the order of the
            // definition's list: the last question area in it that begins at or above the text's
            // last row.
            if (area->fQuestion && area->fRect.Top <= rest.Top - 1) {
                endedIn = area;
            }
        }
    }
    TSheetArea* next = endedIn ? ClientDef->NextArea(*endedIn) : nullptr;
    if (!next) {
        throw ETwError(QStringLiteral("The client definition \"%1\" has no area left for the %2.")
                           .arg(ClientDef->fDescription, QString::fromLatin1(what)));
    }
    return next;
}

void TStationPrint::PrintLogo(const QString& fileName)
{
    // The reader is kept rather than loading the image directly, because its error string goes
    // into the message when the file cannot be read.
    QImageReader reader(fileName);
    const QImage logo = reader.read();
    if (logo.isNull()) {
        throw ETwError(QStringLiteral("The logo file \"%1\" cannot be loaded: %2").arg(fileName, reader.errorString()));
    }
    const int w = logo.width();
    const int h = logo.height();
    if (w <= 0 || h <= 0) {
        return;
    }
    const double aspect = double(w) / h;
    // The box is 150 sheet units high and centred on 420, and its half width is the aspect ratio
    // times half that height. A logo of 200 by 100 has the aspect 2, so half is 150 and the box
    // runs from 270 to 570.
    const int half = RoundHalfEvenToInt(aspect * 75);
    const QRect box = FRichEdit.RectToPixels(ScaleRect(Rect(420 - half, 100, 420 + half, 250)).ToEdges());
    // The right and bottom of the converted rectangle are treated as edges that lie just outside
    // it, so a size is a plain difference. QRect's own width() and height() would come out one
    // pixel larger.
    const int boxHeight = box.bottom() - box.top();
    // A logo higher than the box is shrunk to fill it. A smaller one is only enlarged by whole
    // factors, so that each of its pixels covers the same number of printed ones.
    if (boxHeight < h) {
        FCanvas->drawImage(QRect(box.left(), box.top(), box.right() - box.left(), boxHeight), logo);
        return;
    }
    // The largest whole multiple that stays below the box; a logo as high as the box keeps its own size.
    const int m = std::max((boxHeight - 1) / h, 1);
    const int centre = box.left() + (box.right() - box.left()) / 2;
    // Half the width is taken in whole pixels so that both sides of the centre are equal. A width
    // of 101 with the factor 4 gives 200 on each side, hence 400 drawn instead of 404. The logo
    // stays at the top of the box and is not centred vertically.
    const int across = m * (w / 2);
    FCanvas->drawImage(QRect(centre - across, box.top(), 2 * across, m * h), logo);
}

// Prints the label in the left half and the value in the right half, both from the top of the
// given area and free to run down to the end of the last question area. It then moves the caller's
// area pointer past whatever was printed, so successive calls stack their rows.
void TStationPrint::PrintHeaderSheetRow(const QString& label, const QString& value, TSheetArea*& area)
{
    // The first row gets whatever FirstQuestionArea() returned, so a definition without question
    // areas ends up here. Later rows cannot pass null, since AreaBelow throws instead of returning
    // it.
    if (!area) {
        throw ETwError(QStringLiteral("The client definition \"%1\" has no area left for the header sheet.")
                           .arg(ClientDef->fDescription));
    }
    const QFont font = Terms().HeaderFont.Font;
    const int bottom = ClientDef->LastQuestionArea()->fRect.Bottom;
    const TSheetRect row = Rect(area->fRect.Left, area->fRect.Top, area->fRect.Right, bottom);
    const int middle = row.Left + row.Width() / 2;
    TTwRichText text;
    SetText(text, label + u':', font, Qt::AlignLeft);
    const TSheetRect leftRest = PrintText(text, Rect(row.Left, row.Top, middle, row.Bottom), false);
    SetText(text, value, font, Qt::AlignLeft);
    const TSheetRect rightRest = PrintText(text, Rect(middle, row.Top, row.Right, row.Bottom), false);
    // The longer of the two columns decides where the next row begins. If the label leaves a rest
    // from 150 and the value one from 260, the next row goes below 260.
    const TSheetRect rest = leftRest.Top > rightRest.Top ? leftRest : rightRest;
    // This also runs after the final row, so the sheet needs one free question area beyond its
    // last value, or the printing ends with an exception.
    area = AreaBelow(rest, "header sheet");
}

// Prints a title page with the logo, the station's label and its number, then for some styles a
// second page with the station's details. Canvas, station and client definition must be set
// beforehand, because they are used without a test.
void TStationPrint::PrintStationHeaderSheet()
{
    const TExamSettings& terms = Terms();
    FEngine->TextPrinter().TakeResolution(*FCanvas);
    if (!terms.LogoFile.isEmpty()) {
        PrintLogo(terms.LogoFile);
    }
    const TOSCEStnStyle style = StnPrintModel::StationStyle(Station->StationDetail());
    // An ordinary station gets an empty line where the others have their prefix, which moves its
    // label down by one line.
    QString prefix = QStringLiteral("\n");
    if (style == ossPrep) {
        prefix = QStringLiteral("PREPARATORY ");
    } else if (style == ossRest) {
        prefix = QStringLiteral("REST ");
    }
    TTwRichText text;
    SetText(text, prefix + terms.StationLabel.toUpper(), terms.CoverFont.Font, Qt::AlignHCenter);
    PrintText(text, Rect(60, 260, 780, 560), true);
    SetText(text, QString::number(Station->Header().fNumber), terms.CoverFont.Font, Qt::AlignHCenter);
    PrintText(text, Rect(60, 560, 780, 760), false);
    SetText(text, terms.AdditionalText, terms.HeaderFont.Font, Qt::AlignHCenter);
    PrintText(text, Rect(60, 760, 780, 860), false);

    // Only these three styles have a details page. Preparatory and rest stations, like the
    // remaining styles, end with the title page.
    if (style != ossWritten && style != ossInteractive && style != ossRolePlay) {
        return;
    }
    BreakPage();
    PrintPageHeaderAreas(0);
    const TQuestionHeader& header = Station->Header();
    TSheetArea* area = ClientDef->FirstQuestionArea();
    // Each call moves area on, so the order of these calls is the order of the rows on the sheet.
    PrintHeaderSheetRow(terms.TitleLabel, header.fTitle, area);
    PrintHeaderSheetRow(terms.SynopsisLabel, header.fSynopsis, area);
    PrintHeaderSheetRow(terms.SkillLabel, header.fSkill, area);
    PrintHeaderSheetRow(terms.SubjectLabel, header.fSubject, area);
    PrintHeaderSheetRow(terms.PersonnelLabel, header.fPersonnel, area);
    // The time is kept in seconds and shown in whole minutes: 480 gives 8, and a remainder is
    // dropped.
    PrintHeaderSheetRow(terms.TimeLabel, QString::number(header.fQnTime / 60) + QStringLiteral(" minutes"), area);
    // The bonus marks do not depend on the person, so the station's person stays as it is.
    PrintHeaderSheetRow(QStringLiteral("Raw score"),
                        TfrmOSCEStnPrint::MarkStr(StationHighestScore(*Station), Station->BonusMarks()),
                        area);
    // The area after the last row supplies the line: its top edge, across its full width. It
    // cannot be null here, as each row above either found a next area or threw.
    const QRect line = FRichEdit.RectToPixels(area->fRect.ToEdges());
    FCanvas->fillRect(QRect(line.left(), line.top(), line.right() - line.left(), PenWidth()), Qt::black);
    if (header.fEquipment.isEmpty()) {
        return;
    }
    const int bottom = ClientDef->LastQuestionArea()->fRect.Bottom;
    SetText(text, terms.EquipmentLabel + u':', Styled(terms.HeaderFont.Font, true), Qt::AlignLeft);
    // The label goes through the same search as a row, so the equipment text begins in the
    // question area after the one where the label ended.
    const TSheetRect rest = PrintText(text, Rect(area->fRect.Left, area->fRect.Top, area->fRect.Right, bottom), false);
    area = AreaBelow(rest, "header sheet");
    SetText(text, header.fEquipment, terms.HeaderFont.Font, Qt::AlignLeft);
    // Nothing is printed after this text, so its rest is not needed and it may fill the sheet to
    // the end without an exception.
    PrintText(text, Rect(area->fRect.Left, area->fRect.Top, area->fRect.Right, bottom), false);
}

// Prints the candidate's cover page from a fixed table of boxes. Without an exam, a candidate or a
// canvas it does nothing, while a missing client definition only leaves the title and name boxes
// empty.
void TStationPrint::PrintPackHeader()
{
    if (!FOSCE || !Candidate || !FCanvas) {
        return;
    }
    FEngine->TextPrinter().TakeResolution(*FCanvas);
    const TExamSettings& terms = Terms();
    const QFont font = terms.HeaderFont.Font;
    const QLocale locale;
    const QString clientTitle = ClientDef ? ClientDef->fTitle : QString();
    const QString clientName = ClientDef ? ClientDef->fName : QString();
    // The duration is kept in minutes and shown in whole hours, so 180 is printed as 3 hours,
    // followed by the first and last times in the locale's short form.
    const QString times = QString::number(FOSCE->fExamDuration / 60) + QStringLiteral(" hours (")
                          + locale.toString(FOSCE->fFirstTime.time(), QLocale::ShortFormat) + QStringLiteral(" - ")
                          + locale.toString(FOSCE->fLastTime.time(), QLocale::ShortFormat) + u')';

    // One text with its place in sheet units. The member Rect hides the helper function of the
    // same name inside this struct only, so the table below can still call the helper.
    struct TBox
    {
        TSheetRect Rect;
        QString Text;
        QFont Font;
        Qt::Alignment Alignment;
    };

    // Labels fill the left half from 60 to 420 and their values the right half from 420 to 780, in
    // rows 100 units high. The rests that PrintText returns are dropped, so a long text does not
    // move the boxes below it.
    const QList<TBox> boxes {
        {Rect(60, 80, 780, 180), clientTitle, Styled(font, true), Qt::AlignHCenter},
        {Rect(60, 180, 780, 330), clientName, Styled(font, true), Qt::AlignHCenter},
        {Rect(60, 330, 780, 430), FOSCE->fDescription, Styled(font, true, true), Qt::AlignHCenter},
        {Rect(60, 430, 420, 530), QStringLiteral("Date:"), font, Qt::AlignLeft},
        {Rect(420, 430, 780, 530), locale.toString(FOSCE->fExamDate.date(), QLocale::LongFormat), font, Qt::AlignLeft},
        {Rect(60, 530, 420, 630), QStringLiteral("Time allowed:"), font, Qt::AlignLeft},
        {Rect(420, 530, 780, 630), times, font, Qt::AlignLeft},
        {Rect(60, 630, 420, 730), QStringLiteral("Starting Station Number:"), font, Qt::AlignLeft},
        {Rect(420, 630, 780, 730), PrintedStartStation(Candidate->fStartStn), font, Qt::AlignLeft},
        {Rect(60, 730, 420, 830), terms.CandLabel + QStringLiteral(" Name:"), font, Qt::AlignLeft},
        {Rect(420, 730, 780, 830), PrintedPersonText(Candidate->fCandName), font, Qt::AlignLeft},
        {Rect(60, 830, 420, 930), terms.CandLabel + QStringLiteral(" Number:"), font, Qt::AlignLeft},
        {Rect(420, 830, 780, 930), Candidate->fCandNo, font, Qt::AlignLeft},
        {Rect(60, 980, 780, 1030),
         terms.CandLabel + QStringLiteral(" Instructions:"),
         Styled(font, true),
         Qt::AlignLeft},
        {Rect(60, 1030, 780, 1130), FOSCE->fRubric, font, Qt::AlignLeft},
    };
    TTwRichText text;
    for (const TBox& box : boxes) {
        SetText(text, box.Text, box.Font, box.Alignment);
        PrintText(text, box.Rect, false);
    }
    // Ends the cover, so that whatever is printed next starts on a page of its own.
    BreakPage();
}

bool TStationPrint::ShadesStrips() const
{
    // The check list may be printed without a station. The examiner's and role player's strips are
    // then shaded as if no tick boxes were asked for.
    const TOSCEStationDetail* detail = Station ? &Station->StationDetail() : nullptr;
    switch (Person) {
    case ptCandidate:
        return true;
    case ptExaminer:
        return !detail || !detail->fTickBoxEx;
    case ptRolePlayer:
        return !detail || !detail->fTickBoxRP;
    default:
        return false;
    }
}

void TStationPrint::ShadeResponseArea(const QRect& rect)
{
    // Empty or reversed rectangles are left out. As elsewhere here, right and bottom are edges
    // outside the area, hence the plain differences.
    if (rect.right() <= rect.left() || rect.bottom() <= rect.top()) {
        return;
    }
    FCanvas->fillRect(QRect(rect.left(), rect.top(), rect.right() - rect.left(), rect.bottom() - rect.top()),
                      ShadingColor);
}

void TStationPrint::PrintCheckListRow(const QStringList& cells, const QFont& font, const TSheetArea& area, bool tickBox)
{
    const TSheetRect& row = area.fRect;
    // The columns take one, one, three and one sixths of the row. A width of 720 gives edges at 0,
    // 120, 240, 600 and 720 from the left. What the division leaves over goes to the last column.
    const int sixth = row.Width() / 6;
    const int edges[] {row.Left, row.Left + sixth, row.Left + 2 * sixth, row.Left + 5 * sixth, row.Right};
    TTwRichText text;
    // Fewer than four cells leave the remaining columns empty: candidate rows pass three, and the
    // tick box takes the fourth column.
    for (int i = 0; i < cells.size() && i < 4; ++i) {
        SetText(text, cells.at(i), font, Qt::AlignLeft);
        PrintText(text, Rect(edges[i], row.Top, edges[i + 1], row.Bottom), false);
    }
    if (!tickBox) {
        return;
    }
    // The box is a square of half the row's height, inset by a quarter of it on the left, top and
    // bottom. A row 40 high gives f = 20 and e = 10, so the box runs from 10 to 30 both across and
    // down.
    const int h = row.Height();
    const int f = h / 2;
    const int e = h / 4;
    const int left = edges[3];
    const QRect box =
        FRichEdit.RectToPixels(Rect(left + f - e, row.Top + f - e, left + f + e, row.Bottom + e - f).ToEdges());
    QPainter& painter = *FCanvas;
    // Pen and brush are put back afterwards, so that the frame's settings do not carry over into
    // what is drawn next.
    painter.save();
    painter.setPen(QPen(Qt::black, PenWidth()));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(box.left(), box.top(), box.right() - box.left(), box.bottom() - box.top()));
    painter.restore();
}

void TStationPrint::PrintCheckSheetHeader(const TCandidate& first, bool allSessions, TSheetArea*& area)
{
    const TExamSettings& terms = Terms();
    {
        // The page header is printed for a stand-alone copy of the first candidate with number,
        // name and extra fields emptied. Details shared by the list can still appear, but none
        // that belong to one person.
        TCandidate heading(&first.fExtraFields);
        heading.Assign(first);
        heading.fCandNo.clear();
        heading.fCandName.clear();
        heading.fExtraFields.ClearFields();
        // The printing code reads the Candidate member, so the copy takes its place for this call.
        // The guard restores the pointer even when printing throws, since it would otherwise refer
        // to a local object that is gone.
        TCandidate* current = std::exchange(Candidate, &heading);
        const auto restore = qScopeGuard([&] { Candidate = current; });
        PrintPageHeaderAreas(0);
    }
    // Shading comes before the name field and the headings, so it cannot cover their text.
    if (ShadesStrips()) {
        const TSheetArea* firstSpecial = ClientDef->FirstSpecialArea();
        const TSheetArea* lastSpecial = ClientDef->LastSpecialArea();
        if (firstSpecial && lastSpecial) {
            // One rectangle covers the whole column of strips: left, top and right come from the
            // first area and the bottom from the last, so gaps between the areas are shaded too.
            TSheetRect strip = firstSpecial->fRespRect;
            strip.Bottom = lastSpecial->fRespRect.Bottom;
            ShadeResponseArea(FRichEdit.RectToPixels(strip.ToEdges()));
        }
        const TSheetArea* firstResponse = nullptr;
        const TSheetAreas& areas = ClientDef->fSheetAreas;
        for (int i = 0; i < areas.Count() && !firstResponse; ++i) {
            // A response rectangle of four zeros means that the area has no answer strip, so the
            // search goes on to the first question area that has one.
            const TSheetRect& r = areas.Items(i)->fRespRect;
            if (areas.Items(i)->fQuestion && (r.Left != 0 || r.Top != 0 || r.Right != 0 || r.Bottom != 0)) {
                firstResponse = areas.Items(i);
            }
        }
        if (firstResponse && ClientDef->LastQuestionArea()) {
            TSheetRect strip = firstResponse->fRespRect;
            strip.Bottom = ClientDef->LastQuestionArea()->fRespRect.Bottom;
            ShadeResponseArea(FRichEdit.RectToPixels(strip.ToEdges()));
        }
    }
    // The first question area takes the examiner's name and the second the column headings, so
    // candidate rows start at the third.
    TSheetArea* nameArea = ClientDef->FirstQuestionArea();
    TSheetArea* headings = nameArea ? ClientDef->NextArea(*nameArea) : nullptr;
    if (!headings) {
        throw ETwError(QStringLiteral("The client definition \"%1\" has no areas for the examiners' check list.")
                           .arg(ClientDef->fDescription));
    }
    const QFont font = terms.HeaderFont.Font;
    TTwRichText text;
    SetText(text, terms.ExaminerLabel + QStringLiteral(" Name:"), font, Qt::AlignLeft);
    PrintText(text, nameArea->fRect, false);
    const QRect frame = FRichEdit.RectToPixels(nameArea->fRect.ToEdges());
    FCanvas->save();
    FCanvas->setPen(QPen(Qt::black, PenWidth()));
    FCanvas->setBrush(Qt::NoBrush);
    FCanvas->drawRect(QRect(frame.left(), frame.top(), frame.right() - frame.left(), frame.bottom() - frame.top()));
    FCanvas->restore();
    PrintCheckListRow({allSessions ? terms.SessionLabel : QStringLiteral("Order"),
                       QStringLiteral("Number"),
                       QStringLiteral("Name"),
                       QStringLiteral("Check")},
                      font,
                      *headings,
                      false);
    // This is null when the headings took the last area. The caller has to test it before printing
    // a row.
    area = ClientDef->NextArea(*headings);
}

void TStationPrint::PrintExaminerCheckSheet(const QList<TCandidate*>& candidates,
                                            bool allSessions,
                                            bool singleDoc,
                                            IStnPrintJob* job)
{
    if (candidates.isEmpty() || !ClientDef) {
        return;
    }
    // A job is begun here only for a separate document, with a job given and none running yet.
    // Otherwise the pages go into the caller's run, and the caller ends it.
    const bool ownJob = singleDoc && job && !FJob;
    if (ownJob) {
        BeginJob(*job);
    }
    // Set up before the canvas test, so a job begun here is also ended on the early return and
    // when an exception leaves the method.
    const auto end = qScopeGuard([&] {
        if (ownJob) {
            EndJob();
        }
    });
    if (!FCanvas) {
        return;
    }
    FEngine->TextPrinter().TakeResolution(*FCanvas);
    FEngine->Settings().DrawRegionFrames = DrawRegionFrames;
    const TCandidate& first = *candidates.constFirst();
    TSheetArea* area = nullptr;
    PrintCheckSheetHeader(first, allSessions, area);
    const QFont font = Terms().Font.Font;
    int order = 0;
    for (const TCandidate* candidate : candidates) {
        ++order;
        // A full page is noticed only when another candidate follows, so a list that exactly fills
        // its page does not leave an empty one behind. The new page repeats the name field and
        // headings, still headed by the first candidate's details.
        if (!area) {
            BreakPage();
            PrintCheckSheetHeader(first, allSessions, area);
            // A definition without room for a single row would have none on the next page either,
            // so this stops with a message.
            if (!area) {
                throw ETwError(QStringLiteral("The client definition \"%1\" has no area left for the examiners' "
                                              "check list.")
                                   .arg(ClientDef->fDescription));
            }
        }
        // The order number counts through the whole list and does not restart on a new page.
        PrintCheckListRow({allSessions ? PrintedPersonText(candidate->fSession) : QString::number(order),
                           candidate->fCandNo,
                           PrintedPersonText(candidate->fCandName)},
                          font,
                          *area,
                          true);
        area = ClientDef->NextArea(*area);
    }
}
