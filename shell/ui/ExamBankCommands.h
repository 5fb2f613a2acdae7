#pragma once

#include "model/ModelDefs.h"

class QWidget;
class TtwDataset;

// The examination list's bank commands: "Import from Bank" and "Save to Bank". The bank data module is pointed at
// the bank database (its data-link file in the session) for the command and back at the examination database
// afterwards, whatever happened; a bank that cannot be reached is shown with its details.

// Picks an examination of the bank and copies it with its stations into a new examination or over its earlier import
// (asked, unless that one was deleted), after the new-examination dialog in importing mode; chosenStyle, when not
// osNone, replaces the bank examination's style. Answers the number of the examination written, 0 when none.
int ImportExamFromBank(QWidget* parent, TtwDataset& examTable, TOSCEStyle chosenStyle);

// Saves every station of the list's current examination as a question of a bank picked from the bank database.
void SaveExamToBank(QWidget* parent, TtwDataset& examTable);
