/*
 * Sets up, copies and compares one station of an examination in memory, and derives its display
 * texts. Items and special responses sit in one list per person type, and the person type cast to
 * a number is the index into those lists and into the texts. The constructor makes the detail,
 * through which the score and border accessors reach their records. CreateQuestion then takes over
 * the examination's values, while Assign replaces everything the lists held. Added items and
 * specials copy number and version from the header as it stands at that moment, so the header has
 * to be set first.
 */
#include "model/OSCEStation.h"

#include <set>

#include "foundation/Clock.h"
#include "data/User.h"
#include "model/Globals.h"
#include "model/NumberStyles.h"
#include "model/OSCE.h"
#include "model/OSCEItem.h"
#include "model/OSCEStationDetail.h"

namespace
{
    // Equality goes position by position, so the same entries in another order count as different.
    // The count check comes first because the loop indexes b with a's range.
    template <class T> bool SameLists(const TCustomItemList<T>& a, const TCustomItemList<T>& b)
    {
        if (a.Count() != b.Count()) {
            return false;
        }
        for (int i = 0; i < a.Count(); ++i) {
            if (!a[i].Compare(&b[i])) {
                return false;
            }
        }
        return true;
    }

    // A name goes in double quotes (inner ones doubled) only when it holds a comma or a double quote.
    QString ObjectiveEntry(const QString& name)
    {
        if (!name.contains(QLatin1Char(',')) && !name.contains(QLatin1Char('"'))) {
            return name;
        }
        QString quoted = name;
        // Doubling comes before the outer quotes are added, as those must stay single: Heart,
        // "left" becomes "Heart, ""left""".
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }
} // namespace

TOSCEStation::TOSCEStation(const TOSCE* osce)
    : fOSCE(osce)
    , fStationDetail(std::make_unique<TOSCEStationDetail>())
{
    fExamNo = osce != nullptr ? osce->fExamNo : 0;
    Header().fNumber = -1;
    Header().fVersion = -1;
    // The station's own scores are never the examination's: one equal to the examination's record is still
    // stored, and a NULL column stays NaN.
    fStationDetail->ScoreDetail().fNoInherit = OwnScores;
    if (osce != nullptr) {
        ScoreDetail().fPassMarkUsesGrade = osce->fStnPassMarkUsesGrade;
    }
}

// Defined here because the header only declares TOSCEStationDetail, and the owning pointer needs
// the complete type to delete it.
TOSCEStation::~TOSCEStation() = default;

void TOSCEStation::CreateQuestion(const TOSCE& osce, int language)
{
    fLanguage = language;
    if (Header().fTitle.isEmpty()) {
        SetTitle(QStringLiteral("New ") + osce.Session().ExamSettings().StationLabel);
    }
    // Numbering shifts down one level: the examination's question numbering counts a station's
    // items, and its item numbering, further down, counts the responses.
    fItemNumbering = osce.fQnNumbering;
    fItemSeparator = osce.fQnSeparator;
    Header().fQnTime = osce.fQuestionDuration * 60;
    const QDateTime today = TClock::Now().date().startOfDay();
    Header().fCreatedDate = today;
    Header().fChangedDate = today;
    Header().fCreator = osce.Session().User().fUserName;

    TOSCEStationDetail& detail = *fStationDetail;
    // The detail is first set to inherit throughout; run later, this would undo the border and
    // score settings copied below.
    detail.CreateQuestion();
    detail.BorderDetail().Assign(&osce.BorderDetail());
    const TOSCEScoreDetail& exam = osce.ScoreDetail();
    detail.ScoreDetail().fGradeScore = exam.fGradeScore;
    detail.ScoreDetail().fGradeText = exam.fGradeText;
    detail.fResponseNumbering = osce.fItemNumbering;
    detail.fResponseSeparator = osce.fItemSeparator;
    detail.ScoreDetail().fResponseScore = exam.fResponseScore;
    detail.ScoreDetail().fResponseText = exam.fResponseText;
    detail.ScoreDetail().fStationScore = exam.fStationScore;
    detail.ScoreDetail().fStationText = exam.fStationText;
    detail.ScoreDetail().fImportanceDefault = exam.fImportanceDefault;
    detail.ScoreDetail().fImportanceScore = exam.fImportanceScore;
    detail.ScoreDetail().fImportanceText = exam.fImportanceText;
    // Print, print-score, first-only in that order: setting print after first-only would undo it.
    detail.ScoreDetail().SetPrintGrade(exam.PrintGrade());
    detail.ScoreDetail().SetPrintGradeScore(exam.PrintGradeScore());
    detail.ScoreDetail().SetGradeFirstOnly(exam.GradeFirstOnly());
    detail.ScoreDetail().SetPrintResponse(exam.PrintResponse());
    detail.ScoreDetail().SetPrintRespScore(exam.PrintRespScore());
    detail.ScoreDetail().SetRespFirstOnly(exam.RespFirstOnly());
    detail.ScoreDetail().SetPrintStation(exam.PrintStation());
    detail.ScoreDetail().SetPrintStationScore(exam.PrintStationScore());
    detail.ScoreDetail().SetStationFirstOnly(exam.StationFirstOnly());
}

// Copies the base part, the detail and the record of own values, then rebuilds both lists for each
// person type. The test for the station itself is needed because the lists are cleared before they
// are refilled, which would lose the source.
void TOSCEStation::Assign(const TCustomQuestion* other)
{
    const auto* station = dynamic_cast<const TOSCEStation*>(other);
    if (station == nullptr || station == this) {
        return;
    }
    TCustomQuestion::Assign(station);
    fStationDetail->Assign(station->fStationDetail.get());
    Values() = station->Values();
    for (std::size_t p = 0; p < fItems.size(); ++p) {
        fItems[p].Clear();
        for (const auto& item : station->fItems[p]) {
            // Each copy is made for this station, after the detail has been assigned, because an
            // item takes its copy of the station's detail when it is made.
            fItems[p].Append(std::make_unique<TOSCEItem>(*this)).Assign(item.get());
        }
        fSpecials[p].Clear();
        for (const auto& special : station->fSpecials[p]) {
            fSpecials[p].Append(std::make_unique<TOSCEResponse>()).Assign(special.get());
        }
    }
}

bool TOSCEStation::Compare(const TCustomQuestion* other) const
{
    const auto* station = dynamic_cast<const TOSCEStation*>(other);
    if (station == nullptr || !TCustomQuestion::Compare(station)
        || !fStationDetail->Compare(station->fStationDetail.get()) || !SameStationValues(Values(), station->Values())) {
        return false;
    }
    for (std::size_t p = 0; p < fItems.size(); ++p) {
        if (!SameLists(fItems[p], station->fItems[p]) || !SameLists(fSpecials[p], station->fSpecials[p])) {
            return false;
        }
    }
    return true;
}

// The item stays owned by the list, so the pointer is good only until that list is cleared or
// refilled.
TCustomOSCEItem* TOSCEStation::Find(TPersonType person, int itemNo) const
{
    for (const auto& item : fItems[static_cast<std::size_t>(person)]) {
        if (item->fItemNo == itemNo) {
            return item.get();
        }
    }
    return nullptr;
}

QByteArray& TOSCEStation::GetText(TPersonType person)
{
    return fText[static_cast<std::size_t>(person)];
}

QString TOSCEStation::GetItemString(int itemNo) const
{
    return NumberToString(itemNo, fItemNumbering);
}

QString TOSCEStation::GetResponseString(int itemNo) const
{
    return NumberToString(itemNo, fStationDetail->fResponseNumbering);
}

QString TOSCEStation::LockObject() const
{
    return QStringLiteral("%1_%2").arg(fExamNo).arg(Header().fNumber);
}

void TOSCEStation::ApplyImportanceChanges()
{
    const TTwTupleList& changes = fStationDetail->ScoreDetail().fImportanceChanges;
    for (const auto& items : fItems) {
        fStationDetail->ApplyImportanceChanges(changes, items);
    }
}

// The number is the count before appending, so a list numbered 0 to 2 gets 3; this fits only lists
// numbered from 0 without gaps. The person type goes into fLanguage, as in the stored rows.
TCustomOSCEItem& TOSCEStation::AddItem(TPersonType person)
{
    auto& items = fItems[static_cast<std::size_t>(person)];
    auto item = std::make_unique<TOSCEItem>(*this);
    item->fNumber = Header().fNumber;
    item->fVersion = Header().fVersion;
    item->fLanguage = person;
    item->fItemNo = items.Count();
    return items.Append(std::move(item));
}

TOSCEResponse& TOSCEStation::AddSpecial(TPersonType person)
{
    auto& specials = fSpecials[static_cast<std::size_t>(person)];
    auto special = std::make_unique<TOSCEResponse>();
    special->fNumber = Header().fNumber;
    special->fVersion = Header().fVersion;
    special->fLanguage = person;
    // Item number -1 marks a response of the station itself; the bank load selects special
    // responses by the same number.
    special->fItemNo = -1;
    special->fExamNo = fExamNo;
    special->fResponseNo = specials.Count();
    return specials.Append(std::move(special));
}

TOSCEStationValues& TOSCEStation::Values()
{
    return *this;
}

const TOSCEStationValues& TOSCEStation::Values() const
{
    return *this;
}

const TOSCE* TOSCEStation::OSCE() const
{
    return fOSCE;
}

// Only the pointer changes: the examination number and the parents of the border and score
// settings stay as they were.
void TOSCEStation::SetOSCE(const TOSCE* value)
{
    fOSCE = value;
}

TOSCEStationDetail& TOSCEStation::StationDetail()
{
    return *fStationDetail;
}

const TOSCEStationDetail& TOSCEStation::StationDetail() const
{
    return *fStationDetail;
}

TOSCEScoreDetail& TOSCEStation::ScoreDetail()
{
    return fStationDetail->ScoreDetail();
}

const TOSCEScoreDetail& TOSCEStation::ScoreDetail() const
{
    return fStationDetail->ScoreDetail();
}

TOSCEBorderDetail& TOSCEStation::BorderDetail()
{
    return fStationDetail->BorderDetail();
}

const TOSCEBorderDetail& TOSCEStation::BorderDetail() const
{
    return fStationDetail->BorderDetail();
}

QString TOSCEStation::CategoryName() const
{
    QString name;
    if (fOSCE == nullptr) {
        return name;
    }
    const TTopicList& categories = fOSCE->fCategories;
    for (int i = 0; i < categories.Count(); ++i) {
        if (categories.Objects(i)->fNumber == fCategory) {
            name = categories.Objects(i)->fName;
        }
    }
    return name;
}

// Gathers the topic numbers of the items, then walks the examination's topics, which fixes the
// order of the names. With topics 3 Heart and 1 Lung and items on 1, 3 and 1 the result is
// Heart,Lung, and with letters at 2 it is He,Lu. An item topic the examination lacks adds nothing.
QString TOSCEStation::GetItemObjectives(TPersonTypes types, int letters) const
{
    if (fOSCE == nullptr) {
        return {};
    }
    std::set<int> itemTopics;
    for (int p = 0; p < PersonTypeCount; ++p) {
        if (types.Contains(static_cast<TPersonType>(p))) {
            for (const auto& item : fItems[static_cast<std::size_t>(p)]) {
                itemTopics.insert(item->fTopic);
            }
        }
    }
    std::set<int> taken;
    QStringList names;
    const TTopicList& topics = fOSCE->fTopics;
    for (int i = 0; i < topics.Count(); ++i) {
        const TTopic& topic = *topics.Objects(i);
        if (itemTopics.count(topic.fNumber) != 0 && taken.insert(topic.fNumber).second) {
            // The name is cut before it is quoted, so no closing quote is lost and a comma beyond
            // the cut needs no quotes: Lung, left cut to 4 is plain Lung.
            names.append(ObjectiveEntry(letters > 0 ? topic.fName.left(letters) : topic.fName));
        }
    }
    return names.join(QLatin1Char(','));
}
