#pragma once

#include "scanning/ui/ScanningPort.h"

// The scanning windows behind the shell's port: the start-up registers one with SetScanningPort.
class TScanningWindows final : public IScanningPort
{
public:
    std::unique_ptr<IScanOptionPages> CreateOptionPages(QWidget* portGroup,
                                                        QWidget* scannerGroup,
                                                        QWidget* errorGroup,
                                                        const TScanOptionsStore& store) override;
    bool ViewResponses(QWidget* parent, const TResponsesRequest& request) override;
};
