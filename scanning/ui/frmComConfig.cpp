/*
 * Edits the serial-port settings, moving them between a parameter object and the controls.
 * Initialize fills the lists and loads the stored values, TakeSettings reads the controls back,
 * and btnOKClick also saves them. As a dialog of its own it loads when shown and saves on OK; as
 * an embedded page it leaves both to the host.
 */
#include "scanning/ui/frmComConfig.h"

#include <QFileInfo>

#include "foundation/ui/HelpSystem.h"
#include "scanning/ComConfig.h"
#include "scanning/ui/EmbeddedDialog.h"
#include "ui_frmComConfig.h"

namespace
{
    // A number from the text, 0 when it is none.
    int TextNumber(const QString& text)
    {
        return text.trimmed().toInt();
    }
} // namespace

TfrmComConfig::TfrmComConfig(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmComConfig>())
{
    FUi->setupUi(this);
    const QString helpFile = THelpSystem::HelpFile();
    // Help is offered only when a help file is configured and exists on disk.
    FUi->btnHelp->setVisible(!helpFile.isEmpty() && QFileInfo::exists(helpFile));
    FUi->pnlAutoDetect->setVisible(false);
    FUi->pnlParity->setVisible(false);
    connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FUi->btnHelp, &QPushButton::clicked, this, [this] { ShowHelpForForm(); });
}

TfrmComConfig::~TfrmComConfig() = default;

void TfrmComConfig::Initialize()
{
    FUi->cbxPort->clear();
    for (const TComPort& port : GetComPorts()) {
        FUi->cbxPort->addItem(port.Name);
    }
    QStringList rates;
    GetBaudRates(rates);
    FUi->cbxBaud->clear();
    FUi->cbxBaud->addItems(rates);
    fComParams.GetParams();
    FUi->cbAutoDetect->setChecked(fComParams.AutoDetectPort);
    // A port or speed the lists lack selects nothing.
    FUi->cbxPort->setCurrentIndex(FUi->cbxPort->findText(QStringLiteral("COM") + QString::number(fComParams.Port)));
    FUi->cbxBaud->setCurrentIndex(FUi->cbxBaud->findText(QString::number(fComParams.Baud)));
    // Index -1 clears the selection when the stored value has no entry in the list.
    FUi->cbxParity->setCurrentIndex(fComParams.Parity < FUi->cbxParity->count() ? fComParams.Parity : -1);
    // The list runs down from 8 data bits: 8 gives index 0 and 7 gives index 1. TakeSettings turns
    // this round.
    const int dataBits = 8 - fComParams.DataBits;
    FUi->cbxDataBits->setCurrentIndex(dataBits >= 0 && dataBits < FUi->cbxDataBits->count() ? dataBits : -1);
    const int stopBits = fComParams.StopBits - 1;
    FUi->cbxStopBits->setCurrentIndex(stopBits >= 0 && stopBits < FUi->cbxStopBits->count() ? stopBits : -1);
}

void TfrmComConfig::btnOKClick()
{
    TakeSettings();
    fComParams.SetParams();
}

void TfrmComConfig::TakeSettings()
{
    fComParams.AutoDetectPort = FUi->cbAutoDetect->isChecked();
    // Skips the "COM" prefix, so "COM12" gives 12; with no port selected the text is empty and the
    // port becomes 0.
    fComParams.Port = TextNumber(FUi->cbxPort->currentText().mid(3));
    fComParams.Baud = TextNumber(FUi->cbxBaud->currentText());
    // With nothing selected, the first entry counts: parity 0, and below it 8 data bits and 1 stop
    // bit.
    fComParams.Parity = static_cast<TParity>(std::max(FUi->cbxParity->currentIndex(), 0));
    fComParams.DataBits = static_cast<quint8>(8 - std::max(FUi->cbxDataBits->currentIndex(), 0));
    fComParams.StopBits = static_cast<quint8>(std::max(FUi->cbxStopBits->currentIndex(), 0) + 1);
}

void TfrmComConfig::AcceptDialog()
{
    // The base class closes the dialog only after a successful save.
    if (RunOKAction([this] { btnOKClick(); })) {
        TfrmBaseDialog::AcceptDialog();
    }
}

void TfrmComConfig::EmbedInto(QWidget* group)
{
    // Must be set before the page is shown, or showEvent would reload the stored settings over the
    // host's.
    fSkipInitOnShow = true;
    EmbedDialog(this, FUi->pnlButtons, group);
}

void TfrmComConfig::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    if (!fSkipInitOnShow) {
        Initialize();
    }
}

TComParams& TfrmComConfig::ComParams()
{
    return fComParams;
}

bool TfrmComConfig::AutoDetect() const
{
    return FUi->cbAutoDetect->isChecked();
}

bool TfrmComConfig::ShowAutoDetect() const
{
    // Asks for the panel's own hidden flag, because isVisible would also be false while the dialog
    // itself is not shown.
    return !FUi->pnlAutoDetect->isHidden();
}

void TfrmComConfig::SetShowAutoDetect(bool show)
{
    FUi->pnlAutoDetect->setVisible(show);
}

bool TfrmComConfig::ShowParity() const
{
    return !FUi->pnlParity->isHidden();
}

void TfrmComConfig::SetShowParity(bool show)
{
    FUi->pnlParity->setVisible(show);
}

bool TfrmComConfig::SkipInitOnShow() const
{
    return fSkipInitOnShow;
}

void TfrmComConfig::SetSkipInitOnShow(bool skip)
{
    fSkipInitOnShow = skip;
}
