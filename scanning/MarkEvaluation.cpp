/*
 * Reduces the boxes of one response to a single result by going through them in order and carrying
 * a status from "<" (nothing yet) to "#" (valid) and possibly ">" (ambiguous). The item's
 * MultiMark and TakeLast settings choose how a further mark is combined with what was found
 * before.
 */
#include "scanning/MarkEvaluation.h"

#include <QString>

#include "foundation/NumberFormat.h"
#include "scanning/RespList.h"

QChar EvaluateMarks(TCandRespItem& item, const std::function<TBoxMark(int box)>& readBox, int minDiff)
{
    item.Score = 0;
    item.Text.clear();
    QChar status = QLatin1Char('<');
    QString marks;
    for (int box = 0; box < item.BoxCount(); ++box) {
        const TBoxMark read = readBox(box);
        // Both signs for an empty box become "*", so Responses holds one character per box and the
        // position tells the box.
        const char mark = read.Mark == ' ' || read.Mark == '<' ? '*' : read.Mark;
        marks += QLatin1Char(mark);
        if (mark == '*') {
            continue;
        }
        // ScoreList needs an entry for each marked box, while a TextList that is too short just
        // gives an empty text.
        const float score = float(FixedNumberFormat().toDouble(item.ScoreList.at(box).trimmed()));
        const QString text = box < item.TextList.size() ? item.TextList.at(box) : QString();
        if (item.MultiMark) {
            // TakeLast affects only the score here; the texts of the marked boxes are still joined
            // with commas.
            item.Score = item.TakeLast ? score : item.Score + score;
            if (!item.Text.isEmpty()) {
                item.Text += QLatin1Char(',');
            }
            item.Text += text;
            status = QLatin1Char('#');
        } else if (item.TakeLast) {
            item.Score = score;
            item.Text = text;
            status = QLatin1Char('#');
        } else if (status == QLatin1Char('<')) {
            item.Score = score;
            item.Text = text;
            item.Density = read.Density;
            status = QLatin1Char('#');
        } else if (status == QLatin1Char('#')) {
            // With a first density of 8 and minDiff 3, a second mark of 12 replaces it, 5 to 11 is
            // ambiguous and 4 is ignored. Once the status is ">" no branch matches, so later boxes
            // change nothing but the marks text.
            if (int(read.Density) > int(item.Density) + minDiff) {
                item.Score = score;
                item.Text = text;
                item.Density = read.Density;
            } else if (int(read.Density) >= int(item.Density) - minDiff) {
                item.Score = 0;
                item.Text = QStringLiteral(">");
                item.Density = read.Density;
                status = QLatin1Char('>');
            }
        }
    }
    item.Scanned = true;
    if (status != QLatin1Char('#')) {
        // An unmarked response gets the text "<" and keeps the score 0 set at the start.
        item.Text = status;
    }
    item.Responses = QLatin1Char('#') + status + marks;
    return status;
}
