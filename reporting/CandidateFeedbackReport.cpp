/*
 * Prints feedback for candidates: a profile page with a score bar and a mean tick per station,
 * then a page or more per station with the feedback texts that fit what was passed or failed.
 * DoExecute loads the stations, has one chosen, prepares the candidates and starts the print run,
 * in which Print takes the candidates through PrintCandidate. The steps share fChosenStation,
 * which limits the stations shown, fSubTitle, which names the current candidate, and fFirstCand,
 * which holds back the first page break. FFeedbackOptions exists from the first BeforePrint until
 * DoExecute ends, and so also tells whether printing was reached.
 */
#include "reporting/CandidateFeedbackReport.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QScopeGuard>

#include "platform/reportcanvas/MemoBuffer.h"
#include "platform/reportcanvas/ReportCanvas.h"
#include "foundation/TwRichText.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/FeedbackOptions.h"
#include "reporting/FeedbackStations.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportStationChoice.h"
#include "reporting/StationScores.h"

namespace
{
    // The profile table: where it starts, the bar's origin and the inches per percentage point.
    constexpr double ProfileLeft = 0.5;
    // The left edge of the first percentage cell, and so tied to the tabs of the profile rows: 0.5
    // + 0.3 + 2.9 + 0.7 = 4.4. Changing one of those widths without this moves the bars off the
    // grid.
    constexpr double BarLeft = 4.4;
    // Ten points make 0.35, the width of a percentage cell in PrintProfilePage; the two must
    // change together.
    constexpr double InchesPerPercent = 0.035;
    // Bars and the mean tick go past the 100 column up to this score.
    constexpr float ProfileCap = 110;
    // Leaves room for the mean tick, which reaches from 0.21 above to 0.03 below the print
    // position, 0.24 in all.
    constexpr double ProfileLineHeight = 0.25;
    constexpr double NarrativeLeft = 0.5;
    constexpr double ItemStart = 0.75;
    // A quarter inch further in than the item texts, so that responses read as belonging to the
    // item above them.
    constexpr double ResponseStart = 1.0;
    constexpr double MemoEnd = 7.5;
    // A feedback text is not begun with fewer lines left than its own and these.
    constexpr int FeedbackSpareLines = 5;
    const QRgb BarColour = qRgb(128, 128, 128);
    const QRgb MeanColour = qRgb(0, 0, 0);

    // Stands in where a candidate has no scores for a station, so that such a station takes the
    // same path as a score that is itself NaN.
    constexpr float MissingScore = std::numeric_limits<float>::quiet_NaN();

    // A missing score prints as "--" and draws nothing.
    QString Score(float value, const char* format)
    {
        // The format sets width and suffix: 72.4 gives "  72%" with "%4.0f%%" and "72" with
        // "%2.0f". For NaN the format is not used at all, so its percent sign is dropped too.
        return std::isnan(value) ? QStringLiteral("--") : QString::asprintf(format, static_cast<double>(value));
    }

    void FillRect(TReportCanvas& canvas, QRgb colour, double x1, double y1, double x2, double y2)
    {
        canvas.SetBrush(TCanvasBrush {colour, cbsSolid});
        canvas.FillRect(x1, y1, x2, y2);
    }

    // A rich text as plain text in the memo from start on; when it makes a line or more it is printed, on a new
    // page when fewer lines than its own and a few are left, followed by a new line. An empty text adds nothing.
    void PrintFeedbackText(TReportCanvas& canvas, TMemoBuffer& memo, const QByteArray& text, double start)
    {
        if (text.isEmpty()) {
            return;
        }
        TTwRichText rich;
        rich.LoadRtf(text);
        // The memo is shared between calls, so the indent is set anew each time; a response text
        // would otherwise leave its deeper indent to the next item. Start and text must both be in
        // place before MemoLines measures them.
        memo.PrintStart = start;
        memo.SetText(rich.Text());
        const int lines = canvas.MemoLines(memo);
        if (lines < 1) {
            return;
        }
        // A text of 4 lines needs 9 left: with 8 it moves to a new page, with 9 it stays.
        if (canvas.LinesLeft() < lines + FeedbackSpareLines) {
            canvas.NewPage();
        }
        canvas.PrintMemo(memo, 0, true);
        canvas.NewLine();
    }

    // Takes the first entry of that person's list and ignores later ones. The result still belongs
    // to scores, and is null when the list is empty.
    const TExaminerScores* CombinedEntry(const TStationScores& scores, TPersonType person)
    {
        const auto& entries = scores.fExaminerScores[static_cast<std::size_t>(person)];
        return entries.empty() ? nullptr : entries.front().get();
    }
} // namespace

TCandidateFeedbackReport::TCandidateFeedbackReport(TOSCE* osce, TReportSystem* reportSystem, TGlobals& session)
    : TOSCEReport(osce, reportSystem, session)
{}

TCandidateFeedbackReport::~TCandidateFeedbackReport() = default;

bool TCandidateFeedbackReport::FirstSheetOnly() const
{
    return fFirstSheetOnly;
}

void TCandidateFeedbackReport::SetFirstSheetOnly(bool value)
{
    fFirstSheetOnly = value;
}

bool TCandidateFeedbackReport::ShowName() const
{
    return fShowName;
}

void TCandidateFeedbackReport::SetShowName(bool value)
{
    fShowName = value;
}

int TCandidateFeedbackReport::SpecialCount() const
{
    return fSpecialCount;
}

void TCandidateFeedbackReport::SetSpecialCount(int value)
{
    fSpecialCount = value;
}

// Turns a percentage into a horizontal position: 50 gives 4.4 + 1.75 = 6.15, while 130 is capped
// at 110 and gives 8.25. NaN would pass through the cap, so callers test for it first.
double TCandidateFeedbackReport::ProfileX(float percent)
{
    return BarLeft + InchesPerPercent * std::min(percent, ProfileCap);
}

void TCandidateFeedbackReport::BeforePrint(TReportCanvas& canvas)
{
    TOSCEReport::BeforePrint(canvas);
    canvas.SetOrientation(roPortrait);
    // The print set-up was confirmed: the options are read once for the run (every document of it).
    if (!FFeedbackOptions) {
        FFeedbackOptions = std::make_unique<TFeedbackOptions>(
            TFeedbackOptions::FromSession(fSession.AppIni(), fSession.ExamSettings()));
    }
}

void TCandidateFeedbackReport::DoExecute()
{
    fTitle = fSession.ExamSettings().CandLabel + QStringLiteral(" Feedback");
    // Forgets the choice of an earlier run before ChooseReportStation gets the variable to fill.
    fChosenStation = -1;
    const auto freeStations = qScopeGuard([this] { fLocalStationList.clear(); });
    if (!LoadStationList()) {
        return;
    }
    if (!ChooseReportStation(*fOSCE, fLocalStationList, QStringLiteral("Print ") + fTitle, Purpose(), fChosenStation)) {
        return;
    }
    // The subtitle search below uses fCandList without a null test, so it must stay behind this
    // check.
    if (!PrepareRun()) {
        FreeCandList(fCandList);
        return;
    }
    // A starting subtitle, from the first candidate who attended, or empty when there is none.
    // BeforeCandidatePrint and PrintCandidate replace it as the run goes on.
    fSubTitle.clear();
    if (CandidateSubtitles()) {
        for (const TReportCand* candidate : fCandList->Items()) {
            if (candidate->fAttended) {
                fSubTitle = CandidateTitle(*candidate);
                break;
            }
        }
    }
    // Once the print set-up was confirmed, the end of the run is told and its options go, also after a failure.
    const auto complete = qScopeGuard([this] {
        // Without options BeforePrint never ran, as when the set-up was cancelled, and the status
        // line is left as it was.
        if (FFeedbackOptions) {
            FFeedbackOptions.reset();
            MainWindowPort().SetStatus(QStringLiteral("Report Complete"));
        }
    });
    PrintReport({.AllowOrientationChange = false, .PerCandidate = true});
}

bool TCandidateFeedbackReport::BeforeCandidatePrint(TReportCand& candidate)
{
    // Comes before the status and subtitle are touched, so a candidate who is turned down leaves
    // no trace in either.
    if (!ReportRequired(candidate)) {
        return false;
    }
    MainWindowPort().SetStatus(QStringLiteral("Printing report for ") + fSession.ExamSettings().CandLabel
                               + QLatin1Char(' ') + candidate.fCand->fCandNo);
    if (CandidateSubtitles()) {
        fSubTitle = CandidateTitle(candidate);
    }
    return true;
}

void TCandidateFeedbackReport::Print(TReportCanvas& canvas)
{
    // Set again for each call, because a candidate's own document must also begin without a page
    // break.
    fFirstCand = true;
    for (const TReportCand* candidate : PrintedCandidates()) {
        PrintCandidate(canvas, *candidate);
    }
    // The summary closes a run over all candidates, not a candidate's own document.
    if (fCandList && fPrintCand == nullptr) {
        PrintSummaryPage(canvas);
    }
}

void TCandidateFeedbackReport::GetScoreOptions(TScoreSelectionOptions& options) const
{
    TOSCEReport::GetScoreOptions(options);
    options.Include(ssoShowOnlyPercent);
}

// Accepts every candidate, attended or not, so BeforeCandidatePrint turns nobody down on this
// answer.
bool TCandidateFeedbackReport::ReportRequired(const TReportCand&) const
{
    return true;
}

bool TCandidateFeedbackReport::CandidateSubtitles() const
{
    return true;
}

QString TCandidateFeedbackReport::Purpose() const
{
    return QStringLiteral("TCandidateFeedbackReport");
}

// Adds nothing, so a run over all candidates ends with the last candidate's pages.
void TCandidateFeedbackReport::PrintSummaryPage(TReportCanvas&) {}

// The profile page and the station pages both ask here, which keeps the rows of the one in step
// with the pages of the other.
bool TCandidateFeedbackReport::IsReported(const TStationScores& station) const
{
    return IsFeedbackStation(station, fScoreSelection.fIncludeTest, fChosenStation);
}

QString TCandidateFeedbackReport::CandidateTitle(const TReportCand& candidate) const
{
    QString title = fSession.ExamSettings().CandLabel + QStringLiteral(" No: ") + candidate.fCand->fCandNo;
    // The name is added when it is switched on and PrintedPersonText leaves something to print;
    // otherwise the title ends after the number, without a dangling dash.
    if (const QString name = PrintedPersonText(candidate.fCand->fCandName); fShowName && !name.isEmpty()) {
        title += QStringLiteral(" - ") + name;
    }
    return title;
}

// Falls back to default options while none have been read, so callers need no null test. The
// reference should not be kept beyond the run, since DoExecute destroys the options at its end.
const TFeedbackOptions& TCandidateFeedbackReport::FeedbackOptions() const
{
    static const TFeedbackOptions defaults;
    return FFeedbackOptions ? *FFeedbackOptions : defaults;
}

QString TCandidateFeedbackReport::StationTitle(const TStationScores& station)
{
    return station.fStation ? station.fStation->Header().fTitle : QString();
}

QString TCandidateFeedbackReport::StationShortTitle(const TStationScores& station)
{
    return station.fStation ? station.fStation->StationDetail().fShortTitle : QString();
}

void TCandidateFeedbackReport::SetReportFont(TReportCanvas& canvas) const
{
    const QFont& font = fSession.ExamSettings().Font.Font;
    // Qt reports a point size of -1 for a font that was sized in pixels; 10 is used then.
    canvas.SetFont(font.family(), font.pointSizeF() > 0 ? font.pointSizeF() : 10);
    // Needed after the profile page, whose fixed line height would otherwise carry over to the
    // station pages.
    canvas.SetLineHeightFromFont();
}

void TCandidateFeedbackReport::PrintCandidate(TReportCanvas& canvas, const TReportCand& candidate)
{
    // Set ahead of the page break, so that whatever the new page shows of the subtitle already
    // names this candidate.
    fSubTitle = CandidateTitle(candidate);
    if (!fFirstCand) {
        canvas.NewPage();
    }
    fFirstCand = false;
    PrintProfilePage(canvas, candidate);
    if (fFirstSheetOnly) {
        return;
    }
    // The loop runs by index because a candidate's scores are fetched by the station's position in
    // fStationList; skipped stations must still count.
    for (std::size_t index = 0; index < fStationList.size(); ++index) {
        if (IsReported(*fStationList[index])) {
            PrintStationPages(canvas, candidate, index);
        }
    }
}

void TCandidateFeedbackReport::PrintProfilePage(TReportCanvas& canvas, const TReportCand& candidate)
{
    const TExamSettings& labels = fSession.ExamSettings();
    const double centre = canvas.PageWidth() / 2;
    for (const QString& line : FeedbackOptions().SummaryLines) {
        canvas.PrintCenter(line, centre);
        canvas.NewLine();
    }
    canvas.NewLine();
    canvas.SetLineHeight(ProfileLineHeight);
    canvas.SetBold(true);
    canvas.NewLine();

    canvas.ClearTabs();
    // The heading gets a wide tab of its own, from 0.5 + 3.8 = 4.3 to 8.3, so that it is centred
    // over the percentage columns.
    canvas.SetTab(ProfileLeft, pjLeft, 3.8);
    canvas.SetTab(TReportCanvas::TabNext, pjCenter, 4.0);
    canvas.PrintTab();
    canvas.PrintTab(QStringLiteral("Percentage Score"));
    canvas.NewLine();

    canvas.ClearTabs();
    canvas.SetTab(ProfileLeft, pjLeft, 0.3);
    canvas.SetTab(TReportCanvas::TabNext, pjLeft, 2.9);
    // The 0 goes into this tab and 10 to 100 into the ten that follow. At 0.75 it is 0.05 wider
    // than in the rows below, so the right-aligned numbers end just past their grid lines.
    canvas.SetTab(TReportCanvas::TabNext, pjRight, 0.75);
    for (int column = 0; column < 10; ++column) {
        canvas.SetTab(TReportCanvas::TabNext, pjRight, 0.35);
    }
    canvas.PrintTab();
    canvas.PrintTab(labels.StationLabel);
    for (int percent = 0; percent <= 100; percent += 10) {
        canvas.PrintTab(QString::number(percent));
    }
    canvas.NewLine();
    canvas.SetBold(false);

    canvas.ClearTabs();
    canvas.SetTab(ProfileLeft, pjLeft, 0.3, 0, bxAll);
    canvas.SetTab(TReportCanvas::TabNext, pjLeft, 2.9, 0, bxAll);
    canvas.SetTab(TReportCanvas::TabNext, pjRight, 0.7, 0, bxAll);
    for (int column = 0; column < 10; ++column) {
        canvas.SetTab(TReportCanvas::TabNext, pjRight, 0.35, 0, bxAll);
    }
    for (std::size_t index = 0; index < fStationList.size(); ++index) {
        TStationScores& definition = *fStationList[index];
        if (!IsReported(definition)) {
            continue;
        }
        // Null when the candidate has no scores here; the row is still printed, with "--" and no
        // bar, but with the mean tick if there is a mean.
        const TStationScores* scores = candidate.StationScores(static_cast<int>(index));
        const float score = scores != nullptr ? scores->fStationScore : MissingScore;
        canvas.PrintTab(StationShortTitle(definition));
        canvas.PrintTab(StationTitle(definition));
        canvas.PrintTab(Score(score, "%4.0f%%"));
        // The empty cells draw the boxes of the grid. They come before the bar, which would
        // otherwise lie beneath them.
        for (int column = 0; column < 10; ++column) {
            canvas.PrintTab();
        }
        // Read before NewLine, while the position still belongs to this row; the bar and tick are
        // placed upwards from it.
        const double y = canvas.YPos();
        if (!std::isnan(score)) {
            FillRect(canvas, BarColour, ProfileX(0), y - 0.18, ProfileX(score), y);
        }
        // fPCMean is read straight afterwards, so the statistics are brought up to date first;
        // this is why definition is not const.
        definition.fStationStats.Calculate();
        const float mean = definition.fStationStats.fPCMean;
        if (!std::isnan(mean)) {
            // Drawn after the bar so that it stays visible where the score is above the mean. It
            // is 0.02 wide and centred on the mean's position.
            FillRect(canvas, MeanColour, ProfileX(mean) - 0.01, y - 0.21, ProfileX(mean) + 0.01, y + 0.03);
        }
        canvas.NewLine();
    }
    canvas.ClearTabs();

    canvas.NewLine();
    const int counted = fCandList ? fCandList->fCandidateStats.fNoOfCands : 0;
    for (const QString& line : {QStringLiteral("Your performance across the ") + labels.ExamLabel
                                    + QStringLiteral(" is summarised in the profile above."),
                                labels.StationLabel + QStringLiteral("s assessed are shown down the page."),
                                QStringLiteral("The horizontal bar shows your percentage score in the ")
                                    + labels.StationLabel + QLatin1Char('.'),
                                QStringLiteral("The vertical line shows the mean percentage score of ")
                                    + QString::number(counted) + QLatin1Char(' ') + labels.CandLabel
                                    + QStringLiteral("s in the ") + labels.StationLabel + QLatin1Char('.')}) {
        canvas.PrintLeft(line, ProfileLeft);
        canvas.NewLine();
    }
}

void TCandidateFeedbackReport::PrintStationPages(TReportCanvas& canvas, const TReportCand& candidate, std::size_t index)
{
    const TExamSettings& labels = fSession.ExamSettings();
    const TStationScores& definition = *fStationList[index];
    const TStationScores* scores = candidate.StationScores(static_cast<int>(index));
    TMemoBuffer memo;
    memo.Justify = pjBlock;
    memo.NoNewLine = true;
    // Texts run from 0.75 to 7.5, a width of 6.75; for responses PrintFeedbackText moves the start
    // to 1.0, which leaves 6.5.
    memo.PrintStart = ItemStart;
    memo.PrintEnd = MemoEnd;

    canvas.NewPage();
    SetReportFont(canvas);
    canvas.PrintLeft(QStringLiteral("These statements summarise your performance in each ") + labels.StationLabel
                         + QLatin1Char('.'),
                     NarrativeLeft);
    canvas.NewLine();
    canvas.PrintLeft(QStringLiteral("The description is preceded by a brief overview to assist recollection of the ")
                         + labels.StationLabel + QLatin1Char('.'),
                     NarrativeLeft);
    canvas.NewLine();
    canvas.NewLine();
    canvas.SetBold(true);
    canvas.PrintLeft(labels.StationLabel + QLatin1Char(' ') + StationShortTitle(definition) + QStringLiteral(": ")
                         + StationTitle(definition),
                     NarrativeLeft);
    canvas.NewLine();
    canvas.SetBold(false);
    // The station's own text is printed whether or not the candidate has scores, as it comes from
    // the definition.
    if (definition.fStation) {
        PrintFeedbackText(canvas, memo, definition.fStation->Values().fFeedback, ItemStart);
    }

    SetReportFont(canvas);
    const float score = scores != nullptr ? scores->fStationScore : MissingScore;
    canvas.PrintLeft(QStringLiteral("You scored ") + Score(score, "%2.0f")
                         + QStringLiteral("% of the available marks at this ") + labels.StationLabel + QLatin1Char('.'),
                     ItemStart);
    canvas.NewLine();
    canvas.PrintLeft(QStringLiteral("You were rated as follows:"), ItemStart);
    canvas.NewLine();
    // Without scores the page ends here, after its general text and a score of "--", as ratings
    // and grade both need them.
    if (scores == nullptr) {
        return;
    }
    PrintRatings(canvas, memo, definition, *scores);

    // The text decides whether a grade is printed; a grade with text but no number shows "--" in
    // place of the number.
    if (!scores->fStationGradeText.isEmpty()) {
        SetReportFont(canvas);
        canvas.SetBold(true);
        canvas.NewLine();
        canvas.PrintLeft(labels.ExaminerLabel + QStringLiteral("'s Grade: ")
                             + Score(scores->fStationGradeScore, "%4.0f") + QStringLiteral(" - ")
                             + scores->fStationGradeText,
                         NarrativeLeft);
        canvas.NewLine();
        canvas.SetBold(false);
    }
}

void TCandidateFeedbackReport::PrintRatings(TReportCanvas& canvas,
                                            TMemoBuffer& memo,
                                            const TStationScores& definition,
                                            const TStationScores& scores)
{
    const TClientDef* client = fOSCE->fClientDef.get();
    if (!definition.fStation || client == nullptr) {
        return;
    }
    for (const TPersonType person : MarkingPersons) {
        const TExaminerScores* entry = CombinedEntry(scores, person);
        // Without a sheet of that person read, no mark was given: nothing is said about the items.
        if (!client->SupportsScoring(person) || entry == nullptr || !entry->fAttended) {
            continue;
        }
        const auto& questions = definition.fQuestionList[static_cast<std::size_t>(person)];
        // The same position is used in the station's questions and in the person's scores, so the
        // loop stops at the shorter of the two.
        for (std::size_t q = 0; q < questions.size() && q < entry->QuestionCount(); ++q) {
            // Found by item number, not by position; a question whose item is no longer found is
            // passed over together with its responses.
            const TCustomOSCEItem* item = definition.fStation->Find(person, questions[q]->Def().ItemNo);
            if (item == nullptr) {
                continue;
            }
            const TQuestionScores result = entry->Question(q);
            // The pass decides which of the two texts is used; if that one is empty nothing is
            // printed, and the other does not take its place.
            PrintFeedbackText(canvas, memo, result.Passed() ? item->fFeedback : item->fNegFeedback, ItemStart);
            const auto& responses = item->Responses();
            // Three lists must all reach the position: with 5 responses in the question, 4 scored
            // and 3 in the item, count is 4 and the loop condition stops after the third.
            const std::size_t count = std::min(questions[q]->fResponses.size(), result.ResponseCount());
            for (std::size_t r = 0; r < count && static_cast<int>(r) < responses.Count(); ++r) {
                const TCustomOSCEResponse& response = responses[static_cast<int>(r)];
                PrintFeedbackText(canvas,
                                  memo,
                                  result.Response(r).Passed() ? response.fFeedback : response.fNegFeedback,
                                  ResponseStart);
            }
        }
    }
}
