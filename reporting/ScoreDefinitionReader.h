#pragma once

#include "reporting/ScoreInput.h"

class TGlobals;
class TOSCE;
class TScoreSelection;
class TtwDataset;

// What the score calculation reads of an examination, gathered from the model and the tables: the plain input that
// TScoreCalculation takes.

// Reads the definition of a response from the current row of an osceresp dataset: its number, scores and texts,
// essential and grade flags, scoring and text. A damaged compressed text raises ECompressedValueError; a missing
// column the dataset layer's error.
void LoadResponseDefinition(TtwDataset& dataset, TScoreResponseDef& definition);

// The examination's own values, its client's scoring persons and role-player sheets, and its sheet's response
// letters and extra fields; maxScore is the examination's maximum as the report took it (NaN or not above 0: the
// stations' maxima add up). The sheet's extra fields are referred to, so the examination must outlive the result.
TScoreExamDef ReadScoreExamDef(const TOSCE& osce, float maxScore);

// The session's multiple-examiner actions and scoring options with the report's scoring style.
TScoringSettings ReadScoringSettings(const TGlobals& globals, const TScoreSelection& selection);

// Every station row that loads (as a station of the examination, with its items and special responses), then the
// item and response rows of those stations, each list in its table's order. Each table is left as it was found,
// also on an error.
TScoreDefinitions
ReadScoreDefinitions(const TOSCE& osce, TtwDataset& stations, TtwDataset& items, TtwDataset& responses);
