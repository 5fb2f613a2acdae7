#include "data/ui/ConnectDialogs.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QtDebug>

#include "foundation/ui/MessageBox.h"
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
    // Each caption goes to its own button: the box orders its buttons by the platform's rules, not ours.
    const QStringList captions = ConnectFailedButtons();
    const QMessageBox::StandardButton answer =
        TMessageBox::Show(nullptr,
                          QMessageBox::Question,
                          QString(),
                          ConnectFailedMessage(),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Retry,
                          QMessageBox::Yes,
                          [&captions, &reason](QMessageBox& box) {
                              // What failed, naming the database or data-link file, so that the user knows what
                              // to change or whom to ask.
                              box.setInformativeText(reason);
                              box.button(QMessageBox::Yes)->setText(captions.at(0));
                              box.button(QMessageBox::No)->setText(captions.at(1));
                              box.button(QMessageBox::Retry)->setText(captions.at(2));
                              box.setMinimumWidth(ConnectFailedWidth);
                          });
    switch (answer) {
    case QMessageBox::Yes:
        return caConfigure;
    case QMessageBox::Retry:
        return caUpgrade;
    default:
        return caEnd;
    }
}
