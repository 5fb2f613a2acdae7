#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include <QStringList>
#include <QTemporaryDir>

#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/reporting/RecordingReportWindows.h"

struct TReportDocument;

// An examination for the analysis reports on each dialect: stations saved with their items and responses, people
// and their candidate-response rows written straight into the tables, the report windows recorded and every print
// set-up answered with the preview.
class TAnalysisReportTest : public TModelSessionTest
{
protected:
    static constexpr int ExamNo = 5;

    // One response of an item: the page it is printed on and its scores.
    struct TResponseDef
    {
        int Page = 1;
        QStringList Scores {QStringLiteral("0"), QStringLiteral("1")};
    };

    // One candidate-response row.
    struct TRespRow
    {
        int CandRef = 0;
        int Station = 0;
        int Person = 1;
        int Examiner = 11;
        int Item = 1;
        int Response = 1;
        double Score = 0;
        QString Responses = QStringLiteral("A");
        bool Scanned = true;
    };

    void SetUpDatabase() override;
    void TearDown() override;

    TOSCEStation& AddStation(int number, TOSCEStnStyle style);
    static TCustomOSCEItem&
    AddItem(TOSCEStation& station, TPersonType person, std::initializer_list<TResponseDef> responses);
    // Writes the stations added so far and forgets them.
    void SaveStations();
    void AddPerson(bool examiner,
                   int ref,
                   const QString& number,
                   const QString& name,
                   const QString& circuit,
                   const QString& session);
    void AddRows(std::initializer_list<TRespRow> rows);
    // After rows were written: the session learns that the examination has responses.
    void ResponsesWritten();

    // The examination of two sheets that the statistics are worked out on: station 1 with two examiner questions
    // and station 2 with one role-player question, each scored 0 to 2, on a client with the role-player sheet.
    // Returns station 1.
    TOSCEStation& AddMarkedStations();
    // Test station 3 with one examiner question scored 0 to 2.
    void AddTestStation();
    // Candidates 1 to 4 ("N1", "Name 1", ...) with the marks below, and 1 at test station 3 when asked.
    void AddMarkedCandidates(bool testStation);

    // The marks of candidates 1 to 4: station 1's two questions and station 2's role-player question.
    static const std::vector<double> MarksQ1;
    static const std::vector<double> MarksQ2;
    static const std::vector<double> MarksRolePlay;
    static double Mean(const std::vector<double>& values);
    // The sample variance (divided by n - 1) and its root.
    static double Variance(const std::vector<double>& values);
    static double StdDev(const std::vector<double>& values);

    // The texts of each printed line of every previewed page, joined by "|".
    QStringList PrintedLines() const;
    static QStringList PageLines(const TReportDocument& document, int page);

    QTemporaryDir FDir;
    TRecordingReportWindows FWindows;
    TRecordingMainWindow FMainWindow;
    TOSCE FOSCE {nullptr};
    std::vector<std::unique_ptr<TOSCEStation>> FStations;
};
