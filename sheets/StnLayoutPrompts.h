#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtNumeric>

#include "model/LabelFit.h"
#include "model/ModelDefs.h"
#include "model/ModelSets.h"

class QFont;
class TCustomOSCEItem;
class TCustomOSCEResponse;
class TOSCEStationDetail;
class TTopicList;
template <class T> class TCustomItemList;

// The values the item Scores dialog shows and gives back.
struct TStnItemScores
{
    QString Caption;
    float MaxScore = qQNaN();
    float WeightedScore = qQNaN();
    float PassMark = qQNaN();
    float BonusMarks = qQNaN();
    bool NoTickBox = false;
    // Shown only.
    float LowestScore = 0;
    float HighestScore = 0;
    int Topic = 0;
    QStringList GradeTexts;
    QStringList GradeScores;
    // How the dialog is offered: labels, whether the station has tick boxes for the person, the topics.
    QString QuestionLabel;
    QString TopicLabel;
    bool StationTickBoxes = false;
    const TTopicList* Topics = nullptr;
};

// What the response Scores dialog edits: a copy of the response, which the caller takes back on OK.
struct TStnResponseScores
{
    QString Caption;
    TCustomOSCEResponse* Response = nullptr;
    TOSCEStationDetail* StationDetail = nullptr;
    const TCustomItemList<TCustomOSCEItem>* StationItems = nullptr;
    // A special response of the station; a grade printed on the form beforehand.
    bool Special = false;
    bool PrePrinted = false;
    QString StationLabel;
    QString ItemLabel;
    bool EnhancedScoring = false;
    // The labels of the edited response that cannot print whole in its boxes on the sheet, and those that print
    // alike there.
    std::function<TLabelFit(TCustomOSCEResponse& response)> CheckLabels;
};

// What the layout window asks the person editing: a rich text, a number, a warning, and the Borders and the two
// Scores dialogs. The window opens the real ones; a test answers them itself.
class IStnLayoutPrompts
{
public:
    virtual ~IStnLayoutPrompts() = default;

    // The rich-text editor on the text, new text taking the font; true, with the text replaced, when it was
    // confirmed and the picture size policy lets the text be kept.
    virtual bool EditText(const QString& caption, QByteArray& text, const QFont& font) = 0;
    // A whole number; false when cancelled.
    virtual bool InputNumber(const QString& caption, const QString& prompt, int& value) = 0;
    virtual void Warning(const QString& text) = 0;
    virtual bool EditBorders(TBorder& style, TBorderLine& line, TBorderLineWidth& width) = 0;
    virtual bool EditItemScores(TStnItemScores& scores) = 0;
    virtual bool EditResponseScores(const TStnResponseScores& request) = 0;

protected:
    IStnLayoutPrompts() = default;
};

// What the layout window does for the editing: the page it shows, its info line, and the layout drawn again.
class IStnLayoutView
{
public:
    virtual ~IStnLayoutView() = default;

    virtual int CurrentPage() const = 0;
    virtual void SetMessage(const QString& message) = 0;
    // The whole layout drawn again, showing the page (the last one when there are fewer, 1 when there are none).
    virtual void RedrawLayout(int page) = 0;
    // The current page shown again as it is.
    virtual void ShowPage() = 0;

protected:
    IStnLayoutView() = default;
};
