#pragma once

class QSqlDatabase;
class TOSCE;

// Whether every response that a marking sheet carries has its place on the printed sheet (page, first and last
// mark), so that scanned marks can be read back: false as soon as one response of a station, for a person whose
// sheet the station's style prints, has none. Station-level responses need no place. A station number of 0 or
// more limits the check to that station.
bool StationLayoutsPlaced(QSqlDatabase& db, const TOSCE& osce, int stationNo);
