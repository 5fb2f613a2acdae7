/*
 * Connects the page preview, the station printer and the editing object. A mouse event is turned
 * from a page position into a sheet point and passed to FEditing, whose state then decides which
 * menu commands are enabled. Menu commands go to FEditing through Run. The view methods are its
 * way back to the preview: messages, a repaint, or a full redraw that also refreshes the captions
 * and looks for texts that no longer fit. The mouse-move handler is parked in the preview while
 * the page menu is open, and both the click handler and RedrawLayout can put it back.
 */
#include "sheets/ui/StnLayoutEditor.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>

#include "foundation/Exceptions.h"
#include "foundation/TwRichText.h"
#include "foundation/ui/ErrorDetails.h"
#include "sheets/StationPrint.h"
#include "sheets/StnLayoutEditing.h"
#include "sheets/StnPrintSettings.h"
#include "sheets/frmOSCEStnPrint.h"
#include "sheets/ui/UnfitTextsPrompt.h"
#include "sheets/ui/frmPrintPreview.h"

namespace
{
    // The commands' names, in menu order; separators go before the deletes, the undos and the edits.
    constexpr std::array<const char*, StnEditCommandCount> LayoutCommandNames {"fInsertQuestion",
                                                                               "fInsertResponse",
                                                                               "fInsertMultipleResponse",
                                                                               "fInsertBlankLine",
                                                                               "fInsertMultipleBlankLines",
                                                                               "fDeleteQuestion",
                                                                               "fDeleteQuestionOnly",
                                                                               "fDeleteResponse",
                                                                               "fRestoreQuestion",
                                                                               "fRestoreResponse",
                                                                               "fEditBorders",
                                                                               "fEditScores",
                                                                               "fEditPosFeedback",
                                                                               "fEditNegFeedback"};
} // namespace

// FEditing gets this object as its view before the actions exist, so its constructor must not ask
// for a redraw: SetCaptions would use action pointers that are not set yet.
TStnLayoutEditor::TStnLayoutEditor(TStationPrint& printer, TfrmPrintPreview& preview, IStnLayoutPrompts& prompts)
    : FPrinter(printer)
    , FPreview(preview)
    , FPrompts(prompts)
    , FEditing(std::make_unique<TStnLayoutEditing>(printer, *this, prompts))
{
    // Texts that were already cut when the editor opens are the baseline, so the first change does
    // not warn of them.
    for (const TUnfitText& unfit : FPrinter.Engine().UnfitTexts()) {
        FUnfit.append(unfit.Text);
    }
    QMenu* menu = FPreview.PageMenu();
    for (int i = 0; i < StnEditCommandCount; ++i) {
        // The index serves as command, name index and action index at once, so LayoutCommandNames
        // has to follow the order of TStnEditCommand.
        const auto command = static_cast<TStnEditCommand>(i);
        if (command == secDeleteQuestion || command == secRestoreQuestion || command == secEditBorders) {
            menu->addSeparator();
        }
        auto* action = new QAction(menu);
        action->setObjectName(QString::fromLatin1(LayoutCommandNames.at(i)));
        action->setEnabled(false);
        // The menu owns the actions, so they can outlast the editor. With the editor as context
        // object the connection ends with it, and a later trigger cannot reach a destroyed editor.
        connect(action, &QAction::triggered, this, [this, command] { Run(command); });
        menu->addAction(action);
        FActions.at(i) = action;
    }
    FActions.at(secEditBorders)->setText(QStringLiteral("Borders"));
    FActions.at(secEditScores)->setText(QStringLiteral("Scores"));
    SetCaptions();
    FPreview.SetMouseClickEvent([this](QMouseEvent& event) { PreviewMouseDown(event); });
    FPreview.SetMouseMoveEvent([this](QMouseEvent& event) { DisplayArea(event); });
}

TStnLayoutEditor::~TStnLayoutEditor()
{
    // The handlers capture this and the preview lives longer. The saved slot is emptied too,
    // because it may hold a copy of the move handler.
    FPreview.SetMouseClickEvent(nullptr);
    FPreview.SetMouseMoveEvent(nullptr);
    FPreview.SetSaveMouseMoveEvent(nullptr);
}

QAction* TStnLayoutEditor::Action(TStnEditCommand command) const
{
    return FActions.at(command);
}

TStnLayoutEditing& TStnLayoutEditor::Editing() const
{
    return *FEditing;
}

// With the labels "Question" and "Item" this gives "Insert &Question after here" and "Insert
// &Multiple Items after here...". The plural is a plain "s", and the & makes the letter after it
// the menu shortcut.
void TStnLayoutEditor::SetCaptions()
{
    const TStnPrintSettings& s = FPrinter.Engine().Settings();
    const QString& q = s.QuestionLabel;
    const QString& i = s.ItemLabel;
    FActions.at(secInsertQuestion)->setText(QStringLiteral("Insert &") + q + QStringLiteral(" after here"));
    FActions.at(secInsertResponse)->setText(QStringLiteral("Insert &") + i + QStringLiteral(" after here"));
    FActions.at(secInsertMultipleResponse)
        ->setText(QStringLiteral("Insert &Multiple ") + i + QStringLiteral("s after here..."));
    FActions.at(secInsertBlankLine)->setText(QStringLiteral("Insert blank line after here"));
    FActions.at(secInsertMultipleBlankLines)->setText(QStringLiteral("Set number of lines..."));
    FActions.at(secDeleteQuestion)
        ->setText(QStringLiteral("Delete ") + q + QStringLiteral(" and ") + i + QStringLiteral("(s)"));
    FActions.at(secDeleteQuestionOnly)->setText(QStringLiteral("Delete ") + q + QStringLiteral(" Only"));
    FActions.at(secDeleteResponse)->setText(QStringLiteral("Delete ") + i);
    FActions.at(secRestoreQuestion)->setText(QStringLiteral("Undo Delete ") + q);
    FActions.at(secRestoreResponse)->setText(QStringLiteral("Undo Delete ") + i);
    FActions.at(secEditPosFeedback)->setText(s.PosFeedbackLabel);
    FActions.at(secEditNegFeedback)->setText(s.NegFeedbackLabel);
}

void TStnLayoutEditor::SyncActions()
{
    const TStnEditCommands enabled = FEditing->State().fEnabled;
    for (int i = 0; i < StnEditCommandCount; ++i) {
        FActions.at(i)->setEnabled(enabled.Contains(static_cast<TStnEditCommand>(i)));
    }
}

QPoint TStnLayoutEditor::SheetPoint(const QPoint& onPage) const
{
    const int scale = FPreview.Scale();
    // Undoes the zoom first, then converts pixels to sheet units, then takes the printer's
    // alignment out. Multiplying before the integer division keeps precision: at scale 150, x =
    // 301 gives 30100 / 150 = 200, while dividing first would give 2 * 100. The scale must not be
    // 0.
    const QPoint pixels(onPage.x() * 100 / scale, onPage.y() * 100 / scale);
    return FPrinter.UnscalePoint(FPrinter.RichEdit().PixelsToPoint(pixels));
}

void TStnLayoutEditor::DisplayArea(QMouseEvent& event)
{
    // With Shift held the info line and the menu stay as they are.
    if (event.modifiers().testFlag(Qt::ShiftModifier)) {
        return;
    }
    FEditing->DisplayArea(SheetPoint(event.position().toPoint()));
    SyncActions();
}

void TStnLayoutEditor::PreviewMouseDown(QMouseEvent& event)
{
    // Looks up the area under the click first, so that what follows acts on this position and not
    // on the last one hovered over.
    DisplayArea(event);
    if (FEditing->Locked()) {
        return;
    }
    // Set before the Shift test, so a Shift click resets it as well, though it does nothing more.
    // A locked layout has returned already and keeps its value.
    FEditing->State().fFeedback = setText;
    if (event.modifiers().testFlag(Qt::ShiftModifier)) {
        return;
    }
    const QPoint onPage = event.position().toPoint();
    if (event.button() == Qt::LeftButton) {
        // A scope guard, so that the menu matches the state even when EditAreaAt leaves with an
        // exception.
        const auto sync = qScopeGuard([this] { SyncActions(); });
        FEditing->EditAreaAt(SheetPoint(onPage));
    } else if (event.button() == Qt::RightButton) {
        // Hovering over the page behind the open menu must not move what its commands act on.
        FPreview.SetSaveMouseMoveEvent(FPreview.MouseMoveEvent());
        FPreview.SetMouseMoveEvent(nullptr);
        FPreview.PopupPageMenu(onPage);
        // Needed when the menu closes without a redraw, or hovering would stay dead. If a command
        // redrew the layout meanwhile, RedrawLayout has restored the handler and emptied the slot,
        // and nothing is left to do here.
        if (const auto saved = FPreview.SaveMouseMoveEvent()) {
            FPreview.SetMouseMoveEvent(saved);
            FPreview.SetSaveMouseMoveEvent(nullptr);
        }
    }
}

void TStnLayoutEditor::Run(TStnEditCommand command)
{
    // A command runs from the menu's signal: its failure ends as a message here.
    try {
        FEditing->Run(command);
    } catch (const ETwError& error) {
        ShowException(&FPreview, error);
    }
    // Reached after a reported ETwError too, since a failed command may have changed the state
    // before it threw. Other exceptions pass through and skip it.
    SyncActions();
}

int TStnLayoutEditor::CurrentPage() const
{
    return FPreview.CurrentPage();
}

void TStnLayoutEditor::SetMessage(const QString& message)
{
    FPreview.SetMessage(message);
}

void TStnLayoutEditor::RedrawLayout(int page)
{
    if (const auto saved = FPreview.SaveMouseMoveEvent()) {
        FPreview.SetMouseMoveEvent(saved);
        FPreview.SetSaveMouseMoveEvent(nullptr);
    }
    FPreview.Clear();
    FPreview.Bitmap().fill(Qt::white);
    {
        // The guard is declared after the painter and so runs before it is destroyed: the printer
        // gets its former canvas back and never keeps a pointer to a dead painter. The block ends
        // the painting before the preview goes on with the bitmap.
        QPainter painter(&FPreview.Bitmap());
        QPainter* const canvas = FPrinter.Canvas();
        FPrinter.SetCanvas(&painter);
        const auto restore = qScopeGuard([this, canvas] { FPrinter.SetCanvas(canvas); });
        FPrinter.PrintToCanvas();
    }
    FPreview.NewPage();
    FPreview.SetCurrentPage(page);
    // The settings may carry other labels after a change, so the captions are built anew. CheckFit
    // follows the drawing because it compares that drawing's unfit texts with the previous ones.
    SetCaptions();
    CheckFit();
}

// If "A" was cut before and now "A" and "B" are, only "B" is warned of and both are remembered. A
// text that fits again drops out of the list, so it is reported anew should it be cut later.
void TStnLayoutEditor::CheckFit()
{
    const QList<TUnfitText>& unfit = FPrinter.Engine().UnfitTexts();
    const QStringList described = FPrinter.DescribeUnfitTexts();
    QStringList added;
    QStringList texts;
    for (qsizetype i = 0; i < unfit.size(); ++i) {
        texts.append(unfit.at(i).Text);
        // Known by their texts: an item inserted above renumbers a text that was cut before.
        if (!FUnfit.contains(unfit.at(i).Text) && i < described.size()) {
            added.append(described.at(i));
        }
    }
    // Replaced before the warning is shown, so that a redraw during the message would compare with
    // the new list and not warn twice.
    FUnfit = texts;
    if (!added.isEmpty()) {
        FPrompts.Warning(UnfitTextsWarning(added));
    }
}

void TStnLayoutEditor::ShowPage()
{
    FPreview.Redraw();
}
