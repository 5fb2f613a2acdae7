/*
 * Lets the user edit a station directly on its previewed sheet. A point is first resolved to a
 * sheet area, and the area's number and the page are then matched with the ranges kept in the
 * items, responses, introduction and special responses. DisplayArea stores the result in the
 * engine's edit state, together with the commands that are open there, and Run later carries out a
 * chosen command on that stored place. Clicks go through EditAreaAt to EditAreaText, which opens
 * the text or the scores of the match. Both paths depend on the state's current page being set
 * before any matching.
 */
#include "sheets/StnLayoutEditing.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "foundation/NumberFormat.h"
#include "foundation/TwRichText.h"
#include "model/ClientDef.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/OSCE.h"
#include "model/OSCEResponse.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/SheetArea.h"
#include "model/SheetDef.h"
#include "sheets/StationPrint.h"
#include "sheets/StnLayoutPrompts.h"
#include "sheets/StnPrintModel.h"
#include "sheets/StnPrintSettings.h"
#include "sheets/frmOSCEStnPrint.h"

namespace
{
    // The tab stops of the first paragraph of a rich text that has any.
    QList<QTextOption::Tab> LayoutTabStops(const QByteArray& text)
    {
        TTwRichText rich;
        rich.LoadRtf(text);
        for (QTextBlock block = rich.Document()->begin(); block.isValid(); block = block.next()) {
            const QList<QTextOption::Tab> tabs = block.blockFormat().tabPositions();
            if (!tabs.isEmpty()) {
                return tabs;
            }
        }
        return {};
    }
} // namespace

TStnLayoutEditing::TStnLayoutEditing(TStationPrint& printer, IStnLayoutView& view, IStnLayoutPrompts& prompts)
    : FPrinter(printer)
    , FView(view)
    , FPrompts(prompts)
{}

TStnLayoutEditing::~TStnLayoutEditing() = default;

// --- what the editing works on ---------------------------------------------------------------------------------------

TfrmOSCEStnPrint& TStnLayoutEditing::Engine() const
{
    return FPrinter.Engine();
}

// The state belongs to the engine and not to this object, which is why const methods can hand it
// out for writing.
TStnEditState& TStnLayoutEditing::State() const
{
    return Engine().EditState();
}

const TStnPrintSettings& TStnLayoutEditing::Settings() const
{
    return Engine().Settings();
}

// The printer's station must be set before anything here is called, as the pointer is followed
// without a test.
TOSCEStation& TStnLayoutEditing::Station() const
{
    return *FPrinter.Station;
}

TOSCEStationDetail& TStnLayoutEditing::Detail() const
{
    return Station().StationDetail();
}

// The list belongs to the person being printed. The question and response numbers in the state
// count within this list, so they mean something else once the printer's person changes.
TCustomItemList<TCustomOSCEItem>& TStnLayoutEditing::Items() const
{
    return Station().fItems[FPrinter.Person];
}

bool TStnLayoutEditing::Locked() const
{
    return Settings().Locked;
}

bool TStnLayoutEditing::ResponsesOnly() const
{
    return Engine().SheetDef() != nullptr && Engine().SheetDef()->fResponsesOnly;
}

// Both ends of the range belong to it, and the page is compared with the one in the state. An item
// on areas 3 to 5 of page 2 holds area 4 while page 2 is shown, but not while page 1 is, although
// the area numbers repeat on each page.
bool TStnLayoutEditing::Holds(int firstArea, int lastArea, int page, const TSheetArea& area) const
{
    return area.fNumber >= firstArea && area.fNumber <= lastArea && page == State().fCurrentPage;
}

// The introduction is looked for on page 1 only and never on an answer strip, so a strip beside it
// is matched against the responses instead.
bool TStnLayoutEditing::IsIntroduction(const TSheetArea& area, bool onStrip) const
{
    return !onStrip && area.fQuestion && State().fCurrentPage == 1 && area.fNumber >= Detail().fFirstArea
           && area.fNumber <= Detail().fLastArea;
}

// With KeepTogether on, an item may have at most as many responses as the sheet's fNoOfQuestions:
// with 10, an item of 9 can take one more and an item of 10 none. Without a sheet definition the
// limit is 0, so none can be added.
bool TStnLayoutEditing::MayAddResponses(const TCustomOSCEItem& item) const
{
    const int limit = Engine().SheetDef() != nullptr ? Engine().SheetDef()->fNoOfQuestions : 0;
    return !Settings().KeepTogether || item.Responses().Count() < limit;
}

QString TStnLayoutEditing::ItemNumber(int item) const
{
    return TfrmOSCEStnPrint::GetNumberString(Settings().ItemNumbering, item);
}

QString TStnLayoutEditing::ResponseNumber(int response) const
{
    return TfrmOSCEStnPrint::GetNumberString(Detail().fResponseNumbering, response);
}

// Gives null for number 0, which stands for the introduction or nothing, and for a number beyond
// the end of the list.
TCustomOSCEItem* TStnLayoutEditing::CurrentItem() const
{
    const int index = State().fCurrentQuestion - 1;
    return index >= 0 && index < Items().Count() ? &Items()[index] : nullptr;
}

TCustomOSCEResponse* TStnLayoutEditing::CurrentResponse() const
{
    TCustomOSCEItem* item = CurrentItem();
    const int index = State().fCurrentResponse - 1;
    return item != nullptr && index >= 0 && index < item->Responses().Count() ? &item->Responses()[index] : nullptr;
}

// Returns the stored text itself, so assigning to the result changes the item. Which of the three
// texts it is depends on fFeedback at the moment of the call.
QByteArray& TStnLayoutEditing::TextOf(TCustomOSCEItem& item) const
{
    switch (State().fFeedback) {
    case setPosFeedback:
        return item.fFeedback;
    case setNegFeedback:
        return item.fNegFeedback;
    default:
        return item.fText;
    }
}

QByteArray& TStnLayoutEditing::TextOf(TCustomOSCEResponse& response) const
{
    switch (State().fFeedback) {
    case setPosFeedback:
        return response.fFeedback;
    case setNegFeedback:
        return response.fNegFeedback;
    default:
        return response.fText;
    }
}

// The largest number of blank lines is one less than the number of question areas, which leaves
// one area for the response itself: areas 3 to 22 allow 19. Without question areas, all the
// sheet's areas are counted in the same way.
int TStnLayoutEditing::MaxBlankLines() const
{
    const TSheetDef* sheet = Engine().SheetDef();
    if (sheet == nullptr) {
        return 0;
    }
    const TSheetArea* first = sheet->FirstQuestionArea();
    const TSheetArea* last = sheet->LastQuestionArea();
    if (first == nullptr || last == nullptr) {
        return sheet->fSheetAreas.Count() - 1;
    }
    return last->fNumber - first->fNumber;
}

// --- what lies under a point -----------------------------------------------------------------------------------------

TSheetArea* TStnLayoutEditing::AreaAt(const QPoint& point, bool& onStrip) const
{
    // Cleared first, so that the early returns below leave a defined answer.
    onStrip = false;
    const TClientDef* client = Engine().ClientDef();
    if (client == nullptr) {
        return nullptr;
    }
    const TOSCEStnStyle style = StnPrintModel::StationStyle(Detail());
    // Texts are tried before strips, so a point that lies in both counts as the text.
    if (TSheetArea* area = client->PointToArea(style, FPrinter.Person, point, false, nullptr)) {
        return area;
    }
    TSheetArea* strip = client->PointToRespArea(style, FPrinter.Person, point);
    onStrip = strip != nullptr;
    return strip;
}

// Works out what the pointer is on, shows its name and opens the matching commands. The question
// and response numbers are not cleared at the start: over an empty spot they keep their last
// values, and only the commands are closed.
void TStnLayoutEditing::DisplayArea(const QPoint& point)
{
    TStnEditState& state = State();
    // The two restore commands depend on a kept deleted copy and not on the pointer, so they are
    // carried over. All others are closed and opened again below as the place allows.
    const TStnEditCommands undo = TStnEditCommands::FromMask(
        state.fEnabled.Mask() & TStnEditCommands {secRestoreQuestion, secRestoreResponse}.Mask());
    state.fEnabled = undo;
    // Must come before the matching below, since Holds and IsIntroduction compare with this page.
    state.fCurrentPage = FView.CurrentPage();
    FView.SetMessage(QString());
    bool onStrip = false;
    TSheetArea* area = AreaAt(point, onStrip);
    state.fCurrentArea = area;
    state.fOnStrip = onStrip;
    const bool responsesOnly = ResponsesOnly();
    // On a sheet with responses only, nothing but the answer strips reacts to the pointer.
    if (area == nullptr || (responsesOnly && !onStrip)) {
        return;
    }
    TStnEditCommands& on = state.fEnabled;
    const TStnPrintSettings& s = Settings();
    const int page = state.fCurrentPage;
    QString message;
    if (area->fQuestion) {
        if (!IsIntroduction(*area, onStrip)) {
            bool found = false;
            // The loop does not stop at a match, and an item is tested before its own responses.
            // Where an area belongs to both, the response therefore sets the final message and
            // numbers, while the commands opened for the item stay open.
            for (int k = 1; k <= Items().Count(); ++k) {
                TCustomOSCEItem& item = Items()[k - 1];
                if (!onStrip && Holds(item.fFirstArea, item.fLastArea, item.fPage, *area)) {
                    found = true;
                    state.fCurrentQuestion = k;
                    state.fCurrentResponse = 0;
                    if (!responsesOnly) {
                        message = s.QuestionLabel + u' ' + ItemNumber(k);
                        for (const TStnEditCommand command : {secInsertQuestion,
                                                              secInsertResponse,
                                                              secInsertMultipleResponse,
                                                              secDeleteQuestion,
                                                              secEditScores,
                                                              secEditBorders,
                                                              secEditPosFeedback,
                                                              secEditNegFeedback}) {
                            on.Include(command);
                        }
                        // Deleting a question alone hands its responses to the item before it,
                        // which the first item does not have.
                        if (k > 1) {
                            on.Include(secDeleteQuestionOnly);
                        }
                    }
                }
                for (int m = 1; m <= item.Responses().Count(); ++m) {
                    const TCustomOSCEResponse& response = item.Responses()[m - 1];
                    if (!Holds(response.fFirstArea, response.fLastArea, response.fPage, *area)) {
                        continue;
                    }
                    found = true;
                    message.clear();
                    if (!responsesOnly) {
                        message = s.QuestionLabel + u' ' + ItemNumber(k) + QStringLiteral(" - ");
                        on.Include(secInsertQuestion).Include(secDeleteQuestion);
                        if (k > 1) {
                            on.Include(secDeleteQuestionOnly);
                        }
                    }
                    message += s.ItemLabel + u' ' + ResponseNumber(m);
                    if (MayAddResponses(item)) {
                        on.Include(secInsertResponse).Include(secInsertMultipleResponse);
                    }
                    // A sheet with responses only keeps its first response, so deleting is offered
                    // from the second one on.
                    if (!(responsesOnly && m == 1)) {
                        on.Include(secDeleteResponse);
                    }
                    on.Include(secEditScores).Include(secEditBorders).Include(secEditPosFeedback);
                    on.Include(secEditNegFeedback);
                    state.fCurrentQuestion = k;
                    state.fCurrentResponse = m;
                    // One more line is offered only while the response is below the sheet's limit.
                    // The command that asks for a number stays open at the limit.
                    if (response.fBoxSize < MaxBlankLines()) {
                        on.Include(secInsertBlankLine);
                    }
                    on.Include(secInsertMultipleBlankLines);
                }
            }
            if (!found) {
                // Below the last response: an insertion goes after the last item's last response.
                if (!responsesOnly) {
                    on.Include(secInsertQuestion);
                }
                if (!Items().IsEmpty()) {
                    TCustomOSCEItem& last = Items()[Items().Count() - 1];
                    state.fCurrentQuestion = Items().Count();
                    state.fCurrentResponse = last.Responses().Count();
                    if (MayAddResponses(last)) {
                        on.Include(secInsertResponse).Include(secInsertMultipleResponse);
                    }
                }
            }
        } else {
            if (!responsesOnly) {
                on.Include(secInsertQuestion);
            }
            message = s.StationLabel + QStringLiteral(" Introduction");
            on.Include(secEditBorders).Include(secEditPosFeedback).Include(secEditNegFeedback);
            // With 0, CurrentItem() gives null, so a command can tell the introduction from an
            // item.
            state.fCurrentQuestion = 0;
        }
    }
    // Special areas and grades share this list and are told apart by fKind. The number shown is
    // the position in the whole list, so a grade that follows two special areas is called number
    // 3.
    const auto& specials = Station().fSpecials[FPrinter.Person];
    if (area->fAreaKind == akSpecial) {
        for (int i = 0; i < specials.Count(); ++i) {
            const TOSCEResponse& special = specials[i];
            // A special area answers on its text, whereas a grade further down answers on its
            // strip.
            if (special.fKind == rtSpecial && !onStrip && !responsesOnly
                && Holds(special.fFirstArea, special.fLastArea, special.fPage, *area)) {
                message = QStringLiteral("Special Area ") + QString::number(i + 1);
                on.Include(secEditScores).Include(secEditBorders);
            }
        }
        // An unused special area on page 1 shows its own name. A click on its text there can
        // create a new special response.
        if (page == 1 && message.isEmpty()) {
            message = area->fName;
        }
    }
    if (area->fAreaKind == akGrade) {
        for (int i = 0; i < specials.Count(); ++i) {
            const TOSCEResponse& grade = specials[i];
            if (grade.fKind == rtGrade && onStrip && !responsesOnly
                && Holds(grade.fFirstArea, grade.fLastArea, grade.fPage, *area)) {
                message = QStringLiteral("Grade Area ") + QString::number(i + 1);
                on.Include(secEditScores).Exclude(secEditBorders);
            }
        }
        if (page == 1 && message.isEmpty()) {
            message = area->fName;
        }
    }
    // Other kinds of area show the name from the sheet definition. A response area without a match
    // stays unnamed.
    if (message.isEmpty() && area->fAreaKind != akResponse && area->fAreaKind != akSpecial
        && area->fAreaKind != akGrade) {
        message = area->fName;
    }
    FView.SetMessage(message);
}

// --- texts -----------------------------------------------------------------------------------------------------------

void TStnLayoutEditing::EditAreaAt(const QPoint& point)
{
    TStnEditState& state = State();
    bool onStrip = false;
    // While feedback is being edited the point is not looked up. The area found earlier is used
    // again, and onStrip stays false so that its text and not its scores is opened.
    if (state.fFeedback == setText) {
        state.fCurrentArea = AreaAt(point, onStrip);
        state.fOnStrip = onStrip;
    }
    state.fCurrentPage = FView.CurrentPage();
    EditAreaText(onStrip);
}

// Runs in two stages: the first finds the text, the caption and, on a strip, the response to
// score; the second opens the editor for them. The caption doubles as the sign that something was
// found.
void TStnLayoutEditing::EditAreaText(bool onStrip)
{
    TStnEditState& state = State();
    TSheetArea* area = state.fCurrentArea;
    if (area == nullptr) {
        return;
    }
    const TStnPrintSettings& s = Settings();
    const bool responsesOnly = ResponsesOnly();
    const int page = state.fCurrentPage;
    QByteArray* text = nullptr;
    QString caption;
    TCustomOSCEResponse* scored = nullptr;
    TResponseType kind = rtNormal;
    bool newSpecial = false;
    if (area->fQuestion && !IsIntroduction(*area, onStrip)) {
        for (int k = 1; k <= Items().Count(); ++k) {
            TCustomOSCEItem& item = Items()[k - 1];
            // A later match replaces an earlier one, so a response in the same area takes
            // precedence over its item. On a strip the item sets no caption, which means that only
            // a response can be scored there.
            if (Holds(item.fFirstArea, item.fLastArea, item.fPage, *area)) {
                text = &TextOf(item);
                if (!onStrip && !responsesOnly) {
                    caption = s.QuestionLabel + u' ' + ItemNumber(k);
                }
            }
            for (int m = 1; m <= item.Responses().Count(); ++m) {
                TCustomOSCEResponse& response = item.Responses()[m - 1];
                if (!Holds(response.fFirstArea, response.fLastArea, response.fPage, *area)) {
                    continue;
                }
                text = &TextOf(response);
                caption = responsesOnly ? QString() : s.QuestionLabel + u' ' + ItemNumber(k) + QStringLiteral(" - ");
                caption += s.ItemLabel + u' ' + ResponseNumber(m);
                if (onStrip) {
                    scored = &response;
                    kind = rtNormal;
                }
            }
        }
    } else if (area->fQuestion) {
        // The introduction has a separate text for each person, but one positive and one negative
        // feedback for the whole station.
        switch (state.fFeedback) {
        case setPosFeedback:
            text = &Station().fFeedback;
            break;
        case setNegFeedback:
            text = &Station().fNegFeedback;
            break;
        default:
            text = &Station().fText[FPrinter.Person];
            break;
        }
        if (!responsesOnly) {
            caption = s.StationLabel + QStringLiteral(" Introduction");
        }
    }
    auto& specials = Station().fSpecials[FPrinter.Person];
    if (area->fAreaKind == akSpecial) {
        bool held = false;
        for (int i = 0; i < specials.Count(); ++i) {
            TOSCEResponse& special = specials[i];
            if (special.fKind != rtSpecial || !Holds(special.fFirstArea, special.fLastArea, special.fPage, *area)) {
                continue;
            }
            held = true;
            text = &TextOf(special);
            if (!responsesOnly) {
                caption = QStringLiteral("Special Area ") + QString::number(i + 1);
            }
            if (onStrip) {
                scored = &special;
                kind = rtSpecial;
            }
        }
        // On page 1 an area that no special response holds yet takes its name as caption, and
        // accepting the editor then creates the response. On later pages the caption stays empty
        // and nothing opens.
        if (page == 1 && caption.isEmpty()) {
            caption = area->fName;
            newSpecial = !held;
        }
    }
    if (area->fAreaKind == akGrade) {
        for (int i = 0; i < specials.Count(); ++i) {
            TOSCEResponse& grade = specials[i];
            if (grade.fKind != rtGrade || !Holds(grade.fFirstArea, grade.fLastArea, grade.fPage, *area)) {
                continue;
            }
            text = &TextOf(grade);
            if (!responsesOnly) {
                caption = QStringLiteral("Grade ") + QString::number(i + 1);
            }
            if (onStrip) {
                scored = &grade;
                kind = rtGrade;
            }
        }
    }
    if (caption.isEmpty()) {
        return;
    }
    // A strip leads to the scores and never to the text editor. An unused special area has a
    // caption but no response to score, so nothing happens there.
    if (onStrip) {
        if (scored != nullptr) {
            EditResponseScores(caption, *scored, kind);
        }
        return;
    }
    // On a sheet with responses only the texts cannot be edited. Elsewhere a missing text is
    // allowed only when a new special response is about to be made.
    if (responsesOnly || (text == nullptr && !newSpecial)) {
        return;
    }
    QString editorCaption = QStringLiteral("Edit ") + caption;
    switch (state.fFeedback) {
    case setPosFeedback:
        editorCaption += u' ' + s.PosFeedbackLabel;
        break;
    case setNegFeedback:
        editorCaption += u' ' + s.NegFeedbackLabel;
        break;
    default:
        editorCaption += QStringLiteral(" Text");
        break;
    }
    // The editor works on a copy, so cancelling leaves the station as it was, including the tab
    // stops that ApplyTabs may have added.
    QByteArray edited = text != nullptr && !newSpecial ? *text : QByteArray();
    ApplyTabs(edited);
    if (!FPrompts.EditText(editorCaption, edited, s.DefaultFont)) {
        return;
    }
    RememberTabs(edited);
    // The response is added only after the editor was accepted, so a cancelled edit leaves no
    // empty one behind.
    if (newSpecial) {
        TOSCEResponse& special = Station().AddSpecial(FPrinter.Person);
        // specials refers to the station's own list, so the count is taken after the addition. The
        // kind is set afterwards, because the searches above pass over a response that is not
        // rtSpecial.
        special.CreateResponse(specials.Count());
        special.fKind = rtSpecial;
        TextOf(special) = edited;
    } else {
        *text = edited;
    }
    // Feedback is not printed on the sheet: nothing to draw again.
    if (state.fFeedback != setText) {
        FView.ShowPage();
        return;
    }
    FView.RedrawLayout(state.fCurrentPage);
    FView.SetMessage(QString());
}

// Gives a text the remembered tab stops, but only if none of its paragraphs has its own. Until
// some text has supplied tab stops, texts pass through unchanged.
void TStnLayoutEditing::ApplyTabs(QByteArray& text) const
{
    const QList<QTextOption::Tab>& tabs = State().fTabs;
    if (tabs.isEmpty() || !LayoutTabStops(text).isEmpty()) {
        return;
    }
    TTwRichText rich;
    rich.LoadRtf(text);
    QTextCursor cursor(rich.Document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setTabPositions(tabs);
    // Merging changes only the tab stops and leaves each paragraph's alignment and indents alone,
    // which setting the whole format would reset.
    cursor.mergeBlockFormat(format);
    text = rich.SaveRtf();
}

void TStnLayoutEditing::RememberTabs(const QByteArray& text)
{
    // The first tab stops found are kept. A text without any leaves the list empty, so the next
    // edited text is tried.
    if (State().fTabs.isEmpty()) {
        State().fTabs = LayoutTabStops(text);
    }
}

// Edits the feedback of the area stored in the state, without a new point. It passes false even if
// that area was found on a strip, since true would open the scores. The choice of feedback stays
// in the state after the call, and EditAreaAt reads it on the next click.
void TStnLayoutEditing::EditPositiveFeedback()
{
    State().fFeedback = setPosFeedback;
    EditAreaText(false);
}

void TStnLayoutEditing::EditNegativeFeedback()
{
    State().fFeedback = setNegFeedback;
    EditAreaText(false);
}

void TStnLayoutEditing::RedrawPreview()
{
    // Asks the view for its page, because the one in the state dates from the last hover or click
    // and may no longer be shown.
    FView.RedrawLayout(FView.CurrentPage());
}

// Carries out a menu command on the place stored in the state, so DisplayArea must have run for
// that place first. fEnabled is not tested here; keeping closed commands away is up to the caller.
// There is no default case, so a command added to the enum does nothing until it gets a case of
// its own.
void TStnLayoutEditing::Run(TStnEditCommand command)
{
    switch (command) {
    case secInsertQuestion:
        InsertQuestion();
        break;
    case secInsertResponse:
        InsertResponse();
        break;
    case secInsertMultipleResponse:
        InsertMultipleResponses();
        break;
    case secInsertBlankLine:
        InsertBlankLine();
        break;
    case secInsertMultipleBlankLines:
        SetNumberOfLines();
        break;
    case secDeleteQuestion:
        DeleteQuestion();
        break;
    case secDeleteQuestionOnly:
        DeleteQuestionOnly();
        break;
    case secDeleteResponse:
        DeleteResponse();
        break;
    case secRestoreQuestion:
        UndoDeleteQuestion();
        break;
    case secRestoreResponse:
        UndoDeleteResponse();
        break;
    case secEditBorders:
        EditBorders();
        break;
    case secEditScores:
        EditScores();
        break;
    case secEditPosFeedback:
        EditPositiveFeedback();
        break;
    case secEditNegFeedback:
        EditNegativeFeedback();
        break;
    }
}
