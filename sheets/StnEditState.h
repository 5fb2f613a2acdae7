#pragma once

#include <memory>

#include <QList>
#include <QTextOption>

#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/EnumSet.h"
#include "model/ModelDefs.h"
#include "model/ModelSets.h"

class TSheetArea;

// The commands of the layout window's page menu, in the menu's order.
enum TStnEditCommand : int
{
    secInsertQuestion,
    secInsertResponse,
    secInsertMultipleResponse,
    secInsertBlankLine,
    secInsertMultipleBlankLines,
    secDeleteQuestion,
    secDeleteQuestionOnly,
    secDeleteResponse,
    secRestoreQuestion,
    secRestoreResponse,
    secEditBorders,
    secEditScores,
    secEditPosFeedback,
    secEditNegFeedback
};

inline constexpr int StnEditCommandCount = secEditNegFeedback + 1;

using TStnEditCommands = TEnumSet<TStnEditCommand>;

// Which text of an item, response or the introduction a click edits.
enum TStnEditText : int
{
    setText,
    setPosFeedback,
    setNegFeedback
};

// What the layout window is editing: where the pointer was at the last hover or click, which text a click edits,
// the copy kept to undo the last delete (an item or a response, never both), the tab stops new texts take and the
// values the Borders dialog shows and returns. The layout keeps it, so it lives as long as the layout does.
struct TStnEditState
{
    TSheetArea* fCurrentArea = nullptr;
    // The area was found on an answer strip rather than on a text.
    bool fOnStrip = false;
    // The preview page shown at that moment.
    int fCurrentPage = 0;
    // 1-based; 0 for the introduction or none.
    int fCurrentQuestion = 0;
    // 1-based within the current item; 0 for none.
    int fCurrentResponse = 0;
    TStnEditText fFeedback = setText;
    std::unique_ptr<TCustomOSCEItem> fDeletedQuestion;
    std::unique_ptr<TCustomOSCEResponse> fDeletedResponse;
    // Where the copy came from (1-based); for an item whose responses went to the item before it,
    // fDeletedResponseNo is that item's response count before they were added.
    int fDeletedQuestionNo = 0;
    int fDeletedResponseNo = 0;
    // The kept item's responses went to the item before it (a count of 0 alone cannot tell).
    bool fDeletedQuestionOnly = false;
    // Taken from the first edited text that had any.
    QList<QTextOption::Tab> fTabs;
    TBorder fBorderStyle;
    TBorderLine fBorderLine = blNone;
    TBorderLineWidth fBorderWidth = blwNone;
    // The page-menu commands open at the moment.
    TStnEditCommands fEnabled;
};
