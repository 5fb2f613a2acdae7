/*
 * Times a scanner driver receiving one full sheet reply in chunks, against a floor that only
 * copies the same chunks. Each receive pass resets the driver, feeds the reply through an
 * in-memory link and checks that it arrived whole. Both loops cut their chunks with mid, so that
 * cost is in both figures.
 */
#include <cstring>

#include <benchmark/benchmark.h>

#include "scanning/Scanner.h"
#include "tests/scanning/MemoryLink.h"

namespace
{
    // What a serial device hands over at once at 38400 baud.
    constexpr int ChunkSize = 64;
    const char Stx = 2;
    const char Etx = 3;

    // The largest reply a sheet can have: a start character, rows of mark darkness and an end character.
    const QByteArray& SheetReply()
    {
        static const QByteArray reply = [] {
            QByteArray bytes(ScanBufferSize, '0');
            for (int i = 1; i < ScanBufferSize - 1; ++i) {
                // Gives the characters '0' to '?' (codes 48 to 63; i = 17 gives '1'), so no mark
                // byte can equal Stx or Etx.
                bytes[i] = static_cast<char>('0' + i % 16);
            }
            bytes[0] = Stx;
            bytes[ScanBufferSize - 1] = Etx;
            return bytes;
        }();
        return reply;
    }

    class TFramedScanner final : public TScanner
    {
    public:
        explicit TFramedScanner(ISerialLink* link)
            : TScanner(link)
        {
            fStartChars = QByteArray(1, Stx);
            fEndDocChars = QByteArray(1, Etx);
        }

        void RequestSheetBuffer() override
        {
            // Nothing is sent: the benchmark feeds the reply itself, so a request only makes the
            // driver ready for the next sheet.
            ResetSheetReceive();
        }
    };

    void BM_ReceiveSheet(benchmark::State& state)
    {
        TMemoryLink link;
        TFramedScanner driver(&link);
        const QByteArray& reply = SheetReply();
        for (auto _ : state) {
            driver.RequestSheetBuffer();
            for (qsizetype at = 0; at < reply.size(); at += ChunkSize) {
                link.Feed(reply.mid(at, ChunkSize));
            }
            // Tested each pass, so a sheet cut short is not timed as a good one.
            if (!driver.GotSheet() || driver.GetEnd() != ScanBufferSize + 1) {
                state.SkipWithError("the sheet was not received whole");
                break;
            }
        }
        state.SetBytesProcessed(state.iterations() * reply.size());
    }

    // The floor: the same bytes copied chunk by chunk into a buffer.
    void BM_CopySheet(benchmark::State& state)
    {
        const QByteArray& reply = SheetReply();
        QByteArray buffer(ScanBufferSize, ' ');
        for (auto _ : state) {
            for (qsizetype at = 0; at < reply.size(); at += ChunkSize) {
                const QByteArray chunk = reply.mid(at, ChunkSize);
                // The last chunk may be shorter than ChunkSize. Copying its own size keeps within
                // the buffer, which is as long as the reply.
                std::memcpy(buffer.data() + at, chunk.constData(), static_cast<size_t>(chunk.size()));
            }
            benchmark::DoNotOptimize(buffer.data());
        }
        state.SetBytesProcessed(state.iterations() * reply.size());
    }
} // namespace

BENCHMARK(BM_ReceiveSheet);
BENCHMARK(BM_CopySheet);
