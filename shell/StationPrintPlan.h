#pragma once

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "model/ModelDefs.h"
#include "reporting/ScoreDefs.h"

class TCandidate;
class TOSCE;
class TOSCEStation;
class TtwDataset;
class TtwFilteredTable;
class TtwQuery;

// What the print plan asks of the station printer, sheet by sheet. Page breaks are the plan's: a sheet, a cover
// page or a check list is printed on the page the printer stands on.
class IStationSheetPrinter
{
public:
    virtual ~IStationSheetPrinter() = default;

    virtual void NewPage() = 0;
    // The station's sheet for the run's person, merged with the candidate (blank without one).
    virtual void PrintSheet(TOSCEStation& station, TCandidate* candidate) = 0;
    // A candidate's cover page; the printer starts the next page itself.
    virtual void PrintPackHeader(TCandidate& candidate) = 0;
    // The examiners' check list of the candidates, with their sessions when allSessions.
    virtual void PrintCheckSheet(const QList<TCandidate*>& candidates, bool allSessions) = 0;
    // Whether the run stops before its next page (the user cancelled it); never, unless a printer says so.
    virtual bool Cancelled() const;

protected:
    IStationSheetPrinter() = default;
};

// What the Print Exam dialog chose.
struct TStationPrintChoice
{
    // "All Stations" rather than the current one.
    bool AllStations = false;
    // "Merge Candidate Data".
    bool Merge = false;
    // Whose sheets.
    TPersonType Person = ptCandidate;
    // "Do not print Rest Stations" where it applies.
    bool SkipRest = false;
    // Spare sheets per station; 0 for none.
    int SpareSheets = 0;
    // "Print Examiners' Check List" before each group of examiners' or role players' sheets.
    bool CheckList = false;
};

// Where a print run finds its stations and candidates.
struct TStationPrintSource
{
    // The examination: its sheet definitions, style and frozen mark.
    TOSCE* OSCE = nullptr;
    // The station rows of the examination; a station printed with candidate data or plain is saved back into it
    // with its layout's sheet positions, which scanning reads.
    TtwDataset* StationTable = nullptr;
    // The station the run starts from (its number).
    int CurrentNumber = 0;
    // The candidates with the filter the candidate list left on them; merged sheets follow its rows.
    TtwFilteredTable* CandTable = nullptr;
    // The candidate list's order: the last sort column of the examiners' and role players' groups.
    TCandSortType SortOrder = cstNone;
};

// The order in which Print Exam's sheets come out of the printer for the choices of the dialog: spare sheets, plain
// sheets of every station, candidates' packs starting at their start station and wrapping round, and examiners'
// or role players' sheets in groups of one centre, day, session and circuit in the order the candidates reach the
// station. Stations printed with candidate data or plain keep their sheet positions; candidates printed are marked
// so; printing every station freezes the examination.
class TStationPrintPlan final
{
public:
    TStationPrintPlan(const TStationPrintSource& source, IStationSheetPrinter& printer);
    ~TStationPrintPlan();
    TStationPrintPlan(const TStationPrintPlan&) = delete;
    TStationPrintPlan& operator=(const TStationPrintPlan&) = delete;

    // Loads the stations and prints the sheets the choice asks for. False when the printer cancelled the run: it
    // stops before the next page, what was printed keeps its marks and the examination is not frozen.
    bool Run(const TStationPrintChoice& choice);
    // The number of pages Run prints for the choice (sheets, cover pages and check lists, each counted once), found
    // by going through the same run without printing or marking anything.
    int PageCount(const TStationPrintChoice& choice) const;

    // The candidate order query of a merged examiners' run: all stations, or the current one (allSessions: a
    // written examination's, which spans every session).
    enum TCandidateOrder
    {
        coAllStations,
        coCurrentStation,
        coAllSessions
    };

    // Every station of the examination's station rows, as a run prints them; the table's row is kept.
    static std::vector<std::unique_ptr<TOSCEStation>> LoadStations(TOSCE& osce, TtwDataset& table);

    // The statement and its values for the candidates of that order (the sort is the dataset's: CandidateGroupSort).
    static std::pair<QStringList, QVariantList>
    CandidateSql(TtwFilteredTable& candTable, int examNo, TCandidateOrder order);

private:
    using TCandidates = std::vector<std::unique_ptr<TCandidate>>;

    void LoadStations();
    TOSCEStation* CurrentStation() const;
    bool Suits(const TOSCEStation& station) const;
    bool SkippedAsRest(const TOSCEStation& station) const;

    // Ends the run when the printer was cancelled; before each page.
    void StopIfCancelled() const;
    void PrintSheet(TOSCEStation& station, TCandidate* candidate);
    void PrintIfItSuits(TOSCEStation& station, TCandidate* candidate);
    void PrintCover(TCandidate& candidate);
    void MarkStationPrinted(TOSCEStation& station);
    void MarkCandidatePrinted(TCandidate& candidate);

    void PrintSpareSheets();
    void PrintAllPlain();
    void PrintAllPacks();
    void PrintPack(TCandidate& candidate, bool first);
    void PrintAllGroups();
    void PrintCurrent();
    // Each row of the candidate table in turn, its position kept.
    template <typename TVisit> void ForEachCandidateRow(TVisit visit);
    TCandidates QueryCandidates(TCandidateOrder order);
    std::unique_ptr<TCandidate> NewCandidate() const;
    // The candidates in groups of one centre, day, session (unless allSessions) and circuit, each group printed.
    void PrintGroups(TOSCEStation& station, const TCandidates& candidates, bool allSessions);
    void PrintCandidateGroup(TOSCEStation& station, QList<TCandidate*>& group, bool allSessions);
    void PrintGroupList(TOSCEStation& station, const QList<TCandidate*>& list, bool allSessions);

    TStationPrintSource FSource;
    IStationSheetPrinter& FPrinter;
    std::vector<std::unique_ptr<TOSCEStation>> FStations;
    TStationPrintChoice FChoice;
    // The printer stands on an empty page: the first sheet of the job, or the page after a cover.
    bool FPageFresh = true;
    // The candidates already marked printed in this run.
    std::set<int> FMarked;
    // Counting the pages: nothing is marked printed and the examination is not frozen.
    bool FCounting = false;
};
