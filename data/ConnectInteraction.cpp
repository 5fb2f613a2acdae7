/*
 * Keeps the one interaction used at start-up and falls back to a silent one, so callers need no
 * null check.
 */
#include "data/ConnectInteraction.h"

#include <QStringList>

namespace
{
    class TNoConnectInteraction final : public IConnectInteraction
    {
    public:
        bool EditRequested() override
        {
            return false;
        }

        void EditDataLink(const QString&) override {}

        TConnectAnswer AskConnectFailed(const QString&) override
        {
            return caEnd;
        }
    };

    // Not owned: whoever installs an object must install nullptr before destroying it.
    IConnectInteraction* Installed = nullptr;
} // namespace

IConnectInteraction& ConnectInteraction()
{
    static TNoConnectInteraction none;
    return Installed != nullptr ? *Installed : none;
}

void SetConnectInteraction(IConnectInteraction* interaction)
{
    Installed = interaction;
}

QString ConnectFailedMessage()
{
    return QStringLiteral("Cannot connect to Vantrel database.\n"
                          "Do you want to configure the connection now?\n"
                          "Select \"Upgrade\" if you want to upgrade an existing OSCE database.");
}

QStringList ConnectFailedButtons()
{
    // The positions follow TConnectAnswer (0 caConfigure, 1 caEnd, 2 caUpgrade), and the question
    // text names the "Upgrade" label.
    return {QStringLiteral("   Yes   "), QStringLiteral("   No   "), QStringLiteral("   Upgrade   ")};
}
