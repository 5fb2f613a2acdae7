#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QString>

#include "model/ModelDefs.h"

struct TCandRespItem;

// The rules of the responses grid without the widgets: which boxes were marked, what a cell's colour means, how
// wide the columns are and what the totals come to.

// The marks of a response are in the current format ("#", status, one character per box) rather than the older
// one (the marked column numbers).
bool IsCurrentResponsesFormat(const QString& responses);
// Whether the box (from 0) of a response of boxCount boxes was marked. Current format: its character is there and
// is not "*" (a text too short for the box leaves it unmarked). Older format: its column number, counted from the
// right, occurs in the text.
bool IsBoxMarked(const QString& responses, int box, int boxCount);
// The stored marks were an error: status "<" or ">", or in the older format a missing or ">" text.
bool IsResponsesError(const QString& responses);
// The score of the marked boxes: their sum, or the last one's with takeLast. Box scores are in the fixed format.
double MarkedScore(const TCandRespItem& item);
// The value of several chosen box scores: their sum, or the last with takeLast; 0 for none.
double ChoiceValue(const QList<double>& chosen, bool takeLast);

// A score cell's value: none when the text is no number; a number-like text that does not convert gives 0.
std::optional<double> ScoreCellValue(const QString& text);
// A score as the grid shows it: 6 significant digits, at most 4 decimals, in the user's format.
QString FormatGridScore(double score);

// What a cell's colour says, in the order the rules are tried.
enum TRespCellColour : int
{
    rccFixed,
    rccError,
    rccCorrected,
    rccGradeChanged,
    rccNotScanned,
    rccScoreDiffers,
    rccScanned,
    rccEditable,
    rccHeader
};

// A grid row as the colour rules see it: a response row's item (none for a header row) and its two cells.
struct TRespRowView
{
    const TCandRespItem* Item = nullptr;
    QString TextCell;
    QString ScoreCell;
};

TRespCellColour CellColour(const TRespRowView& row, int column);

// The four column widths: 0.1 of the space for the score, 0.2 for the text, 0.1 for the boxes growing by 0.02 for
// every box above 5, times 2.5 when some box score has decimals, at most 0.6; the description takes the rest
// less twice the grid line width per column.
std::array<int, 4> ColumnWidths(int available, int gridLineWidth, int maxBoxes, bool boxDecimals);

// A response row as the totals see it.
struct TRespTotalRow
{
    // None when the row's score cell holds no number.
    std::optional<double> Score;
    bool ScoringEnabled = true;
    float InitialScore = 0;
    bool Grade = false;
};

struct TRespTotals
{
    double Score = 0;
    double Grade = 0;
    // Some grade row holds a number.
    bool HasGrade = false;
};

// The rows that have a score and whose scoring is enabled, each adding its score and initial score to
// the grade or the score total.
TRespTotals Totals(const QList<TRespTotalRow>& rows);

// Takes the definition's kind into the item when grade changes are allowed: GradeChanged when the stored grade
// flag differs from it, Grade from it.
void ApplyGradeKind(TCandRespItem& item, TResponseType kind, bool allowGradeChange);

// A character typed into the grid is taken: a digit, "<" or ">" (backspace is taken as a key).
bool IsAcceptedGridChar(QChar c);
