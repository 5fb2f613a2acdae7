#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"

class TPrintSetup;

namespace Ui
{
    class frmPrintSetup;
}

// "Print Setup": where a report goes (screen, printer or document file), the copies, the page range and the
// orientation. It shows a report's set-up and on Print takes the choice back into it.
class TfrmPrintSetup final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPrintSetup)

public:
    // The set-up is not owned.
    explicit TfrmPrintSetup(TPrintSetup& setup, QWidget* parent = nullptr);
    ~TfrmPrintSetup() override;

    static QString NoPrinterMessage();
    // The save dialog's filter, one entry per document type from the PDF on.
    static QString FileFilter();
    // Print refuses a file whose ending names no document type the program writes.
    static QString UnknownEndingMessage(const QString& fileName);

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    void Prepare();
    void DeviceClicked();
    void RangeClicked();
    void BrowseClicked();

    std::unique_ptr<Ui::frmPrintSetup> FUi;
    TPrintSetup& FSetup;
    bool FPrepared = false;
};
