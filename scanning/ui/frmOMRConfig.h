#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "scanning/OMRParams.h"

class QGroupBox;

namespace Ui
{
    class frmOMRConfig;
}

// The reader attached to this workstation: model, thresholds, heads, tracks, clock track and the options. Choosing
// a model applies its rules at once (what it uses is enabled, what it lacks disabled or hidden). Alone a dialog;
// embedded a page of the options dialog and the scanning summary.
class TfrmOMRConfig final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmOMRConfig)

public:
    explicit TfrmOMRConfig(QWidget* parent = nullptr);
    ~TfrmOMRConfig() override;

    // Lists the models and shows the stored settings under the rules of the model.
    void Initialize();
    // Takes the settings from the controls and saves them. Raises before anything is saved when the heads,
    // tracks or clock-track group has no choice.
    void btnOKClick();
    // The same without saving: the settings taken are in OMRParams.
    void TakeSettings();
    void EmbedInto(QWidget* group);

    TOMRParams& OMRParams();
    // A model that changes are kept to while they are not allowed.
    QString ForceScanner() const;
    void SetForceScanner(const QString& name);
    bool OMRChangeAllowed() const;
    void SetOMRChangeAllowed(bool allowed);
    bool SkipInitOnShow() const;
    void SetSkipInitOnShow(bool skip);

    void AcceptDialog() override;

public slots:
    // The model rules.
    void cboScannerChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The radio button whose text is the value, or none.
    static void SelectByText(QGroupBox* group, int value);
    // The number on the chosen radio button; raises naming the group when none is chosen.
    static int ChosenNumber(QGroupBox* group, int* index = nullptr);
    void ApplyChangeRules();

    std::unique_ptr<Ui::frmOMRConfig> FUi;
    TOMRParams fOMRParams;
    QString fForceScanner;
    bool fOMRChangeAllowed = true;
    bool fSkipInitOnShow = false;
};
