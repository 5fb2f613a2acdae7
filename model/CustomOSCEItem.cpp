/*
 * Adds scoring, borders, grades and an owned list of responses to the common item, and stores the
 * item as one row and its responses as rows of osceresp. Loading reads the item's row first, since
 * its key selects the responses; saving fills the item's row and then writes the responses,
 * numbered by list position. An unset score, pass mark or border is looked up in the station
 * detail and then in the examination-wide fOSCE values. Setters turn a value equal to the
 * inherited one back into unset, so those defaults should be in place before a setter is called.
 */
#include "model/CustomOSCEItem.h"

#include <cmath>

#include "platform/sql/SqlTransaction.h"
#include "foundation/CommaText.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/NumberFormat.h"
#include "data/DatasetRoutines.h"
#include "data/twDataset.h"
#include "data/twQuery.h"
#include "model/ModelFields.h"
#include "model/OSCEBorderDetail.h"
#include "model/OSCEStationDetail.h"

namespace
{
    // Grade responses are left to ScoresAsGrade, so no response counts towards both the item's
    // score and its grade.
    bool ScoresInItem(const TCustomOSCEResponse& response)
    {
        return (response.fKind == rtNormal || response.fKind == rtSpecial) && response.ScoringEnabled();
    }

    bool ScoresAsGrade(const TCustomOSCEResponse& response)
    {
        return response.fKind == rtGrade && response.ScoringEnabled();
    }

    bool IsSet(float value)
    {
        return !std::isnan(value);
    }

    // The value to store for an inheriting score: NaN when it equals what would be inherited.
    float OwnOrInherit(float value, float stationDefault, float examDefault)
    {
        if (!IsSet(value)) {
            return value;
        }
        // A station default hides the examination's. With station 5 and examination 10, the value
        // 5 becomes NaN, but 10 is kept, because NaN would read back as 5.
        if (IsSet(stationDefault)) {
            return value == stationDefault ? qQNaN() : value;
        }
        // Reached only without a station default: with examination 10, the value 10 becomes NaN
        // and 8 stays 8.
        return IsSet(examDefault) && value == examDefault ? qQNaN() : value;
    }

    // Zero counts as set and ends the search; the result is NaN when the examination default is
    // reached and is NaN too.
    float FirstSet(float value, float stationDefault, float examDefault)
    {
        if (IsSet(value)) {
            return value;
        }
        return IsSet(stationDefault) ? stationDefault : examDefault;
    }
} // namespace

TCustomOSCEItem::TCustomOSCEItem(const TOSCEStationDetail* stationDetail)
    : fStationDetail(std::make_unique<TOSCEStationDetail>())
{
    // The item works on its own copy, so later changes to the detail passed in do not reach it.
    fStationDetail->Assign(stationDetail);
}

// Defined here, where TOSCEStationDetail is a complete type, which the unique_ptr needs in order
// to delete it.
TCustomOSCEItem::~TCustomOSCEItem() = default;

void TCustomOSCEItem::CreateItem(int itemNo)
{
    TCustomItem::CreateItem(itemNo);
    // NaN here, and the default markers below, mean that the value is inherited and not fixed in
    // the item.
    fMaxScore = qQNaN();
    fWeightedScore = qQNaN();
    fPassMark = qQNaN();
    fBorderStyle = TBorder {bsDefault};
    fRespBorderStyle = rbsDefault;
    fRespBorderLine = blDefault;
    fRespBorderWidth = blwDefault;
    // Grades are copied, not inherited: a later change to the station's grade lists leaves this
    // item's lists as they are.
    fGradeScore = fStationDetail->ScoreDetail().fGradeScore;
    fGradeText = fStationDetail->ScoreDetail().fGradeText;
}

void TCustomOSCEItem::Assign(const TCustomItem* other)
{
    // For nullptr or an item of another class the cast gives nullptr and nothing is copied, not
    // even the common part. The station detail and the fOSCE defaults are not copied either, so
    // unset values of the copy resolve against its own.
    const auto* item = dynamic_cast<const TCustomOSCEItem*>(other);
    if (item == nullptr || item == this) {
        return;
    }
    TCustomItem::Assign(item);
    fExamNo = item->fExamNo;
    fMaxScore = item->fMaxScore;
    fWeightedScore = item->fWeightedScore;
    fPassMark = item->fPassMark;
    fBonusMarks = item->fBonusMarks;
    fResponseBoxSize = item->fResponseBoxSize;
    fBorderStyle = item->fBorderStyle;
    fBorderLine = item->fBorderLine;
    fBorderWidth = item->fBorderWidth;
    fRespBorderStyle = item->fRespBorderStyle;
    fRespBorderLine = item->fRespBorderLine;
    fRespBorderWidth = item->fRespBorderWidth;
    fGradeText = item->fGradeText;
    fGradeScore = item->fGradeScore;
    fNoTickBox = item->fNoTickBox;
    fTopic = item->fTopic;
    // The old responses are freed and each new one is a separate copy, so the two items share no
    // response.
    fResponses.Clear();
    for (const auto& response : item->fResponses) {
        fResponses.Append(std::make_unique<TCustomOSCEResponse>()).Assign(response.get());
    }
    fResponsesRead = item->fResponsesRead;
}

bool TCustomOSCEItem::Compare(const TCustomItem* other) const
{
    const auto* item = dynamic_cast<const TCustomOSCEItem*>(other);
    if (item == nullptr || !TCustomItem::Compare(item) || fExamNo != item->fExamNo
        || !SameFloat(fMaxScore, item->fMaxScore) || !SameFloat(fWeightedScore, item->fWeightedScore)
        || !SameFloat(fPassMark, item->fPassMark) || !SameFloat(fBonusMarks, item->fBonusMarks)
        || fResponseBoxSize != item->fResponseBoxSize || fBorderStyle != item->fBorderStyle
        || fBorderLine != item->fBorderLine || fBorderWidth != item->fBorderWidth
        || fRespBorderStyle != item->fRespBorderStyle || fRespBorderLine != item->fRespBorderLine
        || fRespBorderWidth != item->fRespBorderWidth || fNoTickBox != item->fNoTickBox || fTopic != item->fTopic
        || fGradeText != item->fGradeText || fGradeScore != item->fGradeScore
        || fResponses.Count() != item->fResponses.Count()) {
        return false;
    }
    // The counts are known to be equal here, so the index is valid in both lists. Order matters:
    // the same responses in another order make the items unequal.
    for (int i = 0; i < fResponses.Count(); ++i) {
        if (!fResponses[i].Compare(&item->fResponses[i])) {
            return false;
        }
    }
    return true;
}

bool TCustomOSCEItem::LoadFromFile(TtwDataset* itemTable)
{
    return LoadFromTables(itemTable, nullptr);
}

bool TCustomOSCEItem::LoadFromTables(TtwDataset* items, TtwDataset* responses)
{
    // Must come first: it fills the key members that ResponseRows puts into its query, and it
    // empties the response list.
    if (!LoadRowFromFile(items)) {
        return false;
    }
    // Declared outside the if so that the query lives until the loop below has read its rows.
    std::unique_ptr<TtwQuery> ownQuery;
    if (responses == nullptr) {
        ownQuery = ResponseRows(*Table(), QStringLiteral("SELECT *"));
        ownQuery->SQL().append(QStringLiteral("ORDER BY responseno"));
        ownQuery->Open();
        responses = ownQuery.get();
    }
    // A dataset passed in may stand on any row, so reading starts again from the first. Its rows
    // are not filtered: it must hold this item's responses only, in the order wanted.
    if (!responses->IsEmpty()) {
        responses->First();
    }
    for (; !responses->Eof(); responses->Next()) {
        LoadResponseFromFile(*responses);
    }
    return true;
}

// Appends to the list without looking at the response's key, so rows have to arrive in list order.
// The count of rows read is consulted later by ReplaceResponses.
void TCustomOSCEItem::LoadResponseFromFile(TtwDataset& responses)
{
    fResponses.Append(std::make_unique<TCustomOSCEResponse>()).LoadFromFile(&responses);
    ++fResponsesRead;
}

bool TCustomOSCEItem::LoadRowFromFile(TtwDataset* items)
{
    // A row whose common columns cannot be read (a damaged rich text) must not load as an empty item, which a
    // later save would store over the row.
    if (!ReadRow(items, LevelAll)) {
        return false;
    }
    // ReadRow has succeeded, so a table is bound and can be dereferenced.
    TtwDataset& row = *Table();
    const auto field = [&row](const char* name) -> TtwField& { return row.FieldByName(QLatin1String(name)); };
    fExamNo = field("examno").AsInteger();
    fMaxScore = static_cast<float>(field("maxscore").AsFloatOrNaN());
    fWeightedScore = static_cast<float>(field("weightedscore").AsFloatOrNaN());
    fPassMark = static_cast<float>(field("passmark").AsFloatOrNaN());
    fBonusMarks = static_cast<float>(field("bonusmarks").AsFloatOrNaN());
    fResponseBoxSize = field("boxsize").AsInteger();
    fBorderStyle = StoredToBorder(field("border").AsInteger());
    fBorderLine = static_cast<TBorderLine>(field("borderline").AsInteger());
    fBorderWidth = static_cast<TBorderLineWidth>(field("borderwidth").AsInteger());
    fRespBorderStyle = static_cast<TResponseBorderStyle>(field("respborder").AsInteger());
    fRespBorderLine = static_cast<TBorderLine>(field("rline").AsInteger());
    fRespBorderWidth = static_cast<TBorderLineWidth>(field("rwidth").AsInteger());
    fGradeText = SplitCommaText(field("gradetext").AsString());
    fGradeScore = SplitCommaText(field("gradescore").AsString());
    fNoTickBox = ReadFlag(field("notickbox"));
    fTopic = field("topic").AsInteger();

    // Emptying the list here keeps a second load from doubling the responses; after a failed
    // ReadRow the old list is still there.
    fResponses.Clear();
    fResponsesRead = 0;
    return true;
}

// The responses go to the database at once, while the item's own row still waits for the caller to
// post it.
void TCustomOSCEItem::SaveToFile(TtwDataset* itemTable)
{
    if (WriteRow(itemTable)) {
        ReplaceResponses(*Table());
    }
}

// Deletes nothing, so it suits an item with no stored responses yet; otherwise the old rows would
// remain beside the new ones.
void TCustomOSCEItem::SaveToFileAppending(TtwDataset* itemTable, TtwDataset& responses)
{
    if (WriteRow(itemTable)) {
        AppendResponses(responses);
    }
}

bool TCustomOSCEItem::WriteRow(TtwDataset* itemTable)
{
    if (itemTable == nullptr) {
        return false;
    }
    TCustomItem::SaveToFile(itemTable);
    // The base method returns nothing, so the bound table is tested to learn whether it had a row
    // to write to.
    TtwDataset* bound = Table();
    if (bound == nullptr) {
        return false;
    }
    TtwDataset& row = *bound;
    const auto field = [&row](const char* name) -> TtwField& { return row.FieldByName(QLatin1String(name)); };
    field("examno").SetAsInteger(fExamNo);
    field("border").SetAsInteger(BorderToStored(fBorderStyle));
    field("maxscore").SetAsFloat(fMaxScore);
    field("weightedscore").SetAsFloat(fWeightedScore);
    field("passmark").SetAsFloat(fPassMark);
    field("bonusmarks").SetAsFloat(fBonusMarks);
    field("boxsize").SetAsInteger(fResponseBoxSize);
    field("borderline").SetAsInteger(fBorderLine);
    field("borderwidth").SetAsInteger(fBorderWidth);
    field("respborder").SetAsInteger(fRespBorderStyle);
    field("rline").SetAsInteger(fRespBorderLine);
    field("rwidth").SetAsInteger(fRespBorderWidth);
    // Stored whole: a list cut at the column's nominal width could end mid-entry and change a score.
    field("gradetext").SetAsString(JoinCommaText(fGradeText));
    field("gradescore").SetAsString(JoinCommaText(fGradeScore));
    WriteFlag(field("notickbox"), fNoTickBox);
    field("topic").SetAsInteger(fTopic);
    return true;
}

void TCustomOSCEItem::ReplaceResponses(TtwDataset& itemTable)
{
    QSqlDatabase db = itemTable.Database();
    WithDatabaseErrors([&] {
        // The delete and the inserts belong to one transaction, committed after the last insert,
        // so that the old responses are not given up without the new ones.
        TSqlTransaction transaction(db);
        // Runs for an empty list too; this is how responses removed from the item disappear from
        // the table.
        ResponseRows(itemTable, QStringLiteral("DELETE"))->ExecSQL();
        if (fResponsesRead > 0 || !fResponses.IsEmpty()) {
            // Opened after the DELETE with the same key, the query finds no old rows and serves
            // only to take the inserts.
            const std::unique_ptr<TtwQuery> rows = ResponseRows(itemTable, QStringLiteral("SELECT *"));
            rows->SetUpdateTable(QStringLiteral("osceresp"));
            rows->SetReadsBackInserts(false); // written whole and dropped after
            rows->Open();
            AppendResponses(*rows);
        }
        transaction.Commit();
    });
}

void TCustomOSCEItem::AppendResponses(TtwDataset& responses)
{
    int position = 0;
    for (const auto& response : fResponses) {
        responses.Append();
        // The item's key and a number counted from 0 are stamped on each response before it is
        // saved. If the middle one of three was removed, the survivors numbered 0 and 2 are stored
        // as 0 and 1. A changed item key is carried over in the same way.
        KeyResponse(*response, position++);
        // Printing is only ever switched on here, and the response keeps the setting after the
        // save.
        response->fPrinting = response->fPrinting || fPrinting;
        response->SaveToFile(&responses);
        responses.Post();
    }
}

// Removes the responses only, not the item's row. The dataset just lends its connection; the rows
// are chosen by this item's key members, which must therefore be filled.
void TCustomOSCEItem::Delete(TtwDataset* itemTable)
{
    if (itemTable == nullptr) {
        return;
    }
    ResponseRows(*itemTable, QStringLiteral("DELETE"))->ExecSQL();
}

std::unique_ptr<TtwQuery> TCustomOSCEItem::ResponseRows(const TtwDataset& on, const QString& head) const
{
    auto query = std::make_unique<TtwQuery>();
    CopyDatasetConnection(on, *query);
    // The SQL is a list of lines, so a caller can add a further one, as LoadFromTables does with
    // its ORDER BY.
    query->SQL() = QStringList {
        head + QStringLiteral(" FROM osceresp WHERE qnnumber = ? AND version = ? AND language = ? AND itemnumber = ?"),
        fExamNo > 0 ? QStringLiteral("AND examno = ?") : QStringLiteral("AND bank = ?")};
    // The values follow the order of the question marks. The last one is chosen by the same test
    // as the condition above: fExamNo 7 selects by examno = 7, while fExamNo 0 selects by the bank
    // name.
    query->Params() = QVariantList {fNumber, fVersion, fLanguage, fItemNo};
    query->Params().append(fExamNo > 0 ? QVariant(fExamNo) : QVariant(fBankName));
    return query;
}

void TCustomOSCEItem::KeyResponse(TCustomOSCEResponse& response, int responseNo) const
{
    response.fNumber = fNumber;
    response.fVersion = fVersion;
    response.fLanguage = fLanguage;
    response.fItemNo = fItemNo;
    response.fExamNo = fExamNo;
    response.fBankName = fBankName;
    response.fResponseNo = responseNo;
}

TCustomOSCEResponse& TCustomOSCEItem::AddResponse()
{
    auto response = std::make_unique<TCustomOSCEResponse>();
    // The count is taken before appending, so the third response gets number 2.
    KeyResponse(*response, fResponses.Count());
    return fResponses.Append(std::move(response));
}

float TCustomOSCEItem::DefaultMaxScore() const
{
    const float stationDefault = fStationDetail->ScoreDetail().fQnMaxScore;
    // The > 0 test fails for NaN as well as for 0, so neither counts as a default here, whereas
    // FirstSet accepts 0.
    if (stationDefault > 0) {
        return stationDefault;
    }
    if (fOSCEQnMaxScore > 0) {
        return fOSCEQnMaxScore;
    }
    // With neither default, two scoring responses worth at most 2 and 3 give 5. Bonus marks are
    // not included, unlike in HighestScore.
    return SumResponses([](const TCustomOSCEResponse& r) { return ScoresInItem(r) ? r.HighestScore() : 0.0f; });
}

float TCustomOSCEItem::MaxScore() const
{
    return fMaxScore > 0 ? fMaxScore : DefaultMaxScore();
}

void TCustomOSCEItem::SetMaxScore(float value)
{
    // A value equal to the current default is stored as unset and follows the default from then
    // on. If the responses add up to 5, setting 5 stores NaN, and adding a response worth 1 makes
    // MaxScore give 6.
    fMaxScore = !IsSet(value) || value <= 0 || value == DefaultMaxScore() ? qQNaN() : value;
}

float TCustomOSCEItem::PassMark() const
{
    // A pass mark of 0 is a real value and is returned; only NaN passes the question on to the
    // station and then the examination.
    return FirstSet(fPassMark, fStationDetail->ScoreDetail().fQnPassMark, fOSCEQnPassMark);
}

void TCustomOSCEItem::SetPassMark(float value)
{
    fPassMark = OwnOrInherit(value, fStationDetail->ScoreDetail().fQnPassMark, fOSCEQnPassMark);
}

float TCustomOSCEItem::WeightedScore() const
{
    return FirstSet(fWeightedScore, fStationDetail->ScoreDetail().fQnWeightedScore, fOSCEQnWeightedScore);
}

void TCustomOSCEItem::SetWeightedScore(float value)
{
    fWeightedScore = OwnOrInherit(value, fStationDetail->ScoreDetail().fQnWeightedScore, fOSCEQnWeightedScore);
}

TBorder TCustomOSCEItem::BorderStyle() const
{
    // bsDefault anywhere in the set means "inherit", whatever else the set contains.
    if (!fBorderStyle.Contains(bsDefault)) {
        return fBorderStyle;
    }
    const TBorder stationBorder = fStationDetail->BorderDetail().fQuestionBorder;
    return stationBorder.Contains(bsDefault) ? fOSCEQnBorder : stationBorder;
}

void TCustomOSCEItem::SetBorderStyle(TBorder value)
{
    const TBorder stationBorder = fStationDetail->BorderDetail().fQuestionBorder;
    // The examination's border counts as inherited only while the station has none of its own.
    // Otherwise a value equal to it must be kept, because bsDefault would read back as the
    // station's border.
    const bool inherited = value == stationBorder || (stationBorder.Contains(bsDefault) && value == fOSCEQnBorder);
    fBorderStyle = inherited ? TBorder {bsDefault} : value;
}

template <typename Select> float TCustomOSCEItem::SumResponses(Select select) const
{
    // Responses that do not count add 0, so an item without matching responses gives 0, not NaN.
    float sum = 0;
    for (const auto& response : fResponses) {
        sum += select(*response);
    }
    return sum;
}

float TCustomOSCEItem::HighestScore() const
{
    // An unset bonus has to become 0, since adding NaN would make the whole sum NaN. Bonus 1 with
    // responses worth 2 and 3 gives 6.
    const float bonus = IsSet(fBonusMarks) ? fBonusMarks : 0.0f;
    return bonus + SumResponses([](const TCustomOSCEResponse& r) { return ScoresInItem(r) ? r.HighestScore() : 0.0f; });
}

// Bonus marks raise the highest score only and are left out here.
float TCustomOSCEItem::LowestScore() const
{
    return SumResponses([](const TCustomOSCEResponse& r) { return ScoresInItem(r) ? r.LowestScore() : 0.0f; });
}

float TCustomOSCEItem::HighestGrade() const
{
    return SumResponses([](const TCustomOSCEResponse& r) { return ScoresAsGrade(r) ? r.HighestScore() : 0.0f; });
}

float TCustomOSCEItem::LowestGrade() const
{
    return SumResponses([](const TCustomOSCEResponse& r) { return ScoresAsGrade(r) ? r.LowestScore() : 0.0f; });
}

// Goes by the kind alone: a grade response with scoring disabled still gives true, though it adds
// 0 to HighestGrade.
bool TCustomOSCEItem::HasGrade() const
{
    for (const auto& response : fResponses) {
        if (response->fKind == rtGrade) {
            return true;
        }
    }
    return false;
}

// Special and grade responses are not counted, so the result can be smaller than
// Responses().Count() and is no limit for indexing that list.
int TCustomOSCEItem::ResponseCount() const
{
    int count = 0;
    for (const auto& response : fResponses) {
        if (response->fKind == rtNormal) {
            ++count;
        }
    }
    return count;
}

// A response put directly into this list has no item key until AppendResponses stamps it;
// AddResponse sets the key at once.
TCustomOSCEResponseList& TCustomOSCEItem::Responses()
{
    return fResponses;
}

const TCustomOSCEResponseList& TCustomOSCEItem::Responses() const
{
    return fResponses;
}

// Gives the item's own copy, so a change made through it affects this item's inherited scores and
// borders at the next call.
TOSCEStationDetail& TCustomOSCEItem::StationDetail()
{
    return *fStationDetail;
}

const TOSCEStationDetail& TCustomOSCEItem::StationDetail() const
{
    return *fStationDetail;
}
