#pragma once

#include <memory>

class QWidget;
class TOSCE;
class TOSCEReport;

// "Export to Brenholt": asks for the statistics file in the session's export folder, proposing the examination's
// file name with " Statistics.exp", writes it and shows "Export File Created" in the status bar when it was written.
// True when the file was written.
bool ExportStatsToBank(QWidget* parent, TOSCE& osce);

// "Save Statistics to Brenholt": the statistics of the examination saved into the bank database, no dialog first.
std::unique_ptr<TOSCEReport> NewSaveStatsToBank(TOSCE& osce);
