#include "data/ConnectInteraction.h"

#include <QStringList>

namespace
{
    IConnectInteraction* Installed = nullptr;
}

void SetConnectInteraction(IConnectInteraction* interaction)
{
    Installed = interaction;
}

IConnectInteraction* ConnectInteraction()
{
    return Installed;
}

QString ConnectFailedMessage()
{
    return QStringLiteral("Cannot connect to Vantrel database.\n"
                          "Do you want to configure the connection now?\n"
                          "Select \"Upgrade\" if you want to upgrade an existing OSCE database.");
}

QStringList ConnectFailedButtons()
{
    return {QStringLiteral("   Yes   "), QStringLiteral("   No   "), QStringLiteral("   Upgrade   ")};
}
