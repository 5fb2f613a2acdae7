#pragma once

#include <memory>

#include <QByteArray>
#include <QPoint>
#include <QString>

#include "model/ModelDefs.h"
#include "sheets/StnEditState.h"

class IStnLayoutPrompts;
class IStnLayoutView;
class TCustomOSCEItem;
class TCustomOSCEResponse;
class TOSCEStation;
class TOSCEStationDetail;
class TSheetArea;
class TfrmOSCEStnPrint;
class TStationPrint;
struct TStnPrintSettings;
template <class T> class TCustomItemList;

// Editing a station's sheet in place, in the page preview of its layout: what lies under a point of the sheet,
// which page-menu commands apply there, and the edits themselves (texts, scores, borders, items and responses
// inserted, deleted and restored, answer rows). It changes the station in memory that the station printer lays
// out, asks through the prompts and has the view draw the layout again; the state lives on the layout.
//
// Points are in 1/100 inch on the sheet, as the areas are. An item, response, special or grade holds an area when
// the area's number lies between its first and last area and it landed on the page in question.
class TStnLayoutEditing final
{
public:
    // The printer's station, person and layout as the last PrintToCanvas set them up; none owned.
    TStnLayoutEditing(TStationPrint& printer, IStnLayoutView& view, IStnLayoutPrompts& prompts);
    ~TStnLayoutEditing();
    TStnLayoutEditing(const TStnLayoutEditing&) = delete;
    TStnLayoutEditing& operator=(const TStnLayoutEditing&) = delete;

    TStnEditState& State() const;
    // The layout may not be changed.
    bool Locked() const;

    // The area under the point: a text area, else the area whose answer strip holds it (onStrip).
    TSheetArea* AreaAt(const QPoint& point, bool& onStrip) const;
    // Hover: names what lies under the point in the info line and opens the commands that apply there.
    void DisplayArea(const QPoint& point);
    // Click: edits the text under the point, or the scores of the response whose answer strip it is.
    void EditAreaAt(const QPoint& point);
    void EditAreaText(bool onStrip);

    // The page-menu commands.
    void Run(TStnEditCommand command);
    void InsertQuestion();
    // True when a response was inserted.
    bool InsertResponse();
    void InsertMultipleResponses();
    void InsertBlankLine();
    void SetNumberOfLines();
    void DeleteQuestion();
    void DeleteQuestionOnly();
    void DeleteResponse();
    void UndoDeleteQuestion();
    void UndoDeleteResponse();
    void EditBorders();
    void EditScores();
    void EditPositiveFeedback();
    void EditNegativeFeedback();
    // The scores of a response (a normal one, a special or a grade); true when changed.
    bool EditResponseScores(const QString& caption, TCustomOSCEResponse& response, TResponseType kind);
    // The whole layout drawn again on the page shown.
    void RedrawPreview();

    // The numbers at the start of item texts (from the item at that index) and of response texts (from the response
    // at that index of the item, on into the following items) changed by delta while they run on consecutively.
    void RenumberItems(int fromItem, int delta);
    void RenumberResponses(int item, int fromResponse, int delta);
    // The most answer rows a response may take.
    int MaxBlankLines() const;

private:
    TfrmOSCEStnPrint& Engine() const;
    const TStnPrintSettings& Settings() const;
    TOSCEStation& Station() const;
    TOSCEStationDetail& Detail() const;
    TCustomItemList<TCustomOSCEItem>& Items() const;
    bool ResponsesOnly() const;
    bool Holds(int firstArea, int lastArea, int page, const TSheetArea& area) const;
    bool IsIntroduction(const TSheetArea& area, bool onStrip) const;
    bool MayAddResponses(const TCustomOSCEItem& item) const;
    QString ItemNumber(int item) const;
    QString ResponseNumber(int response) const;
    TCustomOSCEItem* CurrentItem() const;
    TCustomOSCEResponse* CurrentResponse() const;
    QByteArray& TextOf(TCustomOSCEItem& item) const;
    QByteArray& TextOf(TCustomOSCEResponse& response) const;
    // The kept copy freed and both undo commands closed.
    void FreeUndo();
    void ApplyTabs(QByteArray& text) const;
    void RememberTabs(const QByteArray& text);
    std::unique_ptr<TCustomOSCEItem> NewItem() const;
    std::unique_ptr<TCustomOSCEItem> CopyItem(const TCustomOSCEItem& item) const;
    void RebuildSpecialsFromGrades(const TCustomOSCEResponse& grade);
    void ScoresChanged();

    TStationPrint& FPrinter;
    IStnLayoutView& FView;
    IStnLayoutPrompts& FPrompts;
};
