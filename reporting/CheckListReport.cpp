/*
 * Prints tick lists of candidates for examiners, one list per marked station and group of
 * candidates sitting together. A run settles the examiner or the station, loads stations and
 * candidates, and then prints from the loaded lists. The candidates come from one sorted query;
 * printing cuts that list into groups by comparing neighbours, so it depends on the sort. The
 * chosen station and the examiner's name and number pass between the steps as fields, and the name
 * and number are cleared after a group is printed so that the next group can find its own.
 */
#include "reporting/CheckListReport.h"

#include <algorithm>

#include <QScopeGuard>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/sql/SqlDialect.h"
#include "foundation/Exceptions.h"
#include "data/DatasetRoutines.h"
#include "data/FilterExpression.h"
#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "data/twQuery.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/CandidateGroupSort.h"
#include "reporting/ReportInteraction.h"

namespace
{
    constexpr double CheckListCellMargin = 0.05;
    // Shade of the column titles' following row and of alternate rows after it; PrintCheckList
    // switches between this value and 0.
    constexpr int CheckListRowShade = 15;
    // A candidate line is not begun with fewer lines left on the page.
    constexpr int CheckListMinLinesLeft = 5;
    // The tick box, inside the "Check" column.
    constexpr double BoxLeft = 5.925;
    // The two edges lie 0.075 either side of 6.0, the middle of the "Check" column that
    // PrintHeading sets at 5.6 with a width of 0.8. Moving that tab means moving the box too.
    constexpr double BoxRight = 6.075;
    constexpr double BoxHeight = 0.15;

    // Stations of other styles get no check list, even when the user chose one by number, because
    // Print applies this test as well as the number.
    bool IsMarked(const TOSCEStation& station)
    {
        const TOSCEStnStyle style = station.StationDetail().fStnStyle;
        return style == ossWritten || style == ossInteractive || style == ossRolePlay;
    }

    // Throws rather than returning null, so callers can use the tables without a check of their
    // own.
    TdmOSCECandData& PeopleData()
    {
        TdmOSCECandData* data = TdmOSCECandData::Instance();
        if (data == nullptr) {
            throw EDatabaseError(QStringLiteral("The candidate tables have no connection yet."));
        }
        return *data;
    }

    // The candidate list's own filter, when one is in force.
    QString UserFilter()
    {
        // The filter text counts only while filtering is switched on; an empty result makes
        // LoadCandidates add no condition.
        const TtwExamTable& table = PeopleData().dsCand();
        return table.Filtered() ? table.Filter().trimmed() : QString();
    }
} // namespace

TCheckListReport::TCheckListReport(TOSCE* osce, TReportSystem* reportSystem, TGlobals& session)
    : TOSCEReport(osce, reportSystem, session)
{}

// Defined here, where TCandidate is a complete type: the header only declares it, and destroying
// the list of unique_ptr needs the full class.
TCheckListReport::~TCheckListReport() = default;

void TCheckListReport::SetExaminers(bool value)
{
    fExaminers = value;
}

void TCheckListReport::SetAllSessions(bool value)
{
    fAllSessions = value;
}

void TCheckListReport::DoExecute()
{
    // Every station unless one is chosen, also for a written examination listed for all examiners.
    fChosenStation = -1;
    // An examiner left by an earlier run of the same object would otherwise suppress the lookup in
    // PrintGroup and head the wrong list.
    fExaminerName.clear();
    fExaminerNo.clear();
    fTitle = fSession.ExamSettings().ExaminerLabel + QStringLiteral("'s Check List");
    // Frees the candidates on every way out, including cancelled dialogs and exceptions;
    // PrintReport has returned by then.
    const auto freeCandidates = qScopeGuard([this] { fLocalCandList.clear(); });
    if (fOSCE == nullptr) {
        return;
    }
    std::vector<TCondition> conditions;
    if (fExaminers && !ChooseExaminer(conditions)) {
        return;
    }
    // The station dialog further down offers these stations, so the list has to be loaded first.
    if (!LoadStationList()) {
        return;
    }
    LoadCandidates(conditions);
    // On the examiner path the station has already been settled by ChooseExaminer, or stays -1 for
    // all stations.
    if (!fExaminers && !ChooseStation()) {
        return;
    }
    PrintReport({.AllowOrientationChange = false, .PerCandidate = false});
}

// Reads the row the examiner table stands on. Without a usable row, or when the dialog leaves the
// current examiner unselected, it returns true with no conditions, and the lists cover all the
// examination's candidates. Only a refused dialog returns false and ends the run.
bool TCheckListReport::ChooseExaminer(std::vector<TCondition>& conditions)
{
    TtwDataset& table = PeopleData().dsExaminer();
    std::unique_ptr<TCandidate> examiner;
    if (table.Active() && !table.IsEmpty()) {
        examiner = std::make_unique<TCandidate>(fOSCE->fClientDef ? &fOSCE->fClientDef->ExtraFields() : nullptr);
        examiner->LoadFromFile(&table);
    }
    // Stays false when the dialog is not shown, so an examiner without a positive start station
    // leads to lists for everyone.
    bool current = false;
    if (examiner && examiner->fStartStn > 0
        && !ReportInteraction().SelectExaminer(
            QStringLiteral("Check List"), QStringLiteral("TCheckListReport"), current)) {
        return false;
    }
    if (!current || !examiner) {
        return true;
    }
    fExaminerNo = examiner->fCandNo;
    if (examiner->fCandName != CandidateNotUsed) {
        fExaminerName = examiner->fCandName;
    }
    for (const TCondition& condition : {TCondition {QStringLiteral("centre"), examiner->fCentre},
                                        TCondition {QStringLiteral("examday"), examiner->fDate},
                                        TCondition {QStringLiteral("session"), examiner->fSession},
                                        TCondition {QStringLiteral("circuit"), examiner->fCircuit}}) {
        // A part marked as not used must not narrow the query. An examiner with centre "A" and the
        // other three parts unused adds just the centre condition, and candidates of all dates,
        // sessions and circuits at "A" are listed.
        if (condition.Value != CandidateNotUsed) {
            conditions.push_back(condition);
        }
    }
    // The examiner's start station is the station examined there, so it limits the printing to
    // that one.
    if (examiner->fStartStn != 0) {
        fChosenStation = examiner->fStartStn;
    }
    return true;
}

bool TCheckListReport::ChooseStation()
{
    // Borrowed pointers; fLocalStationList keeps ownership and must not change while the dialog
    // uses them.
    std::vector<TOSCEStation*> stations;
    for (const auto& station : fLocalStationList) {
        stations.push_back(station.get());
    }
    // Goes in as the starting option and comes back as the choice. With 12 stations a written
    // examination starts at 12, other styles at -1, which stands for all stations.
    int option = fOSCE->fStyle == osWritten ? static_cast<int>(stations.size()) : -1;
    if (!ReportInteraction().SelectStation(
            QStringLiteral("Print Examiners Check Lists"), QStringLiteral("TCheckListReport"), stations, option)) {
        return false;
    }
    // Print compares this with the station's number, not with its position in the list.
    fChosenStation = option;
    return true;
}

// Builds the query piece by piece. The placeholders are positional, so a value has to be appended
// in the same order as the text that refers to it.
void TCheckListReport::LoadCandidates(const std::vector<TCondition>& conditions)
{
    fLocalCandList.clear();
    MainWindowPort().SetStatus(QStringLiteral("Building ") + fSession.ExamSettings().CandLabel
                               + QStringLiteral(" List. Please Wait..."));
    // Clears the status line also when the query throws.
    const auto clearStatus = qScopeGuard([] { MainWindowPort().SetStatus(QString()); });
    TtwQuery query;
    query.SetDatabaseName(MainConnectionName());
    query.SQL() << QStringLiteral("SELECT * FROM cands WHERE examno = ?");
    query.Params() << fOSCE->fExamNo;
    // The examiner path lists the examiner's own candidates, whatever the candidate list shows.
    if (const QString filter = fExaminers ? QString() : UserFilter(); !filter.isEmpty()) {
        // The false argument fetches the connection without trying to open it; it is needed here
        // only to learn the dialect.
        const ISqlDialect& dialect = SqlDialectOf(QSqlDatabase::database(MainConnectionName(), false));
        // The filter's column names are quoted for the database in use, while its values are bound
        // as parameters below.
        const TFilterExpression expression(
            filter, {}, [&dialect](const QString& name) { return dialect.QuoteIdentifier(name); });
        // The brackets keep an OR inside the user's filter from escaping the examination
        // condition: AND binds tighter, so "examno = ? AND a OR b" would also admit candidates of
        // other examinations that satisfy b.
        query.SQL() << QStringLiteral("AND (") + expression.Sql() + u')';
        query.Params() << expression.Values();
    }
    for (const TCondition& condition : conditions) {
        // A column name cannot be bound as a parameter, so it is put into the text; the names are
        // the four literals in ChooseExaminer.
        query.SQL() << QStringLiteral("AND %1 = ?").arg(condition.Column);
        query.Params() << condition.Value;
    }
    if (fAllSessions) {
        // In SQL this comparison also drops rows whose session is NULL, so candidates without a
        // session are left out.
        query.SQL() << QStringLiteral("AND session <> ''");
    }
    // The rows come in the order they were entered; the dataset sorts them as the candidate list would.
    query.SQL() << QStringLiteral("ORDER BY id");
    // Print starts a new group whenever a neighbour differs, so candidates of one group have to be
    // adjacent after this sort. The all-sessions flag must match the one Print uses for its
    // comparison.
    query.SetSort(CandidateGroupSort(fAllSessions, fSortOrder));
    query.Open();
    const TExtraFields* extras = fOSCE->fClientDef ? &fOSCE->fClientDef->ExtraFields() : nullptr;
    for (query.First(); !query.Eof(); query.Next()) {
        auto candidate = std::make_unique<TCandidate>(extras);
        candidate->LoadFromFile(&query);
        fLocalCandList.push_back(std::move(candidate));
    }
}

void TCheckListReport::Print(TReportCanvas& canvas)
{
    // Reset on each pass over the pages, so that a repeated pass does not open with an empty page.
    fFirstList = true;
    for (const auto& station : fLocalStationList) {
        if ((fChosenStation != -1 && station->Header().fNumber != fChosenStation) || !IsMarked(*station)) {
            continue;
        }
        std::vector<TCandidate*> group;
        for (const auto& candidate : fLocalCandList) {
            if (!group.empty()) {
                const TCandidate& previous = *group.back();
                // Only the previous candidate is compared. The session is ignored when all
                // sessions are listed together, which lets one group span several sessions.
                if (candidate->fCentre != previous.fCentre || candidate->fDate != previous.fDate
                    || candidate->fCircuit != previous.fCircuit
                    || (!fAllSessions && candidate->fSession != previous.fSession)) {
                    PrintGroup(canvas, *station, group);
                    group.clear();
                }
            }
            group.push_back(candidate.get());
        }
        // The loop prints a group only when the next one begins, so the last group is printed
        // here. With no candidates the group is empty and PrintGroup returns at once.
        PrintGroup(canvas, *station, group);
    }
}

void TCheckListReport::PrintGroup(TReportCanvas& canvas,
                                  const TOSCEStation& station,
                                  const std::vector<TCandidate*>& group)
{
    if (group.empty()) {
        return;
    }
    // An examiner chosen in the dialog takes precedence over the lookup, which also needs the
    // examination to keep examiner records.
    if (fExaminerName.isEmpty() && fSession.ExamRecords().Contains(erExaminers)) {
        LookUpExaminer(station, *group.front());
    }
    // The candidates reach the station from its own number down, then from the highest start station down.
    const int number = station.Header().fNumber;
    std::vector<TCandidate*> ordered;
    // Two passes, each keeping the group's own order: first start stations up to this number, then
    // the higher ones. At station 3 a group starting at 5, 4, 3, 2, 1 becomes 3, 2, 1, 5, 4. With
    // five stations the candidate from 2 arrives after one move and the one from 5 after three.
    for (const bool later : {false, true}) {
        for (TCandidate* candidate : group) {
            if ((candidate->fStartStn > number) == later) {
                ordered.push_back(candidate);
            }
        }
    }
    if (station.StationDetail().fDoubleStn) {
        std::vector<TCandidate*> halves[2];
        // Arrivals are dealt alternately to two lists for a double station: 3, 2, 1, 5, 4 gives 3,
        // 1, 4 and 2, 5.
        for (std::size_t index = 0; index < ordered.size(); ++index) {
            halves[index % 2].push_back(ordered[index]);
        }
        for (const auto& half : halves) {
            // A group of one leaves the second half empty, and PrintCheckList takes the first
            // element of its list unchecked.
            if (!half.empty()) {
                PrintCheckList(canvas, station, half);
            }
        }
    } else {
        PrintCheckList(canvas, station, ordered);
    }
    // Cleared only after both halves are printed, as they share the examiner; the next group then
    // does its own lookup.
    fExaminerName.clear();
    fExaminerNo.clear();
}

// Finds the examiner whose start station is this station and whose other details match the group,
// represented by its first candidate. When nothing matches, the name stays empty and the heading
// leaves a line to write on.
void TCheckListReport::LookUpExaminer(const TOSCEStation& station, const TCandidate& first)
{
    TtwQuery query;
    query.SetDatabaseName(MainConnectionName());
    QStringList conditions {QStringLiteral("(examno = ?)")};
    query.Params() << fOSCE->fExamNo;
    const auto add = [&](const QString& column, const QString& value) {
        // Unused parts add neither text nor value, which keeps placeholders and parameters in
        // step. With only the centre in use the clause is "(examno = ?) and (centre = ?) and
        // (startstn = ?)".
        if (value != CandidateNotUsed) {
            conditions << QStringLiteral("(%1 = ?)").arg(column);
            query.Params() << value;
        }
    };
    add(QStringLiteral("centre"), first.fCentre);
    add(QStringLiteral("examday"), first.fDate);
    // A group across all sessions has no single session, so the first candidate's must not
    // restrict the search.
    if (!fAllSessions) {
        add(QStringLiteral("session"), first.fSession);
    }
    add(QStringLiteral("circuit"), first.fCircuit);
    conditions << QStringLiteral("(startstn = ?)");
    query.Params() << station.Header().fNumber;
    query.SQL() << QStringLiteral("SELECT * FROM examiners")
                << QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" and "));
    query.Open();
    if (query.IsEmpty()) {
        return;
    }
    // Several examiners may match; the first row returned is taken.
    query.First();
    TCandidate examiner;
    examiner.LoadFromFile(&query);
    fExaminerNo = examiner.fCandNo;
    if (examiner.fCandName != CandidateNotUsed) {
        fExaminerName = examiner.fCandName;
    }
}

// The list must not be empty. The heading is printed again after a page break within the list,
// while the order number runs on.
void TCheckListReport::PrintCheckList(TReportCanvas& canvas,
                                      const TOSCEStation& station,
                                      const std::vector<TCandidate*>& list)
{
    if (!fFirstList) {
        canvas.NewPage();
    }
    fFirstList = false;
    PrintHeading(canvas, station, *list.front());
    int order = 0;
    for (const TCandidate* candidate : list) {
        if (canvas.LinesLeft() < CheckListMinLinesLeft) {
            canvas.NewPage();
            PrintHeading(canvas, station, *candidate);
        }
        ++order;
        canvas.PrintTab(fAllSessions ? PrintedPersonText(candidate->fSession) : QString::number(order));
        canvas.PrintTab(candidate->fCandNo);
        canvas.PrintTab(PrintedPersonText(candidate->fCandName));
        // Two empty cells, for the tick and the comments, so that the row's shading reaches across
        // the full table.
        canvas.PrintTab();
        canvas.PrintTab();
        // After the cells, so that the row's shading does not cover it.
        const double bottom = canvas.YPos();
        canvas.Rectangle(BoxLeft, bottom - BoxHeight, BoxRight, bottom);
        canvas.NewLine();
        // The heading leaves the shade on, so the first row below it is shaded and the next is
        // plain.
        canvas.SetTabShade(canvas.TabShade() == 0 ? CheckListRowShade : 0);
    }
}

void TCheckListReport::PrintHeading(TReportCanvas& canvas, const TOSCEStation& station, const TCandidate& first)
{
    const TExamSettings& labels = fSession.ExamSettings();
    canvas.SetPen(TCanvasPen {});
    canvas.SetFont(DefaultReportFont, 12);
    canvas.SetBold(true);
    // A page break within a list can arrive with row shading still on, which must not colour the
    // heading.
    canvas.SetTabShade(0);
    canvas.NewLine();
    const double left = canvas.LeftMargin();
    const double right = canvas.PageWidth() - canvas.RightMargin();
    const double top = canvas.LineTop();
    const auto leftLine = [&](const QString& caption, const QString& value) {
        if (value != CandidateNotUsed) {
            canvas.PrintLeft(caption + value, left);
            canvas.NewLine();
        }
    };
    leftLine(QStringLiteral("Centre: "), first.fCentre);
    leftLine(QStringLiteral("Date: "), first.fDate);
    if (!fAllSessions) {
        leftLine(labels.SessionLabel + QStringLiteral(": "), first.fSession);
    }
    leftLine(labels.CircuitLabel + QStringLiteral(": "), first.fCircuit);
    // The group's details on the left and the station on the right start at the same height.
    // Remembering where the left block ended lets the text continue below the longer one: four
    // lines left against two right continues after the fourth.
    const double leftEnd = canvas.LineTop();
    canvas.SetLineTop(top);
    canvas.PrintRight(labels.StationLabel + QStringLiteral(" Number: ") + station.StationDetail().fShortTitle, right);
    canvas.NewLine();
    canvas.PrintRight(station.Header().fTitle, right);
    canvas.NewLine();
    canvas.SetLineTop(std::max(leftEnd, canvas.LineTop()));
    canvas.NewLine();
    canvas.NewLine();

    const QString nameCaption = labels.ExaminerLabel + QStringLiteral("'s Name: ");
    if (!fExaminerName.isEmpty()) {
        canvas.PrintLeft(nameCaption + fExaminerName, left);
        canvas.PrintRight(QStringLiteral("Number: ") + fExaminerNo, right);
    } else {
        canvas.PrintLeft(nameCaption, left);
        // Without a known examiner, a rule from the end of the caption to the right margin leaves
        // room to write the name.
        const double y = canvas.YPos();
        canvas.Line(left + canvas.TextWidth(nameCaption), y, right, y);
    }
    canvas.NewLine();
    canvas.NewLine();
    canvas.NewLine();

    // Session names need a wider first column than order numbers. The extra 0.2 is taken from the
    // name column, which runs from 2.7 for 2.9 instead of from 2.5 for 3.1; both end at 5.6, so
    // "Check" and the tick boxes stay in place.
    const double shift = fAllSessions ? 0.2 : 0;
    canvas.ClearTabs();
    canvas.SetTab(0.5, pjLeft, 0.75 + shift, CheckListCellMargin);
    canvas.SetTab(1.25 + shift, pjLeft, 1.25, CheckListCellMargin);
    canvas.SetTab(2.5 + shift, pjLeft, 3.1 - shift, CheckListCellMargin);
    canvas.SetTab(5.6, pjCenter, 0.8, CheckListCellMargin);
    canvas.SetTab(6.4, pjLeft, 1.6, CheckListCellMargin);
    canvas.PrintTab(fAllSessions ? labels.SessionLabel : QStringLiteral("Order"));
    canvas.PrintTab(QStringLiteral("Number"));
    canvas.PrintTab(QStringLiteral("Name"));
    canvas.PrintTab(QStringLiteral("Check"));
    canvas.PrintTab(QStringLiteral("Comments"));
    canvas.NewLine();
    canvas.SetBold(false);
    canvas.SetTabShade(CheckListRowShade);
}
