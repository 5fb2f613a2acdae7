/*
 * Holds one examination and moves it between memory, its row in the examination table and the
 * session. Loading reads the row first, then lets the session fill the sheet and client
 * definitions and the topic lists, and finally completes each definition with areas of the other.
 * Saving writes the columns and the border and score records into the same row before it posts,
 * and then hands the topics to the session. Locking, freezing and reinstating change a few columns
 * of a row directly and do not go through a full save. Loading, saving and the default topics need
 * a session.
 */
#include "model/OSCE.h"

#include <QScopeGuard>

#include "platform/base/TwError.h"
#include "foundation/Clock.h"
#include "foundation/CommaText.h"
#include "foundation/FileUtils.h"
#include "foundation/NumberFormat.h"
#include "data/dmOSCEADOData.h"
#include "data/twDataset.h"
#include "model/Globals.h"
#include "model/ModelFields.h"
#include "model/OSCEStation.h"

namespace
{
    // Takes the raw pointer because the constructor accepts a null session, for which Session()
    // would raise; the definitions then get an empty label.
    QString QuestionLabelOf(const TGlobals* session)
    {
        return session != nullptr ? session->ExamSettings().QuestionLabel : QString();
    }

    // The section names separate the two topic lists of an examination; loading, saving and the
    // defaults must use the same ones.
    const QString TopicsSection = QStringLiteral("Topics");
    const QString CategoriesSection = QStringLiteral("Categories");

    // Compares position by position, so the same topics in another order count as different.
    bool SameTopics(const TTopicList& a, const TTopicList& b)
    {
        if (a.Count() != b.Count()) {
            return false;
        }
        for (int i = 0; i < a.Count(); ++i) {
            const TTopic* x = a.Objects(i);
            const TTopic* y = b.Objects(i);
            // An entry without a topic matches only another entry without one; past this test both
            // are null or neither is.
            if ((x == nullptr) != (y == nullptr)) {
                return false;
            }
            if (x != nullptr && (x->fNumber != y->fNumber || x->fName != y->fName)) {
                return false;
            }
        }
        return true;
    }

    // Appends copies of the source's areas of the kind; the definition's recorded counts stay as loaded.
    void CopyAreas(const TSheetDef& source, TAreaKind kind, TSheetDef& target)
    {
        // The source and target must be different definitions, since adding to the list being
        // walked would disturb the loop.
        for (const auto& area : source.fSheetAreas) {
            if (area->fAreaKind == kind) {
                // The target owns a copy of its own, so a later change to an area in one
                // definition does not reach the other.
                auto copy = std::make_unique<TSheetArea>();
                copy->Assign(*area);
                target.fSheetAreas.Add(std::move(copy));
            }
        }
    }

    // "Exam 12 'Finals' locked": the examination's label, number and quoted name (inner quotes doubled).
    QString AuditText(const TGlobals& session, int examNo, const QString& name, const char* ending)
    {
        QString quoted = name;
        // Doubled so that the end of the name stays recognisable: Year 1 'B' is written as 'Year 1
        // ''B'''.
        quoted.replace(u'\'', QStringLiteral("''"));
        // All values go into one arg call, which fills the places in a single pass, so a name that
        // contains "%1" is not filled in again. The ending brings its own leading space.
        return QStringLiteral("%1 %2 '%3'%4")
            .arg(session.ExamSettings().ExamLabel, QString::number(examNo), quoted, QString::fromLatin1(ending));
    }

    // Works on the dataset's current row, so the caller must have moved to the right examination.
    // Status and frozen flag are written in one edit and cannot disagree in the stored row.
    void SetLockState(TtwDataset& dataset, TGlobals& session, TExamStatus status, bool frozen, const char* ending)
    {
        dataset.Edit();
        dataset.FieldByName(QStringLiteral("status")).SetAsInteger(status);
        WriteFlag(dataset.FieldByName(QStringLiteral("frozen")), frozen);
        // Only the day is kept; the time is set to the start of the day.
        dataset.FieldByName(QStringLiteral("changedate")).SetAsDateTime(TClock::Now().date().startOfDay());
        dataset.Post();
        // Audited after the post, so a post that raises leaves no entry for a change that was not
        // stored.
        if (session.Options().AuditEnabled) {
            const int examNo = dataset.FieldByName(QStringLiteral("examno")).AsInteger();
            session.Audit(
                AuditText(session, examNo, dataset.FieldByName(QStringLiteral("examname")).AsString(), ending), examNo);
        }
    }
} // namespace

// Both definitions are created here and exist for the whole life of the object, which lets the
// other methods use them without a null test.
TOSCE::TOSCE(TGlobals* session, TtwDataset* examTable)
    : TCustomOSCE(examTable)
    , fClientDef(std::make_unique<TClientDef>(TdmOSCEADOData::dbOSCEMain(), QuestionLabelOf(session)))
    , fSheetDef(std::make_unique<TSheetDef>(TdmOSCEADOData::dbOSCEMain(), QuestionLabelOf(session)))
    , FSession(session)
{
    fScoreDetail.fQnWeightedScore = 100;
}

TOSCE::~TOSCE() = default;

// Raises instead of returning a null pointer, so callers need no test of their own.
TGlobals& TOSCE::Session() const
{
    if (FSession == nullptr) {
        throw ETwError(QStringLiteral("The examination has no session."));
    }
    return *FSession;
}

TOSCEScoreDetail& TOSCE::ScoreDetail()
{
    return fScoreDetail;
}

const TOSCEScoreDetail& TOSCE::ScoreDetail() const
{
    return fScoreDetail;
}

TOSCEBorderDetail& TOSCE::BorderDetail()
{
    return fBorderDetail;
}

const TOSCEBorderDetail& TOSCE::BorderDetail() const
{
    return fBorderDetail;
}

// Copies the examination's contents but not its session. A new field has to be added here and in
// Compare, and in LoadFromFile or ReadHeader and SaveToFile when it has a column.
void TOSCE::Assign(const TCustomOSCE* other)
{
    const auto* exam = dynamic_cast<const TOSCE*>(other);
    // The cast also gives null for a null argument, so null, another kind of examination and the
    // object itself all leave this one unchanged.
    if (exam == nullptr || exam == this) {
        return;
    }
    TCustomOSCE::Assign(other);
    fBorderDetail.Assign(&exam->fBorderDetail);
    fScoreDetail.Assign(&exam->fScoreDetail);
    fBNExamNo = exam->fBNExamNo;
    fVersion = exam->fVersion;
    fName = exam->fName;
    fExamDate = exam->fExamDate;
    fLastDate = exam->fLastDate;
    fFirstTime = exam->fFirstTime;
    fLastTime = exam->fLastTime;
    fCreateDate = exam->fCreateDate;
    fChangeDate = exam->fChangeDate;
    fDescription = exam->fDescription;
    fRubric = exam->fRubric;
    fStatus = exam->fStatus;
    fExamDuration = exam->fExamDuration;
    fQuestionDuration = exam->fQuestionDuration;
    fCreator = exam->fCreator;
    fChanger = exam->fChanger;
    fScanCandidates = exam->fScanCandidates;
    fStartQn = exam->fStartQn;
    fQnNumbering = exam->fQnNumbering;
    fQnSeparator = exam->fQnSeparator;
    fItemNumbering = exam->fItemNumbering;
    fItemSeparator = exam->fItemSeparator;
    fGiveFeedback = exam->fGiveFeedback;
    fFrozen = exam->fFrozen;
    fScanned = exam->fScanned;
    // Copies the contents into this examination's own definition objects, so the two examinations
    // do not share them.
    fSheetDef->Assign(*exam->fSheetDef);
    fClientDef->Assign(*exam->fClientDef);
    fLowWeight = exam->fLowWeight;
    fHighWeight = exam->fHighWeight;
    fMaxScore = exam->fMaxScore;
    fStnMaxScore = exam->fStnMaxScore;
    fStnBonusScore = exam->fStnBonusScore;
    fStnWeightedScore = exam->fStnWeightedScore;
    fStnPassMark = exam->fStnPassMark;
    fStnPassMarkUsesGrade = exam->fStnPassMarkUsesGrade;
    fStnPredictedMark = exam->fStnPredictedMark;
    fPassMarkMethod = exam->fPassMarkMethod;
    fPassMarkScore = exam->fPassMarkScore;
    fPassMarkValue = exam->fPassMarkValue;
    fPassMarkSingle = exam->fPassMarkSingle;
    fPassMarkDouble = exam->fPassMarkDouble;
    fTopics.Assign(exam->fTopics);
    fCategories.Assign(exam->fCategories);
    fOSCEGradeScore = exam->fOSCEGradeScore;
    fOSCEGradeText = exam->fOSCEGradeText;
}

bool TOSCE::Compare(const TCustomOSCE* other) const
{
    // NaN equals NaN: an examination without a default station maximum equals its copy.
    const auto* exam = dynamic_cast<const TOSCE*>(other);
    // The null test must stay first, because every later term reads through exam. The two
    // definitions are compared by file name alone, so a difference in their loaded areas does not
    // show here.
    return exam != nullptr && TCustomOSCE::Compare(other) && fBorderDetail.Compare(&exam->fBorderDetail)
           && fScoreDetail.Compare(&exam->fScoreDetail) && fBNExamNo == exam->fBNExamNo && fVersion == exam->fVersion
           && fName == exam->fName && fExamDate == exam->fExamDate && fLastDate == exam->fLastDate
           && fFirstTime == exam->fFirstTime && fLastTime == exam->fLastTime && fCreateDate == exam->fCreateDate
           && fChangeDate == exam->fChangeDate && fDescription == exam->fDescription && fRubric == exam->fRubric
           && fStatus == exam->fStatus && fExamDuration == exam->fExamDuration
           && fQuestionDuration == exam->fQuestionDuration && fCreator == exam->fCreator && fChanger == exam->fChanger
           && fScanCandidates == exam->fScanCandidates && fStartQn == exam->fStartQn
           && fQnNumbering == exam->fQnNumbering && fQnSeparator == exam->fQnSeparator
           && fItemNumbering == exam->fItemNumbering && fItemSeparator == exam->fItemSeparator
           && fGiveFeedback == exam->fGiveFeedback && fFrozen == exam->fFrozen && fScanned == exam->fScanned
           && fSheetDef->fFileName == exam->fSheetDef->fFileName && fClientDef->fFileName == exam->fClientDef->fFileName
           && SameFloat(fLowWeight, exam->fLowWeight) && SameFloat(fHighWeight, exam->fHighWeight)
           && SameFloat(fMaxScore, exam->fMaxScore) && SameFloat(fStnMaxScore, exam->fStnMaxScore)
           && SameFloat(fStnBonusScore, exam->fStnBonusScore) && SameFloat(fStnWeightedScore, exam->fStnWeightedScore)
           && SameFloat(fStnPassMark, exam->fStnPassMark) && fStnPassMarkUsesGrade == exam->fStnPassMarkUsesGrade
           && SameFloat(fStnPredictedMark, exam->fStnPredictedMark) && fPassMarkMethod == exam->fPassMarkMethod
           && fPassMarkScore == exam->fPassMarkScore && SameFloat(fPassMarkValue, exam->fPassMarkValue)
           && fPassMarkSingle == exam->fPassMarkSingle && fPassMarkDouble == exam->fPassMarkDouble
           && SameTopics(fTopics, exam->fTopics) && SameTopics(fCategories, exam->fCategories)
           && fOSCEGradeScore == exam->fOSCEGradeScore && fOSCEGradeText == exam->fOSCEGradeText;
}

bool TOSCE::LoadFromFile()
{
    TtwDataset* table = ExamTable();
    // The base class reads its part first, and a failure there leaves the fields of this class
    // untouched.
    if (table == nullptr || !TCustomOSCE::LoadFromFile()) {
        return false;
    }
    const auto field = [table](const char* name) -> TtwField& { return table->FieldByName(QString::fromLatin1(name)); };
    fBNExamNo = field("bnexamno").AsInteger();
    ReadHeader(*table);
    // Needs the name that ReadHeader has just read: examination 12 called Finals becomes "12
    // Finals", with characters that a file name cannot hold taken care of.
    fFileName = QString::number(fExamNo) + u' ' + RemoveInvalidChars(fName, icsFileName, false);
    fFrozen = ReadFlag(field("frozen"));
    fScanned = ReadFlag(field("scanned"));
    fSheetDef->fFileName = field("sheetdef").AsString();
    fClientDef->fFileName = field("clientdef").AsString();
    fMaxScore = static_cast<float>(field("maxscore").AsFloat());
    fLowWeight = static_cast<float>(field("lowweight").AsFloat());
    fHighWeight = static_cast<float>(field("highweight").AsFloat());
    // The only column here read with NaN for NULL, which keeps "no default maximum" apart from a
    // maximum of 0.
    fStnMaxScore = static_cast<float>(field("stnmaxscore").AsFloatOrNaN());
    fStnBonusScore = static_cast<float>(field("stnbonusscore").AsFloat());
    fStnWeightedScore = static_cast<float>(field("stnweighted").AsFloat());
    fStnPassMark = static_cast<float>(field("stnpassmark").AsFloat());
    fStnPassMarkUsesGrade = ReadFlag(field("stnpassmarkusesgrade"));
    fStnPredictedMark = static_cast<float>(field("stnpredicted").AsFloat());
    // Enumerations are stored as ordinals and cast back without a range check, so reordering their
    // members would change the meaning of stored rows.
    fPassMarkMethod = static_cast<TPassMarkMethod>(field("passmarkmethod").AsInteger());
    fPassMarkScore = static_cast<TPassMarkScore>(field("passmarkscore").AsInteger());
    fPassMarkValue = static_cast<float>(field("passmarkvalue").AsFloat());
    fPassMarkSingle = field("passmarksingle").AsInteger();
    fPassMarkDouble = field("passmarkdouble").AsInteger();
    // Scores and texts are two separate lists, each packed into one column as comma text;
    // SaveToFile packs them again with JoinCommaText.
    fOSCEGradeScore = SplitCommaText(field("examscore").AsString());
    fOSCEGradeText = SplitCommaText(field("examtext").AsString());

    // Both records are roots: nothing is inherited.
    fBorderDetail.LoadFromFile(table);
    fScoreDetail.LoadFromFile(table);

    TGlobals& session = Session();
    // The definitions' file names must have been read from the row by now, because the session
    // receives the definitions with nothing else set from it.
    session.LoadSheet(*fSheetDef);
    session.LoadClient(*fClientDef);
    // Must follow both loads, since it judges by the area counts that they record.
    ShareSheetAreas();

    // Topics are not columns of the row; the session keeps them by examination number and section.
    session.GetTopics(fTopics, fExamNo, TopicsSection);
    session.GetTopics(fCategories, fExamNo, CategoriesSection);
    return true;
}

// The columns an examination of a bank has in common with one of this program.
void TOSCE::ReadHeader(TtwDataset& row)
{
    // Reads from the row passed in and not from the examination table, so a bank's row works as
    // well. FieldByName raises for a column that the row lacks.
    const auto field = [&row](const char* name) -> TtwField& { return row.FieldByName(QString::fromLatin1(name)); };
    fVersion = field("version").AsInteger();
    fName = field("examname").AsString();
    fExamDate = field("examdate").AsDateTime();
    fLastDate = field("lastdate").AsDateTime();
    fFirstTime = field("firsttime").AsDateTime();
    fLastTime = field("lasttime").AsDateTime();
    fDescription = field("description").AsString();
    fRubric = field("rubric").AsString();
    fStatus = static_cast<TExamStatus>(field("status").AsInteger());
    fExamDuration = field("examduration").AsInteger();
    fQuestionDuration = field("qnduration").AsInteger();
    fCreateDate = field("createdate").AsDateTime();
    fCreator = field("createdby").AsString();
    fChangeDate = field("changedate").AsDateTime();
    fChanger = field("changedby").AsString();
    // The column's name differs from the field's: the flag is kept in "keepold", and SaveToFile
    // must use the same column.
    fScanCandidates = ReadFlag(field("keepold"));
    fStartQn = field("startqn").AsInteger();
    fQnNumbering = static_cast<TNumberStyle>(field("qnnostyle").AsInteger());
    fQnSeparator = field("qnsep").AsString();
    fItemNumbering = static_cast<TNumberStyle>(field("itemnostyle").AsInteger());
    fItemSeparator = field("itemsep").AsString();
    fGiveFeedback = ReadFlag(field("feedback"));
}

void TOSCE::ShareSheetAreas()
{
    // Whether a definition has areas of a kind is judged on the counts recorded when it was loaded, so areas
    // copied here do not count: a client definition without response and grade areas receives the sheet
    // definition's grade areas for both kinds.
    const TAreaCounts clientCounts = fClientDef->AreaCount();
    // Both counts are taken before the loop starts, so the order of the copies does not influence
    // the tests.
    const TAreaCounts sheetCounts = fSheetDef->AreaCount();
    for (int kind = akNone; kind <= akGrade; ++kind) {
        const auto k = static_cast<TAreaKind>(kind);
        // If the client has no areas of a kind and the sheet has two, the client receives copies
        // of those two. When both have some, neither is changed.
        if (clientCounts[static_cast<std::size_t>(kind)] == 0) {
            // A copied grade area keeps its own kind, even when it stands in for a missing
            // response area.
            CopyAreas(*fSheetDef, k == akResponse ? akGrade : k, *fClientDef);
        }
        // The exchange of kinds works in one direction only: the sheet definition receives client
        // areas of exactly the kind it lacks.
        if (sheetCounts[static_cast<std::size_t>(kind)] == 0) {
            CopyAreas(*fClientDef, k, *fSheetDef);
        }
    }
}

void TOSCE::SaveToFile()
{
    TtwDataset* table = ExamTable();
    // A negative number marks an examination without a row of its own, for which no columns are
    // written.
    if (table != nullptr && fExamNo >= 0) {
        TCustomOSCE::SaveToFile();
        const auto field = [table](const char* name) -> TtwField& {
            return table->FieldByName(QString::fromLatin1(name));
        };
        field("bnexamno").SetAsInteger(fBNExamNo);
        field("version").SetAsInteger(fVersion);
        // Texts with a fixed limit are cut before they are set, here to 250 characters; the
        // description and rubric are passed whole.
        field("examname").SetAsString(fName.left(250));
        field("examdate").SetAsDateTime(fExamDate);
        field("lastdate").SetAsDateTime(fLastDate);
        field("firsttime").SetAsDateTime(fFirstTime);
        field("lasttime").SetAsDateTime(fLastTime);
        field("description").SetAsString(fDescription);
        field("rubric").SetAsString(fRubric);
        // Written as the ordinal, the counterpart of the cast in ReadHeader.
        field("status").SetAsInteger(fStatus);
        field("examduration").SetAsInteger(fExamDuration);
        field("qnduration").SetAsInteger(fQuestionDuration);
        field("createdate").SetAsDateTime(fCreateDate);
        field("createdby").SetAsString(fCreator.left(50));
        field("changedate").SetAsDateTime(fChangeDate);
        field("changedby").SetAsString(fChanger.left(50));
        WriteFlag(field("keepold"), fScanCandidates);
        field("startqn").SetAsInteger(fStartQn);
        field("qnnostyle").SetAsInteger(fQnNumbering);
        field("qnsep").SetAsString(fQnSeparator.left(10));
        field("itemnostyle").SetAsInteger(fItemNumbering);
        field("itemsep").SetAsString(fItemSeparator.left(10));
        WriteFlag(field("feedback"), fGiveFeedback);
        WriteFlag(field("frozen"), fFrozen);
        WriteFlag(field("scanned"), fScanned);
        // Only the names of the definitions go into the row; their contents are not saved by this
        // method.
        field("sheetdef").SetAsString(fSheetDef->fFileName.left(100));
        field("clientdef").SetAsString(fClientDef->fFileName.left(100));
        // Stores the field and not MaxScore(), so an automatic maximum stays 0 in the row and is
        // worked out again after loading.
        field("maxscore").SetAsFloat(fMaxScore);
        field("lowweight").SetAsFloat(fLowWeight);
        field("highweight").SetAsFloat(fHighWeight);
        // NaN writes NULL: no default maximum for the stations.
        field("stnmaxscore").SetAsFloat(fStnMaxScore);
        field("stnbonusscore").SetAsFloat(fStnBonusScore);
        field("stnweighted").SetAsFloat(fStnWeightedScore);
        field("stnpassmark").SetAsFloat(fStnPassMark);
        WriteFlag(field("stnpassmarkusesgrade"), fStnPassMarkUsesGrade);
        field("stnpredicted").SetAsFloat(fStnPredictedMark);
        field("passmarkmethod").SetAsInteger(fPassMarkMethod);
        field("passmarkscore").SetAsInteger(fPassMarkScore);
        field("passmarkvalue").SetAsFloat(fPassMarkValue);
        field("passmarksingle").SetAsInteger(fPassMarkSingle);
        field("passmarkdouble").SetAsInteger(fPassMarkDouble);
        // Stored whole: a band list cut at the column's width could end in the middle of a score.
        field("examscore").SetAsString(JoinCommaText(fOSCEGradeScore));
        field("examtext").SetAsString(JoinCommaText(fOSCEGradeText));

        // Brings the score record into line before it is saved, so that it does not carry an older
        // maximum than the examination.
        fScoreDetail.fMaxScore = fMaxScore;
        fBorderDetail.SaveToFile(table);
        fScoreDetail.SaveToFile(table);
        // Comes after both records have set their columns, so the whole examination is stored in
        // one post.
        table->Post();
    }
    TGlobals& session = Session();
    // Stored under the examination's number, with the same sections that LoadFromFile reads.
    session.SetTopics(fTopics, fExamNo, TopicsSection);
    session.SetTopics(fCategories, fExamNo, CategoriesSection);
}

bool TOSCE::LocateRow(TtwDataset& table, int examNo)
{
    // A closed or empty table and a negative number count as "not found" and are not errors; 0 is
    // still looked up.
    if (!table.Active() || examNo < 0 || table.IsEmpty()) {
        return false;
    }
    table.DisableControls();
    // Switches the controls on again on every way out, including an exception from Locate.
    const auto enable = qScopeGuard([&table] { table.EnableControls(); });
    // Both columns must match, so rows of the same examination with a version other than -1 are
    // passed over. A hit leaves the dataset on that row, which Find and FreezeExam rely on.
    return table.Locate(QStringLiteral("examno;version"), QVariantList {examNo, -1});
}

// Without load this only moves the table to the row. With load it takes over the number, sheet
// definition name and status and nothing more; LoadFromFile reads the rest.
bool TOSCE::Find(int examNo, bool load)
{
    TtwDataset* table = ExamTable();
    if (table == nullptr) {
        return false;
    }
    const bool found = LocateRow(*table, examNo);
    if (found && load) {
        fExamNo = examNo;
        // Sets the name only; the definition's areas are not loaded here.
        fSheetDef->fFileName = table->FieldByName(QStringLiteral("sheetdef")).AsString();
        fStatus = static_cast<TExamStatus>(table->FieldByName(QStringLiteral("status")).AsInteger());
    }
    return found;
}

void TOSCE::LoadDefaultCategories()
{
    // The lists kept under number 0 serve as the defaults, and they are read into both of this
    // examination's lists.
    TGlobals& session = Session();
    session.GetTopics(fTopics, 0, TopicsSection);
    session.GetTopics(fCategories, 0, CategoriesSection);
}

// Changes the stored row alone: an examination already loaded from it keeps its old status and
// frozen flag until it is loaded again.
void TOSCE::Lock(TtwDataset& dataset, TGlobals& session)
{
    SetLockState(dataset, session, esActive, true, " locked");
}

// The counterpart of Lock: it resets the status and clears the frozen flag together, so a row that
// was frozen separately is unfrozen too.
void TOSCE::Unlock(TtwDataset& dataset, TGlobals& session)
{
    SetLockState(dataset, session, esInactive, false, " unlocked");
}

// Keeps the object and the row in step, where ReinstateRow serves callers that have only a row.
void TOSCE::Reinstate(TtwDataset& dataset)
{
    fStatus = esInactive;
    ReinstateRow(dataset);
}

// Changes the status column only; the frozen flag and change date stay as they are, and no audit
// entry is written.
void TOSCE::ReinstateRow(TtwDataset& dataset)
{
    dataset.Edit();
    dataset.FieldByName(QStringLiteral("status")).SetAsInteger(esInactive);
    dataset.Post();
}

void TOSCE::FreezeExam(int examNo, bool freeze)
{
    TtwDataset* table = ExamTable();
    // Find moves the table to the row that is edited below, so it must succeed first. Number 0,
    // which Find would accept, is refused here.
    if (table == nullptr || examNo <= 0 || !Find(examNo, true)) {
        return;
    }
    table->Edit();
    // Unlike Lock, this leaves the status and the change date alone.
    WriteFlag(table->FieldByName(QStringLiteral("frozen")), freeze);
    table->Post();
    if (TGlobals& session = Session(); session.Options().AuditEnabled) {
        session.Audit(AuditText(session, examNo, fName, freeze ? " frozen" : " unfrozen"), examNo);
    }
    // Set last, so that after a post that raises the field still agrees with the stored row.
    fFrozen = freeze;
}

// Tells whether a station of this style has a sheet for the person. Candidates have one for every
// style, while the other two depend on the client definition's switches.
bool TOSCE::IsValidStationStyle(TPersonType person, TOSCEStnStyle style) const
{
    switch (person) {
    case ptCandidate:
        return true;
    case ptExaminer:
        // With the examiner sheet switched on, a written station qualifies and a rest station does
        // not.
        return fClientDef->fExaminerSheet && (style == ossWritten || style == ossInteractive || style == ossRolePlay);
    case ptRolePlayer:
        return fClientDef->fRolePlayerSheet && style == ossRolePlay;
    default:
        // Persons without a sheet of their own, such as ptAll, end here.
        return false;
    }
}

float TOSCE::MaxScore() const
{
    // A stored 0 means automatic: the maximum then follows the stations and changes with them.
    return fMaxScore > 0 ? fMaxScore : GetStationsMaxScore();
}

// A value equal to the stations' maximum is stored as automatic. If the stations give 120, setting
// 120 stores 0 and later follows them, while setting 100 stores 100 and stays fixed.
void TOSCE::SetMaxScore(float value)
{
    // NaN fails the comparison and is stored as automatic too.
    fMaxScore = value > 0 && value != GetStationsMaxScore() ? value : 0;
}

// Gives the raw field, so a caller can tell an automatic maximum (0) from a fixed one, which
// MaxScore hides.
float TOSCE::StoredMaxScore() const
{
    return fMaxScore;
}

QString TOSCE::ClientDesc() const
{
    return fClientDef->fDescription;
}

QString TOSCE::SheetDesc() const
{
    return fSheetDef->fDescription;
}
