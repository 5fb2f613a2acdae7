/*
 * Fills the examination's station list from a dataset and adds up the maximum scores of its stored
 * stations. The two work apart: the list holds stations loaded at list level, while the sum reads
 * the rows from the database again and loads each in full.
 */
#include <QScopeGuard>

#include "data/DatasetRoutines.h"
#include "data/twQuery.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"

// The examination's stations as a whole.

int TOSCE::LoadStations(TtwDataset& dataset)
{
    // Destroys the stations of an earlier load, so pointers to them must not be kept across this
    // call.
    FStations.clear();
    FStationHeader = false;
    const bool wasOpen = dataset.Active();
    TBookmark current;
    if (wasOpen) {
        dataset.DisableControls();
        current = dataset.GetBookmark();
    } else {
        dataset.Open();
    }
    // The caller's dataset comes back as it was, also after an error.
    const auto restore = qScopeGuard([&] {
        if (wasOpen) {
            dataset.GotoBookmark(current);
            dataset.EnableControls();
        } else {
            dataset.Close();
        }
    });
    for (dataset.First(); !dataset.Eof(); dataset.Next()) {
        auto station = std::make_unique<TOSCEStation>(this);
        station->PartialLoadFromFile(&dataset, TOSCEStation::LevelList);
        // One header station is enough to set the flag for the whole examination.
        FStationHeader = FStationHeader || station->StationDetail().fStnStyle == ossHeader;
        FStations.push_back(std::move(station));
    }
    return static_cast<int>(FStations.size());
}

const std::vector<std::unique_ptr<TOSCEStation>>& TOSCE::Stations() const
{
    return FStations;
}

bool TOSCE::StationHeader() const
{
    return FStationHeader;
}

float TOSCE::GetStationsMaxScore() const
{
    // Without a session, or with the option off, the result is 0 and no query is run.
    if (FSession == nullptr || !FSession->Options().AutoExamMaxScore) {
        return 0;
    }
    TtwQuery rows;
    rows.SetDatabaseName(MainConnectionName());
    rows.SQL() = QStringList {QStringLiteral("SELECT * FROM osce WHERE examno = ?")};
    rows.Params() = QVariantList {fExamNo};
    rows.Open();
    float sum = 0;
    for (; !rows.Eof(); rows.Next()) {
        // A temporary station per row; the loaded list is not touched.
        TOSCEStation station(this);
        station.LoadFromFile(&rows);
        sum += station.MaxScore();
    }
    return sum;
}
