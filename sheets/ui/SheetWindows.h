#pragma once

#include "sheets/ui/SheetsPort.h"

// The marking-sheet windows the shell opens itself. The start-up registers one with SetSheetsPort.
class TSheetWindows final : public ISheetsPort
{
public:
    std::unique_ptr<IStationPrintRun> CreateStationPrint(TOSCE& osce, TOSCEStation& station, QWidget* parent) override;
    void PreviewStation(TOSCE& osce, TOSCEStation& station, TStationPreview& preview, QWidget* parent) override;
    void ShowDefinitionList(QWidget* parent) override;
};
