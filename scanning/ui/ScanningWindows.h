#pragma once

#include "scanning/ui/ScanningPort.h"

// The scanning windows behind the shell's port: the start-up registers one with SetScanningPort.
class TScanningWindows final : public IScanningPort
{
public:
    // Installs the review of a sheet stopped while scanning and the viewer of the scan log; the destructor
    // removes them.
    TScanningWindows();
    ~TScanningWindows() override;
    TScanningWindows(const TScanningWindows&) = delete;
    TScanningWindows& operator=(const TScanningWindows&) = delete;

    std::unique_ptr<IScanOptionPages> CreateOptionPages(QWidget* portGroup,
                                                        QWidget* scannerGroup,
                                                        QWidget* errorGroup,
                                                        const TScanOptionsStore& store) override;
    bool ViewResponses(QWidget* parent, const TResponsesRequest& request) override;
    std::unique_ptr<TOSCESheet> NewSheet(const TScanOptionsStore& store) override;
    std::unique_ptr<IScanWindow> NewScanWindow(QWidget* parent) override;
    bool ShowScanSummary(QWidget* parent, const TScanOptionsStore& store, bool& showSummary) override;
};
