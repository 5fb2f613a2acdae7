#pragma once

#include <QWidget>

class QPushButton;

// The OK, Cancel and Help buttons at the foot of a dialog. OK accepts and Cancel rejects the dialog the frame sits
// on; Help shows the help of the owning form.
class TfraButtons final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfraButtons)

public:
    explicit TfraButtons(QWidget* parent = nullptr);

    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    QWidget* pnlButtons;
    QWidget* pnlHelp;

signals:
    void HelpClicked();
};
