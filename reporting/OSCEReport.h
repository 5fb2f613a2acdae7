#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "foundation/StringList.h"
#include "model/Candidate.h"
#include "reporting/FieldOptions.h"
#include "reporting/ReportSheet.h"
#include "reporting/ScoreDefs.h"
#include "reporting/ScoreSelection.h"

class TGlobals;
class TOSCE;
class TOSCEStation;
class TReportCanvas;
class TReportCand;
class TReportCandList;
class TReportSystem;
class TStationScores;
class TtwDataset;
struct TScoringSettings;
enum TNumberPrintPurpose : int;

// Where the tables of the reports begin on the page (inches), one edge for all of them.
inline constexpr double ReportTableLeft = 0.5;

// The steps of a report's run that differ between reports (see TOSCEReport::PrepareRun).
struct TReportRunSteps
{
    // Also the examination's examiners into fExaminerList.
    bool ExaminerList = false;
    // Preparation and rest stations are scored too.
    bool IncludeAllStyles = false;
};

// How a report's pages go out (see TOSCEReport::PrintReport).
struct TReportPrintOptions
{
    // The orientation may be changed in the print set-up.
    bool AllowOrientationChange = true;
    // One document per attended candidate may be chosen.
    bool PerCandidate = false;
};

// The base of every report, score and statistics export and of the statistics sent to the bank product. It binds
// one examination and one report system, loads the examination's people and stations, asks for the scoring style
// once per run and frames every page with the standard header and footer. A descendant sets its title and drives
// the run in DoExecute and draws its body in Print.
//
// The virtual operations keep the order in which reports override them: the descendant's constructor (in place of
// a parameterless Create), CalculateStatistics, GetShowScoreSetup, SetupScoring, ShowDebugLog, BeforePrint,
// DoExecute, Print, PrintFooter, PrintHeader, GetScoreOptions, LoadFieldOptions, Execute, and last the hook of
// a run per candidate, BeforeCandidatePrint.
class TOSCEReport
{
public:
    // The examination and the session are not owned; a report system (not owned) may come now or later. The
    // session gives the examination's settings and the user's scoring style and takes the chosen output back.
    TOSCEReport(TOSCE* osce, TReportSystem* reportSystem, TGlobals& session);
    virtual ~TOSCEReport();
    TOSCEReport(const TOSCEReport&) = delete;
    TOSCEReport& operator=(const TOSCEReport&) = delete;

    TOSCE* OSCE() const;
    TReportSystem* ReportSystem() const;
    // Binds the report's page events to the system (nothing for none).
    void SetReportSystem(TReportSystem* value);
    bool ShowScoreSetup() const;
    TCandSortType SortOrder() const;
    void SetSortOrder(TCandSortType value);

    // Loads the user's scoring style, notes whether the examination has responses and runs DoExecute.
    virtual void Execute();

    // The first station of fStationList with the number; none when there is none.
    TStationScores* FindStationScores(int stationNo) const;

protected:
    // The statistics of every candidate total, station, item and response and the borderline regression of every
    // grade line over fCandList; false when there are no candidates or no stations.
    virtual bool CalculateStatistics();
    virtual bool GetShowScoreSetup() const;
    // Asks for the scoring style once per run (when the report has one) and fills fOptions.
    virtual bool SetupScoring();
    // The debug lines in the text viewer when Shift was held at creation.
    virtual void ShowDebugLog();
    // A4 and margins of at least 0.4 inch top and bottom and 0.25 inch left and right.
    virtual void BeforePrint(TReportCanvas& canvas);
    virtual void DoExecute() = 0;
    virtual void Print(TReportCanvas& canvas);
    virtual void PrintFooter(TReportCanvas& canvas);
    virtual void PrintHeader(TReportCanvas& canvas);
    virtual void GetScoreOptions(TScoreSelectionOptions& options) const;
    // The results list's columns from a section of the examination's settings (see ReadFieldOptions).
    virtual void LoadFieldOptions(const QString& section, bool examiners);

    // What every run does before printing, in this order, stopping at the first step that fails: the scoring
    // style, the candidates into fCandList, the examiners into fExaminerList when asked, the scores and the
    // statistics; then fCandList is put in the chosen order (none: as loaded).
    bool PrepareRun(TReportRunSteps steps = {});
    // What every printed run does after PrepareRun: the print set-up (the session's last device, the export folder
    // with the title and ".pdf", the offer of one document per candidate); on Print one run of the report, or, for
    // separate documents, one per attended candidate with "-" and its number before the extension (the status is
    // not shown meanwhile); the device and the separate-documents choice stored into the session and saved; the
    // offer to open a single document. The candidate list is freed and the set-up released on every path. False
    // when the set-up was cancelled.
    bool PrintReport(TReportPrintOptions options = {});
    // Before the run of a candidate's own document (fPrintCand): false skips the candidate; it may set fSubTitle.
    virtual bool BeforeCandidatePrint(TReportCand& candidate);
    // The candidates a printed run covers: the one of its own document, else every attended candidate of the list
    // in the list's order; none without a list.
    std::vector<const TReportCand*> PrintedCandidates() const;
    // Frees the list and its candidates.
    static void FreeCandList(std::unique_ptr<TReportCandList>& list);
    // A new list for the examination with one candidate per row of its candidates table, or of its examiners
    // table with examiners; the list given is freed first. The table is left as it was, also on an error.
    bool LoadCandidateList(std::unique_ptr<TReportCandList>& list, bool examiners);
    // The examination's examiners into fExaminerList, keyed by their reference.
    bool LoadExaminerList();
    // A new fLocalStationList with every station of the examination's stations table that loads.
    bool LoadStationList();
    // Rebuilds fSheetList and fMissingSheetList from the stations table: every station, or only fChosenStation
    // when that is not -1.
    bool BuildSheetList();
    // Turns the examination's candidate-response rows into a new fStationList and the scores of the candidates of
    // the list (freshly loaded), under a progress window with the main window disabled; fTotalMax,
    // fTestStationCount and the examination's highest and lowest scores follow. Preparation and rest stations are
    // scored only with includeAllStyles. The tables are left as they were and the main window enabled again, also
    // on an error. False without an examination or a list.
    bool CalculateScores(TReportCandList* list, bool includeAllStyles);
    // The number-print purpose of scores on the chosen axis.
    TNumberPrintPurpose ScorePrintPurpose() const;
    // The station is reported: the chosen one when one was chosen, else every station but the test stations unless
    // the scoring style includes them.
    bool StationShown(const TStationScores& station) const;

    std::unique_ptr<TReportCandList> fCandList;
    int fChosenStation = -1;
    // The examination's examiners, keyed by their reference as decimal text.
    TStringList<TCandidate> fExaminerList;
    TFieldOptions fFields;
    std::vector<std::unique_ptr<TOSCEStation>> fLocalStationList;
    TReportSheetList fMissingSheetList;
    TScoreSelectionOptions fOptions;
    TOSCE* fOSCE = nullptr;
    TGlobals& fSession;
    float fOSCEMaxScore;
    TReportSystem* fReportSystem = nullptr;
    QString fReportTitle;
    bool fRespsExist = false;
    TScoreSelection fScoreSelection;
    bool fScoreSetUp = false;
    QString fScoring;
    TReportSheetList fSheetList;
    TCandSortType fSortOrder = cstNumber;
    std::vector<std::unique_ptr<TStationScores>> fStationList;
    // The station definitions of earlier calculations: the candidates scored then keep their figures through them
    // (a report that scores a second list of candidates reads the first one's after).
    std::vector<std::unique_ptr<TStationScores>> fEarlierStationLists;
    QString fSubTitle;
    int fTestStationCount = 0;
    QString fTitle;
    float fTotalMax = 0;
    bool fDebug = false;
    QStringList fDebugLog;
    // The candidate whose own document is being printed; none in a run over all.
    TReportCand* fPrintCand = nullptr;

private:
    void ClearReportSystem();
    TScoringSettings ScoringSettings() const;
    // The examination's candidates or examiners table, and the caption of building its list.
    static TtwDataset& PeopleTable(bool examiners);
    QString PeopleListCaption(bool examiners) const;
};
