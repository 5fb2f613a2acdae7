#pragma once

#include <functional>

class IReportInteraction;
class QString;
class TtwDataset;

// Reads every row of a people table (candidates or examiners) by reference, the order of import, under a progress
// window and a status text ("<caption> Please Wait..."), the table's grids kept still. Whatever happens, also
// when a row raises, the table is left as it was found: closed, or open again with its order and current row,
// the candidate window's columns laid out again, the progress window closed and the status cleared.
void WalkPeopleTable(TtwDataset& table,
                     const QString& caption,
                     IReportInteraction& interaction,
                     const std::function<void(TtwDataset&)>& eachRow);
