/*
 * Carries a report from the user's scoring choice to its printed pages. Execute loads the saved
 * scoring style and hands over to DoExecute; PrepareRun fills fCandList, fStationList and the
 * statistics, and PrintReport binds the report to a print set-up's report system, whose events
 * call BeforePrint, PrintHeader, Print and PrintFooter. The steps build on each other: scoring
 * needs a loaded candidate list, statistics need scored stations, and the header reads the
 * fOptions that SetupScoring fills. PrintReport frees the candidate list on its way out, so a
 * further run has to load it again. fOSCE may be null; the steps that cannot work without it then
 * return false.
 */
#include "reporting/OSCEReport.h"

#include <cmath>
#include <iterator>
#include <limits>

#include <QScopeGuard>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportSystem.h"
#include "foundation/Clock.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/Exceptions.h"
#include "foundation/FileUtils.h"
#include "foundation/PrintTypes.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "reporting/PeopleTableWalk.h"
#include "reporting/PrintSetup.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportHeaderText.h"
#include "reporting/ReportInteraction.h"
#include "reporting/ScoreCalculation.h"
#include "reporting/ScoreDefinitionReader.h"
#include "reporting/ScoreInput.h"
#include "reporting/ScoreMarkReader.h"
#include "reporting/ScoreStatistics.h"
#include "reporting/StationScores.h"
#include "reporting/TableWalk.h"

namespace
{

    // The examination's stations, items and responses tables.
    TdmOSCEData& StationData()
    {
        // Raises rather than returning null, so callers can use the reference without a check of
        // their own.
        TdmOSCEData* data = TdmOSCEData::Instance();
        if (!data) {
            throw EDatabaseError(QStringLiteral("The station tables have no connection yet."));
        }
        return *data;
    }

    // Every station of the examination's stations table that loads, with the status of building the station list;
    // false without an examination.
    bool WalkExamStations(TOSCE* osce,
                          const QString& stationLabel,
                          const std::function<void(std::unique_ptr<TOSCEStation>)>& eachStation)
    {
        MainWindowPort().SetStatus(QStringLiteral("Building ") + stationLabel
                                   + QStringLiteral(" List. Please Wait..."));
        // The guard stands before the examination check, so the status is cleared on the early
        // return and when a station raises as well.
        const auto clearStatus = qScopeGuard([] { MainWindowPort().SetStatus(QString()); });
        if (!osce) {
            return false;
        }
        WalkStationTable(StationData().dsStation(), *osce, eachStation);
        return true;
    }
} // namespace

TOSCEReport::TOSCEReport(TOSCE* osce, TReportSystem* reportSystem, TGlobals& session)
    : fOSCE(osce)
    , fSession(session)
    , fOSCEMaxScore(osce != nullptr ? osce->MaxScore() : std::numeric_limits<float>::quiet_NaN())
{
    SetReportSystem(reportSystem);
    fDebug = ReportInteraction().ShiftKeyHeld();
}

TOSCEReport::~TOSCEReport()
{
    // The candidates are raw pointers that the list does not delete, so letting the unique_ptr go
    // by itself would leak them.
    FreeCandList(fCandList);
    // The handlers capture this; left on a report system that outlives the report, they would call
    // into a destroyed object.
    ClearReportSystem();
    MainWindowPort().SetStatus(QString());
}

TOSCE* TOSCEReport::OSCE() const
{
    return fOSCE;
}

TReportSystem* TOSCEReport::ReportSystem() const
{
    return fReportSystem;
}

void TOSCEReport::SetReportSystem(TReportSystem* value)
{
    // A system bound earlier keeps its handlers, as nothing is cleared here. PrintReport relies on
    // that when it puts the previous system back.
    fReportSystem = value;
    if (!fReportSystem) {
        return;
    }
    fReportSystem->OnBeforePrint = [this](TReportCanvas& canvas) { BeforePrint(canvas); };
    fReportSystem->OnPrintHeader = [this](TReportCanvas& canvas) { PrintHeader(canvas); };
    fReportSystem->OnPrintFooter = [this](TReportCanvas& canvas) { PrintFooter(canvas); };
    // The debug lines are shown after the body has been drawn, so they include what Print itself
    // added to the log.
    fReportSystem->OnPrint = [this](TReportCanvas& canvas) {
        Print(canvas);
        ShowDebugLog();
    };
}

void TOSCEReport::ClearReportSystem()
{
    if (fReportSystem) {
        fReportSystem->OnBeforePrint = nullptr;
        fReportSystem->OnPrintHeader = nullptr;
        fReportSystem->OnPrintFooter = nullptr;
        fReportSystem->OnPrint = nullptr;
    }
}

bool TOSCEReport::ShowScoreSetup() const
{
    return GetShowScoreSetup();
}

TCandSortType TOSCEReport::SortOrder() const
{
    return fSortOrder;
}

void TOSCEReport::SetSortOrder(TCandSortType value)
{
    fSortOrder = value;
}

void TOSCEReport::Execute()
{
    // The style and fRespsExist have to be in place before DoExecute, since the descendant's run
    // reads them, for instance through LoadFieldOptions.
    fScoreSelection.LoadFromUser(fSession);
    fRespsExist = fSession.ExamRecords().Contains(erResps);
    DoExecute();
}

TStationScores* TOSCEReport::FindStationScores(int stationNo) const
{
    for (const auto& station : fStationList) {
        if (station->fStationNo == stationNo) {
            return station.get();
        }
    }
    return nullptr;
}

bool TOSCEReport::GetShowScoreSetup() const
{
    return true;
}

bool TOSCEReport::SetupScoring()
{
    // Starts from an empty set, so options of an earlier call do not survive a descendant's
    // GetScoreOptions that merely adds to it.
    fOptions = TScoreSelectionOptions();
    if (ShowScoreSetup() && !fScoreSetUp) {
        // Filled before the question, because the selection receives these options together with
        // the examination and the current style.
        GetScoreOptions(fOptions);
        if (!fOSCE || !ReportInteraction().SelectScoringStyle(*fOSCE, fOptions, fScoreSelection)) {
            return false;
        }
        fScoreSelection.SaveToUser(fSession);
        // Set only after a confirmed choice: a cancelled question comes up again at the next call,
        // while later calls after a confirmed one just refill fOptions.
        fScoreSetUp = true;
        return true;
    }
    GetScoreOptions(fOptions);
    return true;
}

void TOSCEReport::ShowDebugLog()
{
    if (fDebug && !fDebugLog.isEmpty()) {
        ReportInteraction().ViewLines(fTitle, fDebugLog);
    }
}

void TOSCEReport::BeforePrint(TReportCanvas& canvas)
{
    canvas.SetPaper(PaperSizeInches(twsA4));
    const QMarginsF unprintable = canvas.UnprintableMargins();
    // The larger of the printer's own limit and the report's minimum wins: an unprintable left
    // edge of 0.17 inch gives a margin of 0.25, one of 0.5 inch stays 0.5.
    canvas.SetMargins(std::max(unprintable.left(), 0.25),
                      std::max(unprintable.top(), 0.4),
                      std::max(unprintable.right(), 0.25),
                      std::max(unprintable.bottom(), 0.4));
}

void TOSCEReport::Print(TReportCanvas& /*canvas*/) {}

void TOSCEReport::PrintFooter(TReportCanvas& canvas)
{
    canvas.SetFont(DefaultReportFont, 8);
    canvas.SetBold(false);
    canvas.GotoFooter();
    if (fSession.Options().PrintDate) {
        const QDateTime now = TClock::Now();
        canvas.PrintLeft(QStringLiteral("Printed on %1 at %2")
                             .arg(QLocale().toString(now.date(), QStringLiteral("d MMMM yyyy")),
                                  now.time().toString(QStringLiteral("HH:mm"))),
                         canvas.LeftMargin());
    }
    // Anchored to the right margin, so the number grows to the left and does not run into the
    // unprintable edge.
    canvas.PrintRight(QStringLiteral("Page %1").arg(canvas.CurrentPage()), canvas.PageWidth() - canvas.RightMargin());
}

void TOSCEReport::PrintHeader(TReportCanvas& canvas)
{
    canvas.SetFont(DefaultReportFont, 16);
    canvas.SetBold(true);
    canvas.SetLineTop(canvas.TopMargin() + 0.1);
    canvas.SetXPos(canvas.LeftMargin());
    const double centre = canvas.PageWidth() / 2;
    canvas.PrintCenter(fSession.ClientName() + QLatin1Char(' ') + fSession.DeptName(), centre);
    canvas.NewLine();
    if (fOSCE) {
        canvas.PrintCenter(fOSCE->fName, centre);
        canvas.NewLine();
    }
    canvas.PrintCenter(fTitle, centre);
    canvas.NewLine();
    if (!fSubTitle.isEmpty()) {
        canvas.PrintCenter(fSubTitle, centre);
        canvas.NewLine();
    }
    // fOptions is empty until SetupScoring has run, so a report that never sets up scoring prints
    // no scoring lines here.
    if (fOptions.Contains(ssoShowScoreHeader) || fOptions.Contains(ssoShowExaminerHeader)) {
        fScoring = ScoringHeaderLine(fOptions, fScoreSelection.fScoreAxis, fSession.ExamSettings());
        if (!fScoring.isEmpty()) {
            canvas.PrintCenter(fScoring, centre);
            canvas.NewLine();
        }
        if (fScoreSelection.fIncludeTest) {
            canvas.PrintCenter(TestStationsHeaderLine(fSession.ExamSettings()), centre);
            canvas.NewLine();
        }
    }
    // Undoes the header's large bold type and drops tabs left from earlier printing, so what is
    // printed next starts from a known state.
    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetBold(false);
    canvas.ClearTabs();
}

void TOSCEReport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    options = TScoreSelectionOptions({ssoShowCardinal,
                                      ssoShowWeighted,
                                      ssoShowScore,
                                      ssoShowEssentials,
                                      ssoShowCountQuestionsPassed,
                                      ssoShowScoreQuestionsPassed});
}

void TOSCEReport::LoadFieldOptions(const QString& section, bool examiners)
{
    // Cleared first, so that without examination settings the columns are the defaults and not
    // those of a section loaded before.
    fFields = TFieldOptions();
    if (const TDatabaseIniFile* ini = fSession.ExamIni()) {
        fFields = ReadFieldOptions(*ini, section, examiners, fRespsExist, fSession.ExamSettings());
    }
}

bool TOSCEReport::PrepareRun(TReportRunSteps steps)
{
    // The chain stops at the first false, and its order matters: CalculateScores writes into the
    // candidates just loaded, and CalculateStatistics reads the stations it leaves in
    // fStationList. A step that fails leaves the loaded candidates in fCandList, where the next
    // load, PrintReport or the destructor frees them.
    if (!SetupScoring() || !LoadCandidateList(fCandList, false) || (steps.ExaminerList && !LoadExaminerList())
        || !CalculateScores(fCandList.get(), steps.IncludeAllStyles) || !CalculateStatistics()) {
        return false;
    }
    if (fSortOrder != cstNone) {
        fCandList->fSortType = fSortOrder;
        fCandList->Sort();
    }
    return true;
}

bool TOSCEReport::PrintReport(TReportPrintOptions options)
{
    // Declared first and so run last: the candidates stay alive until the handlers are unbound and
    // the set-up is gone. It also covers a cancelled set-up and an exception.
    const auto freeList = qScopeGuard([this] { FreeCandList(fCandList); });
    TPrintSetup setup;
    TReportSystem* const previous = fReportSystem;
    SetReportSystem(&setup.ReportSystem());
    // Declared after the set-up, so it runs while the set-up's report system still exists and its
    // handlers can be cleared. The earlier system is put back by plain assignment, because its own
    // handlers were never removed.
    const auto unbind = qScopeGuard([this, previous] {
        ClearReportSystem();
        fReportSystem = previous;
        fPrintCand = nullptr;
    });
    setup.OutputDevice = fSession.ExamSettings().OutputDevice;
    // A title holding "/" or ":" must not send the document elsewhere; a name the user types is kept.
    setup.OutputFile = fSession.ExportDir() + RemoveInvalidChars(fTitle, icsFileName, false) + QStringLiteral(".pdf");
    setup.AllowOrientationChange = options.AllowOrientationChange;
    if (options.PerCandidate) {
        setup.ShowSeparate = true;
        setup.SeparateFiles = fSession.ExamSettings().SeparateFiles;
        setup.SeparateText = fSession.ExamSettings().CandLabel;
    }
    if (!ReportInteraction().ShowPrintSetup(setup)) {
        return false;
    }
    // Read after the dialog, since the user may have changed the device or the choice. Separate
    // documents need all three: a report that offers them, output to a file and the user's
    // consent.
    const bool separate = options.PerCandidate && setup.OutputDevice == sodFile && setup.SeparateFiles;
    TReportSystem& system = setup.ReportSystem();
    if (separate && fCandList) {
        system.ShowStatus = false;
        for (TReportCand* candidate : fCandList->Items()) {
            if (!candidate->fAttended) {
                continue;
            }
            // Set before the hook and the run, because PrintedCandidates narrows to this candidate
            // for as long as the pointer is set.
            fPrintCand = candidate;
            if (!BeforeCandidatePrint(*candidate)) {
                continue;
            }
            // The number goes through the same file name filter as the title, as it becomes part
            // of the name too; number 12 gives the suffix "-12".
            setup.SetOutputFileSuffix(QLatin1Char('-')
                                      + RemoveInvalidChars(candidate->fCand->fCandNo, icsFileName, false));
            system.Execute();
        }
        // Back to none, so that PrintedCandidates covers every attended candidate again.
        fPrintCand = nullptr;
    } else {
        system.Execute();
    }
    // Reached only after the set-up was confirmed; a cancelled one leaves the session's settings
    // as they were.
    fSession.ExamSettings().OutputDevice = setup.OutputDevice;
    fSession.ExamSettings().SeparateFiles = separate;
    if (fOSCE) {
        fSession.SetExamGlobals(fOSCE->fExamNo);
    }
    // The offer concerns one document, so a run that wrote a file per candidate makes none.
    if (!separate) {
        setup.CheckAskOpen();
    }
    return true;
}

bool TOSCEReport::BeforeCandidatePrint(TReportCand&)
{
    return true;
}

// The pointers belong to the candidates of fCandList and dangle once FreeCandList has run, so the
// result must not be kept beyond the print run.
std::vector<const TReportCand*> TOSCEReport::PrintedCandidates() const
{
    if (!fCandList) {
        return {};
    }
    if (fPrintCand != nullptr) {
        return {fPrintCand};
    }
    std::vector<const TReportCand*> attended;
    for (const TReportCand* candidate : fCandList->Items()) {
        if (candidate->fAttended) {
            attended.push_back(candidate);
        }
    }
    return attended;
}

void TOSCEReport::FreeCandList(std::unique_ptr<TReportCandList>& list)
{
    // The list does not own its candidates.
    if (list) {
        for (TReportCand* candidate : list->Items()) {
            delete candidate;
        }
        // Empties the list of pointers to deleted candidates before its own destructor runs.
        list->Clear();
    }
    list.reset();
}

TtwDataset& TOSCEReport::PeopleTable(bool examiners)
{
    TdmOSCECandData* data = TdmOSCECandData::Instance();
    if (!data) {
        throw EDatabaseError(QStringLiteral("The candidate tables have no connection yet."));
    }
    // The casts give both branches the common base type, which the conditional needs to yield a
    // reference.
    return examiners ? static_cast<TtwDataset&>(data->dsExaminer()) : static_cast<TtwDataset&>(data->dsCand());
}

QString TOSCEReport::PeopleListCaption(bool examiners) const
{
    // Ends without "Please Wait...", which WalkPeopleTable adds for the status text; the progress
    // window shows the caption as it is.
    return examiners ? QStringLiteral("Building Examiner List")
                     : QStringLiteral("Building ") + fSession.ExamSettings().CandLabel + QStringLiteral(" List");
}

bool TOSCEReport::LoadCandidateList(std::unique_ptr<TReportCandList>& list, bool examiners)
{
    FreeCandList(list);
    if (!fOSCE) {
        return false;
    }
    // The list is in its owner's hands before the rows are read, so if a row raises, the
    // candidates added so far can still be freed through FreeCandList.
    list = std::make_unique<TReportCandList>(*fOSCE);
    TReportCandList& filling = *list;
    WalkPeopleTable(PeopleTable(examiners), PeopleListCaption(examiners), ReportInteraction(), [&](TtwDataset& row) {
        // Held by a unique_ptr while the row loads, so a row that raises does not leak its
        // candidate; release then passes it to the list, and FreeCandList deletes it later.
        auto candidate = std::make_unique<TReportCand>(*fOSCE);
        candidate->fCand->LoadFromFile(&row);
        filling.Add(candidate.release());
    });
    return true;
}

bool TOSCEReport::LoadExaminerList()
{
    fExaminerList.Clear();
    // Null without an examination or client definition; the examiners are then created without
    // extra field definitions, and the load still returns true.
    const TExtraFields* extraFields = fOSCE && fOSCE->fClientDef ? &fOSCE->fClientDef->ExtraFields() : nullptr;
    WalkPeopleTable(PeopleTable(true), PeopleListCaption(true), ReportInteraction(), [&](TtwDataset& row) {
        auto examiner = std::make_unique<TCandidate>(extraFields);
        examiner->LoadFromFile(&row);
        // The reference becomes decimal text, so reference 17 is looked up as "17".
        const QString key = QString::number(examiner->fCandRef);
        fExaminerList.AddObject(key, std::move(examiner));
    });
    return true;
}

bool TOSCEReport::LoadStationList()
{
    // Cleared before the walk, so without an examination the result is false and an empty list,
    // not the stations of an earlier load.
    fLocalStationList.clear();
    return WalkExamStations(fOSCE, fSession.ExamSettings().StationLabel, [&](std::unique_ptr<TOSCEStation> station) {
        fLocalStationList.push_back(std::move(station));
    });
}

bool TOSCEReport::BuildSheetList()
{
    fSheetList.clear();
    fMissingSheetList.clear();
    return WalkExamStations(fOSCE, fSession.ExamSettings().StationLabel, [&](std::unique_ptr<TOSCEStation> station) {
        // Compares the station's own number, not its position in the table: with fChosenStation 3
        // the station numbered 3 adds its sheets and the others are passed over.
        if (fChosenStation == -1 || station->Header().fNumber == fChosenStation) {
            AddStationSheets(*station, station->Header().fNumber, fSheetList, fMissingSheetList);
        }
    });
}

bool TOSCEReport::CalculateScores(TReportCandList* list, bool includeAllStyles)
{
    if (!fOSCE || !list) {
        return false;
    }
    const QString caption =
        QStringLiteral("Calculating ") + fSession.ExamSettings().StationLabel + QStringLiteral(" Scores");
    std::unique_ptr<IReportProgress> progress = ReportInteraction().ShowProgress(caption);
    MainWindowPort().SetStatus(caption + QStringLiteral(". Please Wait..."));
    MainWindowPort().SetEnabled(false);
    // The status is cleared as well: what follows (the print set-up) waits for the user.
    const auto enableAgain = qScopeGuard([&] {
        MainWindowPort().SetEnabled(true);
        MainWindowPort().SetStatus(QString());
        progress.reset();
    });

    // Moves the station definitions aside instead of destroying them, since candidates of an
    // earlier list still refer to them. What stays in fStationList are null pointers, which the
    // clear removes.
    std::move(fStationList.begin(), fStationList.end(), std::back_inserter(fEarlierStationLists));
    fStationList.clear();
    // The totals are reset before the tables are read, so a calculation that raises leaves zeros
    // and the examination's own maximum rather than the figures of the run before. A maximum that
    // is NaN, zero or negative counts as 0.
    fTotalMax = fOSCEMaxScore > 0 ? fOSCEMaxScore : 0;
    fTestStationCount = 0;
    fOSCE->fHighestScore = 0;
    fOSCE->fLowestScore = 0;

    const TScoreExamDef exam = ReadScoreExamDef(*fOSCE, fOSCEMaxScore);
    const TScoringSettings settings = ScoringSettings();
    TdmOSCEData& data = StationData();
    TScoreCalculation calculation(*fOSCE, exam, settings);
    // The stations are built before the marks arrive, and Finish follows the last mark; the
    // results further down are read only after that.
    calculation.BuildStations(ReadScoreDefinitions(*fOSCE, data.dsStation(), data.dsItem(), data.dsResponse()),
                              includeAllStyles);
    // Marks are handed over one at a time as they are read, each going straight into the
    // calculation and the given candidate list.
    ReadScoreMarks(fOSCE->fExamNo, exam.SheetExtraFields, caption, progress.get(), [&](const TScoreMark& mark) {
        calculation.AddMark(mark, *list);
    });
    calculation.Finish();

    // Moved out because the calculation is local: the definitions have to live on in the report,
    // where the statistics and FindStationScores use them.
    fStationList = std::move(calculation.Stations());
    fTotalMax = calculation.TotalMax();
    fTestStationCount = calculation.TestStationCount();
    fOSCE->fHighestScore = calculation.ExamHighestScore();
    fOSCE->fLowestScore = calculation.ExamLowestScore();
    return true;
}

bool TOSCEReport::CalculateStatistics()
{
    // An empty candidate list or no stations ends PrepareRun with false, so the report stops
    // before the print set-up.
    if (!fCandList || fCandList->Count() == 0 || fStationList.empty()) {
        return false;
    }
    MainWindowPort().SetStatus(QStringLiteral("Calculating Statistics. Please Wait..."));
    const auto clearStatus = qScopeGuard([] { MainWindowPort().SetStatus(QString()); });
    return CalculateScoreStatistics(fStationList, *fCandList, ScoringSettings(), fChosenStation);
}

TNumberPrintPurpose TOSCEReport::ScorePrintPurpose() const
{
    // Capping does not change the purpose: raw and capped share one, percent and capped percent
    // another, and any other axis falls back to ppRaw.
    switch (fScoreSelection.fScoreAxis) {
    case saRaw:
    case saCapped:
        return ppStatsRaw;
    case saPercent:
    case saCappedPercent:
        return ppPercent;
    default:
        return ppRaw;
    }
}

bool TOSCEReport::StationShown(const TStationScores& station) const
{
    // A chosen station takes precedence over the test rule: with fChosenStation 4, station 4 is
    // shown even if it is a test station. With -1, a test station is shown only when fIncludeTest
    // is set.
    return fChosenStation >= 0 ? station.fStationNo == fChosenStation
                               : !station.fTestQuestion || fScoreSelection.fIncludeTest;
}

TScoringSettings TOSCEReport::ScoringSettings() const
{
    return ReadScoringSettings(fSession, fScoreSelection);
}
