#pragma once

class QWidget;
class TOSCE;

// "Export to Brenholt": asks for the statistics file in the session's export folder, proposing the examination's
// file name with " Statistics.exp", writes it and shows "Export File Created" in the status bar when it was written.
// True when the file was written.
bool ExportStatsToBank(QWidget* parent, TOSCE& osce);
