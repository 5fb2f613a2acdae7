/*
 * Edits the reader settings and adapts the controls to the chosen model. Initialize loads the
 * stored values into the controls, and each change of model runs cboScannerChange, which enables
 * or hides controls by a table. ApplyChangeRules then locks what the host does not let the user
 * change, so it has to come after the model's rules. On OK, TakeSettings collects everything into
 * a copy before replacing the current settings, and btnOKClick saves them.
 */
#include "scanning/ui/frmOMRConfig.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "foundation/CommaText.h"
#include "foundation/Exceptions.h"
#include "scanning/ui/EmbeddedDialog.h"
#include "ui_frmOMRConfig.h"

namespace
{
    // The first two values are meant for Enable and the next two for Show; rUnchanged has a
    // meaning only in Show.
    enum TRule
    {
        rOn,
        rOff,
        rShown,
        rHidden,
        rUnchanged
    };

    // What each model uses: heads, tracks, clock track, minimum darkness, difference and additive (enabled or
    // not), then printer, swap output, NCS standard configuration and automatic start (shown or not).
    struct TModelRules
    {
        TRule Heads, Tracks, Clock, MinDark, MinDiff, MinAdd, Printer, SwapOutput, NCSStandard, AutoStart;
    };

    // The row is picked by the index in the reader list, which is also cast to TScannerType. The
    // rows, the names from ScannerNamesText and the enum must therefore keep the same order.
    const TModelRules ModelRules[] = {
        {rOn, rOn, rOff, rOn, rOn, rOff, rShown, rShown, rShown, rShown},           // NCS
        {rOn, rOn, rOn, rOn, rOn, rOn, rHidden, rShown, rHidden, rHidden},          // DRS
        {rOff, rOn, rOff, rOff, rOff, rOff, rHidden, rHidden, rUnchanged, rHidden}, // XR5
        {rOn, rOn, rOff, rOn, rOn, rOff, rShown, rShown, rHidden, rHidden},         // Scanmark
        {rOff, rOff, rOff, rOff, rOff, rOff, rHidden, rShown, rUnchanged, rHidden}, // Axiome
        {rOn, rOn, rOff, rOn, rOff, rOff, rHidden, rHidden, rHidden, rHidden},      // 8X00
    };

    void Enable(TRule rule, std::initializer_list<QWidget*> controls)
    {
        for (QWidget* control : controls) {
            // Anything but rOn disables, so rShown or rUnchanged in one of these columns would
            // switch the control off.
            control->setEnabled(rule == rOn);
        }
    }

    void Show(TRule rule, QWidget* control)
    {
        // With rUnchanged the control stays as the previously chosen model left it.
        if (rule != rUnchanged) {
            control->setVisible(rule == rShown);
        }
    }

    QList<QRadioButton*> Radios(QGroupBox* group)
    {
        return group->findChildren<QRadioButton*>();
    }
} // namespace

TfrmOMRConfig::TfrmOMRConfig(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmOMRConfig>())
{
    FUi->setupUi(this);
    for (TRTSpinEdit* edit : {FUi->spnMinDark, FUi->spnMinDiff, FUi->spnMinAdd}) {
        edit->SetMinValue(0);
        // The upper limit keeps the values within the quint8 fields they are stored in.
        edit->SetMaxValue(255);
    }
    connect(FUi->cboScanner, &QComboBox::currentIndexChanged, this, &TfrmOMRConfig::cboScannerChange);
    connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FUi->btnHelp, &QPushButton::clicked, this, [this] { ShowHelpForForm(); });
}

TfrmOMRConfig::~TfrmOMRConfig() = default;

// Checks the button whose caption is the number, so 2 checks "2". A number without a button leaves
// the group with no choice, which ChosenNumber later reports as an error.
void TfrmOMRConfig::SelectByText(QGroupBox* group, int value)
{
    for (QRadioButton* radio : Radios(group)) {
        // Exclusive buttons cannot all be cleared one by one.
        radio->setAutoExclusive(false);
        radio->setChecked(radio->text() == QString::number(value));
        radio->setAutoExclusive(true);
    }
}

// Gives the number in the checked button's caption and, if asked, its position among the group's
// buttons, counted from 0. It throws when none is checked.
int TfrmOMRConfig::ChosenNumber(QGroupBox* group, int* index)
{
    const QList<QRadioButton*> radios = Radios(group);
    for (int i = 0; i < radios.size(); ++i) {
        if (radios.at(i)->isChecked()) {
            if (index != nullptr) {
                *index = i;
            }
            return radios.at(i)->text().toInt();
        }
    }
    // The "&" marks the shortcut letter in the title and would look wrong in a message.
    throw EConvertError(QStringLiteral("Choose one of \"%1\".").arg(group->title().remove(QLatin1Char('&'))));
}

void TfrmOMRConfig::Initialize()
{
    {
        // Clearing and filling the list changes its index, which would run cboScannerChange before
        // the settings are loaded.
        const QSignalBlocker blocker(FUi->cboScanner);
        FUi->cboScanner->clear();
        FUi->cboScanner->addItems(SplitCommaText(ScannerNamesText()));
    }
    fOMRParams.GetParams();
    // A forced reader replaces the stored one only while changes are not allowed.
    const bool forced = !fOMRChangeAllowed && !fForceScanner.isEmpty();
    {
        const QSignalBlocker blocker(FUi->cboScanner);
        // A forced name missing from the list gives index -1: no reader is selected, and
        // TakeSettings then refuses with "Choose a reader."
        FUi->cboScanner->setCurrentIndex(forced ? FUi->cboScanner->findText(fForceScanner) : fOMRParams.Scanner);
    }
    FUi->chkNCSStandard->setChecked(fOMRParams.Config == ncsStandard);
    SelectByText(FUi->fraHeads, fOMRParams.Heads);
    SelectByText(FUi->fraTracks, fOMRParams.Tracks);
    SelectByText(FUi->fraClockTrack, fOMRParams.ClockTrack);
    FUi->spnMinDark->SetValue(fOMRParams.MinDark);
    FUi->spnMinDiff->SetValue(fOMRParams.MinDiff);
    FUi->spnMinAdd->SetValue(fOMRParams.MinAdd);
    FUi->chkPrinter->setChecked(fOMRParams.Printer);
    FUi->chkOutput->setChecked(fOMRParams.SwapOutput);
    FUi->chkAutoStart->setChecked(fOMRParams.AutoStart);
    // Called by hand because the signal was blocked; without it the controls would still follow
    // the model chosen before.
    cboScannerChange();
}

void TfrmOMRConfig::cboScannerChange()
{
    const int model = FUi->cboScanner->currentIndex();
    // Index -1, with no reader selected, and models without a row leave the controls as they are.
    if (model < 0 || model >= static_cast<int>(std::size(ModelRules))) {
        return;
    }
    const TModelRules& rules = ModelRules[model];
    Enable(rules.Heads, {FUi->fraHeads});
    Enable(rules.Tracks, {FUi->fraTracks});
    Enable(rules.Clock, {FUi->fraClockTrack});
    Enable(rules.MinDark, {FUi->spnMinDark, FUi->lbMinDark});
    Enable(rules.MinDiff, {FUi->spnMinDiff, FUi->lbMinDiff});
    Enable(rules.MinAdd, {FUi->spnMinAdd, FUi->lbMinAdd});
    Show(rules.Printer, FUi->chkPrinter);
    Show(rules.SwapOutput, FUi->chkOutput);
    Show(rules.NCSStandard, FUi->chkNCSStandard);
    Show(rules.AutoStart, FUi->chkAutoStart);
    // The XR5 has one head: the setting follows at once, before OK.
    if (model == stXR5) {
        fOMRParams.Heads = 1;
        SelectByText(FUi->fraHeads, 1);
    }
}

void TfrmOMRConfig::ApplyChangeRules()
{
    // Only ever disables. With a forced reader and changes allowed, the model, heads, tracks and
    // clock track are locked but the three thresholds stay open; with changes not allowed, the
    // thresholds are locked too.
    if (!fOMRChangeAllowed || !fForceScanner.isEmpty()) {
        for (QWidget* control : {static_cast<QWidget*>(FUi->cboScanner),
                                 static_cast<QWidget*>(FUi->fraHeads),
                                 static_cast<QWidget*>(FUi->fraTracks),
                                 static_cast<QWidget*>(FUi->fraClockTrack)}) {
            control->setEnabled(false);
        }
    }
    if (!fOMRChangeAllowed) {
        for (QWidget* control : {FUi->spnMinDark, FUi->spnMinDiff, FUi->spnMinAdd}) {
            control->setEnabled(false);
        }
    }
}

void TfrmOMRConfig::btnOKClick()
{
    TakeSettings();
    fOMRParams.SetParams();
}

void TfrmOMRConfig::TakeSettings()
{
    // Everything is taken before anything is stored: a group without a choice leaves the file as it was.
    TOMRParams taken;
    // Starts from the current settings, so that anything the page has no control for keeps its
    // value.
    taken.Assign(fOMRParams);
    if (FUi->cboScanner->currentIndex() < 0) {
        throw EConvertError(QStringLiteral("Choose a reader."));
    }
    taken.Scanner = static_cast<TScannerType>(FUi->cboScanner->currentIndex());
    taken.Config = FUi->chkNCSStandard->isChecked() ? ncsStandard : ncsTarnwick;
    // Groups disabled for the model are read as well, so they too need a checked button.
    taken.Heads = static_cast<quint8>(ChosenNumber(FUi->fraHeads));
    taken.Tracks = static_cast<quint8>(ChosenNumber(FUi->fraTracks));
    int clockIndex = 0;
    ChosenNumber(FUi->fraClockTrack, &clockIndex);
    taken.ClockTrack = static_cast<quint8>(clockIndex);
    taken.MinDark = static_cast<quint8>(FUi->spnMinDark->Value());
    taken.MinDiff = static_cast<quint8>(FUi->spnMinDiff->Value());
    taken.MinAdd = static_cast<quint8>(FUi->spnMinAdd->Value());
    taken.Printer = FUi->chkPrinter->isChecked();
    taken.SwapOutput = FUi->chkOutput->isChecked();
    taken.AutoStart = FUi->chkAutoStart->isChecked();
    // Reached only when nothing above has thrown; until here fOMRParams is untouched.
    fOMRParams.Assign(taken);
}

void TfrmOMRConfig::AcceptDialog()
{
    // A missing choice is shown as a message and the dialog stays open for the user to correct it.
    if (RunOKAction([this] { btnOKClick(); })) {
        TfrmBaseDialog::AcceptDialog();
    }
}

void TfrmOMRConfig::EmbedInto(QWidget* group)
{
    // From now on the host calls Initialize itself; showing the page no longer reloads the
    // settings.
    fSkipInitOnShow = true;
    EmbedDialog(this, FUi->pnlButtons, group);
}

void TfrmOMRConfig::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    if (!fSkipInitOnShow) {
        Initialize();
    }
    // Runs on every show, embedded or not, and after Initialize, whose model rules could otherwise
    // enable the locked controls again.
    ApplyChangeRules();
}

TOMRParams& TfrmOMRConfig::OMRParams()
{
    return fOMRParams;
}

QString TfrmOMRConfig::ForceScanner() const
{
    return fForceScanner;
}

void TfrmOMRConfig::SetForceScanner(const QString& name)
{
    // Takes effect at the next Initialize and show, so it has to be set before the dialog opens;
    // the same goes for SetOMRChangeAllowed.
    fForceScanner = name;
}

bool TfrmOMRConfig::OMRChangeAllowed() const
{
    return fOMRChangeAllowed;
}

void TfrmOMRConfig::SetOMRChangeAllowed(bool allowed)
{
    fOMRChangeAllowed = allowed;
}

bool TfrmOMRConfig::SkipInitOnShow() const
{
    return fSkipInitOnShow;
}

void TfrmOMRConfig::SetSkipInitOnShow(bool skip)
{
    fSkipInitOnShow = skip;
}
