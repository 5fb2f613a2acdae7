#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "scanning/ScanErrorOptions.h"

namespace Ui
{
    class frmScanOptions;
}

// How sheets with missing or multiple marks are treated, and the scan log. The host sets the connection and the
// settings root on Options() before showing (without them the product's ini file keeps the options). Alone a
// dialog; embedded a page of the options dialog and the scanning summary.
class TfrmScanOptions final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmScanOptions)

public:
    explicit TfrmScanOptions(QWidget* parent = nullptr);
    ~TfrmScanOptions() override;

    // Reads the options and shows them.
    void Initialize();
    // Takes the options from the controls and writes them; raises when the store cannot be written.
    void Save();
    void EmbedInto(QWidget* group);

    TScanErrorOptions& Options();
    bool SkipInitOnShow() const;
    void SetSkipInitOnShow(bool skip);

    void AcceptDialog() override;

public slots:
    // The combos only while not every sheet stops; the log file only while logging.
    void UpdateControls();
    void btnBrowseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::frmScanOptions> FUi;
    TScanErrorOptions FOptions;
    bool fSkipInitOnShow = false;
};
