#pragma once

#include <functional>
#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "data/UpgradeInteraction.h"

namespace Ui
{
    class frmUpgrade;
}

// The upgrade dialog: explains what will happen to the database, and on Start runs the work it is given while
// showing its progress. An existing database is upgraded (after a confirmation); a new one is installed.
class TfrmUpgrade final : public TfrmBaseDialog, public IUpgradeProgress
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmUpgrade)

public:
    explicit TfrmUpgrade(const TUpgradeDialogSetup& setup, QWidget* parent = nullptr);
    ~TfrmUpgrade() override;

    // The work that Start runs, with this dialog as its progress.
    void SetOnStart(std::function<void(TfrmUpgrade&)> onStart);

    int Progress() const;
    void SetProgress(int position) override;
    void SetProgressMax(int maximum) override;
    QString Text() const override;
    void SetText(const QString& text) override;
    void Done() override;

private slots:
    void Start();

private:
    std::unique_ptr<Ui::frmUpgrade> FUi;
    TUpgradeDialogSetup FSetup;
    std::function<void(TfrmUpgrade&)> FOnStart;
};
