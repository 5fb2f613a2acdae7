#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QList>
#include <QString>

#include "model/ModelDefs.h"

class TCandResp;
class TExtraFields;

// Whose sheet a stored row came from at a station: the examiner reference and the sheet type.
struct TMarkingPerson
{
    int ExaminerNo = 0;
    TPersonType Type = ptCandidate;

    bool operator==(const TMarkingPerson&) const = default;
};

// A station of the examination as the review lists it.
struct TStationKey
{
    int Number = 0;
    int Version = 0;
    int Language = 0;
};

// One stored candidate-response row and its identity.
struct TStoredResponse
{
    qint64 Id = 0;
    std::unique_ptr<TCandResp> Row;
};

// A correction of one stored row: its text, and its score when the score cell holds a number; the row's name
// as the user knows it (candidate, station, item, response) heads the message when it cannot be written.
struct TResponseEdit
{
    qint64 Id = 0;
    QString Name;
    QString Text;
    std::optional<float> Score;
};

// The stored candidate responses of one examination as the review reads and corrects them, every value bound as
// a parameter. A correction is written to the row it was made on, found by its identity, never by position.
class TStoredResponses final
{
public:
    TStoredResponses(const QString& connectionName, int examNo, const TExtraFields* extraFields);
    ~TStoredResponses();
    TStoredResponses(const TStoredResponses&) = delete;
    TStoredResponses& operator=(const TStoredResponses&) = delete;

    // The examination's stations by number; a first station numbered 0 (a header station) is left out.
    std::vector<TStationKey> Stations() const;
    // The marking persons of the candidate's rows at the station, by examiner reference and sheet type.
    std::vector<TMarkingPerson> MarkingPersons(int candRef, int stationNo) const;
    // The person's rows of the candidate at the station by item and response number.
    std::vector<TStoredResponse> Rows(int candRef, int stationNo, const TMarkingPerson& person) const;
    // Writes every correction to its row of the candidate in one transaction. Raises, naming the row, when a row
    // cannot be written or is no longer there; the stored rows are then as they were.
    void Save(int candRef, const QList<TResponseEdit>& edits) const;

private:
    QString FConnectionName;
    int FExamNo = 0;
    const TExtraFields* FExtraFields = nullptr;
};
