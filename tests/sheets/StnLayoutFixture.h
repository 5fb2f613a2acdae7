#pragma once

#include <memory>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "model/ClientDef.h"
#include "model/CustomItemList.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/OSCEStationDetail.h"

class IStnTextPrinter;
class TfrmOSCEStnPrint;

// A small reader form and a station to lay out on it, in 1/100 inch:
// - two special areas (numbers 1, 2; response numbers 101, 102) at the top,
// - one grade area (number 3; response number 201),
// - ten question areas of 40 (numbers 4 to 13; response numbers 1 to 10) from 200 to 600, each with a text
//   rectangle 60..580 and an answer strip 600..800 of two columns of 100.
// The definition serves as both sheet and client definition.
struct TStnLayoutFixture
{
    static constexpr int FirstQuestionTop = 200;
    static constexpr int AreaHeight = 40;
    static constexpr int QuestionAreas = 10;

    TStnLayoutFixture();

    // Areas beyond the fixture's, appended in order.
    void AddArea(TAreaKind kind, bool question, const TSheetRect& rect, const TSheetRect& respRect, int responseNo);

    TCustomOSCEItem& AddItem(const QString& text);
    // A normal response with the given number of options ("A", "B", ...), printing their texts.
    TCustomOSCEResponse& AddResponse(TCustomOSCEItem& item, const QString& text, int options);
    TCustomOSCEResponse& AddSpecial(const QString& text, TResponseType kind);
    // Every landing set to -1 (a grade's pinned response number excepted), so that a landing left alone shows.
    void ResetLandings();

    // An engine over the fixture drawing on the canvas through the given text printer; the caller sets the
    // canvas.
    std::unique_ptr<TfrmOSCEStnPrint> MakeEngine(std::unique_ptr<IStnTextPrinter> text);

    TClientDef Sheet;
    TOSCEStationDetail Detail;
    TCustomItemList<TCustomOSCEItem> Items;
    TCustomItemList<TCustomOSCEResponse> Specials;
    QByteArray Intro = QByteArrayLiteral("Introduction");
};

// A white page of A4 at the given resolution (100 dots per inch: one pixel per 1/100 inch).
QImage WhitePage(int dpi = 100);
