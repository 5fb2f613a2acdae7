#pragma once

#include <QDialog>

// The library's dialogs: a dialog border, centred on the screen, brought to the top when shown.
class TkvDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvDialog)

public:
    explicit TkvDialog(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};
