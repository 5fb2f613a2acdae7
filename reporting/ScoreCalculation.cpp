/*
 * Turns definition rows into station templates and mark rows into each candidate's figures.
 * BuildStations must run first: it fills the station list and, at the same positions, the station
 * entries of the index, so one station index serves both. AddMark then takes the rows; a new
 * candidate reference closes the previous candidate through Finish and opens the next through
 * StartCandidate, and TakeMark adds the row to the figures. Finish must be called after the last
 * row, or the last candidate stays unscored. The row cache carries look-ups from one row to the
 * next and is dropped with its candidate.
 */
#include "reporting/ScoreCalculation.h"

#include <algorithm>
#include <cmath>

#include "foundation/CommaText.h"
#include "model/ExtraFields.h"
#include "model/OSCE.h"
#include "reporting/CandidateScorer.h"
#include "reporting/FigureArena.h"
#include "reporting/ReportCand.h"
#include "reporting/ReportCandList.h"
#include "reporting/ScoreRules.h"
#include "reporting/ScoreTemplateIndex.h"

namespace
{
    // NaN stands for a value not set, so a stored 0 is kept: OrElse(0, 50) gives 0 and OrElse(NaN,
    // 50) gives 50.
    float OrElse(float value, float fallback)
    {
        return std::isnan(value) ? fallback : value;
    }

    // A style outside the five named here is refused even with includeAllStyles.
    bool IsScoredStyle(TOSCEStnStyle style, bool includeAllStyles)
    {
        switch (style) {
        case ossWritten:
        case ossInteractive:
        case ossRolePlay:
            return true;
        case ossPrep:
        case ossRest:
            return includeAllStyles;
        default:
            return false;
        }
    }

    // Person numbers come from the rows unchecked; this guards the casts to TPersonType and the
    // indexing of the per-person lists.
    bool IsPerson(int person)
    {
        return person >= 0 && person < PersonTypeCount;
    }

    TResponseTemplate MakeResponse(const TScoreResponseDef& definition)
    {
        TResponseTemplate response(definition);
        response.fResponseStats = std::make_unique<TStatistics>();
        return response;
    }

    // Takes the first station of that number and gives -1 for none. If two stations share a
    // number, marks go to the first, while AddItem and AddResponse fill both.
    int PositionOfStation(const std::vector<std::unique_ptr<TStationScores>>& stations, int stationNo)
    {
        for (std::size_t s = 0; s < stations.size(); ++s) {
            if (stations[s]->fStationNo == stationNo) {
                return static_cast<int>(s);
            }
        }
        return -1;
    }
} // namespace

// Members are built in the order of their declaration, so the index and the arena must stay
// declared before the scorer, which is given references to them.
TScoreCalculation::TScoreCalculation(const TOSCE& osce, const TScoreExamDef& exam, const TScoringSettings& settings)
    : FOSCE(osce)
    , FExam(exam)
    , FSettings(settings)
    , FIndex(std::make_unique<TScoreTemplateIndex>())
    , FArena(std::make_unique<TFigureArena>())
    , FScorer(std::make_unique<TCandidateScorer>(FStations, *FIndex, *FArena, exam, settings))
{}

// Defined here because the header only declares the arena and the scorer, and unique_ptr needs
// complete types to delete them.
TScoreCalculation::~TScoreCalculation() = default;

// The definitions come by value because AddStation moves the station objects out of them. Stations
// go in before items and items before responses, since each looks for its parent among those
// already added.
void TScoreCalculation::BuildStations(TScoreDefinitions definitions, bool includeAllStyles)
{
    FStations.clear();
    FIndex->Clear();
    // An examination maximum above 0 is the total. Otherwise the total starts at 0 and AddStation
    // adds up the stations: maxima of 10 and 20 give 30.
    FTotalMax = FExam.MaxScore > 0 ? FExam.MaxScore : 0;
    FTestStationCount = 0;
    FExamHighestScore = 0;
    FExamLowestScore = 0;
    for (TScoreStationDef& station : definitions.Stations) {
        if (IsScoredStyle(station.Style, includeAllStyles)) {
            AddStation(station);
        }
    }
    for (const TScoreItemDef& item : definitions.Items) {
        AddItem(item);
    }
    for (const TScoreResponseDef& response : definitions.Responses) {
        AddResponse(response);
    }
    // This pass waits until every station has all its items and responses. The position s is also
    // the station's position in the index.
    for (std::size_t s = 0; s < FStations.size(); ++s) {
        FStations[s]->PlaceResponseFigures();
        FStations[s]->PrepareNewEntryFigures();
        FIndex->AddTargets(s, *FStations[s]);
        FStations[s]->PrepareReads();
    }
}

// The station template gets its pass mark and predicted mark with the examination's defaults
// filled in, while the index entry keeps them as defined, NaN included. StartCandidate later needs
// the unfilled ones.
void TScoreCalculation::AddStation(TScoreStationDef& definition)
{
    auto station = std::make_unique<TStationScores>(FOSCE);
    station->fStationNo = definition.StationNo;
    if (definition.Station) {
        station->fStation = std::move(definition.Station);
    }
    station->fPassMark = OrElse(definition.PassMark, FExam.StnPassMark);
    station->fPassMarkUsesGrade = definition.PassMarkUsesGrade;
    station->fDoubleStn = definition.DoubleStn;
    station->fPredictedMark = OrElse(definition.PredictedMark, FExam.StnPredictedMark);
    station->fMaxScore = definition.MaxScore;
    for (const TPersonType p : {ptCandidate, ptExaminer, ptRolePlayer}) {
        station->fMaxPersonScore[p] = definition.MaxPersonScore[p];
        station->fHighPersonScore[p] = definition.HighPersonScore[p];
        station->fLowPersonScore[p] = definition.LowPersonScore[p];
    }
    station->fWeightedScore = definition.WeightedScore;
    station->fHighestScore = definition.HighestScore;
    station->fLowestScore = definition.LowestScore;
    station->fTestQuestion = definition.TestStation;
    // A test station is only counted here; its scores still go into the total and the highest and
    // lowest sums below.
    if (station->fTestQuestion) {
        ++FTestStationCount;
    }
    // Written as a negation so that a NaN maximum also leads to the sum of the stations; a test
    // for <= 0 would be false for NaN.
    if (!(FExam.MaxScore > 0)) {
        FTotalMax += station->fMaxScore;
    }
    FExamHighestScore += station->fHighestScore;
    FExamLowestScore += station->fLowestScore;

    TScoreTemplateIndex::TStationInfo info;
    info.PassMark = definition.PassMark;
    info.PredictedMark = definition.PredictedMark;
    info.QnPassMark = definition.QnPassMark;
    info.QnMaxScore = definition.QnMaxScore;
    info.QnWeightedScore = definition.QnWeightedScore;
    info.StyleAccepted = definition.StyleAccepted;
    // Both lists grow together, which keeps entry s of the index and station s describing the same
    // station.
    FIndex->Stations.push_back(info);
    FStations.push_back(std::move(station));
}

// An item whose station was left out, for instance because of its style, matches no station and is
// dropped.
void TScoreCalculation::AddItem(const TScoreItemDef& definition)
{
    if (!IsPerson(definition.Person)) {
        return;
    }
    for (std::size_t s = 0; s < FStations.size(); ++s) {
        TStationScores& station = *FStations[s];
        if (station.fStationNo != definition.StationNo) {
            continue;
        }
        const TScoreTemplateIndex::TStationInfo& info = FIndex->Stations[s];
        TScoreItemDef taken = definition;
        // The item's own value wins, then the station's question value, then the examination's:
        // NaN, 5 and 10 give 5, while NaN, NaN and 10 give 10.
        taken.PassMark = OrElse(OrElse(definition.PassMark, info.QnPassMark), FExam.QnPassMark);
        taken.MaxScore = OrElse(OrElse(definition.MaxScore, info.QnMaxScore), FExam.QnMaxScore);
        taken.WeightedScore = OrElse(OrElse(definition.WeightedScore, info.QnWeightedScore), FExam.QnWeightedScore);
        auto item = std::make_unique<TQuestionTemplate>(std::move(taken));
        item->fQuestionStats = std::make_unique<TStatistics>();
        station.fQuestionList[static_cast<std::size_t>(definition.Person)].push_back(std::move(item));
    }
}

// An item number of 0 or more puts the response under the item of that number; a negative one
// makes it a special response of the station. A response whose item is not there is dropped and
// leaves no grade line.
void TScoreCalculation::AddResponse(const TScoreResponseDef& definition)
{
    if (!IsPerson(definition.Person)) {
        return;
    }
    const auto person = static_cast<TPersonType>(definition.Person);
    // Gives nullptr for a response that is not a grade; the index is then told that there is no
    // line.
    const auto addGradeLine = [&](TStationScores& station, int itemNo, const QString& description) -> TGrade* {
        if (!definition.IsGrade) {
            return nullptr;
        }
        TGrade& line = station.fGrades.AddGrade();
        line.fItemNo = itemNo;
        line.fResponseNo = definition.ResponseNo;
        line.fDescription = description;
        line.fScoreText = JoinCommaText(definition.ScoreList);
        line.fGradeText = JoinCommaText(definition.TextList);
        line.fPerson = person;
        return &line;
    };
    for (const auto& station : FStations) {
        if (station->fStationNo != definition.StationNo) {
            continue;
        }
        if (definition.ItemNo >= 0) {
            for (const auto& item : station->fQuestionList[static_cast<std::size_t>(person)]) {
                if (item->Def().ItemNo != definition.ItemNo) {
                    continue;
                }
                TGrade* line = addGradeLine(*station, item->Def().ItemNo, item->Def().FirstLine);
                FIndex->AddResponse(item->fResponses.emplace_back(MakeResponse(definition)), line);
            }
        } else {
            // A special response belongs to no item, so its grade line carries item number -1 and
            // the first line of its own text.
            TGrade* line = addGradeLine(*station, -1, definition.FirstLine);
            auto& specials = station->fSpecialList[static_cast<std::size_t>(person)];
            specials.push_back(std::make_unique<TResponseTemplate>(MakeResponse(definition)));
            FIndex->AddResponse(*specials.back(), line);
        }
    }
}

void TScoreCalculation::AddMark(const TScoreMark& mark, const TReportCandList& candidates)
{
    if (!FCandRef || *FCandRef != mark.CandRef) {
        StartCandidate(mark.CandRef, candidates);
    }
    if (FCandidate == nullptr || !IsPerson(mark.PersonType)) {
        return;
    }
    // A station that was not built is cached with index -1, so its further rows are skipped
    // without a search. The fresh cache also drops the target and the examiner, which belonged to
    // the station before.
    if (!FCache || FCache->StationNo != mark.StationNo) {
        TRowCache cache;
        cache.StationNo = mark.StationNo;
        cache.StationIndex = PositionOfStation(FStations, mark.StationNo);
        FCache = cache;
    }
    if (FCache->StationIndex >= 0) {
        TakeMark(mark, FCache->StationIndex);
    }
}

// A second call finds no candidate and scores nothing. The rows of a candidate must be contiguous:
// if one came back after another candidate, StartCandidate would append a second set of station
// copies to it.
void TScoreCalculation::Finish()
{
    if (FCandidate != nullptr) {
        FScorer->CalculateCandidate(*FCandidate, FTotalMax);
    }
    FCandidate = nullptr;
    FCandRef.reset();
    FCache.reset();
}

void TScoreCalculation::StartCandidate(int candRef, const TReportCandList& candidates)
{
    Finish();
    FCandRef = candRef;
    // Rows come candidate by candidate, mostly in the list's order: the search starts after the candidate before,
    // so that a run over thousands of candidates does not walk the list from its start for each one.
    const std::vector<TReportCand*>& items = candidates.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The search wraps round: with 5 candidates and a start of 3 it tries 3, 4, 0, 1, 2. A
        // start equal to the size, left when the last candidate was found, becomes 0.
        const std::size_t at = (FNextCandidate + i) % items.size();
        if (items[at]->fCand->fCandRef == candRef) {
            FCandidate = items[at];
            FNextCandidate = at + 1;
            break;
        }
    }
    if (FCandidate == nullptr) {
        return;
    }
    FCandidate->fStationScores.reserve(FCandidate->fStationScores.size() + FStations.size());
    // Each station gets a copy, attended or not. TakeMark picks the copy by station index, so the
    // candidate's list must be empty before this loop.
    for (std::size_t s = 0; s < FStations.size(); ++s) {
        const TStationScores& station = *FStations[s];
        const TScoreTemplateIndex::TStationInfo& info = FIndex->Stations[s];
        auto copy = std::unique_ptr<TStationScores>(new (*FArena) TStationScores(FOSCE, station, *FArena));
        copy->fStationNo = station.fStationNo;
        // The mark as the definition gave it, NaN when the station has none of its own; the
        // template holds the examination's value in that case.
        copy->fPassMark = info.PassMark;
        copy->fPassMarkUsesGrade = station.fPassMarkUsesGrade;
        copy->fDoubleStn = station.fDoubleStn;
        copy->fPredictedMark = info.PredictedMark;
        FCandidate->fStationScores.push_back(std::move(copy));
    }
}

// Expects TakeMark to have set the person in the cache already, and so stores only the examiner
// and the number.
TExaminerScores& TScoreCalculation::FindOrAddExaminer(int stationIndex, TPersonType person, int examinerNo)
{
    if (FCache->Examiner != nullptr && FCache->Person == person && FCache->ExaminerNo == examinerNo) {
        return *FCache->Examiner;
    }
    auto& examiners = FCandidate->fStationScores[static_cast<std::size_t>(stationIndex)]
                          ->fExaminerScores[static_cast<std::size_t>(person)];
    TExaminerScores* found = nullptr;
    // Searched from the end because rows come ordered by examiner, which makes the one added last
    // the likeliest match.
    for (auto it = examiners.rbegin(); it != examiners.rend(); ++it) {
        if ((*it)->fExaminerRef == examinerNo) {
            found = it->get();
            break;
        }
    }
    if (found == nullptr) {
        auto examiner = std::unique_ptr<TExaminerScores>(
            new (*FArena) TExaminerScores(*FStations[static_cast<std::size_t>(stationIndex)], person, *FArena));
        examiner->fExaminerRef = examinerNo;
        found = examiner.get();
        examiners.push_back(std::move(examiner));
    }
    // The list holds pointers to the records, so this address stays valid when the list grows.
    FCache->Examiner = found;
    FCache->ExaminerNo = examinerNo;
    return *found;
}

// Adds one row to the candidate's copy of the station. The station counts as attended even if the
// response is unknown; the candidate counts as attended only through a known response of an item,
// not through a special one.
void TScoreCalculation::TakeMark(const TScoreMark& mark, int stationIndex)
{
    TStationScores& station = *FStations[static_cast<std::size_t>(stationIndex)];
    TStationScores& copy = *FCandidate->fStationScores[static_cast<std::size_t>(stationIndex)];
    copy.fAttended = true;
    if (FExam.SheetExtraFields != nullptr) {
        if (copy.fExtraFields.Count() != FExam.SheetExtraFields->Count()) {
            copy.fExtraFields.Assign(*FExam.SheetExtraFields);
        }
        // Each row overwrites the values, so those of the station's last row remain. With 3 fields
        // and 2 values the third field becomes empty.
        for (int f = 0; f < copy.fExtraFields.Count(); ++f) {
            copy.fExtraFields.Items(f)->fValue = f < mark.ExtraValues.size() ? mark.ExtraValues[f] : QString();
        }
    }

    const auto person = static_cast<TPersonType>(mark.PersonType);
    // Rows count items and responses from 1, the definitions from 0: item number 3 means item 2,
    // and item number 0 becomes -1, a special response.
    const int itemNo = mark.ItemNumber - 1;
    const int responseNo = mark.ResponseNo - 1;
    // A fresh cache holds person -1, which no valid row has, so the first row of a station always
    // looks up its target. Examiner records are kept per person, so a change of person drops the
    // cached one.
    if (FCache->Person != person || FCache->ItemNumber != mark.ItemNumber || FCache->ResponseNo != mark.ResponseNo) {
        if (FCache->Person != person) {
            FCache->Examiner = nullptr;
        }
        FCache->Person = person;
        FCache->ItemNumber = mark.ItemNumber;
        FCache->ResponseNo = mark.ResponseNo;
        FCache->Target = &FIndex->Find(static_cast<std::size_t>(stationIndex), station, person, itemNo, responseNo);
    }
    TScoreTemplateIndex::TMarkTarget& target = *FCache->Target;
    if (target.Response < 0) {
        return;
    }
    TResponseTemplate& templ = *target.Template;
    if (itemNo >= 0) {
        FCandidate->fAttended = true;
    }
    // The examiner of the row before, most rows' examiner, is taken without a call.
    TExaminerScores& examiner = FCache->Examiner != nullptr && FCache->ExaminerNo == mark.ExaminerNo
                                    ? *FCache->Examiner
                                    : FindOrAddExaminer(stationIndex, person, mark.ExaminerNo);
    TResponseFigures& response = examiner.ResponseFiguresAt(target.Figures);
    examiner.fAttended = true;
    // Rows of the same response add up, and the initial score is added with each row: from 0, with
    // an initial score of 1, rows of 2 and 3 give 3 and then 7.
    response.RawScore = mark.Score + response.RawScore + target.InitialScore;
    TResponseRead read;
    // A special response keeps its raw score, text and marks; it is not judged as passed and its
    // boxes are not counted.
    if (itemNo < 0) {
        read.Text = templ.Intern(mark.Text);
        read.Marks = templ.Intern(mark.Responses);
        response.Read = templ.Read(read);
        return;
    }

    // With AllowGradeChange the current definition decides whether this is a grade, otherwise the
    // flag that came with the mark.
    response.IsGrade = FSettings.AllowGradeChange ? templ.fIsGrade : mark.Grade;
    bool essentialHit = false;
    // Judged again with each row on the raw score added up so far, so the result of the last row
    // stands.
    response.Passed = ResponsePassed(target.EssPos,
                                     target.EssNeg,
                                     essentialHit,
                                     target.Threshold,
                                     response.RawScore,
                                     FSettings.EssentialZero,
                                     FSettings.ConsiderEssNegative,
                                     FSettings.ConsiderEssPositive);
    // Most rows bring marks that rows of the response brought before, and no text: their read is known.
    const std::uint64_t marksKey = mark.Text.isEmpty() ? ShortTextKey(mark.Responses) : LongTextKey;
    if (const std::uint32_t* known = target.KnownRead(marksKey)) {
        response.Read = *known;
        return;
    }
    read.Marks = templ.Intern(mark.Responses);
    read.Text = templ.Intern(mark.Text);
    // The marked boxes are counted from the marks the response holds now, so that a response with several
    // rows counts each marked box once.
    TScoreTemplateIndex::TMarksInfo& marks = MarkedBoxes(*target.Info, templ, read.Marks);
    read.CorrectCount = marks.Boxes.Correct;
    read.IncorrectCount = marks.Boxes.Incorrect;
    // The read of a row with a text depends on that text too, so it is not stored with the marks.
    if (read.Text != 0) {
        response.Read = templ.Read(read);
        return;
    }
    // The same marks without a text make the same read: looked up once.
    if (!marks.ReadWithoutText) {
        marks.ReadWithoutText = templ.Read(read);
    }
    response.Read = *marks.ReadWithoutText;
    target.RememberRead(marksKey, response.Read);
}

// The position of the text is also the position in the list of counts, which grows on demand:
// position 4 makes a list of 2 entries one of 5, with those between still uncounted. A later call
// may resize the list, so the reference is meant for use at once.
TScoreTemplateIndex::TMarksInfo& TScoreCalculation::MarkedBoxes(TScoreTemplateIndex::TResponseInfo& info,
                                                                const TResponseTemplate& templ,
                                                                std::uint16_t marks) const
{
    if (info.MarkedBoxes.size() <= marks) {
        info.MarkedBoxes.resize(std::size_t(marks) + 1);
    }
    std::optional<TScoreTemplateIndex::TMarksInfo>& counted = info.MarkedBoxes[marks];
    if (!counted) {
        TScoreTemplateIndex::TBoxCounts counts;
        const std::vector<bool>& positive = info.PositiveOption;
        // Only boxes with both an option and a letter count: 6 options and 5 letters give 5 boxes.
        const std::size_t boxes = std::min(positive.size(), static_cast<std::size_t>(FExam.DecodeLetters.size()));
        // The marks are a letter or two: compared in place rather than searched for through QString.
        const QStringView marked = templ.Text(marks);
        // Letter i belongs to box i. With letters ABCD, marks AC and only the first option
        // positive, one box is correct and one incorrect. A letter that occurs twice in the marks
        // still counts once, because the loop runs over the boxes.
        for (std::size_t i = 0; i < boxes; ++i) {
            if (std::find(marked.begin(), marked.end(), FExam.DecodeLetters[static_cast<qsizetype>(i)])
                != marked.end()) {
                ++(positive[i] ? counts.Correct : counts.Incorrect);
            }
        }
        counted = TScoreTemplateIndex::TMarksInfo {counts, std::nullopt};
    }
    return *counted;
}

// TakeMark and the scorer work on this same list, so it must stay filled until Finish has run.
std::vector<std::unique_ptr<TStationScores>>& TScoreCalculation::Stations()
{
    return FStations;
}

// Before the first candidate is scored this is still the maximum found by BuildStations.
float TScoreCalculation::TotalMax() const
{
    return FTotalMax;
}

int TScoreCalculation::TestStationCount() const
{
    return FTestStationCount;
}

// Test stations are part of this sum, as they are of the lowest score.
float TScoreCalculation::ExamHighestScore() const
{
    return FExamHighestScore;
}

float TScoreCalculation::ExamLowestScore() const
{
    return FExamLowestScore;
}
