/*
 * Carries one answer option of a marking sheet between a row of osceresp and memory, and works out
 * the least and the most it can score. Loading and saving bind the dataset first and then go
 * through its current row, so the caller positions the row beforehand and, after a save, posts it.
 * Box scores stay text on the way in and out; SortedScores turns them into numbers when
 * HighestScore or LowestScore needs a sum. SetScores rewrites the same texts in place, with
 * HighestScore as its divisor, so a rescale shows in the next sum and the next save.
 */
#include "model/CustomOSCEResponse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/CommaText.h"
#include "foundation/NumberFormat.h"
#include "data/twDataset.h"
#include "model/ModelFields.h"
#include "model/OSCEBorderDetail.h"
#include "model/OSCEStation.h"
#include "model/RichTextTools.h"
#include "model/StationFields.h"

namespace
{
    constexpr int ScoreDecimals = 4;

    // A score-list entry as a number; false for an entry that is not a finite number.
    bool ScoreEntryValue(const QString& entry, double& value)
    {
        bool ok = false;
        value = entry.toDouble(&ok);
        return ok && std::isfinite(value);
    }

    // The numeric entries of a score list in ascending order; entries that are not numbers are skipped.
    std::vector<float> SortedScores(const QStringList& scoreList)
    {
        std::vector<float> scores;
        scores.reserve(static_cast<std::size_t>(scoreList.size()));
        for (const QString& entry : scoreList) {
            double value = 0;
            if (ScoreEntryValue(entry, value)) {
                scores.push_back(static_cast<float>(value));
            }
        }
        // Both score sums rely on this order: the extreme values stand at the ends, and a walk
        // inwards can stop at the first score of the wrong sign.
        std::sort(scores.begin(), scores.end());
        return scores;
    }

    // The print code: "X" prints the scores, "Y" the texts, "Z" the texts of the first response only, "N" neither.
    QString PrintCode(const TCustomOSCEResponse& response)
    {
        // The score flag is tested first, so a response with both print flags set is stored as "X"
        // and loads again with fPrintText false. Likewise fPrintFirstOnly counts only together
        // with fPrintText.
        if (response.fPrintScore) {
            return QStringLiteral("X");
        }
        if (!response.fPrintText) {
            return QStringLiteral("N");
        }
        return response.fPrintFirstOnly ? QStringLiteral("Z") : QStringLiteral("Y");
    }
} // namespace

// Touches just these fields: the key, texts, lists and flags keep what they held. The overload of
// Assign that takes a station supplies the score scale and print mode.
void TCustomOSCEResponse::CreateResponse(int responseNo)
{
    fResponseNo = responseNo;
    fBoxSize = 1;
    fBorderStyle = TBorder {bsDefault};
    fBorderLine = blDefault;
    fBorderWidth = blwDefault;
    fKind = rtNormal;
}

void TCustomOSCEResponse::Assign(const TCustomOSCEResponse* source)
{
    if (source == nullptr || source == this) {
        return;
    }
    // The copy is made field by field, so a new stored field has to be added here, in Compare, in
    // LoadFromFile and in SaveToFile; otherwise it is lost on one of those paths.
    fNumber = source->fNumber;
    fVersion = source->fVersion;
    fLanguage = source->fLanguage;
    fBankName = source->fBankName;
    fExamNo = source->fExamNo;
    fItemNo = source->fItemNo;
    fResponseNo = source->fResponseNo;
    fText = source->fText;
    fFeedback = source->fFeedback;
    fNegFeedback = source->fNegFeedback;
    fScoreList = source->fScoreList;
    fTextList = source->fTextList;
    fPrintText = source->fPrintText;
    fPrintScore = source->fPrintScore;
    fPrintFirstOnly = source->fPrintFirstOnly;
    fBorderStyle = source->fBorderStyle;
    fImportance = source->fImportance;
    fEssentialPositive = source->fEssentialPositive;
    fEssentialNegative = source->fEssentialNegative;
    fBoxSize = source->fBoxSize;
    fBorderLine = source->fBorderLine;
    fBorderWidth = source->fBorderWidth;
    fMultiMark = source->fMultiMark;
    fTakeLast = source->fTakeLast;
    fInitialScore = source->fInitialScore;
    fThreshold = source->fThreshold;
    fKind = source->fKind;
    fPreDefined = source->fPreDefined;
    fScoring = source->fScoring;
}

// Leaves the key, number, kind and rich texts alone, so it can be applied to a response that
// already has its place in an item. Scores and texts come from the same station scale and are
// replaced together.
void TCustomOSCEResponse::Assign(const TOSCEStation& station)
{
    fScoreList = station.ScoreDetail().fResponseScore;
    fTextList = station.ScoreDetail().fResponseText;
    fPrintText = station.ScoreDetail().PrintResponse();
    fPrintFirstOnly = station.ScoreDetail().RespFirstOnly();
    fPrintScore = station.ScoreDetail().PrintRespScore();
    fBorderStyle = TBorder {bsDefault};
    fImportance = station.ScoreDetail().fImportanceDefault;
}

bool TCustomOSCEResponse::Compare(const TCustomOSCEResponse* other) const
{
    if (other == nullptr) {
        return false;
    }
    // The cheap comparisons stand first, and && stops at the first difference, so the rich texts
    // are compared only when everything before them agrees. The byte sizes must match too: two
    // rich texts stored in different lengths count as different even if their plain text is the
    // same.
    return fNumber == other->fNumber && fVersion == other->fVersion && fLanguage == other->fLanguage
           && fBankName == other->fBankName && fExamNo == other->fExamNo && fItemNo == other->fItemNo
           && fResponseNo == other->fResponseNo && fText.size() == other->fText.size()
           && fFeedback.size() == other->fFeedback.size() && fNegFeedback.size() == other->fNegFeedback.size()
           && fScoreList.size() == other->fScoreList.size() && fTextList.size() == other->fTextList.size()
           && fPrintText == other->fPrintText && fPrintScore == other->fPrintScore
           && fPrintFirstOnly == other->fPrintFirstOnly && fBorderStyle == other->fBorderStyle
           && fImportance == other->fImportance && fEssentialPositive == other->fEssentialPositive
           && fEssentialNegative == other->fEssentialNegative && fBoxSize == other->fBoxSize
           && fBorderLine == other->fBorderLine && fBorderWidth == other->fBorderWidth
           && fMultiMark == other->fMultiMark && fTakeLast == other->fTakeLast && fInitialScore == other->fInitialScore
           && fThreshold == other->fThreshold && fKind == other->fKind && fPreDefined == other->fPreDefined
           && fScoring == other->fScoring && SameRichText(fText, other->fText)
           && SameRichText(fFeedback, other->fFeedback) && SameRichText(fNegFeedback, other->fNegFeedback)
           && fScoreList == other->fScoreList && fTextList == other->fTextList;
}

bool TCustomOSCEResponse::FindResponse(TtwDataset* responseTable,
                                       int questionNo,
                                       int version,
                                       int language,
                                       int itemNo,
                                       int respNo)
{
    if (responseTable == nullptr) {
        return false;
    }
    try {
        FBinding.Bind(responseTable);
        // The key holds neither bank nor examination, so the caller's dataset decides which copy
        // is searched. A dataset error gives the same false as a row that is not there.
        return FBinding.Table != nullptr
               && FBinding.Table->Locate(QStringLiteral("qnnumber;version;language;itemnumber;responseno"),
                                         QVariantList {questionNo, version, language, itemNo, respNo});
    } catch (const ETwError&) {
        return false;
    }
}

bool TCustomOSCEResponse::LoadFromFile(TtwDataset* responseTable)
{
    FBinding.Bind(responseTable);
    if (FBinding.Table == nullptr) {
        return false;
    }
    // Nothing is caught from here on. An error raised at a later column leaves the earlier fields
    // already replaced, so the object then mixes the new row with its old values.
    TtwDataset& row = *FBinding.Table;
    const auto field = [&row](const char* name) -> TtwField& { return row.FieldByName(QLatin1String(name)); };
    fNumber = field("qnnumber").AsInteger();
    fVersion = field("version").AsInteger();
    fLanguage = field("language").AsInteger();
    fBankName = field("bank").AsString();
    fExamNo = field("examno").AsInteger();
    fItemNo = field("itemnumber").AsInteger();
    fResponseNo = field("responseno").AsInteger();
    ReadRowTexts(row, fText, fFeedback, fNegFeedback);
    fScoreList = SplitCommaText(field("scorelist").AsString());
    fTextList = SplitCommaText(field("textlist").AsString());
    const QString printCode = field("printtext").AsString();
    // front() needs a non-empty string, so an empty column is read as a space. That matches none
    // of the codes and clears all three flags, just as "N" does; "Z" sets both fPrintText and
    // fPrintFirstOnly.
    const QChar code = printCode.isEmpty() ? QChar(u' ') : printCode.front();
    fPrintText = code == u'Y' || code == u'Z';
    fPrintScore = code == u'X';
    fPrintFirstOnly = code == u'Z';
    fBorderStyle = StoredToBorder(field("borderstyle").AsInteger());
    fImportance = field("importance").AsInteger();
    fEssentialPositive = IsExactlyYes(field("esspos"));
    fEssentialNegative = IsExactlyYes(field("essneg"));
    fBoxSize = field("boxsize").AsInteger();
    // Enum columns are cast without a range check, here and for the width, kind and scoring. The
    // enumerators' numbers are therefore part of the table's format and must not be reordered.
    fBorderLine = static_cast<TBorderLine>(field("borderline").AsInteger());
    fBorderWidth = static_cast<TBorderLineWidth>(field("borderwidth").AsInteger());
    fMultiMark = ReadFlag(field("multimark"));
    fTakeLast = ReadFlag(field("takelast"));
    fInitialScore = static_cast<float>(field("initialscore").AsFloat());
    fThreshold = static_cast<float>(field("threshold").AsFloat());
    fKind = static_cast<TResponseType>(field("kind").AsInteger());
    fPage = field("pageno").AsInteger();
    fFirstResp = field("firstresp").AsInteger();
    fLastResp = field("lastresp").AsInteger();
    fPreDefined = field("predefined").AsBoolean();
    fScoring = static_cast<TOSCEResponseScoring>(field("scoring").AsInteger());
    return true;
}

void TCustomOSCEResponse::SaveToFile(TtwDataset* responseTable)
{
    if (responseTable == nullptr) {
        return;
    }
    FBinding.Bind(responseTable);
    if (FBinding.Table == nullptr) {
        return;
    }
    TtwDataset& row = *FBinding.Table;
    const auto field = [&row](const char* name) -> TtwField& { return row.FieldByName(QLatin1String(name)); };
    WriteRowKey(row, fNumber, fVersion, fLanguage, fBankName);
    field("examno").SetAsInteger(fExamNo);
    field("itemnumber").SetAsInteger(fItemNo);
    field("responseno").SetAsInteger(fResponseNo);
    WriteRowTexts(row, fText, fFeedback, fNegFeedback);
    // Stored whole: a list cut at the column's nominal width could end mid-entry and change a score.
    field("scorelist").SetAsString(JoinCommaText(fScoreList));
    field("textlist").SetAsString(JoinCommaText(fTextList));
    field("printtext").SetAsString(PrintCode(*this));
    field("borderstyle").SetAsInteger(BorderToStored(fBorderStyle));
    field("importance").SetAsInteger(fImportance);
    WriteYesNo(field("esspos"), fEssentialPositive);
    WriteYesNo(field("essneg"), fEssentialNegative);
    field("boxsize").SetAsInteger(fBoxSize);
    field("borderline").SetAsInteger(fBorderLine);
    field("borderwidth").SetAsInteger(fBorderWidth);
    WriteYesNo(field("multimark"), fMultiMark);
    WriteYesNo(field("takelast"), fTakeLast);
    field("initialscore").SetAsFloat(fInitialScore);
    field("threshold").SetAsFloat(fThreshold);
    field("kind").SetAsInteger(fKind);
    // Unlike the two positions below, the page is written on every save. Assign does not copy it,
    // so a new copy stores 0 until a page is set.
    field("pageno").SetAsInteger(fPage);
    field("predefined").SetAsBoolean(fPreDefined);
    // Sheet positions belong to pre-printed sheets; otherwise the row keeps what it held.
    if (fPreDefined || fPrinting) {
        field("firstresp").SetAsInteger(fFirstResp);
        field("lastresp").SetAsInteger(fLastResp);
    }
    field("scoring").SetAsInteger(fScoring);
}

void TCustomOSCEResponse::SetScores(float maxScore)
{
    // A NaN or infinite maximum would spread into every entry of the list, so the scores are left
    // untouched instead.
    if ((fMultiMark && !fTakeLast) || !std::isfinite(maxScore)) {
        return;
    }
    // Taken once before the loop, because the loop rewrites the list it is computed from. With an
    // initial score of 0, scores 0, 1, 2 and a maxScore of 5, the divisor is 2 and the entries
    // become 0, 2.5 and 5.
    const double highest = HighestScore();
    for (QString& entry : fScoreList) {
        double value = 0;
        if (!ScoreEntryValue(entry, value)) {
            // A refused entry may have left an infinity or NaN in value, hence the reset. The
            // entry is then written as 0, so later sums count it where they skipped it before.
            value = 0;
        }
        if (highest != 0) {
            value = double(maxScore) * value / highest;
        }
        // Rounding to four decimals makes repeated rescaling inexact: 1 and 3 rescaled to 1 give
        // 0.3333 and 1, and rescaled back to 3 they give 0.9999 and 3.
        entry = FormatFloatText(value, ScoreDecimals, QString(), true, true).trimmed();
    }
}

// HighestScore and LowestScore do not look at this setting, so code that adds up several responses
// has to ask here first.
bool TCustomOSCEResponse::ScoringEnabled() const
{
    return fScoring != orsDisabled;
}

float TCustomOSCEResponse::HighestScore() const
{
    float sum = fInitialScore;
    const std::vector<float> scores = SortedScores(fScoreList);
    if (scores.empty()) {
        return sum;
    }
    // The largest score is added whatever its sign: a list holding only -1 lowers the result by 1.
    sum += scores.back();
    if (fMultiMark && !fTakeLast) {
        // Starts at the second highest score and stops at the first that is not positive. With an
        // initial score of 0 and scores -1, 1, 2, 3 the sum is 3 + 2 + 1 = 6; a response that
        // takes one mark gives 3.
        for (auto it = scores.rbegin() + 1; it != scores.rend() && *it > 0; ++it) {
            sum += *it;
        }
    }
    return sum;
}

float TCustomOSCEResponse::LowestScore() const
{
    float sum = fInitialScore;
    const std::vector<float> scores = SortedScores(fScoreList);
    if (scores.empty()) {
        return sum;
    }
    // The smallest score is added even when positive, so 1, 2, 3 with an initial score of 0 gives
    // 1, not 0.
    sum += scores.front();
    if (fMultiMark && !fTakeLast) {
        // Only further negative scores lower the sum: -2, -1, 0, 3 gives -2 - 1 = -3, and the walk
        // ends at 0.
        for (auto it = scores.begin() + 1; it != scores.end() && *it < 0; ++it) {
            sum += *it;
        }
    }
    return sum;
}

// Follows the last binding. FindResponse and SaveToFile return before binding when given nullptr
// and so keep the earlier one, while LoadFromFile passes nullptr on to Bind.
TtwDataset* TCustomOSCEResponse::Table() const
{
    return FBinding.Table;
}
