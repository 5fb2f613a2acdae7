#pragma once

#include <functional>

#include <QChar>

struct TCandRespItem;

// One box as the reader saw it: the character read (a space or "<" for an empty box) and its darkness.
struct TBoxMark
{
    char Mark = ' ';
    quint8 Density = 0;
};

// Turns the marks read for a response's boxes into its score, text and Responses text, the response then counting
// as scanned. Several marks count together for a response that takes several (summed, or the last with
// TakeLast); for a response of one mark a darker mark by more than minDiff replaces the first, a mark within
// minDiff of it makes the response ambiguous (score 0, text ">"), a lighter one is ignored. Gives the status:
// "#" a valid mark, "<" none, ">" marks that cannot be told apart.
QChar EvaluateMarks(TCandRespItem& item, const std::function<TBoxMark(int box)>& readBox, int minDiff);
