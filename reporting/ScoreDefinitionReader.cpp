/*
 * Reads the tables, the examination and the settings into the plain structures that the score
 * calculation works on. ReadScoreDefinitions walks the stations first, because an item takes its
 * scale from its station and rows of items and responses without a known station are dropped. The
 * examination values and the settings are gathered by two separate functions that touch no table.
 * LoadResponseDefinition also works alone, on the current row of any dataset with the response
 * columns.
 */
#include "reporting/ScoreDefinitionReader.h"

#include <map>

#include <QBuffer>

#include "foundation/CommaText.h"
#include "foundation/RichTextValue.h"
#include "data/twDataset.h"
#include "data/twField.h"
#include "model/ClientDef.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/RichTextTools.h"
#include "model/SheetDef.h"
#include "model/StationFields.h"
#include "model/StationScoreFigures.h"
#include "reporting/ScoreSelection.h"
#include "reporting/TableWalk.h"

namespace
{
    // Grade lines show the first line of an item's or a special response's text, at most this long.
    constexpr int GradeLineLength = 50;

    TtwField& Field(TtwDataset& row, const char* name)
    {
        return row.FieldByName(QLatin1String(name));
    }

    // NaN keeps a missing value apart from a stored 0: the calculation replaces NaN by the
    // station's or the examination's value but takes 0 as it is.
    float FloatOrNaN(TtwDataset& row, const char* name)
    {
        return static_cast<float>(Field(row, name).AsFloatOrNaN());
    }

    // Takes over the station object and passes it on inside the definition, next to the figures
    // worked out from it.
    TScoreStationDef StationDef(const TOSCE& osce, std::unique_ptr<TOSCEStation> station)
    {
        TScoreStationDef def;
        def.StationNo = station->Header().fNumber;
        def.Style = station->StationDetail().fStnStyle;
        def.PassMark = station->PassMark();
        def.PredictedMark = station->PredictedMark();
        def.PassMarkUsesGrade = station->ScoreDetail().fPassMarkUsesGrade;
        def.DoubleStn = station->StationDetail().fDoubleStn;
        def.TestStation = station->fTestQn;
        def.MaxScore = station->MaxScore();
        def.WeightedScore = station->WeightedScore();
        def.HighestScore = StationHighestScore(*station);
        def.LowestScore = StationLowestScore(*station);
        for (const TPersonType p : MarkingPersons) {
            def.MaxPersonScore[p] = PersonMaxScore(*station, p);
            def.HighPersonScore[p] = PersonHighScore(*station, p);
            def.LowPersonScore[p] = PersonLowScore(*station, p);
        }
        def.QnPassMark = station->ScoreDetail().fQnPassMark;
        def.QnMaxScore = station->ScoreDetail().fQnMaxScore;
        def.QnWeightedScore = station->ScoreDetail().fQnWeightedScore;
        // Filled for every person type, unlike the score figures above, which are set for the
        // marking persons only.
        for (int p = 0; p < PersonTypeCount; ++p) {
            def.StyleAccepted[static_cast<std::size_t>(p)] =
                osce.IsValidStationStyle(static_cast<TPersonType>(p), def.Style);
        }
        // The move comes last because station is null afterwards and all the lines above read
        // through it.
        def.Station = std::move(station);
        return def;
    }

    // The item's scale comes from the station's own item, whose responses the station rescaled by their importance
    // groups; an item the station does not have is read from the row itself.
    TScoreItemDef ItemDef(TtwDataset& row, const TOSCEStation& station)
    {
        TScoreItemDef def;
        // The station number is stored in the column qnnumber and the person in the column
        // language.
        def.StationNo = Field(row, "qnnumber").AsInteger();
        def.Person = Field(row, "language").AsInteger();
        def.ItemNo = Field(row, "itemnumber").AsInteger();
        def.PassMark = FloatOrNaN(row, "passmark");
        def.MaxScore = FloatOrNaN(row, "maxscore");
        def.WeightedScore = FloatOrNaN(row, "weightedscore");
        def.Topic = Field(row, "topic").AsInteger();
        def.GradeText = SplitCommaText(Field(row, "gradetext").AsString());
        def.GradeScore = SplitCommaText(Field(row, "gradescore").AsString());
        // The person is checked before the cast. A number out of range finds no item, so the row
        // is scaled by itself; AddItem drops it later.
        const TCustomOSCEItem* item = def.Person >= 0 && def.Person < PersonTypeCount
                                          ? station.Find(static_cast<TPersonType>(def.Person), def.ItemNo)
                                          : nullptr;
        if (item != nullptr) {
            def.HighestScore = item->HighestScore();
            def.LowestScore = item->LowestScore();
        } else {
            // A temporary item, loaded only to work out the highest and lowest score from the row.
            TCustomOSCEItem fromRow;
            fromRow.LoadFromFile(&row);
            def.HighestScore = fromRow.HighestScore();
            def.LowestScore = fromRow.LowestScore();
        }
        def.Description = ReadRichText(Field(row, "text"));
        def.FirstLine = GetTextLine(def.Description, GradeLineLength);
        return def;
    }

    // LoadResponseDefinition has to run before the first line is taken, since it fills the
    // description that the line is cut from. The temporary response reads the same row to work out
    // the score range.
    TScoreResponseDef ResponseDef(TtwDataset& row)
    {
        TScoreResponseDef def;
        LoadResponseDefinition(row, def);
        def.StationNo = Field(row, "qnnumber").AsInteger();
        def.Person = Field(row, "language").AsInteger();
        def.ItemNo = Field(row, "itemnumber").AsInteger();
        TCustomOSCEResponse response;
        response.LoadFromFile(&row);
        def.MaxScore = response.HighestScore();
        def.MinScore = response.LowestScore();
        def.FirstLine = GetTextLine(def.Description, GradeLineLength);
        return def;
    }
} // namespace

// Fills only what describes the response itself. The station, person, item number, score range and
// first line are left as the caller has them, and ResponseDef adds them.
void LoadResponseDefinition(TtwDataset& dataset, TScoreResponseDef& definition)
{
    definition.ResponseNo = Field(dataset, "responseno").AsInteger();
    definition.InitialScore = static_cast<float>(Field(dataset, "initialscore").AsFloat());
    definition.Threshold = static_cast<float>(Field(dataset, "threshold").AsFloat());
    definition.ScoreList = SplitCommaText(Field(dataset, "scorelist").AsString());
    definition.TextList = SplitCommaText(Field(dataset, "textlist").AsString());
    // The essential flags are set only by exactly "Y".
    definition.EssPos = Field(dataset, "esspos").AsString() == QStringLiteral("Y");
    definition.EssNeg = Field(dataset, "essneg").AsString() == QStringLiteral("Y");
    definition.IsGrade = Field(dataset, "kind").AsInteger() == rtGrade;
    // Any stored number other than orsDisabled is taken as orsNormal, so an unknown number never
    // gets into the definition.
    definition.Scoring = Field(dataset, "scoring").AsInteger() == orsDisabled ? orsDisabled : orsNormal;
    QBuffer description;
    FieldToStream(Field(dataset, "text").Value(), description);
    definition.Description = description.data();
}

// A maxScore of 0 or less makes BuildStations add up the maxima of the stations instead.
TScoreExamDef ReadScoreExamDef(const TOSCE& osce, float maxScore)
{
    TScoreExamDef exam;
    exam.MaxScore = maxScore;
    exam.StnPassMark = osce.fStnPassMark;
    exam.StnPredictedMark = osce.fStnPredictedMark;
    exam.QnPassMark = osce.ScoreDetail().fQnPassMark;
    exam.QnMaxScore = osce.ScoreDetail().fQnMaxScore;
    exam.QnWeightedScore = osce.ScoreDetail().fQnWeightedScore;
    exam.LowWeight = osce.fLowWeight;
    exam.HighWeight = osce.fHighWeight;
    // The two choices become flags: any method other than pmStations, and any score other than
    // pmRaw, gives false.
    exam.PassByStations = osce.fPassMarkMethod == pmStations;
    exam.PassMarkOnRaw = osce.fPassMarkScore == pmRaw;
    exam.PassMarkSingle = osce.fPassMarkSingle;
    exam.PassMarkDouble = osce.fPassMarkDouble;
    exam.GradeScore = osce.fOSCEGradeScore;
    exam.GradeText = osce.fOSCEGradeText;
    // Without a client definition the scoring support and the role-player sheet keep the defaults
    // of TScoreExamDef.
    if (osce.fClientDef) {
        for (int p = 0; p < PersonTypeCount; ++p) {
            exam.SupportsScoring[static_cast<std::size_t>(p)] =
                osce.fClientDef->SupportsScoring(static_cast<TPersonType>(p));
        }
        exam.RolePlayerSheet = osce.fClientDef->fRolePlayerSheet;
    }
    if (osce.fSheetDef) {
        exam.DecodeLetters = osce.fSheetDef->fDecodeList;
        // This points into the sheet definition and is no copy, so the examination must live, with
        // the same sheet definition, as long as the result is used.
        exam.SheetExtraFields = &osce.fSheetDef->ExtraFields();
    }
    return exam;
}

// Brings together the examination settings, the program options and the selection for this run.
// The values are copied, so a later change to any of them does not reach settings already read.
TScoringSettings ReadScoringSettings(const TGlobals& globals, const TScoreSelection& selection)
{
    TScoringSettings settings;
    settings.ExaminerAction = globals.ExamSettings().ExaminerAction;
    settings.RolePlayerAction = globals.ExamSettings().RolePlayerAction;
    settings.ExaminerRolePlayerAction = globals.ExamSettings().ExaminerRolePlayerAction;
    settings.AllowGradeChange = globals.Options().AllowGradeChange;
    settings.EssentialZero = globals.Options().EssentialZero;
    settings.PointMeasure = globals.Options().PointMeasure;
    settings.ScoreAxis = selection.fScoreAxis;
    settings.IncludeTest = selection.fIncludeTest;
    settings.OnlyPassed = selection.fOnlyPassed;
    settings.IndividualExaminer = selection.fIndividualExaminer;
    // Only esConsider turns the essential rule on; any other choice counts as not considered.
    settings.ConsiderEssNegative = selection.fEssNegative == esConsider;
    settings.ConsiderEssPositive = selection.fEssPositive == esConsider;
    return settings;
}

// Leaves no station out for its style; that choice is made in BuildStations.
TScoreDefinitions
ReadScoreDefinitions(const TOSCE& osce, TtwDataset& stations, TtwDataset& items, TtwDataset& responses)
{
    TScoreDefinitions definitions;
    WalkStationTable(stations, osce, [&](std::unique_ptr<TOSCEStation> station) {
        definitions.Stations.push_back(StationDef(osce, std::move(station)));
    });
    // The first station of a number answers for the items of that number.
    std::map<int, const TOSCEStation*> byNumber;
    for (const TScoreStationDef& station : definitions.Stations) {
        // The map only borrows the stations, which definitions owns. Of two stations numbered 4
        // the first keeps the entry, because try_emplace does not replace it.
        byNumber.try_emplace(station.StationNo, station.Station.get());
    }
    WalkTable(items, [&](TtwDataset& row) {
        // The station is looked up before the row is read in full, so a row without a station
        // costs no more than its number.
        const auto station = byNumber.find(Field(row, "qnnumber").AsInteger());
        if (station != byNumber.end()) {
            definitions.Items.push_back(ItemDef(row, *station->second));
        }
    });
    WalkTable(responses, [&](TtwDataset& row) {
        // Only the station has to be known here. Whether the item exists is settled when
        // AddResponse looks for it.
        if (byNumber.contains(Field(row, "qnnumber").AsInteger())) {
            definitions.Responses.push_back(ResponseDef(row));
        }
    });
    return definitions;
}
