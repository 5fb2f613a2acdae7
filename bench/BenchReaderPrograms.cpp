#include <benchmark/benchmark.h>

#include "scanning/AxiomeConversion.h"
#include "scanning/Decode.h"
#include "scanning/ScantronConversion.h"
#include "tests/scanning/DecodeLines.h"

namespace
{
    constexpr int FieldCount = 2000;
    constexpr int FieldsPerRow = 12;

    // A one-page family of 2,000 four-position answer fields along the tracks, 12 to a row, with a common area of
    // document code, skew, black and white fields before the page, and half of the answers in repeated groups.
    QStringList Family()
    {
        DecodeLines::TPage page;
        page.Front = 200;
        page.Start = 7;
        page.Length = FieldCount;
        page.Skew = 1;
        page.Black = 1;
        page.White = 1;
        page.DocCodeField = 1;
        page.DocCodeCount = 2;
        page.Code = QStringLiteral("37");
        QStringList lines {QStringLiteral("NAME Bench"),
                           DecodeLines::R(2, 2, 1, 1, 6, false),
                           DecodeLines::Field('H', QStringLiteral("1"), 1, 9, QStringLiteral("1248")),
                           DecodeLines::Field('H', QStringLiteral("2"), 1, 13, QStringLiteral("1248")),
                           DecodeLines::Field('V', QStringLiteral("3"), 1, 1, QStringLiteral("1")),
                           DecodeLines::Field('V', QStringLiteral("4"), 1, 48, QStringLiteral("1")),
                           DecodeLines::Field('H', QStringLiteral("5"), 2, 1, QStringLiteral("1")),
                           DecodeLines::Field('H', QStringLiteral("6"), 3, 1, QStringLiteral("1")),
                           DecodeLines::P(page)};
        for (int i = 0; i < FieldCount / 2; ++i) {
            lines.append(DecodeLines::Field(
                'H', QStringLiteral("+"), i / FieldsPerRow + 5, (i % FieldsPerRow) * 4 + 4, QStringLiteral("ABCD")));
        }
        // The other half as groups of one row of twelve fields, repeated down the page.
        const int groups = FieldCount / 2 / FieldsPerRow;
        lines.append(QStringLiteral("G"));
        lines.append(QStringLiteral("G"));
        lines.append(DecodeLines::Field('H', QStringLiteral("+"), 100, 4, QStringLiteral("ABCD")));
        lines.append(DecodeLines::GroupEnd(FieldsPerRow, 0, 4));
        lines.append(DecodeLines::GroupEnd(groups, 1, 0));
        return lines;
    }

    TDecode& Decode()
    {
        static TDecode decode;
        if (decode.DecodeFile().isEmpty()) {
            decode.SetDecodeFile(Family());
        }
        return decode;
    }
} // namespace

// Floor: the decode's own expansion of the same lines into its field lists.
static void BM_DecodeExpansion(benchmark::State& state)
{
    const QStringList lines = Family();
    for (auto _ : state) {
        TDecode decode;
        decode.SetDecodeFile(lines);
        decode.Process();
        benchmark::DoNotOptimize(decode.Fields().size());
    }
    state.SetItemsProcessed(state.iterations() * FieldCount);
}

BENCHMARK(BM_DecodeExpansion);

static void BM_ScantronForm(benchmark::State& state)
{
    const TDecode& decode = Decode();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertToScantronForm(decode, 48, false).size());
    }
    state.SetItemsProcessed(state.iterations() * FieldCount);
}

BENCHMARK(BM_ScantronForm);

static void BM_AxiomeProgram(benchmark::State& state)
{
    const TDecode& decode = Decode();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ConvertToAxiomeProgram(decode).size());
    }
    state.SetItemsProcessed(state.iterations() * FieldCount);
}

BENCHMARK(BM_AxiomeProgram);
