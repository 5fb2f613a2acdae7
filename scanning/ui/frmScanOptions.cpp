/*
 * Edits how mark errors are treated during a scan and where they are logged. Initialize reads the
 * stored options into the controls, and Save builds a new option set from the controls and writes
 * it. A kind of mark error is stored as two options but shown as one three-way combo, so ChoiceOf
 * and AddChoice must stay each other's inverse. Shown alone, the dialog loads itself; once
 * embedded, its host has to call Initialize.
 */
#include "scanning/ui/frmScanOptions.h"

#include <QFileDialog>
#include <QFileInfo>

#include "foundation/ui/ControlHelpers.h"
#include "foundation/ui/DesktopHelpers.h"
#include "scanning/ui/EmbeddedDialog.h"
#include "ui_frmScanOptions.h"

namespace
{
    // The values are the item positions in the three combos, so the order here and in the form
    // must agree.
    enum TChoice
    {
        chStop,
        chReject,
        chSave
    };

    // Each combo chooses between stopping, rejecting and saving with errors for one kind of mark error.
    struct TChoiceOptions
    {
        TScanOption Stop;
        TScanOption Reject;
    };

    const TChoiceOptions Multi {soStopOnMulti, soRejectMulti};
    const TChoiceOptions MissingResponse {soStopOnMissingResponse, soRejectMissingResponse};
    const TChoiceOptions MissingSpecial {soStopOnMissingSpecial, soRejectMissingSpecial};

    // Stop wins when both options are stored: a set with soStopOnMulti and soRejectMulti gives
    // chStop, and one with neither gives chSave.
    int ChoiceOf(TScanOptions options, const TChoiceOptions& pair)
    {
        return options.Contains(pair.Stop) ? chStop : options.Contains(pair.Reject) ? chReject : chSave;
    }

    // Saving with errors has no option of its own, so chSave adds nothing; an index of -1, a combo
    // without a selection, ends the same way.
    void AddChoice(TScanOptions& options, const TChoiceOptions& pair, int choice)
    {
        if (choice == chStop) {
            options.Include(pair.Stop);
        } else if (choice == chReject) {
            options.Include(pair.Reject);
        }
    }
} // namespace

TfrmScanOptions::TfrmScanOptions(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmScanOptions>())
{
    FUi->setupUi(this);
    // clicked comes from the user only, not from setChecked, which is why Initialize has to call
    // UpdateControls itself.
    for (QCheckBox* box : {FUi->cbLog, FUi->cbStopAlways, FUi->cbAutoOverwrite, FUi->cbErrorDialog}) {
        connect(box, &QCheckBox::clicked, this, &TfrmScanOptions::UpdateControls);
    }
    connect(FUi->btnBrowse, &QPushButton::clicked, this, &TfrmScanOptions::btnBrowseClick);
}

TfrmScanOptions::~TfrmScanOptions() = default;

void TfrmScanOptions::Initialize()
{
    FOptions.GetScanErrorOptions();
    const TScanOptions options = FOptions.ScanOptions;
    FUi->cmbMulti->setCurrentIndex(ChoiceOf(options, Multi));
    FUi->cmbMissingResponse->setCurrentIndex(ChoiceOf(options, MissingResponse));
    FUi->cmbMissingSpecial->setCurrentIndex(ChoiceOf(options, MissingSpecial));
    FUi->cbStopAlways->setChecked(options.Contains(soStopAlways));
    FUi->cbAutoOverwrite->setChecked(options.Contains(soAutoOverwrite));
    FUi->cbLog->setChecked(options.Contains(soLogErrors));
    FUi->cbErrorDialog->setChecked(options.Contains(soErrorDialog));
    FUi->edtLogFile->setText(FOptions.ScanLogFile);
    UpdateControls();
}

void TfrmScanOptions::Save()
{
    // The set starts empty, so an option that has no control in this dialog is not carried over
    // from what was read.
    TScanOptions options;
    AddChoice(options, Multi, FUi->cmbMulti->currentIndex());
    AddChoice(options, MissingResponse, FUi->cmbMissingResponse->currentIndex());
    AddChoice(options, MissingSpecial, FUi->cmbMissingSpecial->currentIndex());
    const QPair<QCheckBox*, TScanOption> boxes[] = {{FUi->cbStopAlways, soStopAlways},
                                                    {FUi->cbAutoOverwrite, soAutoOverwrite},
                                                    {FUi->cbLog, soLogErrors},
                                                    {FUi->cbErrorDialog, soErrorDialog}};
    for (const auto& [box, option] : boxes) {
        if (box->isChecked()) {
            options.Include(option);
        }
    }
    FOptions.ScanOptions = options;
    FOptions.ScanLogFile = FUi->edtLogFile->text();
    FOptions.SetScanErrorOptions();
}

void TfrmScanOptions::UpdateControls()
{
    // Disabled combos keep their choice, and Save still stores it beside soStopAlways; it is there
    // again once the box is cleared.
    const bool choose = !FUi->cbStopAlways->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(FUi->cmbMulti),
                             static_cast<QWidget*>(FUi->cmbMissingResponse),
                             static_cast<QWidget*>(FUi->cmbMissingSpecial)}) {
        control->setEnabled(choose);
    }
    SetControlsEnabled(FUi->pnlLogFile, FUi->cbLog->isChecked());
}

void TfrmScanOptions::btnBrowseClick()
{
    // The dialog opens in the folder of the present log file; a name without a path resolves
    // against the working directory.
    QFileDialog dialog(this, QStringLiteral("Scan Log File"), QFileInfo(FUi->edtLogFile->text()).absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(QStringLiteral("Scan Log Files (*.txt)"));
    if (ExecuteSaveDialog(&dialog)) {
        FUi->edtLogFile->setText(dialog.selectedFiles().constFirst());
    }
}

void TfrmScanOptions::AcceptDialog()
{
    // Closes only when RunOKAction returns true; otherwise the dialog stays open with the entries
    // as they are.
    if (RunOKAction([this] { Save(); })) {
        TfrmBaseDialog::AcceptDialog();
    }
}

void TfrmScanOptions::EmbedInto(QWidget* group)
{
    // Set before embedding, so that a show event cannot load the options before the host has set
    // the connection and root.
    fSkipInitOnShow = true;
    EmbedDialog(this, FUi->fraButtons, group);
}

void TfrmScanOptions::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    if (!fSkipInitOnShow) {
        Initialize();
    }
}

TScanErrorOptions& TfrmScanOptions::Options()
{
    return FOptions;
}

bool TfrmScanOptions::SkipInitOnShow() const
{
    return fSkipInitOnShow;
}

void TfrmScanOptions::SetSkipInitOnShow(bool skip)
{
    fSkipInitOnShow = skip;
}
