/*
 * Asks whether a report covers all stations or a single one, and optionally for a report title.
 * PickStation wraps the whole exchange: it loads the dialog's public fields, runs it and copies
 * the results back only after OK. Throughout, the option is a station number, with -1 standing for
 * all stations.
 */
#include "reporting/ui/frmSelectStation.h"

#include "model/Globals.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "ui_frmSelectStation.h"

namespace
{
    // Stations of any other style are left out of the list.
    bool IsOffered(const TOSCEStation& station)
    {
        const TOSCEStnStyle style = station.StationDetail().fStnStyle;
        return style == ossWritten || style == ossInteractive || style == ossRolePlay;
    }
} // namespace

TfrmSelectStation::TfrmSelectStation(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmSelectStation>())
{
    FUi->setupUi(this);
    connect(FUi->btnButtons, &QDialogButtonBox::accepted, this, &TfrmSelectStation::accept);
    connect(FUi->btnButtons, &QDialogButtonBox::rejected, this, &TfrmSelectStation::reject);
    // Switching between the two choices changes rbAll either way, so its signal alone covers both
    // directions.
    connect(FUi->rbAll, &QRadioButton::toggled, this, &TfrmSelectStation::UpdateStationList);
}

TfrmSelectStation::~TfrmSelectStation() = default;

void TfrmSelectStation::showEvent(QShowEvent* event)
{
    Prepare();
    TfrmBaseDialog::showEvent(event);
}

void TfrmSelectStation::Prepare()
{
    const QString label = Globals().ExamSettings().StationLabel;
    setWindowTitle(fTitle);
    FUi->gbTitle->setVisible(ShowTitle);
    FUi->edtTitle->setText(ReportTitle);
    FUi->gbStations->setTitle(fTitle + QStringLiteral(" for "));
    FUi->rbAll->setText(QStringLiteral("All ") + label + QStringLiteral("s"));
    FUi->rbSingle->setText(QStringLiteral("Single ") + label);
    FUi->cbxStation->clear();
    for (TOSCEStation* station : fStationList) {
        if (station == nullptr || !IsOffered(*station)) {
            continue;
        }
        // The station number travels as the item's data, since skipped stations make the row
        // useless for finding it again.
        FUi->cbxStation->addItem(station->StationDetail().fShortTitle + QStringLiteral(" - ")
                                     + station->Header().fTitle,
                                 station->Header().fNumber);
        // If no offered station has this number, the combo box stays on its first entry: with
        // option 7 not offered, "Single" is preselected with the first station.
        if (station->Header().fNumber == fOption) {
            FUi->cbxStation->setCurrentIndex(FUi->cbxStation->count() - 1);
        }
    }
    // Without a station to offer only all of them can be chosen.
    FUi->rbSingle->setEnabled(FUi->cbxStation->count() > 0);
    (fOption < 0 || FUi->cbxStation->count() == 0 ? FUi->rbAll : FUi->rbSingle)->setChecked(true);
    // Called directly because toggled is not sent when rbAll already had the state just set.
    UpdateStationList();
}

void TfrmSelectStation::UpdateStationList()
{
    FUi->cbxStation->setEnabled(FUi->rbSingle->isChecked());
}

// The option goes in as the preselection and comes out as the choice. A null reportTitle hides the
// title group; on Cancel neither argument is changed.
bool PickStation(QWidget* parent,
                 const QString& title,
                 const QString& purpose,
                 const std::vector<TOSCEStation*>& stations,
                 int& option,
                 QString* reportTitle)
{
    TfrmSelectStation dialog(parent);
    dialog.SetPurpose(purpose);
    dialog.fTitle = title;
    dialog.fStationList = stations;
    dialog.fOption = option;
    dialog.ShowTitle = reportTitle != nullptr;
    if (reportTitle != nullptr) {
        dialog.ReportTitle = *reportTitle;
    }
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    option = dialog.fOption;
    if (reportTitle != nullptr) {
        *reportTitle = dialog.ReportTitle;
    }
    return true;
}

void TfrmSelectStation::AcceptDialog()
{
    // The index check guards against an empty combo box, whose missing data would convert to 0 and
    // pass for a station number.
    fOption = FUi->rbSingle->isChecked() && FUi->cbxStation->currentIndex() >= 0
                  ? FUi->cbxStation->currentData().toInt()
                  : -1;
    if (ShowTitle) {
        ReportTitle = FUi->edtTitle->text();
    }
    TfrmBaseDialog::AcceptDialog();
}
