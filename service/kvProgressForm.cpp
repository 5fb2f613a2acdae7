/*
 * Runs the waiting window: its caption, its walking bar and its cancelling. A click on Cancel, or
 * a call of reject, ends in btnCancelClick, which disables the button and then hides the window or
 * calls the stored callback.
 */
#include "service/kvProgressForm.h"

#include "service/kvConfiguration.h"
#include "ui_kvProgressForm.h"

TkvProgressForm::TkvProgressForm(QWidget* parent)
    : TkvDialog(parent)
    , FUi(std::make_unique<Ui::TkvProgressForm>())
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TkvProgressForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(332, 96);
    setWindowTitle(TkvConfiguration::Instance().ConfigValue(QStringLiteral("ProgressCaption")));
    connect(FUi->btnCancel, &QPushButton::clicked, this, &TkvProgressForm::btnCancelClick);
    FUi->tzWalkingProgress1->SetActive(true);
}

TkvProgressForm::~TkvProgressForm() = default;

void TkvProgressForm::SetDescription(const QString& text)
{
    FUi->lblDescription->setText(text);
    // Draws now instead of waiting for the event loop, so the new text appears even while the
    // caller keeps this thread busy.
    repaint();
}

void TkvProgressForm::SetWalking(bool walking)
{
    FUi->tzWalkingProgress1->SetActive(walking);
}

void TkvProgressForm::SetCancelAction(TCancelAction action)
{
    FCancelAction = action;
}

void TkvProgressForm::SetOnCancel(std::function<void()> onCancel)
{
    FOnCancel = std::move(onCancel);
}

TtzWalkingProgress* TkvProgressForm::WalkingProgress() const
{
    return FUi->tzWalkingProgress1;
}

QPushButton* TkvProgressForm::CancelButton() const
{
    return FUi->btnCancel;
}

void TkvProgressForm::reject()
{
    // The base class's reject is not called, so the window stays open unless the cancel action
    // hides it. A disabled button means that cancelling is already under way.
    if (FUi->btnCancel->isEnabled()) {
        FUi->btnCancel->click();
    }
}

void TkvProgressForm::btnCancelClick()
{
    FUi->btnCancel->setText(QStringLiteral("Please wait..."));
    // Disabled before the callback runs, so that a second click or key cannot cancel twice.
    FUi->btnCancel->setEnabled(false);
    if (FCancelAction == caHide) {
        hide();
    } else if (FOnCancel) {
        FOnCancel();
    }
}
