#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QtNumeric>

#include "foundation/PrintTypes.h"
#include "model/ModelDefs.h"
#include "model/ModelSets.h"

// What the caller of the station sheet layout sets before each station: whose sheet, the paper, the fonts and
// numbering, the layout switches, the examination's labels and the defaults that items and responses inherit.
struct TStnPrintSettings
{
    TPersonType Person = ptCandidate;
    // Selects the sheet definition's page image.
    int StationNo = 0;
    TTwPaperSize PaperSize = twsA4;
    // Draw the sheet definition's page image under the layout on every new page.
    bool PrintImage = false;
    // The font of new texts; the font of the labels inside the response boxes.
    QFont DefaultFont;
    QFont ReadAreaFont;
    TNumberStyle ItemNumbering = nsNone;
    QString ItemSeparator;
    // Keep an item and all its responses on one page.
    bool KeepTogether = false;
    // Trailing blanks and blank lines are not measured.
    bool StripSpaces = false;
    // Each option's score is printed in its box instead of its text.
    bool ShowScores = false;
    // The layout may not be edited; new responses allow several marks.
    bool Locked = false;
    bool Extended = false;
    // A text's end is probed exactly at the end instead of 1/100 inch above it, so a text ending on an area
    // boundary counts in the area below.
    bool LegacyDesigner = false;
    // Diagnostic frames around every area and every placed text.
    bool DrawRegionFrames = false;
    // Fills answer strips that hold no answers.
    QColor ShadingColor = QColor(0xC0, 0xC0, 0xC0);
    QString StationLabel;
    QString QuestionLabel;
    QString ItemLabel;
    QString TopicLabel;
    QString PosFeedbackLabel = QStringLiteral("Positive Feedback");
    QString NegFeedbackLabel = QStringLiteral("Negative Feedback");
    // Used where the station or the item says bsDefault, and the last fallbacks of a response's border.
    TBorder DefaultHeaderBorder;
    TBorder DefaultQuestionBorder;
    TBorderLine DefaultBorderLine = blContinuous;
    TBorderLineWidth DefaultBorderLineWidth = blwThin;
    TResponseBorderStyle DefaultResponseBorderStyle = rbsNone;
    // The examination's item defaults, shown and kept by the score editor.
    float DefaultQnMaxScore = qQNaN();
    float DefaultQnPassMark = qQNaN();
    float DefaultQnWeightedScore = qQNaN();
    // First-line indent of new item and response texts, in cm.
    float QuestionIndent = 0;
    float ResponseIndent = 0;
    bool EnhancedScoring = false;
    // How far the areas of a default definition move down.
    int TopOffset = 0;
};
