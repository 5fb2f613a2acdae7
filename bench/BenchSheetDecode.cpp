/*
 * Measures reading 2,000 fields from one sheet image held in memory: field by field through the
 * scanner driver, as a whole through TSheet, and in a bare loop over the driver's buffer. TBench
 * prepares the decoded family and feeds the image in once, outside the timed loops, so receiving
 * is not measured. All three count the same number of fields per pass, which makes their rates
 * directly comparable.
 */
#include <benchmark/benchmark.h>

#include "scanning/BufferScanField.h"
#include "scanning/Decode.h"
#include "scanning/DecodeRoutines.h"
#include "scanning/NCSScanner.h"
#include "scanning/Sheet.h"
#include "tests/scanning/DecodeLines.h"
#include "tests/scanning/MemoryLink.h"
#include "tests/scanning/NCSReader.h"

namespace
{
    constexpr int FieldCount = 2000;
    // Each field takes two tracks, so a row holds half as many fields as tracks.
    constexpr int FieldsPerRow = TNCSScanner::Tracks / 2;
    constexpr int Rows = 125;

    // A one-page family of 2,000 two-position fields along the tracks, 24 to a row.
    QStringList Family()
    {
        DecodeLines::TPage page;
        page.Front = Rows;
        page.Length = FieldCount;
        QStringList lines {DecodeLines::P(page)};
        for (int i = 0; i < FieldCount; ++i) {
            // Rows and tracks count from 1, and the track is the higher of the field's two. Field
            // 0 lies at row 1, track 2; field 1999 at row 84, track 16, so the remaining rows
            // carry marks but no fields.
            lines.append(DecodeLines::Field('H',
                                            i == 0 ? QStringLiteral("1") : QStringLiteral("+"),
                                            i / FieldsPerRow + 1,
                                            (i % FieldsPerRow + 1) * 2,
                                            QStringLiteral("AB")));
        }
        return lines;
    }

    // A sheet image with a mark in about every third cell.
    QByteArray SheetReply()
    {
        TNCSReader::TImage image;
        for (int row = 0; row < Rows; ++row) {
            QByteArray cells = TNCSReader::Row();
            for (int track = 0; track < TNCSScanner::Tracks; ++track) {
                // Adding the row shifts the pattern: row 0 is marked at tracks 0, 3 and 6, row 1
                // at 2, 5 and 8.
                cells[track] = (row + track) % 3 == 0 ? 'C' : '2';
            }
            image.Front.append(cells);
        }
        return TNCSReader::Encode(ncsTarnwick, image);
    }

    // A driver whose replies come from memory. It keeps its own typed pointer to the link so that
    // it can call Feed, and does not own it.
    class TFedNCS final : public TNCSScanner
    {
    public:
        explicit TFedNCS(TMemoryLink* link)
            : TNCSScanner(link)
            , FLink(link)
        {
            // Must name the same model that SheetReply encodes for.
            SetConfig(ncsTarnwick);
            SetChars();
        }

        void Receive(const QByteArray& reply)
        {
            // The receive state is reset before the reply is fed in, and only then is the data
            // processed.
            ResetSheetReceive();
            FLink->Feed(reply);
            GotSheetData(false);
        }

        const QByteArray& Buffer() const
        {
            return fBuffer;
        }

    private:
        TMemoryLink* FLink;
    };

    struct TBench
    {
        TBench()
        {
            sheet.SetDecodeList(Family());
            sheet.Decode().Process();
            auto owned = std::make_unique<TFedNCS>(&link);
            // Taken before the move, which empties the unique_ptr. The pointer is borrowed and
            // must not be deleted here.
            driver = owned.get();
            sheet.SetScanner(std::move(owned));
            driver->Receive(SheetReply());
        }

        // Declared before the sheet and so destroyed after it, which keeps the link alive for as
        // long as the scanner that points to it.
        TMemoryLink link;
        TSheet sheet;
        TFedNCS* driver = nullptr;
    };

    void BM_DecodeFields(benchmark::State& state)
    {
        TBench bench;
        auto& fields = bench.sheet.Decode().Fields();
        for (auto _ : state) {
            for (auto& field : fields) {
                // Clears the previous result so that each pass starts from the same state.
                field->fValue = ' ';
                bench.driver->DecodeField(*field, Rows);
            }
            benchmark::DoNotOptimize(fields.front()->fValue);
        }
        state.SetItemsProcessed(state.iterations() * FieldCount);
    }

    void BM_BufferDecode(benchmark::State& state)
    {
        TBench bench;
        for (auto _ : state) {
            if (!bench.sheet.BufferDecode()) {
                // After SkipWithError the loop has to be left explicitly.
                state.SkipWithError("the sheet was not decoded");
                break;
            }
            bench.sheet.AllSheetsRead();
        }
        state.SetItemsProcessed(state.iterations() * FieldCount);
    }

    // The floor: the same cells read from the buffer in a plain loop.
    void BM_ReadCells(benchmark::State& state)
    {
        TBench bench;
        const QByteArray& buffer = bench.driver->Buffer();
        for (auto _ : state) {
            int sum = 0;
            for (int i = 0; i < FieldCount; ++i) {
                // The buffer holds the rows in reverse: field 0, on family row 1, is read from row
                // 125, the last block of Tracks bytes.
                const int row = Rows - i / FieldsPerRow;
                const int track = (i % FieldsPerRow + 1) * 2;
                sum += HexToValue(buffer.at((row - 1) * TNCSScanner::Tracks + track - 1));
                sum += HexToValue(buffer.at((row - 1) * TNCSScanner::Tracks + track - 2));
            }
            benchmark::DoNotOptimize(sum);
        }
        state.SetItemsProcessed(state.iterations() * FieldCount);
    }
} // namespace

BENCHMARK(BM_DecodeFields);
BENCHMARK(BM_BufferDecode);
BENCHMARK(BM_ReadCells);
