#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "foundation/ui/frmBaseDialog.h"
#include "sheets/ui/SheetsPort.h"

class QPrinter;
class TReportSystem;
class TStationPrint;
class IReportOutput;

namespace Ui
{
    class frmStationPrintDialog;
}

// "Print Exam": which stations, whose sheets, merged with the candidates or blank, spare sheets, header sheets,
// the examiners' check list, associated documents and scores on the sheets; "Align Printer" opens the printer
// alignment, and "Print" asks for the printer, takes that printer's alignment set and closes. The printing itself
// is done by the station printer the dialog is given, which the caller then drives over candidates and stations.
class TfrmStationPrintDialog final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmStationPrintDialog)

public:
    // The print dialog over the printer: the chosen printer's name, none when cancelled.
    using TPrintChooser = std::function<std::optional<QString>(QPrinter& printer, QWidget* parent)>;

    // The station printer (examination, station and definitions set) and the printer of the run; neither owned.
    TfrmStationPrintDialog(TStationPrint& station, QPrinter& printer, QWidget* parent = nullptr);
    ~TfrmStationPrintDialog() override;

    // Replaces the system's print dialog (tests answer it).
    void SetPrintChooser(TPrintChooser chooser);
    // The alignment file; the shared OMR settings file unless a test gives another.
    void SetAlignIniFile(const QString& fileName);
    // The printer chosen with "Print".
    QString ChosenPrinter() const;
    // The choices as the dialog shows them; the print run reads them after "Print".
    TPrintExamChoices Choices() const;
    // The sheet to start on, before the dialog is shown; ptAll keeps the form's default (examiners' sheets).
    void SetDefaultPerson(TPersonType person);
    // The stations "All Stations" prints, whose texts are checked before printing.
    void SetAllStations(TStationsLoader stations);

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private slots:
    void UpdateControls();
    void chkMergeClick();
    void btnFilterClick();
    void chkSpareClick();
    void btnAlignClick();

private:
    void FormShow();
    void ShowDefaultPerson();
    bool RolePlayStation() const;
    bool StationHeaders() const;
    // The candidates a merged run prints: through the candidate list with its filters, else all of them.
    int MergedCount() const;
    void ShowRecordCount(int count, bool filtered);
    // The labels of the sheets the choices print that print alike and the texts that cannot be printed whole, told
    // before printing: true when there are none or the user prints anyway.
    bool ConfirmSheetTexts();
    // The PDF file proposed when there is no printer: in the export folder, named after the examination and the
    // station (or all stations) the choices print.
    QString ProposedFile() const;
    void ProposeFile();

    std::unique_ptr<Ui::frmStationPrintDialog> FUi;
    TStationPrint& FStation;
    QPrinter& FPrinter;
    TPrintChooser FChooser;
    std::unique_ptr<TReportSystem> FReportSystem;
    std::unique_ptr<IReportOutput> FTestPageOutput;
    QString FAlignIniFile;
    QString FChosenPrinter;
    QString FFilter;
    TPersonType FDefaultPerson = ptAll;
    TStationsLoader FAllStations;
    bool FShown = false;
};
