/*
 * Times the station print engine as it lays out one large station on an in-memory page, beside a
 * floor that measures the item and response texts of the same station one by one. Both benchmarks
 * create the application first, then build the station and a painter on a white image before the
 * timed loop, so none of that setup enters the figures. Both count 240 texts per iteration, which
 * makes their rates directly comparable.
 */
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "foundation/TwRichText.h"
#include "model/ClientDef.h"
#include "model/CustomItemList.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/OSCEStationDetail.h"
#include "sheets/frmOSCEStnPrint.h"
#include "BenchSupport.h"

namespace
{
    QGuiApplication& Application()
    {
        return BenchApplication<QGuiApplication>("bench_StnLayout");
    }

    // A form of 26 question areas with answer strips, and a station of 40 items with five responses each.
    struct TStation
    {
        TStation()
        {
            Sheet.fColumnWidth = 100;
            auto area = std::make_unique<TSheetArea>();
            area->fPerson = ptAll;
            area->fAreaKind = akResponse;
            area->fQuestion = true;
            area->fRect = {60, 60, 580, 100};
            area->fRespRect = {600, 60, 800, 100};
            area->fResponseNo = 1;
            area->fRepeatCount = 26;
            Sheet.AddArea(std::move(area));
            Detail.fStnStyle = ossInteractive;
            for (int i = 0; i < 40; ++i) {
                auto item = std::make_unique<TCustomOSCEItem>(&Detail);
                item->fText = BenchRtf("Item " + QByteArray::number(i + 1)
                                       + ": examines the patient's abdomen and explains each step (&Marks).");
                for (int j = 0; j < 5; ++j) {
                    TCustomOSCEResponse& response = item->AddResponse();
                    response.fText = BenchRtf("Response " + QByteArray::number(j + 1) + " of the item");
                    response.fPrintText = true;
                    // Both lists have two entries in the same order: Yes goes with 1, No with 0.
                    response.fTextList = {QStringLiteral("Yes"), QStringLiteral("No")};
                    response.fScoreList = {QStringLiteral("1"), QStringLiteral("0")};
                }
                Items.Append(std::move(item));
            }
        }

        TClientDef Sheet;
        TOSCEStationDetail Detail;
        // Declared after Detail because each item is constructed with Detail's address: members
        // are destroyed in reverse order, so Detail outlives the items.
        TCustomItemList<TCustomOSCEItem> Items;
        TCustomItemList<TCustomOSCEResponse> Specials;
    };

    QImage Page()
    {
        QImage image(794, 1123, QImage::Format_RGB32);
        // QImage leaves the pixels of a new image uninitialised, so the page is filled before
        // anything is painted on it.
        image.fill(Qt::white);
        return image;
    }

    void StationLayout(benchmark::State& state)
    {
        Application();
        TStation station;
        TTwRichText shared;
        TfrmOSCEStnPrint engine(shared);
        engine.SetStationDetail(&station.Detail);
        engine.SetStationItems(&station.Items);
        engine.SetStationSpecials(&station.Specials);
        engine.StationText = BenchRtf("Station introduction");
        // The one form serves as both the sheet and the client definition. The engine gets
        // addresses inside station, which is declared before it and so outlives it.
        engine.SetSheetDef(&station.Sheet);
        engine.SetClientDef(&station.Sheet);
        QImage image = Page();
        QPainter painter(&image);
        engine.SetCanvas(&painter);
        for (auto _ : state) {
            engine.PrintToCanvas();
            benchmark::DoNotOptimize(engine.PageNo());
        }
        // 40 items with one text of their own and five responses each: 40 * (1 + 5) = 240. The
        // station introduction is not counted.
        state.SetItemsProcessed(state.iterations() * 240);
    }

    // The floor: every text of the station measured once in a text rectangle.
    void MeasureTextsOnce(benchmark::State& state)
    {
        Application();
        TStation station;
        TTwRichText shared;
        TTwRichText source;
        QImage image = Page();
        QPainter painter(&image);
        QRect none;
        for (auto _ : state) {
            for (int i = 0; i < station.Items.Count(); ++i) {
                const TCustomOSCEItem& item = station.Items[i];
                // Index -1 stands for the item's own text and 0 to 4 for its responses, so each
                // item gives six measurements.
                for (int j = -1; j < item.Responses().Count(); ++j) {
                    source.LoadRtf(j < 0 ? item.fText : item.Responses()[j].fText);
                    QRect rect;
                    rect.setCoords(58, 58, 555, 1060);
                    shared.SetPageRect(rect);
                    shared.PrintRTFText(painter, true, none, source);
                    benchmark::DoNotOptimize(shared.PageRect());
                }
            }
        }
        state.SetItemsProcessed(state.iterations() * 240);
    }
} // namespace

BENCHMARK(StationLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(MeasureTextsOnce)->Unit(benchmark::kMillisecond);
