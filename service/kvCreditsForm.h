#pragma once

#include <memory>

#include "service/kvDialog.h"

namespace Ui
{
    class TkvCreditsForm;
}

// The credits dialog of the splash window's button: the resource "SplashCredits" as stored, read-only.
class TkvCreditsForm final : public TkvDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvCreditsForm)

public:
    explicit TkvCreditsForm(QWidget* parent = nullptr);
    ~TkvCreditsForm() override;

    // The built-in action of the splash window's button: shows the dialog modally.
    static void ShowCreditsDialog(QWidget* parent);

private:
    std::unique_ptr<Ui::TkvCreditsForm> FUi;
};
