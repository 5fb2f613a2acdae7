#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "scanning/ComParams.h"

namespace Ui
{
    class frmComConfig;
}

// The serial port of the reader: port, speed and, when shown, automatic port detection and the line settings.
// Alone it is a dialog; embedded (EmbedInto) it is a page of a host that calls Initialize, then btnOKClick or
// TakeSettings.
class TfrmComConfig final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmComConfig)

public:
    explicit TfrmComConfig(QWidget* parent = nullptr);
    ~TfrmComConfig() override;

    // Lists the machine's ports and the speeds and shows the stored settings.
    void Initialize();
    // Takes the settings from the controls and saves them; raises when they cannot be taken.
    void btnOKClick();
    // Takes the settings from the controls into ComParams without saving them.
    void TakeSettings();
    // Becomes a page of group, without its buttons and without reloading when shown.
    void EmbedInto(QWidget* group);

    TComParams& ComParams();
    bool AutoDetect() const;
    bool ShowAutoDetect() const;
    void SetShowAutoDetect(bool show);
    bool ShowParity() const;
    void SetShowParity(bool show);
    bool SkipInitOnShow() const;
    void SetSkipInitOnShow(bool skip);

    void AcceptDialog() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::frmComConfig> FUi;
    TComParams fComParams;
    bool fSkipInitOnShow = false;
};
