/*
 * Reads and corrects the stored candidate responses of one examination. Each reading method runs
 * its query through OpenQuery and copies the result into a vector, so the query is gone when the
 * method returns. The calls narrow down: a station number leads to its marking persons, and a
 * person leads to rows that carry their stored identity. Save takes that identity back in its
 * edits and writes them in one transaction on the same named connection.
 */
#include "scanning/StoredResponses.h"

#include "platform/base/TwError.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/twQuery.h"
#include "model/CandResp.h"

namespace
{
    // The values fill the question marks by position, so their order in the list must follow the
    // order in the statement.
    std::unique_ptr<TtwQuery>
    OpenQuery(const QString& connectionName, const QStringList& sql, const QVariantList& values)
    {
        auto query = std::make_unique<TtwQuery>();
        query->SetDatabaseName(connectionName);
        query->SQL() = sql;
        query->Params() = values;
        query->Open();
        return query;
    }
} // namespace

// The extra-field definitions are held by a bare pointer and not owned, so they must outlive the
// calls to Rows.
TStoredResponses::TStoredResponses(const QString& connectionName, int examNo, const TExtraFields* extraFields)
    : FConnectionName(connectionName)
    , FExamNo(examNo)
    , FExtraFields(extraFields)
{}

TStoredResponses::~TStoredResponses() = default;

std::vector<TStationKey> TStoredResponses::Stations() const
{
    const auto query = OpenQuery(FConnectionName,
                                 {QStringLiteral("SELECT qnnumber, version, language FROM osce"),
                                  QStringLiteral("WHERE examno = ? ORDER BY qnnumber, version, language")},
                                 {FExamNo});
    std::vector<TStationKey> stations;
    for (query->First(); !query->Eof(); query->Next()) {
        TStationKey key;
        key.Number = query->FieldByName(QStringLiteral("qnnumber")).AsInteger();
        key.Version = query->FieldByName(QStringLiteral("version")).AsInteger();
        key.Language = query->FieldByName(QStringLiteral("language")).AsInteger();
        // Keeps one entry per station number, the one with the lowest version and language;
        // comparing with the last entry alone is enough because the query sorts by number first.
        // Rows numbered 0 are skipped while the list is empty, however many there are.
        // Number/version rows 0/1, 1/1, 1/2, 3/1 give 1/1 and 3/1.
        if ((stations.empty() && key.Number == 0) || (!stations.empty() && stations.back().Number == key.Number)) {
            continue;
        }
        stations.push_back(key);
    }
    return stations;
}

std::vector<TMarkingPerson> TStoredResponses::MarkingPersons(int candRef, int stationNo) const
{
    // A person has one row per response, so DISTINCT is what reduces them to one entry per
    // examiner and sheet type.
    const auto query = OpenQuery(FConnectionName,
                                 {QStringLiteral("SELECT DISTINCT examinerno, sheettype FROM candresps"),
                                  QStringLiteral("WHERE examno = ? AND candref = ? AND qnnumber = ?"),
                                  QStringLiteral("ORDER BY sheettype, examinerno")},
                                 {FExamNo, candRef, stationNo});
    std::vector<TMarkingPerson> persons;
    for (query->First(); !query->Eof(); query->Next()) {
        TMarkingPerson person;
        person.ExaminerNo = query->FieldByName(QStringLiteral("examinerno")).AsInteger();
        // The column holds the enum's number; Rows casts it back the same way to find the person's
        // rows again.
        person.Type = static_cast<TPersonType>(query->FieldByName(QStringLiteral("sheettype")).AsInteger());
        persons.push_back(person);
    }
    return persons;
}

std::vector<TStoredResponse> TStoredResponses::Rows(int candRef, int stationNo, const TMarkingPerson& person) const
{
    // The id comes last in the order so that rows with the same item and response number keep a
    // fixed sequence between readings.
    const auto query = OpenQuery(
        FConnectionName,
        {QStringLiteral("SELECT * FROM candresps"),
         QStringLiteral("WHERE examno = ? AND candref = ? AND qnnumber = ? AND examinerno = ? AND sheettype = ?"),
         QStringLiteral("ORDER BY itemnumber, responseno, id")},
        {FExamNo, candRef, stationNo, person.ExaminerNo, int(person.Type)});
    std::vector<TStoredResponse> rows;
    for (query->First(); !query->Eof(); query->Next()) {
        TStoredResponse stored;
        stored.Id = query->FieldByName(QStringLiteral("id")).AsLargeInt();
        stored.Row = std::make_unique<TCandResp>(FExtraFields);
        stored.Row->LoadFromFile(query.get());
        rows.push_back(std::move(stored));
    }
    return rows;
}

void TStoredResponses::Save(int candRef, const QList<TResponseEdit>& edits) const
{
    // With false, Qt does not open a closed connection here, so it must already be open.
    QSqlDatabase db = QSqlDatabase::database(FConnectionName, false);
    TSqlTransaction transaction(db);
    for (const TResponseEdit& edit : edits) {
        const auto notSaved = [&edit](const QString& reason) {
            const QString name = edit.Name.isEmpty() ? QStringLiteral("A response") : edit.Name;
            return ETwError(name + QStringLiteral(" could not be saved; nothing was saved.\r\n") + reason);
        };
        // Examination and candidate are matched beside the id, so an id belonging to another
        // candidate changes no row and ends in the error below.
        const QString where = QStringLiteral(" WHERE id = ? AND examno = ? AND candref = ?");
        int changed = 0;
        try {
            // Without a score the column is left out of the statement and keeps its stored value.
            // A score of 0 is still a score and is written, because the test is for presence, not
            // for the number.
            changed = edit.Score ? ExecSqlCount(db,
                                                QStringLiteral("UPDATE candresps SET text = ?, score = ?") + where,
                                                {edit.Text, double(*edit.Score), edit.Id, FExamNo, candRef})
                                 : ExecSqlCount(db,
                                                QStringLiteral("UPDATE candresps SET text = ?") + where,
                                                {edit.Text, edit.Id, FExamNo, candRef});
        } catch (const ETwError& error) {
            throw notSaved(error.Message());
        }
        // A deleted row raises no database error, only a count of 0. Throwing leaves the loop
        // before Commit, so edits already executed are not kept either.
        if (changed != 1) {
            throw notSaved(QStringLiteral("It is no longer stored."));
        }
    }
    transaction.Commit();
}
