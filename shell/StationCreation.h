#pragma once

#include <optional>

#include <QList>
#include <QString>

class TOSCE;
class TOSCEStation;
class TPageDef;
class TtwDataset;

// The responses a new station starts with, from the examination's sheet definition (the first case that
// applies): a responses-only sheet gives one item with that many responses (at least 1) on the station's
// default response scale; a pre-printed sheet one item with a response for each response or grade area that has
// a response box, placed on the sheet; a sheet with grade areas a predefined grade response for each, among the
// examiner's special responses when the client definition has examiner sheets, else the candidate's. Responses
// take several marks in an extended-matching examination. On a pre-printed sheet the page definition, when one is
// given, gives a response the scores and texts it has for that response number.
void AddSheetResponses(TOSCEStation& station, const TOSCE& osce, int responses, const TPageDef* page = nullptr);

// A new examination on a pre-printed sheet with page definitions: one station per page from page 1 (page 0 is the
// sheet's general page) numbered as its page, titled station term + " " + the page's number, with the page's style,
// title and scales and one item of the sheet's responses, each inserted as InsertNewStation does. The user is the
// creator and changer. Answers the numbers of the stations created.
QList<int>
CreatePageStations(TtwDataset& table, const TOSCE& osce, const QString& stationLabel, const QString& userName);

// Inserts the new station as a row of the table with its items and responses, in one transaction that first makes
// sure no station of the examination has its number: false, with nothing written, when one has. Two programs adding
// at once take turns. The table is refreshed afterwards.
bool InsertNewStation(TtwDataset& table, TOSCEStation& station);

// The row of a station loaded from a bank question: its number and version within its examination.
struct TLoadedBankStation
{
    int Number = 0;
    int Version = 0;
};

// The station of the examination loaded earlier from that bank question; none when it was never loaded.
std::optional<TLoadedBankStation>
FindLoadedBankStation(TtwDataset& table, int examNo, const QString& bankName, int bankNumber);

// Appends the station under the examination's next free number, drawn and written in one transaction that other
// programs adding at once wait for; the station takes the number. The table is refreshed afterwards.
void InsertStationWithNextNumber(TtwDataset& table, TOSCEStation& station);

// Writes the station over its own row (by number, version and language), with its items and responses.
void OverwriteStation(TtwDataset& table, TOSCEStation& station);
