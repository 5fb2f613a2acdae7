#pragma once

#include <memory>

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "model/ModelSets.h"
#include "model/OSCEStation.h"
#include "reporting/OSCEReport.h"

class TBankStatsChoice;
class TtwQuery;

// The raw-score statistics of an examination's stations, questions and responses written straight into the bank
// product's database, each station's under the bank question the user picks for it, and the chosen bank question
// stored on the station. The bank module is pointed at the bank database for the run and back at the examination
// database afterwards, on every path. The statistics rows of a run are written in one transaction on the bank
// database and the stations' bank questions in one on the examination database: a failure leaves both as they were.
class TSaveStatsBN final : public TOSCEReport
{
public:
    TSaveStatsBN(TOSCE* osce, TReportSystem* reportSystem, TGlobals& session);
    ~TSaveStatsBN() override;

    // Whether the statistics of a question exist for the test of that number and day. style receives the bank
    // question's style (0 when there is no such question); false when the style has no statistics table. The
    // query given (else one of its own) runs on the connection and is left open on the statistics row found,
    // ready to be edited or appended to.
    static bool StatsExist(const QSqlDatabase& bank,
                           const QString& bankName,
                           int number,
                           int examNo,
                           const QDate& examDate,
                           int& style,
                           TtwQuery* query = nullptr);
    // The question styles whose statistics tables take a station's statistics.
    static TQuestionStyles SupportedStyles();

    // Whether the last run wrote the statistics.
    bool Saved() const;

protected:
    void DoExecute() override;
    void GetScoreOptions(TScoreSelectionOptions& options) const override;

private:
    // The bank connection, opened with the bank data-link file; false (the error shown) when it cannot be.
    bool ConnectBank();
    // Points the bank module back at the examination database; an error there is shown.
    void PointBack();
    // The examination's stations that take statistics, and the active banks of the bank database.
    void LoadStations();
    // The file names of the active banks; names receives their display names.
    QStringList LoadBanks(QStringList& names) const;
    // The statistics rows of every station, then the chosen bank questions on the stations; all or nothing.
    void Save(const TBankStatsChoice& choice);
    void WriteStatistics(const QSqlDatabase& bank, const TBankStatsChoice& choice);
    void StoreBankQuestions(const TBankStatsChoice& choice);
    // The station's entry of the scores, skipping test stations unless they are included; none when it has none.
    TStationScores* ReportedScores(int stationNo) const;
    // A station that takes statistics: a written, interactive or role-play station, a test station only when the
    // scoring style includes them.
    bool Kept(const TOSCEStation& station) const;

    // The examination's stations that take statistics, in the order of the stations table.
    TOSCEStationList FStations;
    bool FSaved = false;
};
