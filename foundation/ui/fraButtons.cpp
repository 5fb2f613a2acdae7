/*
 * Builds the row of dialog buttons and routes their clicks. OK and Cancel end the dialog that is
 * the frame's top-level window, while Help goes to the nearest TfrmBase above the frame. The two
 * differ for an embedded form: its Help shows the embedded form's topic, but its OK accepts the
 * outer window.
 */
#include "foundation/ui/fraButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "foundation/ui/frmBase.h"

TfraButtons::TfraButtons(QWidget* parent)
    : QWidget(parent)
    , btnOK(new QPushButton(tr("&OK")))
    , btnCancel(new QPushButton(tr("&Cancel")))
    , btnHelp(new QPushButton(tr("&Help")))
    , pnlButtons(new QWidget(this))
    , pnlHelp(new QWidget(this))
{
    setObjectName(QStringLiteral("fraButtons"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlHelp->setObjectName(QStringLiteral("pnlHelp"));
    setFixedHeight(50);
    // With autoDefault off, a focused Cancel or Help does not take over the Return key, so OK
    // stays the default button.
    for (QPushButton* button : {btnOK, btnCancel, btnHelp}) {
        button->setMinimumSize(93, 30);
        button->setAutoDefault(false);
    }
    btnOK->setDefault(true);

    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The buttons were made without a parent; adding them to a panel's layout gives them one, and
    // with it an owner.
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* help = new QHBoxLayout(pnlHelp);
    help->setContentsMargins(0, 0, 0, 0);
    help->addWidget(btnHelp);
    auto* row = new QHBoxLayout(this);
    row->addStretch(1);
    row->addWidget(pnlButtons);
    row->addWidget(pnlHelp);

    connect(btnOK, &QPushButton::clicked, this, [this] {
        // In a window that is not a QDialog the cast gives null and the click does nothing.
        if (auto* dialog = qobject_cast<QDialog*>(window())) {
            dialog->accept();
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (auto* dialog = qobject_cast<QDialog*>(window())) {
            dialog->reject();
        }
    });
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        emit HelpClicked();
        // The search stops at the first form found, so a form that embeds another does not open
        // its help as well.
        for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
            if (auto* form = qobject_cast<TfrmBase*>(w)) {
                form->ShowHelpForForm();
                break;
            }
        }
    });
}
