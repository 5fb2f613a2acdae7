/*
 * Builds in memory a small reader form and a station's data, so that layout tests can run the
 * print engine without loading anything. The constructor fills the form; a test then adds items,
 * responses and specials, and asks for an engine that is handed the addresses of these same
 * members. The fixture must therefore outlive each engine it makes. Between layouts, resetting the
 * landings keeps results of an earlier run from passing for new ones.
 */
#include "tests/sheets/StnLayoutFixture.h"

#include "foundation/Rounding.h"
#include "sheets/StnTextPrinter.h"
#include "sheets/frmOSCEStnPrint.h"

TStnLayoutFixture::TStnLayoutFixture()
{
    Sheet.fDescription = QStringLiteral("Fixture form");
    Sheet.fColumnWidth = 100;
    AddArea(akSpecial, false, {60, 50, 580, 90}, {600, 50, 800, 90}, 101);
    AddArea(akSpecial, false, {60, 90, 580, 130}, {600, 90, 800, 130}, 102);
    AddArea(akGrade, false, {60, 140, 580, 180}, {600, 140, 800, 180}, 201);
    // Built by hand because AddArea fixes the repeat count at 1. This single area stands for all
    // ten: its rectangle 200..240 repeated ten times at a height of 40 ends at 600.
    auto questions = std::make_unique<TSheetArea>();
    questions->fPerson = ptAll;
    questions->fAreaKind = akResponse;
    questions->fQuestion = true;
    questions->fRect = {60, FirstQuestionTop, 580, FirstQuestionTop + AreaHeight};
    questions->fRespRect = {600, FirstQuestionTop, 800, FirstQuestionTop + AreaHeight};
    questions->fResponseNo = 1;
    questions->fRepeatCount = QuestionAreas;
    Sheet.AddArea(std::move(questions));
    Detail.fStnStyle = ossInteractive;
}

void TStnLayoutFixture::AddArea(TAreaKind kind,
                                bool question,
                                const TSheetRect& rect,
                                const TSheetRect& respRect,
                                int responseNo)
{
    auto area = std::make_unique<TSheetArea>();
    area->fPerson = ptAll;
    area->fAreaKind = kind;
    area->fQuestion = question;
    area->fRect = rect;
    area->fRespRect = respRect;
    area->fResponseNo = responseNo;
    area->fRepeatCount = 1;
    Sheet.AddArea(std::move(area));
}

TCustomOSCEItem& TStnLayoutFixture::AddItem(const QString& text)
{
    auto item = std::make_unique<TCustomOSCEItem>(&Detail);
    // Taken before the append, so numbering starts at 0 and follows list order.
    item->fItemNo = Items.Count();
    item->fText = text.toUtf8();
    item->SetBorderStyle({});
    return Items.Append(std::move(item));
}

TCustomOSCEResponse& TStnLayoutFixture::AddResponse(TCustomOSCEItem& item, const QString& text, int options)
{
    TCustomOSCEResponse& response = item.AddResponse();
    response.fText = text.toUtf8();
    response.fPrintText = true;
    // Three options give the texts "A", "B", "C" with the scores "0", "1", "2"; both lists stay
    // equally long.
    for (int i = 0; i < options; ++i) {
        response.fTextList.append(QString(QChar(u'A' + i)));
        response.fScoreList.append(QString::number(i));
    }
    return response;
}

TCustomOSCEResponse& TStnLayoutFixture::AddSpecial(const QString& text, TResponseType kind)
{
    auto special = std::make_unique<TCustomOSCEResponse>();
    // Items count from 0, so -1 cannot be mistaken for the number of a real item.
    special->fItemNo = -1;
    special->fKind = kind;
    special->fText = text.toUtf8();
    return Specials.Append(std::move(special));
}

void TStnLayoutFixture::ResetLandings()
{
    Detail.fFirstArea = -1;
    Detail.fLastArea = -1;
    const auto reset = [](TCustomOSCEResponse& response) {
        response.fPage = -1;
        response.fFirstArea = -1;
        response.fLastArea = -1;
        response.fLastResp = -1;
        // A grade keeps the response number it is pinned to.
        if (response.fKind != rtGrade) {
            response.fFirstResp = -1;
        }
    };
    for (int i = 0; i < Items.Count(); ++i) {
        Items[i].fPage = -1;
        Items[i].fFirstArea = -1;
        Items[i].fLastArea = -1;
        for (int j = 0; j < Items[i].Responses().Count(); ++j) {
            reset(Items[i].Responses()[j]);
        }
    }
    for (int i = 0; i < Specials.Count(); ++i) {
        reset(Specials[i]);
    }
}

// Ownership of the text printer passes to the engine, while station data and form stay with the
// fixture.
std::unique_ptr<TfrmOSCEStnPrint> TStnLayoutFixture::MakeEngine(std::unique_ptr<IStnTextPrinter> text)
{
    auto engine = std::make_unique<TfrmOSCEStnPrint>(std::move(text));
    engine->SetStationDetail(&Detail);
    engine->SetStationItems(&Items);
    engine->SetStationSpecials(&Specials);
    engine->StationText = Intro;
    engine->SetSheetDef(&Sheet);
    engine->SetClientDef(&Sheet);
    return engine;
}

QImage WhitePage(int dpi)
{
    const QSize page = PaperSizeSheetUnits(twsA4);
    // Sheet units are 1/100 inch, hence the division: at 200 dpi a width of 827 becomes 1654
    // pixels.
    QImage image(static_cast<int>(RoundHalfEvenToInt(page.width() * dpi / 100.0)),
                 static_cast<int>(RoundHalfEvenToInt(page.height() * dpi / 100.0)),
                 QImage::Format_RGB32);
    // QImage stores its resolution per metre: 100 dpi / 0.0254 = 3937.
    const int dotsPerMeter = static_cast<int>(RoundHalfEvenToInt(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage holds uninitialised pixels, so the fill is what makes the page white.
    image.fill(Qt::white);
    return image;
}
