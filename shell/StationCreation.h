#pragma once

class TOSCE;
class TOSCEStation;
class TtwDataset;

// The responses a new station starts with, from the examination's sheet definition (the first case that
// applies): a responses-only sheet gives one item with that many responses (at least 1) on the station's
// default response scale; a pre-printed sheet one item with a response for each response or grade area that has
// a response box, placed on the sheet; a sheet with grade areas a predefined grade response for each, among the
// examiner's special responses when the client definition has examiner sheets, else the candidate's. Responses
// take several marks in an extended-matching examination.
void AddSheetResponses(TOSCEStation& station, const TOSCE& osce, int responses);

// Inserts the new station as a row of the table with its items and responses, in one transaction that first makes
// sure no station of the examination has its number: false, with nothing written, when one has. Two programs adding
// at once take turns. The table is refreshed afterwards.
bool InsertNewStation(TtwDataset& table, TOSCEStation& station);
