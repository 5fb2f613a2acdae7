#pragma once

#include <QString>

#include "reporting/ScoreDefs.h"

// The order in which check lists and station sheets take an examination's candidates, as a dataset's sort
// (TtwDataset::SetSort): by centre, day, session and circuit (with every session in one group: centre, day, circuit,
// session), within a circuit the higher start stations first (the order in which candidates reach a station), then
// by number, by name or as entered. The dataset sorts as the candidate list does, texts in the user's language and
// rows without a value first, whatever the database's own collation.
QString CandidateGroupSort(bool allSessions, TCandSortType order);
