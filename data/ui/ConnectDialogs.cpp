#include "data/ui/ConnectDialogs.h"

#include <QGuiApplication>
#include <QtDebug>

#include "foundation/ui/DesktopHelpers.h"
#include "data/ui/frmDataLink.h"

bool TConnectDialogs::EditRequested()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void TConnectDialogs::EditDataLink(const QString& dataLinkFileName)
{
    TfrmDataLink dialog(dataLinkFileName);
    dialog.exec();
}

IConnectInteraction::TConnectAnswer TConnectDialogs::AskConnectFailed(const QString& reason)
{
    qWarning().noquote() << "Cannot connect to the database:" << reason;
    // The three captions go to the buttons in their order in the box: Yes, No, then Retry for "Upgrade".
    const QMessageBox::StandardButton answer = CustomMessageDlg(ConnectFailedMessage(),
                                                                QMessageBox::Question,
                                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Retry,
                                                                QMessageBox::Yes,
                                                                ConnectFailedButtons(),
                                                                ConnectFailedWidth);
    switch (answer) {
    case QMessageBox::Yes:
        return caConfigure;
    case QMessageBox::Retry:
        return caUpgrade;
    default:
        return caEnd;
    }
}
