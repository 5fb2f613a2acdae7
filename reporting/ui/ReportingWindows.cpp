#include "reporting/ui/ReportingWindows.h"

#include <QApplication>

#include "platform/base/TwError.h"
#include "model/Globals.h"
#include "reporting/ScoreSelection.h"
#include "reporting/ui/frmScoreSelect.h"

namespace
{
    [[noreturn]] void NotAvailable(const QString& what)
    {
        throw ETwError(what + QStringLiteral(" is not available in this version of the program."));
    }
} // namespace

TReportingWindows::TReportingWindows(QWidget* parent)
    : FParent(parent)
{}

void TReportingWindows::ConfigureScoring(TOSCE& osce)
{
    TScoreSelection selection;
    selection.LoadFromUser(Globals());
    TfrmScoreSelect dialog(FParent ? FParent : QApplication::activeWindow());
    dialog.SetOSCE(&osce);
    dialog.SetOptions(TScoreSelectionOptions {ssoShowCardinal, ssoShowWeighted, ssoHistogram});
    dialog.SetScoreSelection(&selection);
    if (dialog.exec() == QDialog::Accepted) {
        selection.SaveToUser(Globals());
    }
}

bool TReportingWindows::CanPrintCandidateList() const
{
    return false;
}

void TReportingWindows::PrintCandidateList(TOSCE&, bool)
{
    NotAvailable(QStringLiteral("Printing the list"));
}

bool TReportingWindows::CanPrintCheckList() const
{
    return false;
}

void TReportingWindows::PrintCheckList(TOSCE&, bool, TCandSortType)
{
    NotAvailable(QStringLiteral("Printing the check list"));
}

bool TReportingWindows::CanExportDataSet() const
{
    return false;
}

void TReportingWindows::ExportDataSetWithDialog(TtwDataset&)
{
    NotAvailable(QStringLiteral("Exporting the list"));
}
