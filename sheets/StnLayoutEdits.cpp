// The layout window's edits of items and responses: inserts, deletes and their undo, the numbers at the start of
// the texts, and answer rows.
#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/OSCE.h"
#include "model/OSCEItem.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/QuestionNumbering.h"
#include "sheets/StationPrint.h"
#include "sheets/StnLayoutEditing.h"
#include "sheets/StnLayoutPrompts.h"
#include "sheets/StnPrintSettings.h"
#include "sheets/frmOSCEStnPrint.h"

// The station decides the class: one that belongs to an examination gets a TOSCEItem built on the
// station, any other a plain item built on the station detail. What is set here is the number and
// version from the station header and the language of the person the printer is set to; texts and
// scores are left to the caller.
std::unique_ptr<TCustomOSCEItem> TStnLayoutEditing::NewItem() const
{
    TOSCEStation& station = Station();
    std::unique_ptr<TCustomOSCEItem> item;
    if (station.OSCE() != nullptr) {
        item = std::make_unique<TOSCEItem>(station);
    } else {
        item = std::make_unique<TCustomOSCEItem>(&Detail());
    }
    item->fNumber = station.Header().fNumber;
    item->fVersion = station.Header().fVersion;
    item->fLanguage = FPrinter.Person;
    return item;
}

// Serves both to keep a deleted item and to put it back, so the kept copy and the item in the list
// are separate objects. The scoring and border fields are set by name after Assign, so the copy
// holds the source's values for them in any case.
std::unique_ptr<TCustomOSCEItem> TStnLayoutEditing::CopyItem(const TCustomOSCEItem& item) const
{
    std::unique_ptr<TCustomOSCEItem> copy = NewItem();
    copy->Assign(&item);
    copy->fOSCEQnMaxScore = item.fOSCEQnMaxScore;
    copy->fOSCEQnPassMark = item.fOSCEQnPassMark;
    copy->fOSCEQnWeightedScore = item.fOSCEQnWeightedScore;
    copy->fOSCEQnBorder = item.fOSCEQnBorder;
    return copy;
}

// Inserts, deletes and undos call this after the lists have changed and before the redraw, so that
// the layout is drawn over recalculated scores.
void TStnLayoutEditing::ScoresChanged()
{
    Detail().CalculateResponseScores(Items());
}

// --- inserts ---------------------------------------------------------------------------------------------------------

void TStnLayoutEditing::InsertQuestion()
{
    const TStnPrintSettings& s = Settings();
    // Counts from 1, so used as an index from 0 it is the place just after the current item, and 0
    // is the start of the list. With item 2 of 4 current, the new item is offered number 3 and
    // goes in at index 2.
    const int current = State().fCurrentQuestion;
    std::unique_ptr<TCustomOSCEItem> item = NewItem();
    item->CreateItem(current);
    item->fOSCEQnMaxScore = s.DefaultQnMaxScore;
    item->fOSCEQnPassMark = s.DefaultQnPassMark;
    item->fOSCEQnWeightedScore = s.DefaultQnWeightedScore;
    item->fOSCEQnBorder = s.DefaultQuestionBorder;
    CreateNumberedText(item->fText, s.ItemNumbering, s.ItemSeparator, s.QuestionIndent, current + 1, s.DefaultFont);
    // A cancelled editor drops the new item while the station is still unchanged, so renumbering
    // has to stay below this point.
    if (!FPrompts.EditText(QString(), item->fText, s.DefaultFont)) {
        return;
    }
    // The number suggested was kept: the items after the new one move on by one.
    TNumberStyle style = nsNone;
    // Runs before the insert, while index current is still the first item to move: items 3 and 4
    // become 4 and 5. If the number was edited or removed in the text, the others keep theirs.
    if (GetQuestionNumber(item->fText, s.ItemSeparator, style) == current + 1) {
        RenumberItems(current, 1);
    }
    // A current number beyond the end of the list appends.
    Items().Insert(std::min(current, Items().Count()), std::move(item));
    ScoresChanged();
    FView.RedrawLayout(FView.CurrentPage());
}

bool TStnLayoutEditing::InsertResponse()
{
    TCustomOSCEItem* item = CurrentItem();
    if (item == nullptr) {
        return false;
    }
    const TStnPrintSettings& s = Settings();
    const TOSCEStationDetail& detail = Detail();
    const TOSCEScoreDetail& scale = detail.ScoreDetail();
    // Counted from 1 like the current question, so as an index it is the place after the current
    // response.
    const int current = State().fCurrentResponse;
    auto response = std::make_unique<TCustomOSCEResponse>();
    response->CreateResponse(current);
    response->fNumber = item->fNumber;
    response->fVersion = item->fVersion;
    response->fLanguage = item->fLanguage;
    response->fItemNo = item->fItemNo;
    response->fExamNo = FPrinter.OSCE() != nullptr ? FPrinter.OSCE()->fExamNo : 0;
    // Print flags, scores, texts and importance start from the station's score detail, so a new
    // response begins on the station's scale.
    response->fPrintText = scale.PrintResponse();
    response->fPrintScore = scale.PrintRespScore();
    response->fPrintFirstOnly = scale.RespFirstOnly();
    response->fScoreList = scale.fResponseScore;
    response->fTextList = scale.fResponseText;
    response->fImportance = scale.fImportanceDefault;
    response->fMultiMark = s.Extended;
    // Responses take their numbering and separator from the station detail, items theirs from the
    // print settings. The number is read back below with the same separator it was written with.
    CreateNumberedText(response->fText,
                       detail.fResponseNumbering,
                       detail.fResponseSeparator,
                       s.ResponseIndent,
                       current + 1,
                       s.DefaultFont);
    if (!FPrompts.EditText(QString(), response->fText, s.DefaultFont)) {
        return false;
    }
    TNumberStyle style = nsNone;
    // Has to precede the insert, or the new response would be moved on with the rest. The run can
    // reach into the items after this one.
    if (GetQuestionNumber(response->fText, detail.fResponseSeparator, style) == current + 1) {
        RenumberResponses(State().fCurrentQuestion - 1, current, 1);
    }
    TCustomOSCEResponseList& responses = item->Responses();
    // The place after the last response is no valid position of an existing one, so it goes
    // through Add, as does a number out of range.
    if (current >= 0 && current < responses.Count()) {
        responses.Insert(current, std::move(response));
    } else {
        responses.Add(std::move(response));
    }
    ScoresChanged();
    FView.RedrawLayout(FView.CurrentPage());
    return true;
}

void TStnLayoutEditing::InsertMultipleResponses()
{
    const QString label = Settings().ItemLabel;
    int count = 1;
    // Asks until the number is at least 1 or the prompt is cancelled; after a warning the prompt
    // starts from 1 again.
    for (;;) {
        if (!FPrompts.InputNumber(QStringLiteral("Insert Multiple ") + label + u's',
                                  QStringLiteral("Number of ") + label + u's',
                                  count)) {
            return;
        }
        if (count >= 1) {
            break;
        }
        FPrompts.Warning(QStringLiteral("Number must be a positive."));
        count = 1;
    }
    // Each one goes after the one before; a cancelled editor ends the run.
    for (int i = 0; i < count; ++i) {
        // Also false when there is no current item. Responses confirmed before a cancel stay in
        // the item, each already scored and drawn.
        if (!InsertResponse()) {
            return;
        }
        // InsertResponse does not move the current response itself. From response 2 with a count
        // of 3, the new ones take places 3, 4 and 5; without this step each would go in at place 3
        // and they would end up in reverse order.
        ++State().fCurrentResponse;
    }
}

void TStnLayoutEditing::InsertBlankLine()
{
    TCustomOSCEResponse* response = CurrentResponse();
    // At the limit the command does nothing and gives no message.
    if (response == nullptr || response->fBoxSize >= MaxBlankLines()) {
        return;
    }
    ++response->fBoxSize;
    RedrawPreview();
}

void TStnLayoutEditing::SetNumberOfLines()
{
    TCustomOSCEResponse* response = CurrentResponse();
    const int most = MaxBlankLines();
    for (;;) {
        // Read afresh on each pass, so a rejected entry is not offered again.
        int lines = response != nullptr ? response->fBoxSize : 1;
        if (!FPrompts.InputNumber(
                QStringLiteral("Insert Multiple blank lines"), QStringLiteral("Number of lines"), lines)) {
            return;
        }
        // Of the rejected entries only 0 leads back to the prompt. With a limit of 20, both 25 and
        // -3 warn and end the command with the box size unchanged.
        if (lines > most) {
            FPrompts.Warning(QStringLiteral("Number of blank lines cannot exceed %1").arg(most));
            return;
        }
        if (lines > 0) {
            if (response != nullptr) {
                response->fBoxSize = lines;
                RedrawPreview();
            }
            return;
        }
        FPrompts.Warning(QStringLiteral("Number of blank lines must be a positive number"));
        if (lines < 0) {
            return;
        }
    }
}

// --- deletes and their undo ------------------------------------------------------------------------------------------

void TStnLayoutEditing::FreeUndo()
{
    // One deletion is kept at a time, either an item or a response. The remembered positions stay
    // as they are, since the undo methods act on them only while a kept copy exists.
    TStnEditState& state = State();
    state.fDeletedQuestion.reset();
    state.fDeletedResponse.reset();
    state.fDeletedQuestionOnly = false;
    state.fEnabled.Exclude(secRestoreQuestion).Exclude(secRestoreResponse);
}

void TStnLayoutEditing::DeleteQuestion()
{
    TCustomOSCEItem* item = CurrentItem();
    if (item == nullptr) {
        return;
    }
    TStnEditState& state = State();
    // Comes after the check, so a refused command leaves an earlier undo available.
    FreeUndo();
    const int current = state.fCurrentQuestion;
    // Starts with the item after the deleted one, which is still in the list. Deleting 2 of 1 to 4
    // turns 3 and 4 into 2 and 3.
    RenumberItems(current, -1);
    // Copied before the list deletes the item; the item pointer must not be used after that.
    state.fDeletedQuestion = CopyItem(*item);
    Items().Delete(current - 1);
    state.fDeletedQuestionNo = current;
    state.fDeletedResponseNo = 0;
    state.fEnabled.Include(secRestoreQuestion);
    ScoresChanged();
    FView.RedrawLayout(FView.CurrentPage());
}

void TStnLayoutEditing::DeleteQuestionOnly()
{
    TCustomOSCEItem* item = CurrentItem();
    TStnEditState& state = State();
    const int current = state.fCurrentQuestion;
    // The responses go to the item before, so the first item cannot be deleted this way.
    if (item == nullptr || current < 2) {
        return;
    }
    FreeUndo();
    TCustomOSCEItem& previous = Items()[current - 2];
    state.fDeletedQuestion = CopyItem(*item);
    state.fDeletedQuestionNo = current;
    // Counted before the responses are added, because undo cuts the previous item back to this
    // length. With 3 kept and 2 moved, undo removes the fifth and then the fourth.
    const int kept = previous.Responses().Count();
    state.fDeletedResponseNo = kept;
    state.fDeletedQuestionOnly = true;
    // Here the run starts at the item being deleted, so the following items move back only if that
    // item has a number and they continue it. The kept copy was made above and still has the old
    // number.
    RenumberItems(current - 1, -1);
    // Copies are added because the item still holds its own responses until it is deleted below.
    for (int i = 0; i < item->Responses().Count(); ++i) {
        auto copy = std::make_unique<TCustomOSCEResponse>();
        copy->Assign(&item->Responses()[i]);
        previous.Responses().Add(std::move(copy));
    }
    Items().Delete(current - 1);
    // The moved responses go on from the previous item's last number.
    if (kept > 0) {
        TNumberStyle style = nsNone;
        const int last = GetQuestionNumber(previous.Responses()[kept - 1].fText, Detail().fResponseSeparator, style);
        if (last > 0) {
            RenumberResponses(current - 2, last, last);
        }
    }
    state.fEnabled.Include(secRestoreQuestion);
    ScoresChanged();
    FView.RedrawLayout(FView.CurrentPage());
}

void TStnLayoutEditing::DeleteResponse()
{
    TCustomOSCEItem* item = CurrentItem();
    TCustomOSCEResponse* response = CurrentResponse();
    if (item == nullptr || response == nullptr) {
        return;
    }
    TStnEditState& state = State();
    FreeUndo();
    auto copy = std::make_unique<TCustomOSCEResponse>();
    copy->Assign(response);
    state.fDeletedResponse = std::move(copy);
    const int current = state.fCurrentResponse;
    item->Responses().Delete(current - 1);
    // The response is already gone, so index current - 1 is now the one that followed it. Deleting
    // 2 of 1 to 3 turns 3 into 2.
    RenumberResponses(state.fCurrentQuestion - 1, current - 1, -1);
    state.fDeletedQuestionNo = state.fCurrentQuestion;
    state.fDeletedResponseNo = current;
    state.fEnabled.Include(secRestoreResponse);
    ScoresChanged();
    FView.RedrawLayout(FView.CurrentPage());
}

void TStnLayoutEditing::UndoDeleteQuestion()
{
    TStnEditState& state = State();
    if (!state.fDeletedQuestion) {
        return;
    }
    // Clamped to the list as it is now; Count itself is a valid place and puts the item at the
    // end.
    const int index = std::clamp(state.fDeletedQuestionNo - 1, 0, Items().Count());
    if (state.fDeletedQuestionOnly && index >= 1) {
        TCustomOSCEResponseList& merged = Items()[index - 1].Responses();
        // Takes back the responses that DeleteQuestionOnly added at the end of the previous item;
        // the restored item brings its own.
        while (merged.Count() > state.fDeletedResponseNo) {
            merged.Delete(merged.Count() - 1);
        }
    }
    // The items after it take their numbers back.
    RenumberItems(index, 1);
    // Inserted after the renumbering, so its own number is not shifted.
    Items().Insert(index, CopyItem(*state.fDeletedQuestion));
    ScoresChanged();
    FView.RedrawLayout(FView.CurrentPage());
    // Last, because the kept copy and its position are needed up to here.
    FreeUndo();
}

void TStnLayoutEditing::UndoDeleteResponse()
{
    TStnEditState& state = State();
    const int itemIndex = state.fDeletedQuestionNo - 1;
    // Without a kept response, or when its item position is no longer in the list, the undo is
    // dropped and its command closed.
    if (!state.fDeletedResponse || itemIndex < 0 || itemIndex >= Items().Count()) {
        FreeUndo();
        return;
    }
    TCustomOSCEResponseList& responses = Items()[itemIndex].Responses();
    const int index = std::clamp(state.fDeletedResponseNo - 1, 0, responses.Count());
    // Before the insert, so the restored response keeps the number it was deleted with.
    RenumberResponses(itemIndex, index, 1);
    auto copy = std::make_unique<TCustomOSCEResponse>();
    copy->Assign(state.fDeletedResponse.get());
    responses.Insert(index, std::move(copy));
    ScoresChanged();
    FView.RedrawLayout(FView.CurrentPage());
    FreeUndo();
}

// --- numbers at the start of the texts -------------------------------------------------------------------------------

void TStnLayoutEditing::RenumberItems(int fromItem, int delta)
{
    const QString separator = Settings().ItemSeparator;
    int expected = 0;
    for (int i = std::max(fromItem, 0); i < Items().Count(); ++i) {
        QByteArray& text = Items()[i].fText;
        TNumberStyle style = nsNone;
        const int number = GetQuestionNumber(text, separator, style);
        // A text without a number, or one that breaks the sequence, ends the run: with 3, 4, 7 and
        // a delta of 1, the result is 4, 5, 7.
        if (number == 0 || (i > fromItem && number != expected)) {
            return;
        }
        // Follows the old numbers, not the changed ones, since the next text has not been changed
        // yet.
        expected = number + 1;
        ReplaceQuestionNumber(text, separator, number + delta, style);
    }
}

void TStnLayoutEditing::RenumberResponses(int item, int fromResponse, int delta)
{
    const QString separator = Detail().fResponseSeparator;
    int expected = 0;
    // The first response met sets the start of the sequence, whatever its number; it need not
    // stand in the starting item.
    bool first = true;
    for (int i = std::max(item, 0); i < Items().Count(); ++i) {
        TCustomOSCEResponseList& responses = Items()[i].Responses();
        // The starting index applies to the first item only; later items are taken from their
        // first response. The sequence is not reset between items, so 3 in one item and 4 in the
        // next count as one run.
        for (int j = i == item ? std::max(fromResponse, 0) : 0; j < responses.Count(); ++j) {
            QByteArray& text = responses[j].fText;
            TNumberStyle style = nsNone;
            const int number = GetQuestionNumber(text, separator, style);
            if (number == 0 || (!first && number != expected)) {
                return;
            }
            first = false;
            expected = number + 1;
            ReplaceQuestionNumber(text, separator, number + delta, style);
        }
    }
}
