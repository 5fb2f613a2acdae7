#pragma once

#include <QString>
#include <QStringList>

#include "foundation/Exceptions.h"

// What the connection at start-up shows to the user or asks of them. The windows library provides the real
// one and installs it at start-up (SetConnectInteraction); without one a failed connection ends the program at
// once.
class IConnectInteraction
{
public:
    enum TConnectAnswer
    {
        caConfigure, // "Yes": edit the data-link file, then try again
        caEnd,       // "No" or the dialog closed: end the program
        caUpgrade    // "Upgrade": convert a legacy database
    };

    virtual ~IConnectInteraction() = default;

    // Whether the user asks to edit the data-link file before connecting (Shift held).
    virtual bool EditRequested() = 0;
    // Lets the user edit the data-link file and returns when the editor has closed.
    virtual void EditDataLink(const QString& dataLinkFileName) = 0;
    // The question after a failed connection; reason is the error, for the log.
    virtual TConnectAnswer AskConnectFailed(const QString& reason) = 0;

protected:
    IConnectInteraction() = default;
};

// The installed interaction, or, when none is installed, a stand-in that never edits the data-link file and ends
// the program after a failed connection. Never null.
IConnectInteraction& ConnectInteraction();
// Installs the interaction (nullptr uninstalls it); the caller keeps ownership.
void SetConnectInteraction(IConnectInteraction* interaction);

// The question shown when the connection fails, and its buttons in their order.
QString ConnectFailedMessage();
QStringList ConnectFailedButtons();
// The width of the question box in pixels.
inline constexpr int ConnectFailedWidth = 480;

// The user chose to end the program after a failed connection. The start-up ends with ExitCode, which is
// not 0, so that scripts and service managers see that the program did not run.
class EConnectionAbandoned : public ETwError
{
public:
    using ETwError::ETwError;

    static constexpr int ExitCode = 1;
};
