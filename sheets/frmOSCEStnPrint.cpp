/*
 * Lays out one station's answer sheet on a QPainter. PrintToCanvas resets the state and hooks
 * NewPage into the text printer, then places the specials, the grades, the introduction and the
 * items with their responses. For each text it formats into a rectangle running from a sheet area
 * downwards, reads back where the text ended and looks up the area at that point; the model
 * objects keep the page and area numbers found. FFA is the area reached and FLA the lower limit;
 * FRect is in sheet units, FDrawRect and FRespRect in device pixels. Canvas and station detail
 * must be set before printing.
 */
#include "sheets/frmOSCEStnPrint.h"

#include <algorithm>

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScopeGuard>

#include "foundation/Exceptions.h"
#include "foundation/Rounding.h"
#include "foundation/TwRichText.h"
#include "model/ClientDef.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/NumberStyles.h"
#include "model/OSCEStationDetail.h"
#include "model/SheetDef.h"
#include "sheets/RichTextPrinter.h"
#include "sheets/StnPageSink.h"
#include "sheets/StnPrintModel.h"

// The codes a text's marks replace; an empty text replaces nothing.
struct TfrmOSCEStnPrint::TMarks
{
    // Filled for item texts; the introduction passes it empty and fills StnMarks alone, while
    // responses, specials and grades pass both empty.
    QString Marks;
    QString StnMarks;
};

namespace
{
    bool IsZero(const QRect& rect)
    {
        return rect.left() == 0 && rect.top() == 0 && rect.right() == 0 && rect.bottom() == 0;
    }

    TSheetRect WithBottom(TSheetRect rect, int bottom)
    {
        // The rectangle is a copy, so the area it came from keeps its own bottom. Callers use this
        // to let a text run from its first area down to the bottom of a later one.
        rect.Bottom = bottom;
        return rect;
    }
} // namespace

TfrmOSCEStnPrint::TfrmOSCEStnPrint(TTwRichText& richText, QObject* parent)
    : TfrmOSCEStnPrint(std::make_unique<TRichTextPrinter>(richText), parent)
{}

TfrmOSCEStnPrint::TfrmOSCEStnPrint(std::unique_ptr<IStnTextPrinter> textPrinter, QObject* parent)
    : QObject(parent)
    , FText(std::move(textPrinter))
{}

TfrmOSCEStnPrint::~TfrmOSCEStnPrint() = default;

TStnPrintSettings& TfrmOSCEStnPrint::Settings()
{
    return FSettings;
}

const TStnPrintSettings& TfrmOSCEStnPrint::Settings() const
{
    return FSettings;
}

TStnPrintHooks& TfrmOSCEStnPrint::Hooks()
{
    return FHooks;
}

QPainter* TfrmOSCEStnPrint::Canvas() const
{
    return FCanvas;
}

void TfrmOSCEStnPrint::SetCanvas(QPainter* canvas)
{
    FCanvas = canvas;
}

void TfrmOSCEStnPrint::SetPageSink(IStnPageSink* sink)
{
    FPageSink = sink;
}

TSheetDef* TfrmOSCEStnPrint::SheetDef() const
{
    return FSheetDef;
}

void TfrmOSCEStnPrint::SetSheetDef(TSheetDef* sheetDef)
{
    FSheetDef = sheetDef;
    // A null definition is replaced by a default one owned here, while a definition passed in
    // stays the caller's. The default is built from the specials count and TopOffset as they are
    // at this moment, so both must be set first; later changes do not reach it.
    if (!FSheetDef) {
        FOwnedSheetDef = std::make_unique<TSheetDef>();
        FOwnedSheetDef->CreateDefault(SpecialsCount(), FSettings.TopOffset);
        FSheetDef = FOwnedSheetDef.get();
    }
}

TClientDef* TfrmOSCEStnPrint::ClientDef() const
{
    return FClientDef;
}

void TfrmOSCEStnPrint::SetClientDef(TClientDef* clientDef)
{
    FClientDef = clientDef;
    // Built the same way as the default sheet definition but as a separate object, so an area of
    // one is not the same pointer as the matching area of the other.
    if (!FClientDef) {
        FOwnedClientDef = std::make_unique<TClientDef>();
        FOwnedClientDef->CreateDefault(SpecialsCount(), FSettings.TopOffset);
        FClientDef = FOwnedClientDef.get();
    }
}

int TfrmOSCEStnPrint::SpecialsCount() const
{
    return FStationSpecials ? FStationSpecials->Count() : 0;
}

TOSCEStationDetail* TfrmOSCEStnPrint::StationDetail() const
{
    return FStationDetail;
}

void TfrmOSCEStnPrint::SetStationDetail(TOSCEStationDetail* detail)
{
    FStationDetail = detail;
}

TCustomItemList<TCustomOSCEItem>* TfrmOSCEStnPrint::StationItems() const
{
    return FStationItems;
}

void TfrmOSCEStnPrint::SetStationItems(TCustomItemList<TCustomOSCEItem>* items)
{
    FStationItems = items;
}

TCustomItemList<TCustomOSCEResponse>* TfrmOSCEStnPrint::StationSpecials() const
{
    return FStationSpecials;
}

void TfrmOSCEStnPrint::SetStationSpecials(TCustomItemList<TCustomOSCEResponse>* specials)
{
    FStationSpecials = specials;
}

int TfrmOSCEStnPrint::PageNo() const
{
    return fPageNo;
}

const QList<TUnfitText>& TfrmOSCEStnPrint::UnfitTexts() const
{
    return FUnfitTexts;
}

const QList<TAlikeTexts>& TfrmOSCEStnPrint::AlikeTexts() const
{
    return FAlikeTexts;
}

TLabelFit TfrmOSCEStnPrint::CheckLabels(TCustomOSCEResponse& response, bool noTickBox)
{
    // An empty result also stands for "not checked": with a definition or the station missing, or
    // on a pre-printed form, no boxes are drawn at all.
    if (!FClientDef || !FSheetDef || !FStationDetail || PrePrinted()) {
        return {};
    }
    const TSheetArea* first = nullptr;
    const TSheetArea* last = nullptr;
    // The response must have been placed before, as its boxes are found by the area numbers that
    // placing stored in it. The loop runs to the end, so of several areas with the same number the
    // last one counts.
    for (const auto& area : FClientDef->fSheetAreas) {
        first = area->fNumber == response.fFirstArea ? area.get() : first;
        last = area->fNumber == response.fLastArea ? area.get() : last;
    }
    if (!first || !last || IsZeroRect(first->fRespRect)) {
        return {};
    }
    // The boxes drawn where the response stands, on a canvas of one pixel at the layout's resolution.
    QImage page(1, 1, QImage::Format_RGB32);
    // QImage takes dots per metre, and an inch is 0.0254 m: 300 pixels per inch become 300 /
    // 0.0254 = 11811 after rounding.
    page.setDotsPerMeterX(qRound(FText->PixelsPerInchX() / 0.0254));
    page.setDotsPerMeterY(qRound(FText->PixelsPerInchY() / 0.0254));
    QPainter painter(&page);
    QPainter* const canvas = FCanvas;
    const QList<TUnfitText> unfit = FUnfitTexts;
    const QList<TAlikeTexts> alike = FAlikeTexts;
    // The check borrows the canvas and the two result lists of the last print. The guard puts them
    // back also when drawing throws, and, being declared after the painter, it runs before the
    // painter is destroyed, so FCanvas is not left pointing at it.
    const auto restore = qScopeGuard([&] {
        FCanvas = canvas;
        FUnfitTexts = unfit;
        FAlikeTexts = alike;
    });
    FCanvas = &painter;
    FUnfitTexts.clear();
    FAlikeTexts.clear();
    FLabelOwner = {};
    // Drawing the boxes is what fills the two lists, so the check uses the same code as printing.
    // The rectangle runs from the top of the first area's strip to the bottom of the last one's.
    DrawResponseBoxes(&response, Device(WithBottom(first->fRespRect, last->fRespRect.Bottom)), noTickBox);
    TLabelFit fit;
    for (const TUnfitText& text : std::as_const(FUnfitTexts)) {
        fit.DoNotFit.append(text.Text);
    }
    for (const TAlikeTexts& texts : std::as_const(FAlikeTexts)) {
        fit.PrintAlike.append(texts.Alike);
    }
    return fit;
}

IStnTextPrinter& TfrmOSCEStnPrint::TextPrinter() const
{
    return *FText;
}

TStnEditState& TfrmOSCEStnPrint::EditState()
{
    return FEditState;
}

QString TfrmOSCEStnPrint::GetNumberString(TNumberStyle numbering, int itemNo)
{
    return NumberToString(itemNo, numbering);
}

// --- geometry -------------------------------------------------------------------------------------------------------

QRect TfrmOSCEStnPrint::Device(const TSheetRect& rect) const
{
    // The hook's scaling is applied in sheet units, before the conversion to pixels; ToSheet
    // undoes the two steps in reverse order. A result outside 32 bits raises EConvertError.
    return FText->RectToPixels(FHooks.ScaleRect(rect).ToEdges());
}

TSheetRect TfrmOSCEStnPrint::ToSheet(const QRect& pixels) const
{
    const QRect rect = FText->PixelsToRect(pixels);
    return FHooks.UnscaleRect({rect.left(), rect.top(), rect.right(), rect.bottom()});
}

TSheetRect TfrmOSCEStnPrint::FullPage() const
{
    const QSize page = PaperSizeSheetUnits(FSettings.PaperSize);
    return {0, 0, page.width(), page.height()};
}

TSheetArea* TfrmOSCEStnPrint::PointToArea(TSheetArea* defaultArea, bool matchSpace) const
{
    // Looks up FProbe, so it is meaningful only after ReadBack has set the probe for the text just
    // placed. Callers that pass nullptr as the default area test the result for null; callers that
    // pass their current area go on with the result at once.
    return FClientDef->PointToArea(
        StnPrintModel::StationStyle(*FStationDetail), FSettings.Person, FProbe, matchSpace, defaultArea);
}

int TfrmOSCEStnPrint::TickBoxCount() const
{
    // One tick box column per heading. Multiplied by ColumnWidth this is the width taken off the
    // right of the text: 2 headings with columns of 30 leave the text 60 narrower.
    return static_cast<int>(StnPrintModel::TickBoxHeadings(*FStationDetail, FSettings.Person).size());
}

bool TfrmOSCEStnPrint::TickBoxesApply(const TCustomOSCEItem& item) const
{
    return StnPrintModel::TickBoxes(*FStationDetail, FSettings.Person) && !item.fNoTickBox;
}

// Only a pre-printed form carries the station's texts. A pre-defined response (the global rating a new station
// takes from the sheet's grade area) has its place on the form, but on any other form the layout prints its text
// and labels itself, so that a sheet on a form without texts reads whole.
bool TfrmOSCEStnPrint::PrePrinted() const
{
    return FSheetDef->fPrePrinted;
}

int TfrmOSCEStnPrint::ColumnWidth() const
{
    return FSheetDef->fColumnWidth;
}

// --- texts ----------------------------------------------------------------------------------------------------------

TTwRichText& TfrmOSCEStnPrint::Source()
{
    // Created on first use and dropped at the end of PrintToCanvas. One created outside a print
    // run therefore lacks the StripSpaces setting that PrintToCanvas gives it.
    if (!FSource) {
        FSource = std::make_unique<TTwRichText>();
    }
    return *FSource;
}

void TfrmOSCEStnPrint::LoadSource(const QByteArray& text, const TMarks& marks)
{
    Source().Clear();
    Source().LoadRtf(text);
    // The two codes can be replaced in either order, because "&Marks" does not occur inside
    // "&StnMarks". The hook comes last and sees the text with the marks already filled in.
    if (!marks.Marks.isEmpty()) {
        Source().ReplaceText(QStringLiteral("&Marks"), marks.Marks);
    }
    if (!marks.StnMarks.isEmpty()) {
        Source().ReplaceText(QStringLiteral("&StnMarks"), marks.StnMarks);
    }
    FHooks.TextReplace(Source());
}

void TfrmOSCEStnPrint::PlaceText(const QByteArray& text, const TSheetRect& rect, bool checkOnly, const TMarks& marks)
{
    // Formats the text from the top of rect, given in sheet units. With checkOnly the text is
    // measured and not drawn; callers pass PrePrinted() here so that a pre-printed form still gets
    // its areas worked out. On return FRect and FProbe describe the end of the text, so rect's
    // original values must be taken from the area again if needed.
    FText->SetPageRect(Device(rect));
    LoadSource(text, marks);
    // Left empty, so a text that needs a new page continues in the same rectangle there.
    QRect sameRect;
    FText->PrintRTFText(*FCanvas, checkOnly, sameRect, Source());
    ReadBack();
}

void TfrmOSCEStnPrint::ReadBack()
{
    // After printing, the page rectangle's top is the end of the text, so FRect.Top becomes that
    // end. With areas meeting at 200, a text ending at 200 is probed at 199 and counts in the
    // upper area; with LegacyDesigner it is probed at 200 and counts in the lower one.
    FRect = ToSheet(FText->PageRect());
    FProbe = FSettings.LegacyDesigner ? QPoint(FRect.Left, FRect.Top) : QPoint(FRect.Left, FRect.Top - 1);
}

// --- the flow -------------------------------------------------------------------------------------------------------

void TfrmOSCEStnPrint::PrintToCanvas()
{
    if (!FSheetDef) {
        SetSheetDef(nullptr);
    }
    if (!FClientDef) {
        SetClientDef(nullptr);
    }
    // The source text and the printer get the same setting, so that both treat trailing blanks
    // alike.
    Source().SetStripSpaces(FSettings.StripSpaces);
    FText->SetStripSpaces(FSettings.StripSpaces);
    // Must come before the first call of Device, which converts with this resolution.
    FText->TakeResolution(*FCanvas);
    const TTwRichText::TNewPageProc savedNewPage = FText->NewPageProcedure();
    // The printer may work on a rich text that outlives this run, and the procedure set below
    // captures this object. Its former procedure comes back also when placing a text throws.
    const auto restore = qScopeGuard([this, savedNewPage] {
        FSource.reset();
        FText->SetNewPageProcedure(savedNewPage);
    });
    fPageNo = 1;
    FUnfitTexts.clear();
    FAlikeTexts.clear();
    // Area pointers from an earlier run may belong to a definition that has been replaced since.
    FFA = nullptr;
    FLA = nullptr;
    FSaveFA = nullptr;
    FRespRect = QRect();
    FText->SetNewPageProcedure([this](TTwRichText&) { NewPage(); });
    CallPageHeader();
    if (FSettings.DrawRegionFrames) {
        DrawRegionFrames();
    }
    // Specials and grades are placed before the items can begin further pages, since both store
    // the current fPageNo as their page and draw on the canvas as it stands.
    PlaceSpecials();
    PlaceGrades();
    PlaceStation();
    // True marks the footer of the last page; NewPage passes false for the pages before it.
    FHooks.PageFooter(true, fPageNo);
}

void TfrmOSCEStnPrint::PlaceSpecials()
{
    if (!FStationSpecials || FSheetDef->AreaCount().at(akSpecial) <= 0) {
        return;
    }
    FFA = FClientDef->FirstSpecialArea();
    // The index counts grades and specials alike, since it is also the number that
    // NotBeforeSpecialArea places by. Entries of another kind are skipped but still use up an
    // index.
    for (int i = 0; i < FStationSpecials->Count(); ++i) {
        TCustomOSCEResponse& special = (*FStationSpecials)[i];
        if (special.fKind != rtSpecial) {
            continue;
        }
        // The reader takes a special's mark from the special box of its number, its place among the station's
        // specials, grades included: a special after a grade starts no earlier than the special area of that number.
        FFA = NotBeforeSpecialArea(FFA, i);
        if (!FFA) {
            // No special area is left: the special is on no page, so scanning reads no box for it.
            special.fPage = 0;
            // FFA stays null here, and NotBeforeSpecialArea returns null for a null area, so the
            // specials after this one end up with page 0 too.
            continue;
        }
        special.fFirstArea = FFA->fNumber;
        FLA = FClientDef->LastSpecialArea();
        // The text may run on through the following special areas down to the last one, while the
        // response strip starts as that of the first area.
        FRect = WithBottom(FFA->fRect, FLA->fRect.Bottom);
        FRespRect = Device(FFA->fRespRect);
        FDrawRect = Device(FRect);
        PlaceText(special.fText, FRect, PrePrinted(), {});
        FFA = PointToArea(FFA, false);
        special.fLastArea = FFA->fNumber;
        special.fPage = fPageNo;
        // The frame ends at the bottom of the area in which the text ended, not at the text's last
        // line, so it encloses whole areas.
        FDrawRect.setBottom(Device(FFA->fRect).bottom());
        if (FSettings.DrawRegionFrames) {
            Source().LoadRtf(special.fText);
            const QString text = Source().TrimText().left(20);
            DrawRegionFrame(FDrawRect,
                            Qt::red,
                            false,
                            text.isEmpty() ? QStringLiteral("Special %1").arg(i) : text,
                            Qt::NoBrush,
                            Qt::DotLine);
        }
        DrawBorder(FDrawRect, special.fBorderStyle, special.fBorderLine, special.fBorderWidth);
        FLabelOwner = {TUnfitText::ukLabel, -1, i, QString()};
        DrawResponseBoxes(&special, FRespRect, true);
        // The next special starts below the last area this one took: after a special covering the
        // first and second special areas, the search goes on from the third.
        FFA = FClientDef->NextSpecialArea(*FFA);
    }
}

TSheetArea* TfrmOSCEStnPrint::NotBeforeSpecialArea(TSheetArea* area, int index) const
{
    // Walks to the area whose place in the chain is index, counted from 0. For index 2 and an area
    // that is still the first, the result is the third. If earlier texts have already pushed the
    // area to the fourth, the third is not found below it and the fourth is returned. With only
    // two special areas the walk ends in null, and so does the result.
    TSheetArea* numbered = FClientDef->FirstSpecialArea();
    for (int k = 0; k < index && numbered != nullptr; ++k) {
        numbered = FClientDef->NextSpecialArea(*numbered);
    }
    for (TSheetArea* next = area; next != nullptr; next = FClientDef->NextSpecialArea(*next)) {
        if (next == numbered) {
            return numbered;
        }
    }
    // The area given lies past the numbered one already (or none is numbered so far down).
    return numbered != nullptr ? area : nullptr;
}

void TfrmOSCEStnPrint::PlaceGrades()
{
    if (!FStationSpecials || FSheetDef->AreaCount().at(akGrade) <= 0) {
        return;
    }
    for (int i = 0; i < FStationSpecials->Count(); ++i) {
        TCustomOSCEResponse& grade = (*FStationSpecials)[i];
        if (grade.fKind != rtGrade) {
            continue;
        }
        grade.fPrinting = true;
        // A grade is pinned: fFirstResp names the response number whose area it takes from the
        // sheet definition. It does not depend on where the specials or other grades ended.
        FFA = FSheetDef->GetResponseArea(grade.fFirstResp);
        if (!FFA) {
            // Pinned to a response number the sheet lacks: on no page, rather than where it landed before.
            grade.fPage = 0;
            continue;
        }
        grade.fFirstArea = FFA->fNumber;
        // First and last area are the same, so the grade's text gets the height of a single area.
        FLA = FFA;
        FRect = FFA->fRect;
        FRespRect = Device(FFA->fRespRect);
        FDrawRect = Device(FRect);
        PlaceText(grade.fText, FRect, PrePrinted(), {});
        FFA = PointToArea(FFA, false);
        grade.fLastArea = FFA->fNumber;
        grade.fPage = fPageNo;
        FDrawRect.setBottom(Device(FFA->fRect).bottom());
        DrawBorder(FDrawRect, grade.fBorderStyle, grade.fBorderLine, grade.fBorderWidth);
        FLabelOwner = {TUnfitText::ukLabel, -1, i, QString()};
        DrawResponseBoxes(&grade, FRespRect, true);
    }
}

void TfrmOSCEStnPrint::PlaceStation()
{
    TSheetArea* firstArea = FClientDef->FirstQuestionArea();
    TSheetArea* lastArea = FClientDef->LastQuestionArea();
    // Without question areas neither the introduction nor the items are placed, and their stored
    // page and area numbers stay as they were.
    if (!firstArea || !lastArea) {
        return;
    }
    // The introduction.
    FFA = firstArea;
    FLA = lastArea;
    FStationDetail->fFirstArea = FFA->fNumber;
    FRect = WithBottom(FFA->fRect, FLA->fRect.Bottom);
    FDrawRect = Device(FRect);
    FRespRect = Device(FFA->fRespRect);
    const QString stnMarks =
        MarkStr(StnPrintModel::StationMaxScore(*FStationDetail), StnPrintModel::StationBonusMarks(*FStationDetail));
    PlaceText(StationText, FRect, PrePrinted(), {QString(), stnMarks});
    FFA = PointToArea(nullptr, false);
    if (!FFA) {
        FFA = firstArea;
    }
    FStationDetail->fLastArea = FFA->fNumber;
    FDrawRect.setBottom(Device(FFA->fRect).bottom());
    TBorder header = StnPrintModel::HeaderBorder(*FStationDetail);
    // Only a set consisting of exactly bsDefault is replaced. An empty set is a setting of its own
    // and means no border.
    if (header == TBorder {bsDefault}) {
        header = FSettings.DefaultHeaderBorder;
    }
    DrawBorder(FDrawRect,
               header,
               StnPrintModel::HeaderBorderLine(*FStationDetail),
               StnPrintModel::HeaderBorderWidth(*FStationDetail));
    if (FSettings.DrawRegionFrames) {
        DrawRegionFrame(FDrawRect, Qt::red, false, QStringLiteral("Intro"), Qt::NoBrush, Qt::DotLine);
    }
    // The introduction may have ended in another column than it began in. FRespRect has to move to
    // that column before its bottom is set to the end of the introduction.
    FollowColumn();
    FRespRect.setBottom(FDrawRect.bottom());
    DrawRespRect(FRespRect);
    FLA = lastArea;

    // Both are carried from item to item: the rectangle in which texts continue on a new page, set
    // by the first item, and whether the previous item's text began a page.
    QRect newPageRect;
    bool pageBegun = false;
    if (FStationItems) {
        for (int r = 0; r < FStationItems->Count(); ++r) {
            PlaceItem((*FStationItems)[r], r, newPageRect, pageBegun);
        }
    }

    // No answers below the last response.
    FRespRect = QRect();
    // Fills the strip from the area after the last one used to the end of the question areas. If
    // the last response ended in area 12 of 20, it runs from the top of area 13 to the bottom of
    // area 20.
    if (FFA) {
        if (TSheetArea* next = FClientDef->NextArea(*FFA)) {
            FRespRect = Device(next->fRespRect);
            FRespRect.setBottom(Device(FClientDef->LastQuestionArea()->fRespRect).bottom());
            DrawRespRect(FRespRect);
        }
    }
}

void TfrmOSCEStnPrint::FollowColumn()
{
    // Columns are told apart by the left edge of their strips. When the area reached has another
    // left edge, the strip of the old column is drawn as it stands and FRespRect starts again at
    // the top of the new column; the caller then sets the bottom and draws it.
    if (!FFA || Device(FFA->fRespRect).left() == FRespRect.left()) {
        return;
    }
    DrawRespRect(FRespRect);
    // The search for the column's top begins at the second question area, and the first area whose
    // strip has the same left edge is taken. If there is none, the area reached serves as the top.
    TSheetArea* top = FClientDef->NextArea(*FClientDef->FirstQuestionArea());
    while (top && top->fRespRect.Left != FFA->fRespRect.Left) {
        top = FClientDef->NextArea(*top);
    }
    FRespRect = Device(top ? top->fRespRect : FFA->fRespRect);
}

void TfrmOSCEStnPrint::PlaceItem(TCustomOSCEItem& item, int itemIndex, QRect& newPageRect, bool& pageBegun)
{
    const bool tickBoxes = TickBoxesApply(item);
    const int tickWidth = tickBoxes ? TickBoxCount() * ColumnWidth() : 0;

    FRespRect = QRect();
    // An item starts in the area after the last one used, so two texts do not share an area. When
    // no area is left, NewPage sets FFA to the first question area of the next page.
    if (FFA) {
        FFA = FClientDef->NextArea(*FFA);
        if (FFA) {
            FRespRect = Device(FFA->fRespRect);
        }
    }
    if (!FFA) {
        NewPage();
        pageBegun = true;
    }
    FRect = WithBottom(FFA->fRect, FLA->fRect.Bottom);
    FRect.Right -= tickWidth;
    // The first item's rectangle, already narrowed by its tick box columns, serves all the
    // station's items as the place where their texts continue on a new page.
    if (itemIndex == 0) {
        newPageRect = Device(FRect);
    }
    // The trial moves FFA while measuring. If it begins a new page, NewPage also sets FSaveFA to
    // the first question area, so taking FFA back from FSaveFA below puts the item either where it
    // was or at the top of the new page.
    FSaveFA = FFA;
    if (FSettings.KeepTogether) {
        KeepTogetherTrial(item);
    }
    const TMarks marks {
        MarkStr(StnPrintModel::ItemMaxScore(item), StnPrintModel::ItemBonusMarks(item)),
        MarkStr(StnPrintModel::StationMaxScore(*FStationDetail), StnPrintModel::StationBonusMarks(*FStationDetail))};
    // Loaded after the trial, which leaves the text of the last response it measured in the
    // source.
    LoadSource(item.fText, marks);

    FFA = FSaveFA;
    item.fPage = fPageNo;
    item.fFirstArea = FFA->fNumber;
    // Taken from the area again, because the trial has overwritten FRect with the ends of the
    // texts it measured.
    FRect = WithBottom(FFA->fRect, FLA->fRect.Bottom);
    TSheetRect strip = FFA->fRespRect;
    TSheetArea* sheetFirst = FSheetDef->FirstQuestionArea();
    // After a page change the first question area may have no response strip of its own. The strip
    // of the second area is used then, ending at the bottom of the item's area.
    if (pageBegun && IsZeroRect(strip) && sheetFirst) {
        if (TSheetArea* second = FClientDef->NextArea(*sheetFirst)) {
            strip = WithBottom(second->fRespRect, FFA->fRect.Bottom);
        }
    }
    if (tickBoxes) {
        FRect.Right -= tickWidth;
        // An edge of 0 counts as not set and is taken from the item's area. With an area reaching
        // to 700 and tick boxes 60 wide, the text ends at 640 and the strip runs from 640 to 700.
        if (strip.Top == 0) {
            strip.Top = FFA->fRect.Top;
        }
        if (strip.Bottom == 0) {
            strip.Bottom = FFA->fRect.Bottom;
        }
        if (strip.Left == 0) {
            strip.Left = FRect.Right;
        }
        if (strip.Right == 0) {
            strip.Right = strip.Left + tickWidth;
        }
    }
    FDrawRect = Device(FRect);
    // Does the work of PlaceText by hand, because the item needs its own rectangle for a new page
    // and the answer whether one was begun.
    FText->SetPageRect(FDrawRect);
    FRespRect = Device(strip);

    pageBegun = FText->PrintRTFText(*FCanvas, PrePrinted(), newPageRect, Source());
    ReadBack();
    FFA = PointToArea(nullptr, true);
    if (FFA) {
        // A text that flowed over is recorded on the page where it ended, starting at that page's
        // first question area, and the frame is drawn around the part there.
        if (pageBegun && sheetFirst) {
            item.fPage = fPageNo;
            item.fFirstArea = sheetFirst->fNumber;
            FDrawRect = newPageRect;
            if (IsZeroRect(sheetFirst->fRespRect)) {
                if (TSheetArea* second = FClientDef->NextArea(*sheetFirst)) {
                    FRespRect = Device(WithBottom(second->fRespRect, FRect.Bottom));
                }
            }
        }
        item.fLastArea = FFA->fNumber;
        FDrawRect.setBottom(Device(FFA->fRect).bottom());
    } else {
        // The text ended in no area: the frame goes down to the bottom of the text's rectangle,
        // and fLastArea is left unchanged. FFA stays null, which makes the first response begin a
        // new page.
        FDrawRect.setBottom(Device(FRect).bottom());
    }
    // Widens the frame from the narrowed text over the tick box columns.
    if (tickBoxes) {
        FDrawRect.setRight(FRespRect.right());
    }
    TBorder border = StnPrintModel::ItemBorder(item);
    if (border == TBorder {bsDefault}) {
        border = FSettings.DefaultQuestionBorder;
    }
    DrawBorder(FDrawRect, border, item.fBorderLine, item.fBorderWidth);
    if (FSettings.DrawRegionFrames) {
        DrawRegionFrame(FDrawRect, Qt::cyan, false, QString::number(itemIndex + 1), Qt::NoBrush, Qt::DotLine);
    }
    if (!IsZero(FRespRect)) {
        if (tickBoxes) {
            FRespRect.setBottom(FDrawRect.bottom());
            FLabelOwner = {TUnfitText::ukHeading, itemIndex, -1, QString()};
            DrawTickBoxHeadings(FRespRect, item.fBorderWidth);
        }
        FollowColumn();
        FRespRect.setBottom(FDrawRect.bottom());
        DrawRespRect(FRespRect);
    }
    for (int i = 0; i < item.Responses().Count(); ++i) {
        PlaceResponse(item, item.Responses()[i], itemIndex, i);
    }
}

void TfrmOSCEStnPrint::KeepTogetherTrial(TCustomOSCEItem& item)
{
    const bool tickBoxes = TickBoxesApply(item);
    const int tickWidth = tickBoxes ? TickBoxCount() * ColumnWidth() : 0;
    const TMarks marks {
        MarkStr(StnPrintModel::ItemMaxScore(item), StnPrintModel::ItemBonusMarks(item)),
        MarkStr(StnPrintModel::StationMaxScore(*FStationDetail), StnPrintModel::StationBonusMarks(*FStationDetail))};
    // Measures the item and its responses without drawing, moving FFA as the real placing would,
    // to find out whether they run past the page. The pages begun on the way are real ones, with
    // footer and header; PlaceItem learns of them through FSaveFA and fPageNo.
    PlaceText(item.fText, FRect, true, marks);
    // FRect.Top is now the end of the text. An end above the top of the current area, say 120
    // against 300, means the text ran out of its rectangle and started over.
    if (FRect.Top < FFA->fRect.Top) {
        NewPage();
    } else {
        FFA = PointToArea(nullptr, false);
    }
    for (int i = 0; i < item.Responses().Count(); ++i) {
        TCustomOSCEResponse& response = item.Responses()[i];
        if (FFA) {
            FFA = FClientDef->NextArea(*FFA);
        }
        if (!FFA) {
            NewPage();
        }
        response.fFirstArea = FFA->fNumber;
        FRect = WithBottom(FFA->fRect, FLA->fRect.Bottom);
        FRect.Right -= tickWidth;
        const QRect strip = Device(FFA->fRespRect);
        PlaceText(response.fText, FRect, true, {});
        if (FRect.Top < FFA->fRect.Top) {
            NewPage();
        } else {
            FFA = PointToArea(FFA, false);
        }
        AdvanceForRows(response, strip, response.fFirstArea, advNewPage);
    }
}

bool TfrmOSCEStnPrint::AdvanceForRows(const TCustomOSCEResponse& response, QRect strip, int firstArea, TAdvance atEnd)
{
    // The strip is a copy, extended down to the area in which the text ended. Its width decides
    // how many labels go side by side and so how many rows are needed.
    strip.setBottom(Device(FFA->fRect).bottom());
    const int rows = std::max(ResponseRowCount(&response, strip), response.fBoxSize);
    // One area holds one row. A response that starts in area 10 and whose text ends in area 11 has
    // used 2; if its labels need 4 rows, FFA moves on twice, to area 13.
    const int used = FFA->fNumber - firstArea + 1;
    for (int k = used; k < rows; ++k) {
        FFA = FClientDef->NextArea(*FFA);
        if (!FFA) {
            // FFA is null on this return, so the caller has to set it again before using it;
            // PlaceResponse does so from FSaveFA.
            if (atEnd == advStop) {
                return false;
            }
            NewPage();
        }
    }
    return true;
}

void TfrmOSCEStnPrint::PlaceResponse(TCustomOSCEItem& item,
                                     TCustomOSCEResponse& response,
                                     int itemIndex,
                                     int responseIndex)
{
    const bool tickBoxes = TickBoxesApply(item);
    const int tickWidth = tickBoxes ? TickBoxCount() * ColumnWidth() : 0;

    bool doesNotFit = false;
    if (FFA) {
        FFA = FClientDef->NextArea(*FFA);
    }
    // Measures first, so that a response that does not fit moves to the next page whole. With
    // KeepTogether this is left out, since KeepTogetherTrial has already measured the item with
    // its responses.
    if (FFA && !FSettings.KeepTogether) {
        FSaveFA = FFA;
        response.fFirstArea = FFA->fNumber;
        FRect = WithBottom(FFA->fRect, FLA->fRect.Bottom);
        FRect.Right -= tickWidth;
        const QRect strip = Device(FFA->fRespRect);
        PlaceText(response.fText, FRect, true, {});
        if (FText->NewPageRequired()) {
            doesNotFit = true;
        } else {
            FFA = PointToArea(nullptr, false);
            if (!FFA) {
                FFA = FSaveFA;
            }
            // The text may fit and the label rows still not: three rows needed with only two areas
            // left also sends the response to the next page.
            doesNotFit = !AdvanceForRows(response, strip, response.fFirstArea, advStop);
        }
        FFA = FSaveFA;
    }
    if (doesNotFit || !FFA) {
        if (FFA) {
            // FRespRect still ends where the previous response ended. Moving its top there makes
            // NewPage, which stretches the bottom to the last question area, fill just the unused
            // part below.
            FRespRect.setTop(FRespRect.bottom());
        } else {
            FRespRect = QRect();
        }
        NewPage();
        FRespRect = Device(FClientDef->FirstQuestionArea()->fRespRect);
        DrawRespRect(FRespRect);
        // The response goes to the second question area of the new page; the first one gets its
        // strip drawn but no response. That is why a sheet with a single question area cannot take
        // a moved response.
        FFA = FClientDef->NextArea(*FFA);
        if (!FFA) {
            throw EConvertError(
                QStringLiteral("Station %1 cannot be printed on the sheet \"%2\": a response that moves to a new page "
                               "needs a second question area, and the sheet has only one.")
                    .arg(FSettings.StationNo)
                    .arg(FClientDef->fDescription));
        }
        FSaveFA = FFA;
    }

    // These numbers are what the response keeps of its place; CheckLabels later finds its areas by
    // them.
    response.fPage = fPageNo;
    response.fFirstArea = FFA->fNumber;
    response.fFirstResp = FFA->fResponseNo;
    FRect = WithBottom(FFA->fRect, FLA->fRect.Bottom);
    TSheetRect strip = FFA->fRespRect;
    if (tickBoxes) {
        FRect.Right -= tickWidth;
        if (strip.Top == 0) {
            strip.Top = FFA->fRect.Top;
        }
        if (strip.Bottom == 0) {
            strip.Bottom = FFA->fRect.Bottom;
        }
        if (strip.Left == 0) {
            strip.Left = FRect.Right;
        }
        if (strip.Right == 0) {
            strip.Right = strip.Left + tickWidth;
        }
    }
    FDrawRect = Device(FRect);
    FRespRect = Device(strip);
    PlaceText(response.fText, FRect, PrePrinted(), {});
    FSaveFA = FFA;
    FFA = PointToArea(FFA, false);
    // Done before the last area is stored and the frame closed, so that both include the rows of
    // labels reaching below the text.
    AdvanceForRows(response, FRespRect, response.fFirstArea, advNewPage);

    response.fLastArea = FFA->fNumber;
    response.fLastResp = FFA->fResponseNo;
    FDrawRect.setBottom(Device(FFA->fRect).bottom());
    TBorder style;
    TBorderLine line = blNone;
    TBorderLineWidth width = blwNone;
    ResolveResponseBorder(item, response, responseIndex, style, line, width);
    if (tickBoxes) {
        FDrawRect.setRight(FRespRect.right());
    }
    DrawBorder(FDrawRect, style, line, width);
    FRespRect.setBottom(FDrawRect.bottom());
    if (FSettings.DrawRegionFrames) {
        const QString number = QStringLiteral("%1.%2").arg(itemIndex + 1).arg(responseIndex + 1);
        DrawRegionFrame(FDrawRect, Qt::green, false, number, Qt::NoBrush, Qt::DotLine);
        DrawRegionFrame(FRespRect, Qt::yellow, false, QStringLiteral("R") + number, Qt::NoBrush, Qt::DotLine);
    }
    FLabelOwner = {TUnfitText::ukLabel, itemIndex, responseIndex, QString()};
    DrawResponseBoxes(&response, FRespRect, item.fNoTickBox);
}

void TfrmOSCEStnPrint::ResolveResponseBorder(const TCustomOSCEItem& item,
                                             const TCustomOSCEResponse& response,
                                             int responseIndex,
                                             TBorder& style,
                                             TBorderLine& line,
                                             TBorderLineWidth& width) const
{
    style = response.fBorderStyle;
    // One bsDefault in the set is enough to inherit, unlike the header and item borders, which
    // must be exactly that set. The group style then comes from the item, the station or the
    // settings, in that order.
    if (style.Contains(bsDefault)) {
        TResponseBorderStyle group = item.fRespBorderStyle;
        if (group == rbsDefault) {
            group = StnPrintModel::ResponseBorder(*FStationDetail);
        }
        if (group == rbsDefault) {
            group = FSettings.DefaultResponseBorderStyle;
        }
        const int count = item.Responses().Count();
        const bool first = responseIndex == 0;
        const bool last = responseIndex == count - 1;
        switch (group) {
        case rbsAll:
            // One frame around the whole group: of three responses the first gets the top, the
            // middle one just the sides and the last the bottom. A single response needs all four
            // edges.
            if (count == 1) {
                style = {bsLeft, bsRight, bsTop, bsBottom};
            } else if (first) {
                style = {bsLeft, bsRight, bsTop};
            } else if (last) {
                style = {bsLeft, bsRight, bsBottom};
            } else {
                style = {bsLeft, bsRight};
            }
            break;
        case rbsEach:
            // From the second response on the top edge is left out, since the bottom edge of the
            // response above already draws that line.
            style = first ? TBorder {bsLeft, bsRight, bsTop, bsBottom} : TBorder {bsLeft, bsRight, bsBottom};
            break;
        case rbsBottom:
            style = {bsBottom};
            break;
        default:
            style = {};
            break;
        }
    }
    // Line and width are inherited separately from the edges and from each other, through
    // response, item, station and settings. A response with its own width can thus still take its
    // line from the station.
    line = response.fBorderLine;
    if (line == blDefault) {
        line = item.fRespBorderLine;
    }
    if (line == blDefault) {
        line = StnPrintModel::RespBorderLine(*FStationDetail);
    }
    if (line == blDefault) {
        line = FSettings.DefaultBorderLine;
    }
    width = response.fBorderWidth;
    if (width == blwDefault) {
        width = item.fRespBorderWidth;
    }
    if (width == blwDefault) {
        width = StnPrintModel::RespBorderWidth(*FStationDetail);
    }
    if (width == blwDefault) {
        width = FSettings.DefaultBorderLineWidth;
    }
}

int TfrmOSCEStnPrint::ResponseRowCount(const TCustomOSCEResponse* response, const QRect& strip) const
{
    if (!response || IsZero(strip) || response->fTextList.isEmpty() || ColumnWidth() <= 0) {
        return 0;
    }
    const QRect sheet = FText->PixelsToRect(strip);
    // The number of columns is the strip's width divided by the column width, rounded to a whole
    // number: a strip of 200 with columns of 30 gives 6.67, so 7 columns.
    const int columns = static_cast<int>(RoundHalfEvenToInt(double(sheet.right() - sheet.left()) / ColumnWidth()));
    if (columns < 1) {
        return 0;
    }
    // Division rounded up: 10 labels in 7 columns give 9 / 7 + 1 = 2 rows, and 7 labels give 6 / 7
    // + 1 = 1. An empty list has returned 0 above.
    return (static_cast<int>(response->fTextList.size()) - 1) / columns + 1;
}

// --- pages ----------------------------------------------------------------------------------------------------------

void TfrmOSCEStnPrint::NewPage()
{
    // Runs both as the text printer's hook in the middle of a text and as a direct call from the
    // placing methods. The old page is finished first, with its strip drawn down to the last
    // question area and its footer, while the canvas and fPageNo still belong to it.
    if (!IsZero(FRespRect) && FClientDef && FClientDef->LastQuestionArea()) {
        FRespRect.setBottom(Device(FClientDef->LastQuestionArea()->fRespRect).bottom());
        DrawRespRect(FRespRect);
    }
    FHooks.PageFooter(false, fPageNo);
    // A paged device such as a printer or PDF writer begins its pages itself. For other devices
    // the page sink, if set, is told.
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(FCanvas->device())) {
        paged->newPage();
    } else if (FPageSink) {
        FPageSink->NewPage();
    }
    // Raised after the old page's footer and before the new page's image and header, so each of
    // them works with the number of its own page.
    ++fPageNo;
    if (FSettings.PrintImage) {
        PrintSheetImage();
    } else {
        ClearPage();
    }
    CallPageHeader();
    if (FClientDef && FClientDef->FirstQuestionArea()) {
        // Both pointers go to the top of the new page, so a caller that restores FFA from FSaveFA
        // afterwards does not return to an area of the old page.
        FFA = FClientDef->FirstQuestionArea();
        FSaveFA = FFA;
        const TSheetArea* last = FLA ? FLA : FClientDef->LastQuestionArea();
        FRect = FHooks.ScaleRect(WithBottom(FFA->fRect, last->fRect.Bottom));
    }
    if (FSettings.DrawRegionFrames) {
        DrawRegionFrames();
    }
}

// The header may print with the shared rich text: its text and page state come back afterwards, also after a
// failure, so that a text flowing onto the new page goes on where it was.
void TfrmOSCEStnPrint::CallPageHeader()
{
    const QByteArray content = FText->SaveContent();
    const QRect pageRect = FText->PageRect();
    const bool noNewPage = FText->NoNewPage();
    const auto restore = qScopeGuard([&] {
        FText->RestoreContent(content);
        FText->SetPageRect(pageRect);
        FText->SetNoNewPage(noNewPage);
    });
    FHooks.PageHeader(fPageNo);
}
