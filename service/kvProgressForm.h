#pragma once

#include <functional>
#include <memory>

#include "service/kvDialog.h"

namespace Ui
{
    class TkvProgressForm;
}

class TtzWalkingProgress;
class QLabel;
class QPushButton;

// A small window with a description, a walking bar and a Cancel button, shown while the library waits.
class TkvProgressForm final : public TkvDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvProgressForm)

public:
    enum TCancelAction
    {
        caNotify, // call the cancel event, when one is set
        caHide    // hide the window
    };

    // The caption comes from the configuration value "ProgressCaption"; the bar starts walking.
    explicit TkvProgressForm(QWidget* parent = nullptr);
    ~TkvProgressForm() override;

    // Shows the text and repaints at once.
    void SetDescription(const QString& text);
    void SetWalking(bool walking);
    void SetCancelAction(TCancelAction action);
    void SetOnCancel(std::function<void()> onCancel);

    TtzWalkingProgress* WalkingProgress() const;
    QPushButton* CancelButton() const;

public slots:
    // Escape and Enter both press Cancel; the window never closes itself by a key.
    void reject() override;

private slots:
    void btnCancelClick();

private:
    std::unique_ptr<Ui::TkvProgressForm> FUi;
    TCancelAction FCancelAction = caNotify;
    std::function<void()> FOnCancel;
};
