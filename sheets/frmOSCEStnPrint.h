#pragma once

#include <memory>
#include <utility>

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include "model/CustomItemList.h"
#include "model/LabelFit.h"
#include "model/ModelDefs.h"
#include "model/ModelSets.h"
#include "model/SheetRect.h"
#include "sheets/StnEditState.h"
#include "sheets/StnPrintHooks.h"
#include "sheets/StnPrintSettings.h"

class IStnPageSink;
class IStnTextPrinter;
class QPainter;
class TClientDef;
class TCustomOSCE;
class TCustomOSCEItem;
class TCustomOSCEResponse;
class TOSCEStationDetail;
class TSheetArea;
class TSheetDef;
class TTopicList;
class TTwRichText;

// A text of a sheet that cannot be printed whole in its box: set as small as is still legible and broken with
// hyphens, it still finds no room, so it is printed only as far as it goes.
struct TUnfitText
{
    enum TKind
    {
        // The label of a response's box.
        ukLabel,
        // The heading of a tick-box column beside an item.
        ukHeading
    };

    TKind Kind = ukLabel;
    // The item (from 0) whose response or heading it is; -1 for the station's specials and grades.
    int Item = -1;
    // The response (from 0) in its item, or among the station's specials and grades; -1 for a heading.
    int Response = -1;
    QString Text;
};

// Labels of one response, or headings of one row of tick boxes, that differ but print alike where they stand.
struct TAlikeTexts
{
    // Whose labels or headings they are, counted as for a text that does not fit.
    TUnfitText::TKind Kind = TUnfitText::ukLabel;
    int Item = -1;
    int Response = -1;
    TLabelsAlike Alike;
};

// The station sheet layout: flows one station's texts, seen by one person, through the question areas of a
// pre-printed reader form, draws the borders, response boxes, tick boxes and the shading of answer strips that
// hold no answers, and records for every item and response where it landed (page, first and last area, first and
// last reader response number). Scanning gives each mark to a response by those numbers, so they come out the same
// on any device. Never shown: Print Exam makes one, sets it up before each station and draws with it on the
// printer, in a PDF or into the page preview.
//
// Geometry is in 1/100 inch from the paper's top-left corner (TSheetRect); drawing is in device pixels of the
// canvas, rectangles as edges (the right and bottom exclusive). A sheet rectangle reaches the device through the
// ScaleRect hook and the rich text's RectToPixels; a rectangle outside 32 bits raises EConvertError, which stops
// the caller's printing.
class TfrmOSCEStnPrint final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmOSCEStnPrint)

public:
    // Measures and draws with the given rich text (the program's shared one), which outlives the engine.
    explicit TfrmOSCEStnPrint(TTwRichText& richText, QObject* parent = nullptr);
    // Measures and draws through the given printer of texts.
    explicit TfrmOSCEStnPrint(std::unique_ptr<IStnTextPrinter> textPrinter, QObject* parent = nullptr);
    ~TfrmOSCEStnPrint() override;

    // Lays out and draws the whole station for the person on the canvas, beginning on the current page (which
    // the caller has cleared and given its image), and records the landings.
    void PrintToCanvas();
    // Ends the current page and begins the next: on a device with pages the device's own new page, otherwise the
    // page sink's. Also the rich text's new-page hook while PrintToCanvas runs.
    void NewPage();

    // The item or response number in a numbering style.
    static QString GetNumberString(TNumberStyle numbering, int itemNo);
    // The text that replaces "&Marks" and "&StnMarks"; NaN counts as 0.
    static QString MarkStr(float maxScore, float bonusMarks);

    // --- drawing on the canvas, in device pixels ----------------------------------------------------------------
    // The named sides of a rectangle in a line style and width.
    void DrawBorder(const QRect& drawRect, TBorder borderStyle, TBorderLine borderLine, TBorderLineWidth borderWidth);
    // A horizontal or vertical line from the pen position (MoveTo) to (x, y), its end shortened by the pen width.
    void MoveTo(int x, int y);
    void DrawLine(int x, int y, TBorderLine style);
    // Shades a strip that takes no answers (not on a sheet whose person marks tick boxes).
    void DrawRespRect(const QRect& rect);
    // Clears the page and draws the sheet definition's page image for the station.
    void PrintSheetImage();
    // The option boxes or tick boxes of a response in its strip.
    void DrawResponseBoxes(TCustomOSCEResponse* response, const QRect& rect, bool noTickBox);
    // The tick-box column headings beside an item, inset by the item's border width (1/100 inch).
    void DrawTickBoxHeadings(const QRect& rect, int inset);
    // Diagnostic frames.
    void DrawRegionFrame(const QRect& rect,
                         const QColor& colour,
                         bool centre,
                         const QString& text,
                         Qt::BrushStyle brushStyle,
                         Qt::PenStyle penStyle);
    void DrawRegionFrames();

    // --- set before each station --------------------------------------------------------------------------------
    TStnPrintSettings& Settings();
    const TStnPrintSettings& Settings() const;
    TStnPrintHooks& Hooks();

    QPainter* Canvas() const;
    void SetCanvas(QPainter* canvas);
    // Where finished pages go on a device without pages of its own; none by default.
    void SetPageSink(IStnPageSink* sink);
    TSheetDef* SheetDef() const;
    // Null makes the engine own a default definition with an area per entry of the specials.
    void SetSheetDef(TSheetDef* sheetDef);
    TClientDef* ClientDef() const;
    void SetClientDef(TClientDef* clientDef);
    TOSCEStationDetail* StationDetail() const;
    void SetStationDetail(TOSCEStationDetail* detail);
    TCustomItemList<TCustomOSCEItem>* StationItems() const;
    void SetStationItems(TCustomItemList<TCustomOSCEItem>* items);
    // The person's special and grade responses.
    TCustomItemList<TCustomOSCEResponse>* StationSpecials() const;
    void SetStationSpecials(TCustomItemList<TCustomOSCEResponse>* specials);
    // Rich texts: the station's introduction and its feedback.
    QByteArray StationText;
    QByteArray StationPosFeedback;
    QByteArray StationNegFeedback;
    // The examination's topics and the examination itself, for the layout window's editors.
    TTopicList* Topics = nullptr;
    TCustomOSCE* OSCE = nullptr;

    // The number of the page being drawn, from 1.
    int PageNo() const;
    // The labels of the response (a copy being edited of one the last PrintToCanvas placed) that cannot print whole
    // in its boxes there, and those that print alike, measured without drawing on the canvas; none on a pre-printed
    // form.
    TLabelFit CheckLabels(TCustomOSCEResponse& response, bool noTickBox);
    // The texts the last PrintToCanvas could not print whole, in the order it met them (none on a pre-printed form,
    // which carries the texts itself).
    const QList<TUnfitText>& UnfitTexts() const;
    // The labels and headings the last PrintToCanvas printed alike, in the order it met them.
    const QList<TAlikeTexts>& AlikeTexts() const;
    IStnTextPrinter& TextPrinter() const;
    // What the layout window is editing.
    TStnEditState& EditState();

    // A response's border as the flow resolves it: its own, else its item's group style, the station's and the
    // examination's, each side set by the response's place in its item.
    void ResolveResponseBorder(const TCustomOSCEItem& item,
                               const TCustomOSCEResponse& response,
                               int responseIndex,
                               TBorder& style,
                               TBorderLine& line,
                               TBorderLineWidth& width) const;

private:
    struct TMarks;

    // --- the flow -----------------------------------------------------------------------------------------------
    void PlaceSpecials();
    // The special area where the special at that index of the station's specials may start: the one given, or the
    // special area of the special's number when the one given lies before it; none when no area is that far down.
    TSheetArea* NotBeforeSpecialArea(TSheetArea* area, int index) const;
    void PlaceGrades();
    void PlaceStation();
    void PlaceItem(TCustomOSCEItem& item, int itemIndex, QRect& newPageRect, bool& pageBegun);
    void KeepTogetherTrial(TCustomOSCEItem& item);
    void PlaceResponse(TCustomOSCEItem& item, TCustomOSCEResponse& response, int itemIndex, int responseIndex);

    // Advances FFA over the areas the response's option rows need beyond those its text took; answers false when
    // the areas run out and atEnd is Stop, else begins new pages as needed.
    enum TAdvance
    {
        advStop,
        advNewPage
    };

    bool AdvanceForRows(const TCustomOSCEResponse& response, QRect strip, int firstArea, TAdvance atEnd);
    // Shades the strip and moves it to the top of FFA's column of areas when the text ended in another column.
    void FollowColumn();
    int ResponseRowCount(const TCustomOSCEResponse* response, const QRect& strip) const;

    // --- texts --------------------------------------------------------------------------------------------------
    // Loads a rich text into the source with its codes replaced, then lets the TextReplace hook see it.
    void LoadSource(const QByteArray& text, const TMarks& marks);
    // The common step: the text formatted into a sheet rectangle, drawn unless checkOnly, and the rest read back.
    void PlaceText(const QByteArray& text, const TSheetRect& rect, bool checkOnly, const TMarks& marks);
    // FRect := what is left of the page rectangle, in sheet units; the probe names the area the text ended in.
    void ReadBack();
    // A label in the read-area font, printed in a device cell without new pages: fitted into the cell, on as many
    // lines as the cell has.
    void PrintLabel(const QString& text, const QRect& cell, Qt::Alignment alignment, bool checkOnly, double factor = 1);
    // The label as the source text, its font's size times the factor.
    void LoadLabel(const QString& text, const QRect& cell, Qt::Alignment alignment, double factor);
    // The factor at which each of the texts fits a cell of that size, so that texts read alike when set in one size.
    double LabelsFactor(const QStringList& texts, const QRect& cell, Qt::Alignment alignment);
    // After the labels of a response or the headings of a row: notes those that printed alike.
    void NoteLabelsAlike();
    // The response's first count labels.
    QStringList OptionLabels(const TCustomOSCEResponse& response, int count) const;
    QString OptionLabel(const TCustomOSCEResponse& response, int option) const;

    // --- geometry and helpers -----------------------------------------------------------------------------------
    QRect Device(const TSheetRect& rect) const;
    TSheetRect ToSheet(const QRect& pixels) const;
    TSheetRect FullPage() const;
    TSheetArea* PointToArea(TSheetArea* defaultArea, bool matchSpace) const;
    bool TickBoxesApply(const TCustomOSCEItem& item) const;
    int TickBoxCount() const;
    bool PrePrinted() const;
    int ColumnWidth() const;
    void ClearPage();
    void FillRect(const QRect& rect, const QColor& colour);
    // A box to tick: its outline, the pen's width inside it.
    void DrawBoxOutline(const QRect& box, int pen);
    void DrawSegment(int from, int to, int across, int width, bool horizontal);
    void CallPageHeader();
    int SpecialsCount() const;
    // The source text, made on first use and dropped when a station is done.
    TTwRichText& Source();
    // Takes the rich text's new-page hook away while a label is printed in place.
    class TNoNewPageScope;

    TStnPrintSettings FSettings;
    TStnPrintHooks FHooks;
    std::unique_ptr<IStnTextPrinter> FText;
    QPainter* FCanvas = nullptr;
    IStnPageSink* FPageSink = nullptr;
    TStnEditState FEditState;
    TSheetDef* FSheetDef = nullptr;
    TClientDef* FClientDef = nullptr;
    std::unique_ptr<TSheetDef> FOwnedSheetDef;
    std::unique_ptr<TClientDef> FOwnedClientDef;
    TOSCEStationDetail* FStationDetail = nullptr;
    TCustomItemList<TCustomOSCEItem>* FStationItems = nullptr;
    TCustomItemList<TCustomOSCEResponse>* FStationSpecials = nullptr;
    // The source text being placed; exists while PrintToCanvas runs.
    std::unique_ptr<TTwRichText> FSource;
    // Whose labels or headings are being printed, and the texts found not to fit whole.
    TUnfitText FLabelOwner;
    QList<TUnfitText> FUnfitTexts;
    // The labels of the response or row being printed with what each printed, and the labels found to print alike.
    QList<std::pair<QString, QString>> FPrintedLabels;
    QList<TAlikeTexts> FAlikeTexts;

    // The flow's state.
    int fPageNo = 1;
    // Current area; last area of the running phase; area saved before a trial.
    TSheetArea* FFA = nullptr;
    TSheetArea* FLA = nullptr;
    TSheetArea* FSaveFA = nullptr;
    // The text rectangle (sheet units), the current answer strip and text rectangle (device pixels).
    TSheetRect FRect;
    QRect FRespRect;
    QRect FDrawRect;
    QPoint FProbe;
    // The pen of DrawLine: position and width in device pixels.
    QPoint FPenPos;
    int FPenWidth = 1;
};
