#pragma once

#include "data/ConnectInteraction.h"

// The windows of the connection at start-up: Shift held asks for the connection dialog, which stands in for the
// data-link editor, and a failed connection asks what to do next. The start-up installs one with
// SetConnectInteraction.
class TConnectDialogs final : public IConnectInteraction
{
public:
    bool EditRequested() override;
    void EditDataLink(const QString& dataLinkFileName) override;
    TConnectAnswer AskConnectFailed(const QString& reason) override;
};
