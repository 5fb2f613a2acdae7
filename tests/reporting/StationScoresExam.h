#pragma once

#include <QTemporaryDir>

#include "model/OSCE.h"
#include "reporting/ScoreDefs.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/reporting/RecordingReportWindows.h"

// A small examination for the station scores report and export: three scored stations (station 1 with a pass mark
// of 2, station 2 with one of 0, station 3 a role-play station without one) and a rest station 4; candidates N0
// (absent), N1 "Ann" (2, 0, 3) and N2 "Bob" (1, 2, 1), all marked by examiner 11 on the examiner's sheet. Reports
// go to the preview and documents into a temporary export folder.
class TStationScoresExamTest : public TModelSessionTest
{
protected:
    static constexpr int ExamNo = 5;

    void SetUpDatabase() override;
    void TearDown() override;

    void Station(int number, TOSCEStnStyle style, float passMark);
    void Option(const QString& section, const QString& key, bool value);
    QString Raw(float value) const;

    QTemporaryDir FDir;
    TRecordingReportWindows FWindows;
    TRecordingMainWindow FMainWindow;
    TOSCE FOSCE {nullptr};
};
