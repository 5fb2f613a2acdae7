/*
 * Turns one choice into a stream of covers, check lists and sheets for a printer interface and,
 * except for spare sheets, saves what was printed back to the station and candidate tables. Run
 * loads the stations and picks a print routine; each page then passes through PrintSheet,
 * PrintCover or PrintGroupList, which share FPageFresh to decide on a page break. Merged
 * candidates' sheets follow the rows of the candidate table, while examiners' and role players'
 * sheets follow a sorted query cut into groups. A cancel is an exception thrown before a page and
 * caught in Run. PageCount sends the same run to a counter.
 */
#include "shell/StationPrintPlan.h"

#include <QScopeGuard>

#include "platform/sql/SqlDialect.h"
#include "data/DatasetRoutines.h"
#include "data/FilterExpression.h"
#include "data/twFilteredTable.h"
#include "data/twQuery.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/OSCEStationRows.h"
#include "reporting/CandidateGroupSort.h"

namespace
{
    // The keys that start a new group: centre, day, session (unless every session goes in one) and circuit.
    bool SameGroup(const TCandidate& a, const TCandidate& b, bool allSessions)
    {
        return a.fCentre == b.fCentre && a.fDate == b.fDate && (allSessions || a.fSession == b.fSession)
               && a.fCircuit == b.fCircuit;
    }

    int Number(const TOSCEStation& station)
    {
        return station.Header().fNumber;
    }

    // Unwinds a cancelled run to Run.
    struct TRunCancelled
    {
    };

    // Counts what a run would print.
    class TPageCounter final : public IStationSheetPrinter
    {
    public:
        // A break adds nothing to the count: each sheet, cover or check list counts as its own
        // page, whether or not a break came before it.
        void NewPage() override {}

        void PrintSheet(TOSCEStation&, TCandidate*) override
        {
            ++Pages;
        }

        void PrintPackHeader(TCandidate&) override
        {
            ++Pages;
        }

        void PrintCheckSheet(const QList<TCandidate*>&, bool) override
        {
            ++Pages;
        }

        int Pages = 0;
    };
} // namespace

bool IStationSheetPrinter::Cancelled() const
{
    return false;
}

TStationPrintPlan::TStationPrintPlan(const TStationPrintSource& source, IStationSheetPrinter& printer)
    : FSource(source)
    , FPrinter(printer)
{}

TStationPrintPlan::~TStationPrintPlan() = default;

bool TStationPrintPlan::Run(const TStationPrintChoice& choice)
{
    // The state of an earlier run is reset here, so one plan can run several times; the stations
    // are loaded afresh as well.
    FChoice = choice;
    FPageFresh = true;
    FMarked.clear();
    LoadStations();
    try {
        // Spare sheets come before every other choice: with SpareSheets above 0, Merge is ignored
        // and nothing is marked or frozen.
        if (FChoice.SpareSheets > 0) {
            PrintSpareSheets();
        } else if (FChoice.AllStations) {
            if (!FChoice.Merge) {
                PrintAllPlain();
            } else if (FChoice.Person == ptCandidate) {
                PrintAllPacks();
            } else {
                PrintAllGroups();
            }
            // The examination's sheets now match its layouts.
            if (!FCounting) {
                FSource.OSCE->FreezeExam(FSource.OSCE->fExamNo, true);
            }
        } else {
            PrintCurrent();
        }
    } catch (const TRunCancelled&) {
        return false;
    }
    return true;
}

// A second plan does the counting, so this plan's stations, choice and marks stay untouched.
// FCounting must be set before Run, or the count would save stations and freeze the examination.
// The counter keeps the default Cancelled, so the count goes through to the end.
int TStationPrintPlan::PageCount(const TStationPrintChoice& choice) const
{
    TPageCounter counter;
    TStationPrintPlan counting(FSource, counter);
    counting.FCounting = true;
    counting.Run(choice);
    return counter.Pages;
}

void TStationPrintPlan::LoadStations()
{
    FStations = LoadStations(*FSource.OSCE, *FSource.StationTable);
}

std::vector<std::unique_ptr<TOSCEStation>> TStationPrintPlan::LoadStations(TOSCE& osce, TtwDataset& table)
{
    std::vector<std::unique_ptr<TOSCEStation>> stations;
    const int position = table.RecNo();
    table.DisableControls();
    // The guard puts the row back even when loading a station throws. The position is checked
    // against the record count, since an empty table has no row to return to.
    const auto restore = qScopeGuard([&] {
        if (position > 0 && position <= table.RecordCount()) {
            table.SetRecNo(position);
        }
        table.EnableControls();
    });
    for (table.First(); !table.Eof(); table.Next()) {
        auto station = std::make_unique<TOSCEStation>(&osce);
        station->fExamNo = osce.fExamNo;
        station->LoadFromFile(&table);
        stations.push_back(std::move(station));
    }
    return stations;
}

// Null when no loaded station has the current number; the callers then print nothing.
TOSCEStation* TStationPrintPlan::CurrentStation() const
{
    for (const auto& station : FStations) {
        if (Number(*station) == FSource.CurrentNumber) {
            return station.get();
        }
    }
    return nullptr;
}

bool TStationPrintPlan::Suits(const TOSCEStation& station) const
{
    return FSource.OSCE->IsValidStationStyle(FChoice.Person, station.StationDetail().fStnStyle);
}

bool TStationPrintPlan::SkippedAsRest(const TOSCEStation& station) const
{
    return FChoice.SkipRest && station.StationDetail().fStnStyle == ossRest;
}

// Called before the page break as well as before the page, so a cancelled run does not leave an
// empty page behind.
void TStationPrintPlan::StopIfCancelled() const
{
    if (FPrinter.Cancelled()) {
        throw TRunCancelled();
    }
}

void TStationPrintPlan::PrintSheet(TOSCEStation& station, TCandidate* candidate)
{
    StopIfCancelled();
    // The break comes before a sheet, not after it, so the job does not end on a blank page: three
    // sheets in a row give two breaks.
    if (!FPageFresh) {
        FPrinter.NewPage();
    }
    FPrinter.PrintSheet(station, candidate);
    FPageFresh = false;
}

void TStationPrintPlan::PrintIfItSuits(TOSCEStation& station, TCandidate* candidate)
{
    if (Suits(station)) {
        PrintSheet(station, candidate);
    }
}

void TStationPrintPlan::PrintCover(TCandidate& candidate)
{
    StopIfCancelled();
    if (!FPageFresh) {
        FPrinter.NewPage();
    }
    FPrinter.PrintPackHeader(candidate);
    // The cover ends its own page: the first sheet of the pack goes on the next one, with no blank page between.
    FPageFresh = true;
}

void TStationPrintPlan::MarkStationPrinted(TOSCEStation& station)
{
    TtwDataset& table = *FSource.StationTable;
    // The counting test comes first, so a count does not even move the table. FindQuestion puts
    // the table on the station's row, which Edit and SaveStationRow then work on; without such a
    // row nothing is saved.
    if (FCounting || !station.FindQuestion(&table, Number(station), station.Header().fVersion, station.fLanguage)) {
        return;
    }
    table.Edit();
    // Saved as printed, the responses keep the sheet positions the layout just gave them.
    station.fPrinting = true;
    SaveStationRow(station, table);
}

void TStationPrintPlan::MarkCandidatePrinted(TCandidate& candidate)
{
    // insert reports true only for a reference not yet in the set. A candidate who appears in the
    // groups of ten stations is therefore written once per run, not ten times.
    if (!FCounting && FMarked.insert(candidate.fCandRef).second) {
        candidate.MarkAsPrinted(FSource.CandTable);
    }
}

std::unique_ptr<TCandidate> TStationPrintPlan::NewCandidate() const
{
    const TClientDef* client = FSource.OSCE->fClientDef.get();
    // The extra fields come from the client definition; an examination without one passes null.
    return std::make_unique<TCandidate>(client ? &client->ExtraFields() : nullptr);
}

// --- the runs -------------------------------------------------------------------------------------------------------

void TStationPrintPlan::PrintSpareSheets()
{
    const std::unique_ptr<TCandidate> blank = NewCandidate();
    const TClientDef* client = FSource.OSCE->fClientDef.get();
    // The copies form the outer loop, so full sets come out one after another: two copies of
    // stations 1 and 2 print as 1, 2, 1, 2.
    for (int copy = 0; copy < FChoice.SpareSheets; ++copy) {
        if (!FChoice.AllStations) {
            if (TOSCEStation* current = CurrentStation()) {
                PrintIfItSuits(*current, blank.get());
            }
            continue;
        }
        if (client && client->fExamHeader) {
            PrintCover(*blank);
        }
        for (const auto& station : FStations) {
            if (!SkippedAsRest(*station)) {
                PrintIfItSuits(*station, blank.get());
            }
        }
    }
}

// Unlike the merged runs over all stations, this one does not ask Suits: each station goes to the
// printer unless it is a skipped rest station.
void TStationPrintPlan::PrintAllPlain()
{
    for (const auto& station : FStations) {
        if (SkippedAsRest(*station)) {
            continue;
        }
        PrintSheet(*station, nullptr);
        MarkStationPrinted(*station);
    }
}

template <typename TVisit> void TStationPrintPlan::ForEachCandidateRow(TVisit visit)
{
    TtwFilteredTable& table = *FSource.CandTable;
    // The candidate list may show the table: it is left open, on its row.
    const bool opened = !table.Active();
    if (opened) {
        table.Open();
    }
    const int position = table.RecNo();
    table.DisableControls();
    // A table opened here is closed again and needs no row restored. The controls come back last,
    // so that attached views do not follow the moves in between.
    const auto restore = qScopeGuard([&] {
        if (opened) {
            table.Close();
        } else if (position > 0 && position <= table.RecordCount()) {
            table.SetRecNo(position);
        }
        table.EnableControls();
    });
    bool first = true;
    for (table.First(); !table.Eof(); table.Next()) {
        // The candidate lives for one visit only, so a visitor must not keep a pointer to it.
        const std::unique_ptr<TCandidate> candidate = NewCandidate();
        candidate->LoadFromFile(&table);
        visit(*candidate, first);
        first = false;
    }
}

void TStationPrintPlan::PrintAllPacks()
{
    ForEachCandidateRow([this](TCandidate& candidate, bool first) { PrintPack(candidate, first); });
}

// Both loops need the stations in ascending number. With stations 0 to 4 and start station 3 the
// pack is 0, 3, 4, 1, 2. A start station beyond the last leaves the first loop empty, and the
// second then prints them all from the lowest number.
void TStationPrintPlan::PrintPack(TCandidate& candidate, bool first)
{
    const TClientDef* client = FSource.OSCE->fClientDef.get();
    if (client && client->fExamHeader) {
        PrintCover(candidate);
    }
    const std::size_t count = FStations.size();
    std::size_t at = 0;
    // A header station (number 0) heads the pack.
    if (count > 0 && Number(*FStations[0]) == 0) {
        PrintSheet(*FStations[0], &candidate);
        at = 1;
    }
    const auto printStation = [&](TOSCEStation& station) {
        if (SkippedAsRest(station) || !Suits(station)) {
            return;
        }
        PrintSheet(station, &candidate);
        // Every pack holds the same stations, only in another order, so the first candidate's pack
        // is enough to save each of them once.
        if (first) {
            MarkStationPrinted(station);
        }
    };
    // From the start station to the last, then round from the first to the one before the start station.
    while (at < count && Number(*FStations[at]) < candidate.fStartStn) {
        ++at;
    }
    for (; at < count; ++at) {
        printStation(*FStations[at]);
    }
    for (std::size_t i = 0; i < count && Number(*FStations[i]) < candidate.fStartStn; ++i) {
        // The header station was printed at the head of the pack and must not come round again.
        if (Number(*FStations[i]) != 0) {
            printStation(*FStations[i]);
        }
    }
    // Marked after the last sheet: a cancel in the middle of the pack leaves this candidate
    // unmarked.
    MarkCandidatePrinted(candidate);
}

void TStationPrintPlan::PrintAllGroups()
{
    // One query serves all stations, since the groups do not depend on the station; only the order
    // within a group does, and PrintCandidateGroup works that out.
    const TCandidates candidates = QueryCandidates(coAllStations);
    for (const auto& station : FStations) {
        if (!Suits(*station) || SkippedAsRest(*station)) {
            continue;
        }
        PrintGroups(*station, candidates, false);
        MarkStationPrinted(*station);
    }
}

void TStationPrintPlan::PrintCurrent()
{
    TOSCEStation* station = CurrentStation();
    if (!station) {
        return;
    }
    if (!FChoice.Merge) {
        PrintSheet(*station, nullptr);
        // The sheets on paper carry the layout just made: kept, it no longer reads as changed since printing.
        MarkStationPrinted(*station);
        return;
    }
    if (FChoice.Person == ptCandidate) {
        ForEachCandidateRow([this, station](TCandidate& candidate, bool first) {
            PrintSheet(*station, &candidate);
            // The station is the same for each candidate, so its layout is saved once, after the
            // first sheet.
            if (first) {
                MarkStationPrinted(*station);
            }
            MarkCandidatePrinted(candidate);
        });
        return;
    }
    if (Number(*station) == 0) {
        return;
    }
    // A written examination is sat in several sessions: its sheets go out across them.
    const bool allSessions = FSource.OSCE->fStyle == osWritten;
    // allSessions must reach both the query and PrintGroups: it sets the row filter and sort in
    // the one and the group boundaries in the other, and the two have to agree.
    const TCandidates candidates = QueryCandidates(allSessions ? coAllSessions : coCurrentStation);
    PrintGroups(*station, candidates, allSessions);
    MarkStationPrinted(*station);
}

// --- the groups -----------------------------------------------------------------------------------------------------

std::pair<QStringList, QVariantList>
TStationPrintPlan::CandidateSql(TtwFilteredTable& candTable, int examNo, TCandidateOrder order)
{
    const ISqlDialect& dialect = candTable.Dialect();
    const QString tableName = candTable.TableName();
    const auto quote = [&dialect](const QString& name) { return dialect.QuoteIdentifier(name); };
    QSqlDatabase db = candTable.Database();
    QStringList columns;
    for (const TSqlColumnFact& column : dialect.TableColumns(db, tableName)) {
        columns << column.Name;
    }
    QStringList sql {QStringLiteral("SELECT * FROM ") + quote(tableName), QStringLiteral("WHERE examno = ?")};
    // The values are bound by position, so the examination number goes first and the filter's
    // values follow in the order of the clauses.
    QVariantList values {examNo};
    // The filter the candidate list left on the table, every value of it bound.
    if (const QString filter = candTable.CompositeFilter(); !filter.trimmed().isEmpty()) {
        const TFilterExpression condition(filter, columns, quote);
        // The brackets keep an OR inside the filter from reaching past the examination condition:
        // without them, examno = 5 AND a OR b would also let in rows of other examinations.
        sql << QStringLiteral("AND (") + condition.Sql() + u')';
        values << condition.Values();
    }
    if (order == coAllSessions) {
        // The comparison also drops rows whose session is NULL, not just those with an empty one.
        sql << QStringLiteral("AND (session <> '')");
    }
    // The rows come in the order they were entered; the dataset sorts them (CandidateGroupSort).
    sql << QStringLiteral("ORDER BY id");
    return {sql, values};
}

TStationPrintPlan::TCandidates TStationPrintPlan::QueryCandidates(TCandidateOrder order)
{
    TtwFilteredTable& table = *FSource.CandTable;
    // A query of its own on the same connection leaves the candidate table on its row. The SQL,
    // values and sort are all set before it opens.
    TtwQuery query(table.DatasetType());
    CopyDatasetConnection(table, query);
    auto [sql, values] = CandidateSql(table, FSource.OSCE->fExamNo, order);
    query.SQL() = sql;
    query.Params() = values;
    query.SetSort(CandidateGroupSort(order == coAllSessions, FSource.SortOrder));
    query.Open();
    TCandidates candidates;
    for (query.First(); !query.Eof(); query.Next()) {
        candidates.push_back(NewCandidate());
        candidates.back()->LoadFromFile(&query);
    }
    return candidates;
}

void TStationPrintPlan::PrintGroups(TOSCEStation& station, const TCandidates& candidates, bool allSessions)
{
    QList<TCandidate*> group;
    for (const auto& candidate : candidates) {
        // Comparing with the last member is enough because the rows arrive sorted; a key that came
        // back later would start a second group. PrintCandidateGroup empties the list, ready for
        // the next group.
        if (!group.isEmpty() && !SameGroup(*group.constLast(), *candidate, allSessions)) {
            PrintCandidateGroup(station, group, allSessions);
        }
        group << candidate.get();
        MarkCandidatePrinted(*candidate);
    }
    // The last group has no successor to trigger its printing, so it is printed here.
    if (!group.isEmpty()) {
        PrintCandidateGroup(station, group, allSessions);
    }
}

// Each part keeps the order in which the candidates came. At station 3, a group with start
// stations 5, 4, 3, 2, 1 goes out as 3, 2, 1, 5, 4.
void TStationPrintPlan::PrintCandidateGroup(TOSCEStation& station, QList<TCandidate*>& group, bool allSessions)
{
    // The visiting order: those who start at or before the station, then those who start after it.
    QList<TCandidate*> ordered;
    for (TCandidate* candidate : std::as_const(group)) {
        if (candidate->fStartStn <= Number(station)) {
            ordered << candidate;
        }
    }
    for (TCandidate* candidate : std::as_const(group)) {
        if (candidate->fStartStn > Number(station)) {
            ordered << candidate;
        }
    }
    group.clear();
    if (!station.StationDetail().fDoubleStn) {
        PrintGroupList(station, ordered, allSessions);
        return;
    }
    // A double station is two rooms: the candidates alternate between them, each half with its own sheets.
    QList<TCandidate*> halves[2];
    // Five candidates split into the first, third and fifth and the second and fourth. A single
    // candidate leaves the second half empty, which PrintGroupList skips.
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        halves[i % 2] << ordered[i];
    }
    for (const QList<TCandidate*>& half : halves) {
        PrintGroupList(station, half, allSessions);
    }
}

void TStationPrintPlan::PrintGroupList(TOSCEStation& station, const QList<TCandidate*>& list, bool allSessions)
{
    // Returning here also keeps an empty half from getting a check list with no names.
    if (list.isEmpty()) {
        return;
    }
    if (FChoice.CheckList) {
        StopIfCancelled();
        if (!FPageFresh) {
            FPrinter.NewPage();
        }
        FPrinter.PrintCheckSheet(list, allSessions);
        // The check list fills its page, so the first sheet after it starts with a break.
        FPageFresh = false;
    }
    for (TCandidate* candidate : list) {
        PrintSheet(station, candidate);
    }
}
