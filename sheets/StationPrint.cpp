/*
 * Prints a station's sheet for one person onto a painter, be it a print job, the preview or a
 * measuring bitmap. It copies the station, examination and user settings into the layout engine,
 * runs it, and serves its hooks, which align rectangles, draw the header and footer areas and
 * replace codes in texts. The canvas, the shared rich text and the alignment set are state common
 * to all runs, so a run that borrows them puts them back through a scope guard. Station and
 * SheetDef must be set first, and a canvas too, which BeginJob supplies for a job; otherwise
 * nothing is laid out.
 */
#include "sheets/StationPrint.h"

#include <QImage>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>

#include "platform/crashreport/FreezeWatchdog.h"
#include "foundation/Exceptions.h"
#include "foundation/TwRichText.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/Printers.h"
#include "model/SheetDef.h"
#include "model/SheetIdRow.h"
#include "sheets/RichTextPrinter.h"
#include "sheets/SheetIdMarks.h"
#include "sheets/StnPageSink.h"
#include "sheets/StnPrintJob.h"
#include "sheets/StnPrintModel.h"
#include "sheets/frmOSCEStnPrint.h"

namespace
{
    QString ShortDate(const QDateTime& date)
    {
        return QLocale().toString(date.date(), QLocale::ShortFormat);
    }

    // Where the rich text prints and how it turns its pages: a run that prints elsewhere puts them back after.
    struct TRichTextPlacement
    {
        QRect PageRect;
        QPoint Offset;
        int DpiX = 0;
        int DpiY = 0;
        TTwRichText::TNewPageProc NewPage;
    };

    TRichTextPlacement RichTextPlacementOf(const TTwRichText& text)
    {
        return {text.PageRect(), text.Offset(), text.PixelsPerInchX(), text.PixelsPerInchY(), text.NewPageProcedure()};
    }

    void PlaceRichText(TTwRichText& text, const TRichTextPlacement& placement)
    {
        text.SetPixelsPerInch(placement.DpiX, placement.DpiY);
        text.SetOffset(placement.Offset);
        text.SetPageRect(placement.PageRect);
        text.SetNewPageProcedure(placement.NewPage);
    }
} // namespace

// The station's special responses of one person lent to the layout, which takes them as a list of their base
// kind, and given back when the station is done, also after a failure.
class TStationPrint::TSpecialsLoan final
{
public:
    // Items are taken from the front one by one, which keeps their order. While the loan lasts the
    // station's own list is empty, so code that needs the specials must read them through the
    // engine or wait until the loan has ended.
    TSpecialsLoan(TCustomItemList<TOSCEResponse>& owner, TfrmOSCEStnPrint& engine)
        : FOwner(owner)
        , FEngine(engine)
    {
        while (!FOwner.IsEmpty()) {
            FLent.Add(FOwner.Extract(0));
        }
        FEngine.SetStationSpecials(&FLent);
    }

    // The engine lets go of the list before it is emptied. The cast back is valid because what the
    // list holds came from the owner's list of TOSCEResponse.
    ~TSpecialsLoan()
    {
        FEngine.SetStationSpecials(nullptr);
        while (!FLent.IsEmpty()) {
            FOwner.Add(std::unique_ptr<TOSCEResponse>(static_cast<TOSCEResponse*>(FLent.Extract(0).release())));
        }
    }

    TSpecialsLoan(const TSpecialsLoan&) = delete;
    TSpecialsLoan& operator=(const TSpecialsLoan&) = delete;

private:
    TCustomItemList<TOSCEResponse>& FOwner;
    TfrmOSCEStnPrint& FEngine;
    TCustomItemList<TCustomOSCEResponse> FLent;
};

TStationPrint::TStationPrint(TTwRichText& richEdit, TGlobals& session)
    : TStationPrint(richEdit, session, std::make_unique<TRichTextPrinter>(richEdit))
{}

// Builds the engine around the given text printer and wires its hooks to this object. The hooks
// capture this, so the object must stay at its address for as long as the engine may call them.
TStationPrint::TStationPrint(TTwRichText& richEdit, TGlobals& session, std::unique_ptr<IStnTextPrinter> textPrinter)
    : FRichEdit(richEdit)
    , FSession(session)
    , FEngine(std::make_unique<TfrmOSCEStnPrint>(std::move(textPrinter)))
{
    // The form's own test text and mark captions; the rest of the geometry comes from the sheet definition.
    FOverprintSheet.fOverpText = QStringLiteral("Overprinting Alignment");
    FOverprintSheet.fTextAcross = 36;
    FOverprintSheet.fTextDown = 200;
    FOverprintSheet.fTextFont.Font = QFont(QStringLiteral("Arial"));
    FOverprintSheet.fTextFont.Font.setPixelSize(18);
    FOverprintSheet.fPrimaryText = QStringLiteral("Top Left");
    FOverprintSheet.fSecondaryText = QStringLiteral("Top Right");
    FOverprintSheet.fTertiaryText = QStringLiteral("Bottom Left");
    FOverprintSheet.fUseLPitch = false;
    // A4 in 1/100 inch (8.27 by 11.69 inches), in force until FillOverprintSheet takes the size of
    // a sheet definition.
    FOverprintSheet.fSheetWidth = 827;
    FOverprintSheet.fSheetLength = 1169;
    FOverprint.OverprintSheet = &FOverprintSheet;

    // The engine keeps its own copy of this flag, so the starting value is handed over here and
    // later ones by SetPrintImage.
    FEngine->Settings().PrintImage = FPrintImage;
    TStnPrintHooks& hooks = FEngine->Hooks();
    hooks.ScaleRect = [this](const TSheetRect& rect) { return ScaleRect(rect); };
    hooks.UnscaleRect = [this](const TSheetRect& rect) { return UnscaleRect(rect); };
    hooks.UnscalePoint = [this](const QPoint& point) { return UnscalePoint(point); };
    hooks.PageHeader = [this](int pageNo) { PrintPageHeaderAreas(pageNo); };
    hooks.PageFooter = [this](bool isLast, int pageNo) { PrintPageFooterAreas(isLast, pageNo); };
    hooks.TextReplace = [this](TTwRichText& text) { ReplaceSubstitutionCodes(text); };
}

// Defined here because unique_ptr needs the engine's complete type to destroy it.
TStationPrint::~TStationPrint() = default;

TOSCE* TStationPrint::OSCE() const
{
    return FOSCE;
}

void TStationPrint::SetOSCE(TOSCE* osce)
{
    FOSCE = osce;
    FEngine->OSCE = osce;
}

QPainter* TStationPrint::Canvas() const
{
    return FCanvas;
}

// The layout draws on the engine's canvas and the hooks on FCanvas, so both must change together.
// Null takes the canvas away, after which PrintToCanvas does nothing.
void TStationPrint::SetCanvas(QPainter* canvas)
{
    FCanvas = canvas;
    FEngine->SetCanvas(canvas);
}

void TStationPrint::SetPageSink(IStnPageSink* sink)
{
    FPageSink = sink;
    FEngine->SetPageSink(sink);
}

bool TStationPrint::PrintImage() const
{
    return FPrintImage;
}

void TStationPrint::SetPrintImage(bool value)
{
    FPrintImage = value;
    FEngine->Settings().PrintImage = value;
}

TTwRichText& TStationPrint::RichEdit() const
{
    return FRichEdit;
}

TfrmOSCEStnPrint& TStationPrint::Engine() const
{
    return *FEngine;
}

const TExamSettings& TStationPrint::Terms() const
{
    return FSession.ExamSettings();
}

// --- the alignment -------------------------------------------------------------------------------------------------

TOverprintPrint& TStationPrint::Overprint()
{
    return FOverprint;
}

TOverprintSheet& TStationPrint::OverprintSheet()
{
    return FOverprintSheet;
}

TOvpTrayAlignSet& TStationPrint::AlignSet()
{
    return FAlignSet;
}

// Whether the printer already had a set makes no difference here, since a default one is added and
// loaded otherwise. The mapping methods read FAlignSet and not the overprint engine, so a later
// change to the engine's alignment affects printing only once it is copied again.
void TStationPrint::TakeAlignSet(const QString& printer)
{
    FOverprint.CheckLoadAlignSet(printer);
    FOverprint.SaveAlignSet(FAlignSet);
}

TSheetRect TStationPrint::ScaleRect(const TSheetRect& rect) const
{
    return FAlignSet.ScaleRect(rect);
}

TSheetRect TStationPrint::UnscaleRect(const TSheetRect& rect) const
{
    return FAlignSet.UnscaleRect(rect);
}

QPoint TStationPrint::UnscalePoint(const QPoint& point) const
{
    return FAlignSet.UnscalePoint(point);
}

void TStationPrint::FillOverprintSheet()
{
    if (!SheetDef) {
        return;
    }
    // Besides the track geometry, which each identification row copies afresh, the test page also
    // needs the mark positions, the text and the paper size set below.
    CopyTrackGeometry();
    const TOverprintRec& rec = SheetDef->fOverprint;
    FOverprintSheet.fOverpText = SheetDef->fDescription;
    FOverprintSheet.fPrimaryTop = rec.PrimaryTop;
    FOverprintSheet.fSecondaryPos = rec.SecondaryPos;
    FOverprintSheet.fTertiaryAcross = rec.TertiaryAcross;
    FOverprintSheet.fTertiaryDown = rec.TertiaryDown;
    switch (SheetDef->fSize) {
    case twsA4:
        FOverprintSheet.SetPaperSize(psA4);
        break;
    case twsA5:
        FOverprintSheet.SetPaperSize(psA5);
        break;
    default: {
        // Sizes other than A4 and A5 are given in 1/100 inch: 8.5 by 11 inches becomes 850 by
        // 1100.
        const QSizeF inches = PaperSizeInches(SheetDef->fSize);
        FOverprintSheet.SetPaperSize(psCustom);
        FOverprintSheet.fSheetWidth = qRound(inches.width() * 100);
        FOverprintSheet.fSheetLength = qRound(inches.height() * 100);
        break;
    }
    }
}

void TStationPrint::CopyTrackGeometry()
{
    // SheetDef is used unchecked, so the callers test it first. Only the values that place and
    // size marks on tracks are copied; the alignment mark positions and the paper size stay as
    // they are.
    const TOverprintRec& rec = SheetDef->fOverprint;
    FOverprintSheet.fPrimaryLeft = rec.PrimaryLeft;
    FOverprintSheet.fPrimaryTrack = rec.PrimaryTrack;
    FOverprintSheet.SetPrimaryAlignTrack(rec.PrimaryAlignTrack);
    FOverprintSheet.fTracksPI = rec.TracksPI;
    FOverprintSheet.fOMRMarkWidth = rec.MarkWidth;
    FOverprintSheet.fOMRMarkHeight = rec.MarkHeight;
    FOverprintSheet.fMarkStyle = rec.MarkStyle;
    FOverprintSheet.fCTrackRight = rec.TrackRight;
}

std::optional<QString> TStationPrint::SheetProblem() const
{
    // No answer means no problem, and that includes having no sheet definition to judge.
    if (!SheetDef) {
        return std::nullopt;
    }
    return TSheetIdRow::RowProblem(SheetDef->fOMRPos, SheetDef->fOverprint.TracksPI, SheetDef->fDescription);
}

QStringList TStationPrint::TextsThatDoNotFit()
{
    if (!SheetDef || !Station) {
        return {};
    }
    // A canvas of one pixel at the resolution sheets print at: the layout measures and fits as on paper, and what
    // it draws is clipped away.
    constexpr int PrintDpi = 1200;
    // QImage takes its resolution in dots per metre: 1200 / 0.0254 rounds to 47244, which reads
    // back as 1200 dots per inch.
    QImage page(1, 1, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(PrintDpi / 0.0254));
    page.setDotsPerMeterY(qRound(PrintDpi / 0.0254));
    QPainter* const canvas = FCanvas;
    const bool printImage = FPrintImage;
    const bool headerSheets = Choices.HeaderSheets;
    const TRichTextPlacement placement = RichTextPlacementOf(FRichEdit);
    // Set up before anything is changed, so a failure in the layout also puts everything back. The
    // painter is declared later and therefore ends before this runs.
    const auto restore = qScopeGuard([&] {
        SetCanvas(canvas);
        SetPrintImage(printImage);
        Choices.HeaderSheets = headerSheets;
        FEngine->SetPageSink(FPageSink);
        PlaceRichText(FRichEdit, placement);
    });
    QPainter painter(&page);
    SetCanvas(&painter);
    SetPrintImage(false);
    // With header sheets on, a candidate's run would also print the header sheet and break the
    // page, neither of which has a part in the fitting.
    Choices.HeaderSheets = false;
    // Only the engine's sink is taken away; FPageSink keeps its value, from which the guard
    // restores it.
    FEngine->SetPageSink(nullptr);
    FRichEdit.SetOffset(QPoint());
    // The procedure in place may turn the page of a real job, which a trial run must not do.
    FRichEdit.SetNewPageProcedure(nullptr);
    PrintToCanvas();
    return DescribeUnfitTexts();
}

// Words the place of a text for a message. An item of 0 or more is a question, a negative one
// means the station's special responses, and numbers are shown from 1: item 0, response 2 reads
// like "Station 4 - Title, Candidates' Sheet, Question 1, Item 3" when the labels are those words.
// Station must be set, and the specials must be back from their loan, because the grade is looked
// up in the station's own list.
QString TStationPrint::DescribePlace(bool heading, int item, int response) const
{
    const TExamSettings& terms = Terms();
    const QString person = Person == ptExaminer     ? terms.ExaminerLabel
                           : Person == ptRolePlayer ? terms.RolePlayerLabel
                                                    : terms.CandLabel;
    QString place = terms.StationLabel + u' ' + QString::number(Station->Header().fNumber) + QStringLiteral(" - ")
                    + Station->Header().fTitle + QStringLiteral(", ") + person + QStringLiteral("s' Sheet, ");
    if (item >= 0) {
        place += terms.QuestionLabel + u' ' + QString::number(item + 1) + QStringLiteral(", ");
        place += heading ? QStringLiteral("tick-box heading") : terms.ItemLabel + u' ' + QString::number(response + 1);
    } else {
        const TCustomItemList<TOSCEResponse>& specials = Station->fSpecials[Person];
        // The index is checked before the list is read; one outside the list is worded as an
        // ordinary special response.
        const bool grade = response >= 0 && response < specials.Count() && specials[response].fKind == rtGrade;
        place += grade ? QStringLiteral("Global rating")
                       : QStringLiteral("Special ") + terms.ItemLabel + u' ' + QString::number(response + 1);
    }
    return place;
}

QStringList TStationPrint::DescribeUnfitTexts() const
{
    // The texts were collected by the engine, but their places are worded from the current Station
    // and Person, so these must still be the ones that were laid out. The same holds for
    // DescribeAlikeTexts.
    if (!Station) {
        return {};
    }
    QStringList texts;
    for (const TUnfitText& unfit : FEngine->UnfitTexts()) {
        texts.append(DescribePlace(unfit.Kind == TUnfitText::ukHeading, unfit.Item, unfit.Response)
                     + QStringLiteral(": \"") + unfit.Text + u'"');
    }
    return texts;
}

QStringList TStationPrint::DescribeAlikeTexts() const
{
    if (!Station) {
        return {};
    }
    QStringList texts;
    for (const TAlikeTexts& alike : FEngine->AlikeTexts()) {
        texts.append(DescribePlace(alike.Kind == TUnfitText::ukHeading, alike.Item, alike.Response)
                     + QStringLiteral(": ") + DescribeLabelsAlike(alike.Alike));
    }
    return texts;
}

// --- printing ------------------------------------------------------------------------------------------------------

void TStationPrint::BeginJob(IStnPrintJob& job)
{
    // Begin comes before Device is asked for, because a job may replace its device when it begins,
    // as the PDF job does with its writer. The job is titled with the examination's name.
    QPainter& painter = job.Begin(FOSCE ? FOSCE->fName : QString());
    FJob = &job;
    // Kept after EndJob, since PrintDocuments asks for it when the station's own job is already
    // closed.
    FJobPrinter = job.PrinterName();
    SetCanvas(&painter);
    FRichEdit.SetPrinterMargins(job.Device(), SheetDef ? SheetDef->fPageRect.ToEdges() : QRect());
    // The page-turn procedure reaches the job through FJob, so it must not be called once FJob is
    // null; EndJob removes it for that reason.
    FRichEdit.SetNewPageProcedure([this](TTwRichText&) { FJob->Device().newPage(); });
}

void TStationPrint::EndJob()
{
    // Without an open job this does nothing, so a second call is harmless.
    if (!FJob) {
        return;
    }
    IStnPrintJob* job = std::exchange(FJob, nullptr);
    FRichEdit.SetNewPageProcedure(nullptr);
    // The canvas belongs to the job and may be destroyed by its End, so it is taken from this
    // object and the engine first.
    SetCanvas(nullptr);
    job->End();
}

void TStationPrint::PrepareEngine()
{
    // Fills the engine for the current station and person before each layout. Station and SheetDef
    // are used unchecked; PrintToCanvas has tested them. The engine receives pointers to the
    // station's detail and items, not copies, so the station must not be replaced or destroyed
    // while the layout runs. The special responses are not set here but by the loan that follows.
    const TExamSettings& terms = Terms();
    TOSCEStationDetail& detail = Station->StationDetail();
    TStnPrintSettings& s = FEngine->Settings();
    s.LegacyDesigner = terms.LegacyDesigner;
    s.PrintImage = FPrintImage;
    s.DrawRegionFrames = DrawRegionFrames;
    s.PaperSize = PaperSize;
    s.StationNo = Station->Header().fNumber;
    FEngine->SetStationDetail(&detail);
    FEngine->SetStationItems(&Station->fItems[Person]);
    FEngine->StationText = Station->fText[Person];
    FEngine->StationPosFeedback = Station->fFeedback;
    FEngine->StationNegFeedback = Station->fNegFeedback;
    s.ItemNumbering = Station->fItemNumbering;
    s.ItemSeparator = Station->fItemSeparator;
    s.Person = Person;
    FEngine->Topics = FOSCE ? &FOSCE->fTopics : nullptr;
    s.KeepTogether = terms.KeepTogether;
    s.StripSpaces = terms.StripSpaces;
    s.QuestionIndent = terms.QuestionIndent;
    s.ResponseIndent = terms.ResponseIndent;
    const bool mayEditQuestions = FSession.User().fPrivileges.fCanModifyQn;
    // One reason is enough to lock the sheet: an active examination, a user without the right to
    // modify questions, preprinted paper, or the caller's own wish.
    s.Locked = (FOSCE && FOSCE->fStatus == esActive) || !mayEditQuestions || SheetDef->fPrePrinted || Locked;
    s.Extended = FOSCE && FOSCE->fStyle == osExtended;
    s.ShowScores = Choices.Scores;
    s.EnhancedScoring = FSession.Options().EnhancedScoring;
    s.ShadingColor = QColor::fromRgb(static_cast<QRgb>(FSession.Options().ShadingColor));
    s.StationLabel = terms.StationLabel;
    s.QuestionLabel = terms.QuestionLabel;
    s.ItemLabel = terms.ItemLabel;
    s.TopicLabel = terms.TopicsLabel;
    // What the station leaves to the examination comes from the examination's records.
    const TOSCEBorderDetail& exam = FOSCE ? FOSCE->BorderDetail() : detail.BorderDetail();
    // Without an examination both names refer to the station's own records, so a setting left at
    // default simply stays default. For borders, a set that contains bsDefault counts as left
    // open, whatever else it contains.
    const TOSCEBorderDetail& own = detail.BorderDetail();
    s.DefaultHeaderBorder = own.fHeaderBorder.Contains(bsDefault) ? exam.fHeaderBorder : own.fHeaderBorder;
    s.DefaultQuestionBorder = own.fQuestionBorder.Contains(bsDefault) ? exam.fQuestionBorder : own.fQuestionBorder;
    s.DefaultResponseBorderStyle = own.fResponseBorder == rbsDefault ? exam.fResponseBorder : own.fResponseBorder;
    s.DefaultBorderLine = exam.fRespBorderLine;
    s.DefaultBorderLineWidth = exam.fRespBorderWidth;
    // The pass mark, weighting and maximum used as question defaults come from the examination
    // when there is one, otherwise from the station.
    const TOSCEScoreDetail& scores = FOSCE ? FOSCE->ScoreDetail() : detail.ScoreDetail();
    s.DefaultQnPassMark = scores.fQnPassMark;
    s.DefaultQnWeightedScore = scores.fQnWeightedScore;
    s.DefaultQnMaxScore = scores.fQnMaxScore;
    FEngine->SetSheetDef(SheetDef);
    FEngine->SetClientDef(ClientDef);
    s.DefaultFont = terms.Font.Font;
    s.ReadAreaFont = terms.ReadAreaFont.Font;
    FEngine->SetCanvas(FCanvas);
}

// The common path of printing, previewing and measuring. The settings go in first, then the
// specials are lent for the rest of the call, which covers all hooks that the layout calls.
void TStationPrint::PrintToCanvas()
{
    if (!SheetDef || !Station || !FCanvas) {
        return;
    }
    PrepareEngine();
    const TSpecialsLoan specials(Station->fSpecials[Person], *FEngine);
    // The picture of the sheet is painted before the texts, since whatever is painted later covers
    // what is already there.
    if (FPrintImage) {
        FEngine->PrintSheetImage();
    }
    // Only a candidate's sheet has a header sheet in front, and only when the client's definition
    // and the user's choices both ask for it. It fills a page of its own, hence the break.
    if (ClientDef && ClientDef->fStationHeader && Choices.HeaderSheets && Person == ptCandidate) {
        PrintStationHeaderSheet();
        BreakPage();
    }
    FEngine->PrintToCanvas();
}

void TStationPrint::PrintStation(bool singleDoc, IStnPrintJob* job)
{
    if (!Station) {
        return;
    }
    const TExamSettings& terms = Terms();
    const int number = Station->Header().fNumber;
    MainWindowPort().SetStatus(QStringLiteral("Printing ") + terms.StationLabel + u' ' + QString::number(number));
    {
        const TFreezeWatchdogPause pause;
        // A job is opened and closed here only for a single document with no job already running.
        // In a batch the caller has called BeginJob, and all its stations go into that one job.
        const bool ownJob = singleDoc && job && !FJob;
        if (ownJob) {
            BeginJob(*job);
        }
        const bool printImage = FPrintImage;
        // Runs on failure too, so the job opened here is closed and the preview's picture setting
        // comes back.
        const auto restore = qScopeGuard([&] {
            SetPrintImage(printImage);
            if (ownJob) {
                EndJob();
            }
        });
        // The sheet's picture is left out on paper. PrepareEngine copies this flag, so it has to
        // be set before PrintToCanvas.
        SetPrintImage(false);
        PrintToCanvas();
        // Written only after the layout has returned, so a run that raises an error leaves no
        // entry. With labels "Station" and "Exam" the text ends like "Station 3 in Exam 12"; the
        // number is 0 without an examination.
        if (FSession.Options().AuditEnabled) {
            const QString candidate =
                Candidate ? QStringLiteral(" \"") + Candidate->WriteToString() + QStringLiteral("\", ") : QString();
            const int examNo = FOSCE ? FOSCE->fExamNo : 0;
            const QString text = QStringLiteral(" ") + candidate + terms.StationLabel + u' ' + QString::number(number)
                                 + QStringLiteral(" in ") + terms.ExamLabel + u' ' + QString::number(examNo);
            // A handler set by the caller takes the place of the session's audit entry; the two
            // are not both written.
            if (SheetAudited) {
                SheetAudited(text);
            } else {
                FSession.Audit(text, examNo);
            }
        }
    }
    // Outside the block above, so a job opened here has ended and the watchdog pause is over
    // before the documents are printed.
    if (Choices.Documents) {
        PrintDocuments();
    }
}

void TStationPrint::PrintFromPreview(IStnPrintJob& job)
{
    // The preview's alignment, canvas and text placement are saved by value, because the job
    // overwrites them: its printer brings its own alignment set, and EndJob leaves both the canvas
    // and the page-turn procedure empty.
    const TOvpTrayAlignSet alignment = FAlignSet;
    QPainter* const canvas = FCanvas;
    const TRichTextPlacement placement = RichTextPlacementOf(FRichEdit);
    const auto restore = qScopeGuard([&] {
        FAlignSet = alignment;
        SetCanvas(canvas);
        PlaceRichText(FRichEdit, placement);
    });
    // This must come before printing, since every rectangle is aligned through FAlignSet while the
    // page is laid out.
    TakeAlignSet(job.PrinterName());
    PrintStation(true, &job);
}

void TStationPrint::NewPage()
{
    FEngine->NewPage();
}

void TStationPrint::BreakPage()
{
    // A print job has set this procedure, so it goes first. It is called through a copy, which
    // stays valid even if the call replaces the one in the rich text.
    if (const TTwRichText::TNewPageProc proc = FRichEdit.NewPageProcedure()) {
        proc(FRichEdit);
        return;
    }
    // Without a procedure, a canvas on a printer or PDF device can still turn its own page;
    // FCanvas must be set from here on.
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(FCanvas->device())) {
        paged->newPage();
        return;
    }
    // The preview keeps the page; the bitmap is cleared for the next one.
    if (FPageSink) {
        // The sink is told before the bitmap is painted white, while the finished page is still on
        // it.
        FPageSink->NewPage();
    }
    FCanvas->fillRect(QRect(0, 0, FCanvas->device()->width(), FCanvas->device()->height()), Qt::white);
}

// --- the hooks ------------------------------------------------------------------------------------------------------

void TStationPrint::PrintIdentificationRow(int pageNo)
{
    // A position of 0 means that the form has no identification row.
    if (!SheetDef || !FCanvas || SheetDef->fOMRPos == 0) {
        return;
    }
    // The overprint engine places tracks by FOverprintSheet, so that is brought into line with the
    // current sheet definition before each row.
    CopyTrackGeometry();
    // A missing station or candidate is passed as 0; the separate flag below tells a missing
    // candidate from one whose reference is 0.
    const TSheetIdFields fields {
        pageNo, static_cast<int>(Person), Station ? Station->Header().fNumber : 0, Candidate ? Candidate->fCandRef : 0};
    TSheetIdMarks(FOverprint, FAlignSet, FRichEdit, *FCanvas)
        .PrintRow(SheetDef->fOMRPos, SheetDef->fDocCode, fields, Candidate != nullptr);
}

TSheetRect TStationPrint::PrintText(const TTwRichText& text, const TSheetRect& rect, bool aligned)
{
    // Prints a text into a rectangle of the sheet and returns the page rectangle as the printing
    // left it, again in sheet units. With aligned set, the rectangle is mapped by the printer's
    // alignment on the way in and mapped back on the way out, so the caller does not meet aligned
    // values. The page-turn flag is restored at the end, but the printer's page rectangle is not.
    IStnTextPrinter& printer = FEngine->TextPrinter();
    const TSheetRect placed = aligned ? ScaleRect(rect) : rect;
    printer.SetPageRect(printer.RectToPixels(placed.ToEdges()));
    const bool noNewPage = printer.NoNewPage();
    // The header and footer hooks print while a page is being laid out, so one of their texts must
    // not start another page.
    printer.SetNoNewPage(true);
    const auto restore = qScopeGuard([&] { printer.SetNoNewPage(noNewPage); });
    QRect samePlace;
    printer.PrintRTFText(*FCanvas, false, samePlace, text);
    const QRect rest = printer.PixelsToRect(printer.PageRect());
    // Built from the corner coordinates and not from width and height, which QRect counts one
    // larger than the distance between its corners.
    const TSheetRect left {rest.left(), rest.top(), rest.right(), rest.bottom()};
    return aligned ? UnscaleRect(left) : left;
}

void TStationPrint::DrawAreaFrame(const TSheetArea& area)
{
    // The frame number doubles as the line width: 0 or less means no frame, anything above is cast
    // straight to TBorderLineWidth.
    if (area.fFrame <= 0) {
        return;
    }
    FEngine->DrawBorder(FRichEdit.RectToPixels(ScaleRect(area.fRect).ToEdges()),
                        TBorder {bsLeft, bsTop, bsRight, bsBottom},
                        blContinuous,
                        static_cast<TBorderLineWidth>(area.fFrame));
}

void TStationPrint::PrintPageHeaderAreas(int pageNo)
{
    if (!FCanvas || !ClientDef) {
        return;
    }
    // The row depends on the page number, so it is printed again at the head of each page.
    PrintIdentificationRow(pageNo);
    const TOSCEStnStyle style = Station ? StnPrintModel::StationStyle(Station->StationDetail()) : ossNone;
    FEngine->Settings().DrawRegionFrames = DrawRegionFrames;
    // A text of its own leaves the content of the shared rich text alone while the layout is using
    // it.
    TTwRichText work;
    work.SetStripSpaces(Terms().StripSpaces);
    const TSheetAreas& areas = ClientDef->fSheetAreas;
    for (int i = 0; i < areas.Count(); ++i) {
        const TSheetArea& area = *areas.Items(i);
        // Besides declared header areas, any area that belongs to no question counts, except the
        // one named "End", which is left to the footer. Footer and grade areas are ruled out in
        // the test below.
        const bool kind = area.fAreaKind == akHeader || (!area.fQuestion && area.fName != QLatin1String("End"));
        // An area with style ossNone fits every station style, and one for ptAll fits every
        // person.
        const bool ofStyle = area.fStyle == style || area.fStyle == ossNone;
        const bool ofPerson = area.fPerson == Person || area.fPerson == ptAll;
        if (kind && ofStyle && ofPerson && area.fAreaKind != akFooter && area.fAreaKind != akGrade) {
            work.Clear();
            // Loaded afresh from the area on every page, because the replacement of codes changes
            // the working copy and must not reach the definition.
            work.LoadRtf(area.fText);
            ReplaceSubstitutionCodes(work);
            PrintText(work, area.fRect, true);
            DrawAreaFrame(area);
        }
        // Independent of the style and person tests above: the response rectangle of a special
        // area is drawn here from page 2 on.
        if (area.fAreaKind == akSpecial && pageNo > 1) {
            FEngine->DrawRespRect(FRichEdit.RectToPixels(ScaleRect(area.fRespRect).ToEdges()));
        }
    }
}

void TStationPrint::PrintPageFooterAreas(bool isLast, int pageNo)
{
    if (!FCanvas || !ClientDef) {
        return;
    }
    const TOSCEStnStyle style = Station ? StnPrintModel::StationStyle(Station->StationDetail()) : ossNone;
    TTwRichText work;
    work.SetStripSpaces(Terms().StripSpaces);
    const TSheetAreas& areas = ClientDef->fSheetAreas;
    for (int i = 0; i < areas.Count(); ++i) {
        const TSheetArea& area = *areas.Items(i);
        // An area that belongs to a question is passed over unless it is declared a footer.
        if (area.fAreaKind != akFooter && area.fQuestion) {
            continue;
        }
        // Areas are chosen by their exact names. On a sheet of three pages "Page No" prints on all
        // of them, "PTO" on pages 1 and 2, and "End" on page 3.
        const bool onThisPage = area.fName == QLatin1String("Page No") || (area.fName == QLatin1String("End") && isLast)
                                || (area.fName == QLatin1String("PTO") && !isLast);
        if (!onThisPage || (area.fStyle != style && area.fStyle != ossNone)) {
            continue;
        }
        work.Clear();
        work.LoadRtf(area.fText);
        // Only the page number is replaced in footers; other codes stay in the text as written.
        work.ReplaceText(QStringLiteral("&PageNo"), QString::number(pageNo));
        PrintText(work, area.fRect, true);
        DrawAreaFrame(area);
    }
}

QString TStationPrint::MarksText()
{
    if (!Station) {
        return QString();
    }
    // MaxScore and BonusMarks take no person, so the station is switched to the current one first.
    // It stays switched afterwards, which is why asking for this text changes the station.
    Station->fPerson = Person;
    return TfrmOSCEStnPrint::MarkStr(Station->MaxScore(), Station->BonusMarks()).toUpper();
}

QList<std::pair<QString, QString>> TStationPrint::SubstitutionCodes()
{
    // The pairs are used in list order. The label codes stand before the candidate's, since a
    // plain replacement of &Session would otherwise break up &SessionLabel, and the same goes for
    // &Circuit and &CircuitLabel. Station codes are listed even without a station, so they are
    // replaced by nothing; examination and candidate codes are listed only when there is an
    // examination or candidate, so otherwise they stay visible in the text.
    const TExamSettings& terms = Terms();
    QList<std::pair<QString, QString>> codes {
        {QStringLiteral("&ClientName"), FSession.ClientName()},
        {QStringLiteral("&DeptName"), FSession.DeptName()},
    };
    if (FOSCE) {
        codes.append({QStringLiteral("&ExamTitle"), FOSCE->fName});
        codes.append({QStringLiteral("&ExamDate"), ShortDate(FOSCE->fExamDate)});
    }
    QString number;
    QString title;
    QString category;
    if (Station) {
        const QString shortTitle = Station->StationDetail().fShortTitle;
        // A short title takes the place of the station's number wherever the number would be
        // printed.
        number = shortTitle.isEmpty() ? QString::number(Station->Header().fNumber) : shortTitle;
        title = Station->Header().fTitle;
        category = Station->CategoryName();
    }
    codes.append({QStringLiteral("&StationLabel"), terms.StationLabel});
    codes.append({QStringLiteral("&StationNumber"), number});
    codes.append({QStringLiteral("&StationName"), title});
    codes.append({QStringLiteral("&Category"), category});
    codes.append({QStringLiteral("&SessionLabel"), terms.SessionLabel});
    codes.append({QStringLiteral("&CircuitLabel"), terms.CircuitLabel});
    codes.append({QStringLiteral("&CandLabel"), terms.CandLabel});
    codes.append({QStringLiteral("&Marks"), MarksText()});
    if (Candidate) {
        codes.append({QStringLiteral("&CandNo"), Candidate->fCandNo});
        codes.append({QStringLiteral("&CandName"), PrintedPersonText(Candidate->fCandName)});
        codes.append({QStringLiteral("&Centre"), PrintedPersonText(Candidate->fCentre)});
        codes.append({QStringLiteral("&Circuit"), PrintedPersonText(Candidate->fCircuit)});
        codes.append({QStringLiteral("&Session"), PrintedPersonText(Candidate->fSession)});
        codes.append({QStringLiteral("&Date"), PrintedPersonText(Candidate->fDate)});
        codes.append({QStringLiteral("&StartStation"), PrintedStartStation(Candidate->fStartStn)});
        const TExtraFields& fields = Candidate->fExtraFields;
        for (int i = 0; i < fields.Count(); ++i) {
            // Each extra field becomes a code from its own name, so a field named "Ward" answers
            // to &Ward. These come last, after the built-in codes have been replaced.
            codes.append({u'&' + fields.Items(i)->fName, PrintedPersonText(fields.Items(i)->fValue)});
        }
    }
    return codes;
}

void TStationPrint::ReplaceSubstitutionCodes(TTwRichText& text)
{
    // The codes are built anew for each text, so they follow the current station, person and
    // candidate. Since they are replaced one after another, a value that itself contains a later
    // code has that code replaced too.
    for (const auto& [code, value] : SubstitutionCodes()) {
        text.ReplaceText(code, value);
    }
}

QStringList TStationPrint::CodeLines()
{
    // Lists the codes with tab-separated explanations and, where known, their present values.
    // Unlike SubstitutionCodes it names the candidate codes without a candidate as well, just with
    // no value behind them.
    const TExamSettings& terms = Terms();
    const QString tab = QStringLiteral("\t");
    const QString rule(68, u'-');
    QStringList lines;
    // Each group starts with an empty line, its heading and a rule of 68 dashes.
    const auto group = [&](const QString& heading) { lines << QString() << heading << rule; };
    // The value column is added only with a candidate. The arguments are worked out before this
    // test is made, so each call below still has to check the pointer itself.
    const auto candidateValue = [&](const QString& value) {
        return Candidate ? QStringLiteral(" \t") + value : QString();
    };
    group(QStringLiteral("General codes:"));
    lines << QStringLiteral("&ClientName") + tab + QStringLiteral("Name of client ") + tab + FSession.ClientName();
    lines << QStringLiteral("&DeptName") + tab + QStringLiteral("Name of department ") + tab + FSession.DeptName();
    group(QStringLiteral("Labels:"));
    lines << QStringLiteral("&StationLabel") + tab + terms.StationLabel;
    lines << QStringLiteral("&SessionLabel") + tab + terms.SessionLabel;
    lines << QStringLiteral("&CircuitLabel") + tab + terms.CircuitLabel;
    lines << QStringLiteral("&CandLabel") + tab + terms.CandLabel;
    group(terms.ExamLabel + QStringLiteral(" codes:"));
    lines << QStringLiteral("&ExamTitle") + tab + terms.ExamLabel + QStringLiteral(" title ") + tab
                 + (FOSCE ? FOSCE->fName : QString());
    lines << QStringLiteral("&ExamDate") + tab + terms.ExamLabel + QStringLiteral(" date ") + tab
                 + (FOSCE ? ShortDate(FOSCE->fExamDate) : QString());
    group(terms.StationLabel + QStringLiteral(" codes:"));
    const QString shortTitle = Station ? Station->StationDetail().fShortTitle : QString();
    // The description follows the value: the same code is explained as a short title when the
    // station has one, and as a number otherwise.
    if (shortTitle.isEmpty()) {
        lines << QStringLiteral("&StationNumber") + tab + QStringLiteral("Number ") + tab
                     + (Station ? QString::number(Station->Header().fNumber) : QString());
    } else {
        lines << QStringLiteral("&StationNumber") + tab + QStringLiteral("Short title ") + tab + shortTitle;
    }
    lines << QStringLiteral("&StationName") + tab + QStringLiteral("Title ") + tab
                 + (Station ? Station->Header().fTitle : QString());
    lines << QStringLiteral("&Category") + tab + QStringLiteral("Category ") + tab
                 + (Station ? Station->CategoryName() : QString());
    lines << QStringLiteral("&Marks") + tab + QStringLiteral("Marks ") + tab + MarksText();
    group(terms.CandLabel + QStringLiteral(" codes:"));
    const TCandidate* c = Candidate;
    lines << QStringLiteral("&CandNo\tNumber") + candidateValue(c ? c->fCandNo : QString());
    lines << QStringLiteral("&CandName\tName") + candidateValue(c ? PrintedPersonText(c->fCandName) : QString());
    lines << QStringLiteral("&Centre\tCentre") + candidateValue(c ? PrintedPersonText(c->fCentre) : QString());
    lines << QStringLiteral("&Circuit\tCircuit") + candidateValue(c ? PrintedPersonText(c->fCircuit) : QString());
    lines << QStringLiteral("&Session\tSession") + candidateValue(c ? PrintedPersonText(c->fSession) : QString());
    lines << QStringLiteral("&Date\tDate") + candidateValue(c ? PrintedPersonText(c->fDate) : QString());
    lines << QStringLiteral("&StartStation\tStart ") + terms.StationLabel
                 + candidateValue(c ? PrintedStartStation(c->fStartStn) : QString());
    // The names come from the sheet definition, so the fields can be listed without a candidate.
    const TExtraFields* fields = SheetDef ? &SheetDef->ExtraFields() : nullptr;
    if (fields && fields->Count() > 0) {
        group(terms.CandLabel + QStringLiteral(" extra fields:"));
        for (int i = 0; i < fields->Count(); ++i) {
            // Values are matched to names by position, so the candidate's fields must be in the
            // definition's order; a candidate with fewer fields gets no value for the rest.
            const QString value = c && i < c->fExtraFields.Count()
                                      ? QStringLiteral(" \t") + PrintedPersonText(c->fExtraFields.Items(i)->fValue)
                                      : QString();
            lines << u'&' + fields->Items(i)->fName + tab + QStringLiteral("Extra ") + terms.CandLabel
                         + QStringLiteral(" field") + value;
        }
    }
    return lines;
}

void TStationPrint::PrintDocuments()
{
    // The documents are stored one per line. A run of line-end characters counts as one separator,
    // so either style of line end works and empty lines vanish. Station must be set, as
    // PrintStation has made sure.
    const QStringList files =
        Station->Header().fDocuments.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    if (files.isEmpty()) {
        return;
    }
    // Raised only when there is something to print, so stations without documents work without a
    // handler.
    if (!PrintDocument) {
        throw ETwError(QStringLiteral("Associated documents cannot be printed here."));
    }
    // The documents follow the sheet to its printer; a job without a printer name, such as a PDF
    // made without one, sends them to the current printer.
    const QString printer = FJobPrinter.isEmpty() ? Printers().CurrentPrinter() : FJobPrinter;
    for (const QString& file : files) {
        // A line of blanks only survives the split and is skipped here.
        if (!file.trimmed().isEmpty()) {
            PrintDocument(file.trimmed(), printer);
        }
    }
}
