#include "reporting/ui/ReportingWindows.h"

#include <QApplication>

#include "reporting/ScoreSelection.h"
#include "reporting/ui/frmScoreSelect.h"

TReportingWindows::TReportingWindows(QWidget* parent)
    : FParent(parent)
{}

void TReportingWindows::ConfigureScoring(TOSCE& osce)
{
    TScoreSelection selection;
    selection.LoadFromFile();
    TfrmScoreSelect dialog(FParent ? FParent : QApplication::activeWindow());
    dialog.SetOSCE(&osce);
    dialog.SetOptions(TScoreSelectionOptions {ssoShowCardinal, ssoShowWeighted, ssoHistogram});
    dialog.SetScoreSelection(&selection);
    if (dialog.exec() == QDialog::Accepted) {
        selection.SaveToFile();
    }
}
