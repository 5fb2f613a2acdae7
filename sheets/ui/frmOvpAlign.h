#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "foundation/ui/frmBase.h"

class IReportOutput;
class TOverprintPrint;
class TOverprintSheet;
class TOvpAlignPictures;

namespace Ui
{
    class frmOvpAlign;
}

// "Align Overprinting": the user picks a printer, prints a test page with the form's three alignment marks, looks
// where they landed and clicks that spot in the two pictures (or types offsets and scales), prints again to
// check, and confirms. The values live in the engine's alignment sets; only OK with a change writes the store,
// and Cancel reads it again so that cancelled values never reach a print run.
class TfrmOvpAlign final : public TfrmBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmOvpAlign)

public:
    // The printer set-up shown before a test page: the printer chosen there, none when it was cancelled.
    using TPrinterSetup = std::function<std::optional<QString>(QWidget* parent, const QString& printer)>;

    explicit TfrmOvpAlign(QWidget* parent = nullptr);
    ~TfrmOvpAlign() override;

    // The engine whose sets are edited, and the form's geometry (neither owned).
    TOverprintPrint* OpAlign() const;
    void SetOpAlign(TOverprintPrint* engine);
    TOverprintSheet* OsAlign() const;
    void SetOsAlign(TOverprintSheet* sheet);
    // Per-tray alignment is not offered: the tray controls stay hidden.
    bool OvpAlignTray() const;
    // Hundredths of an inch per picture pixel; 0 when the mark has no width (the pictures are then off).
    double MarkScale() const;

    // Replace the printer set-up and the test page's destination (the chosen printer by default); for tests.
    void SetPrinterSetup(TPrinterSetup setup);
    void SetTestPageOutput(IReportOutput* output);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void PrintersChanged();
    void ValuesEdited();
    void ResetClicked();
    void PrintClicked();
    void DoneClicked();

private:
    void Activate();
    void ShowAlignValues();
    void ApplyAlignValues();
    void TakePrinterChoice();
    void PaintPicture(QWidget* picture, const QPoint& displacement);
    TOvpAlignPictures Pictures() const;

    std::unique_ptr<Ui::frmOvpAlign> FUi;
    std::unique_ptr<IReportOutput> FPrinterOutput;
    TOverprintPrint* FOpAlign = nullptr;
    TOverprintSheet* FOsAlign = nullptr;
    TPrinterSetup FPrinterSetup;
    IReportOutput* FTestPageOutput = nullptr;
    bool FOvpParsChanged = false;
    bool FUpdatingControls = false;
    bool FActivated = false;
    // The report system's destination and status option before the dialog took it over.
    IReportOutput* FSavedOutput = nullptr;
    bool FSavedShowStatus = true;
};
