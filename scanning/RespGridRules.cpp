/*
 * Derives what the responses grid shows from the stored marks, the box scores and the cell texts.
 * MarkedScore finds the marked boxes and reduces them to one value, which CellColour compares with
 * the score cell to show a difference. Box scores are read in the fixed number format, but score
 * cells are read and written in the user's. The functions keep no state between calls.
 */
#include "scanning/RespGridRules.h"

#include <algorithm>
#include <cmath>

#include "foundation/NumberFormat.h"
#include "foundation/Rounding.h"
#include "model/CandResp.h"
#include "model/TextChecks.h"
#include "scanning/RespList.h"

namespace
{
    // The "#" and the status character come before the boxes.
    constexpr int MarksStart = 2;

    double BoxScore(const TCandRespItem& item, int box)
    {
        return FixedNumberFormat().toDouble(item.ScoreList.at(box).trimmed());
    }

    bool SameTo8Decimals(double a, double b)
    {
        // Rounding first hides binary fractions: 0.1 + 0.2 counts as equal to 0.3.
        return RoundHalfEven(a, 8) == RoundHalfEven(b, 8);
    }
} // namespace

bool IsCurrentResponsesFormat(const QString& responses)
{
    return responses.startsWith(QLatin1Char('#'));
}

bool IsBoxMarked(const QString& responses, int box, int boxCount)
{
    if (box < 0 || box >= boxCount) {
        return false;
    }
    if (IsCurrentResponsesFormat(responses)) {
        // Box 1 of "##*1*" is the character at index 3, "1", so it is marked.
        const int at = MarksStart + box;
        return at < responses.size() && responses.at(at) != QLatin1Char('*');
    }
    // Of 5 boxes, box 0 looks for "5" and box 4 for "1".
    return responses.contains(QString::number(boxCount - box));
}

bool IsResponsesError(const QString& responses)
{
    if (IsCurrentResponsesFormat(responses)) {
        return responses.size() > 1 && (responses.at(1) == QLatin1Char('<') || responses.at(1) == QLatin1Char('>'));
    }
    return TCandResp::IsErrorInResponse(responses);
}

double MarkedScore(const TCandRespItem& item)
{
    QList<double> marked;
    for (int box = 0; box < item.BoxCount(); ++box) {
        if (IsBoxMarked(item.Responses, box, item.BoxCount())) {
            marked.append(BoxScore(item, box));
        }
    }
    // The scores were gathered in box order, so "last" means the highest marked box. With scores
    // 0, 1, 2, 3 and boxes 1 and 3 marked, the result is 4, or 3 with TakeLast.
    return ChoiceValue(marked, item.TakeLast);
}

double ChoiceValue(const QList<double>& chosen, bool takeLast)
{
    if (chosen.isEmpty()) {
        return 0;
    }
    if (takeLast) {
        return chosen.last();
    }
    double sum = 0;
    for (const double value : chosen) {
        sum += value;
    }
    return sum;
}

std::optional<double> ScoreCellValue(const QString& text)
{
    if (!IsNumberText(text)) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = UserNumberFormat().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

QString FormatGridScore(double score)
{
    QLocale format = UserNumberFormat();
    format.setNumberOptions(QLocale::OmitGroupSeparator);
    // The two limits work together: 0.123456 is cut to 0.1235 by the decimals, and 1234.56789 to
    // 1234.57 by the six digits.
    return format.toString(RoundHalfEven(score, 4), 'g', 6);
}

TRespCellColour CellColour(const TRespRowView& row, int column)
{
    const TCandRespItem* item = row.Item;
    if (item == nullptr) {
        return rccHeader;
    }
    const bool descriptionOrBoxes = column <= 1;
    if (item->Scanned && descriptionOrBoxes && TCandResp::IsErrorInResponse(row.TextCell)) {
        return rccError;
    }
    // The stored marks were an error but the text cell no longer is, so someone has replaced it.
    // The order of these two tests is what separates a corrected error from an open one.
    if (item->Scanned && descriptionOrBoxes && IsResponsesError(item->Responses)) {
        return rccCorrected;
    }
    // This applies to every column and comes before the test for an unscanned row, so a changed
    // grade shows there too.
    if (item->GradeChanged) {
        return rccGradeChanged;
    }
    if (!item->Scanned) {
        return rccNotScanned;
    }
    if (descriptionOrBoxes) {
        const std::optional<double> score = ScoreCellValue(row.ScoreCell);
        // A score cell without a number is not compared and falls through to rccScanned.
        if (score && !SameTo8Decimals(*score, MarkedScore(*item))) {
            return rccScoreDiffers;
        }
        return rccScanned;
    }
    return rccEditable;
}

std::array<int, 4> ColumnWidths(int available, int gridLineWidth, int maxBoxes, bool boxDecimals)
{
    // With 8 boxes the share is 0.16, or 0.4 with decimals, which is 400 of 1000 available. At a
    // line width of 1 the description then gets 1000 - 400 - 200 - 100 - 8 = 292.
    double boxShare = 0.1 + 0.02 * std::max(0, maxBoxes - 5);
    if (boxDecimals) {
        boxShare *= 2.5;
    }
    boxShare = std::min(boxShare, 0.6);
    std::array<int, 4> widths {};
    widths[3] = int(RoundHalfEvenToInt(available * 0.1));
    widths[2] = int(RoundHalfEvenToInt(available * 0.2));
    widths[1] = int(RoundHalfEvenToInt(available * boxShare));
    widths[0] = std::max(0, available - widths[1] - widths[2] - widths[3] - 4 * 2 * gridLineWidth);
    return widths;
}

TRespTotals Totals(const QList<TRespTotalRow>& rows)
{
    TRespTotals totals;
    for (const TRespTotalRow& row : rows) {
        // This asks whether a score is present, not whether it is nonzero: a score of 0 still
        // brings in its initial score and sets HasGrade on a grade row.
        if (!row.Score || !row.ScoringEnabled) {
            continue;
        }
        if (row.Grade) {
            totals.Grade += *row.Score + row.InitialScore;
            totals.HasGrade = true;
        } else {
            totals.Score += *row.Score + row.InitialScore;
        }
    }
    return totals;
}

void ApplyGradeKind(TCandRespItem& item, TResponseType kind, bool allowGradeChange)
{
    if (!allowGradeChange) {
        return;
    }
    const bool grade = kind == rtGrade;
    // The comparison must come before Grade is overwritten. A second call with the same kind finds
    // both equal and clears GradeChanged.
    item.GradeChanged = grade != item.Grade;
    item.Grade = grade;
}

bool IsAcceptedGridChar(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('<') || c == QLatin1Char('>');
}
