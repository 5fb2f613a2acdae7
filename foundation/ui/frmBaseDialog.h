#pragma once

#include <QList>
#include <QPointer>

#include "foundation/ui/frmBase.h"

class QAbstractButton;
class TFormSettingsList;

// A modal dialog whose position and size are remembered per user and machine (once a form settings list is
// registered), and which can ask before closing unsaved.
class TfrmBaseDialog : public TfrmBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmBaseDialog)

public:
    explicit TfrmBaseDialog(QWidget* parent = nullptr);
    ~TfrmBaseDialog() override;

    bool AskBeforeClose() const;
    void SetAskBeforeClose(bool value);

    virtual bool HasFormSettings() const;
    virtual void LoadFormSettings();
    virtual void SaveFormSettings();

    // The program's one list of dialog placements; none before the session object registers it.
    static void RegisterFormSettings(TFormSettingsList* list);
    static TFormSettingsList* FormSettings();

    // Whether the dialog may close with this result: asks "Do you want to close without saving changes ?" when
    // AskBeforeClose is set, the form is not read-only and the result is not OK.
    virtual bool CloseQuery(int result);

    // OK in a dialog left open while the program connected again (the loss met in the dialog, Reconnect chosen there)
    // says that what was entered was not stored and closes it as cancelled: the dialog holds what it read on the
    // old connection, and its command's tables and rows were let go of. Every way to OK passes here before anything
    // of the dialog is stored: a press of its OK button (a button named "btnOK" or a button box's accepting button,
    // however pressed: mouse, key, mnemonic, click() or an accessibility press) is stopped before the button's click
    // reaches any handler; accept() checks before AcceptDialog; done() for an accept from elsewhere.
    void accept() final;
    void done(int result) override;

protected:
    // What OK does once it may: the dialog's own checks and writes, then TfrmBaseDialog::AcceptDialog to close.
    virtual void AcceptDialog();

    // Whether the program connected again since the dialog was made, said to the user if so.
    bool OpenAcrossReconnect();
    // A button that stores, pressed across a reconnect: said and closed as cancelled, as OK is; true when it was.
    bool RefuseAcrossReconnect();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Stops the dialog's OK buttons at their press from the next reconnect on.
    void GuardOKButtons();

    bool FAskBeforeClose = false;
    int FConnectionsMade = 0;
    QObject* FOKGate = nullptr;
    // The OK buttons watched, and those whose press was refused: their click, which follows the press, goes nowhere
    // until the dialog is shown again.
    QList<QPointer<QAbstractButton>> FOKButtons;
    QList<QPointer<QAbstractButton>> FRefusedButtons;
};
