/*
 * Collects the settings for a candidate feedback report. The settings live in plain members: the
 * constructor presets the sort buttons, Prepare fills the other controls whenever the dialog is
 * shown, and AcceptDialog copies the controls back, so cancelling leaves the members as they were.
 * The positions in the style box and the ids of the sort buttons double as the stored numbers, so
 * their order matters. Picking candidates and editing the report options take effect on their own,
 * apart from this dialog's OK.
 */
#include "reporting/ui/frmFeedback.h"

#include <algorithm>

#include <QButtonGroup>
#include <QKeyEvent>
#include <QKeySequence>

#include "foundation/ui/MessageBox.h"
#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"
#include "reporting/ui/frmFeedbackOptions.h"
#include "ui_frmFeedback.h"

TfrmFeedback::TfrmFeedback(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmFeedback>())
{
    FUi->setupUi(this);
    FSortGroup = new QButtonGroup(this);
    const QList<QRadioButton*> sorts = {FUi->rbSort0, FUi->rbSort1, FUi->rbSort2, FUi->rbSort3};
    // The ids 0 to 3 follow the list and are read back through checkedId as sort order numbers, so
    // the buttons and sortNames have to keep the same order.
    for (int index = 0; index < sorts.size(); ++index) {
        FSortGroup->addButton(sorts[index], index);
    }
    const TExamSettings& labels = Globals().ExamSettings();
    const QStringList sortNames = {QStringLiteral("Imported Order"),
                                   labels.CandLabel + QStringLiteral(" Number"),
                                   labels.CandLabel + QStringLiteral(" Name"),
                                   QStringLiteral("Total Score")};
    for (int index = 0; index < sorts.size(); ++index) {
        sorts[index]->setText(sortNames[index]);
    }
    // The order is preset one before the stored default, so the dialog opens on the imported order.
    FSortGroup->button(std::max(0, static_cast<int>(fSortOrder) - 1))->setChecked(true);
    // Without a data module FCandidates stays null until SetCandidateTable supplies a table; the
    // code that counts records tests for that.
    if (TdmOSCECandData* data = TdmOSCECandData::Instance()) {
        FCandidates = &data->dsCand();
    }
    FUi->edtSpecials->installEventFilter(this);
    connect(FUi->cbxReportStyle, &QComboBox::currentIndexChanged, this, &TfrmFeedback::StyleChanged);
    connect(FUi->udSpecials, &QScrollBar::valueChanged, this, [this](int value) {
        FUi->edtSpecials->setText(QString::number(value));
    });
    connect(FUi->btnFilter, &QPushButton::clicked, this, &TfrmFeedback::PickCandidates);
    connect(FUi->btnOptions, &QPushButton::clicked, this, &TfrmFeedback::ShowOptions);
    connect(FUi->btnButtons, &QDialogButtonBox::accepted, this, &TfrmFeedback::accept);
    connect(FUi->btnButtons, &QDialogButtonBox::rejected, this, &TfrmFeedback::reject);
}

TfrmFeedback::~TfrmFeedback() = default;

void TfrmFeedback::SetOSCE(TOSCE* osce)
{
    fOSCE = osce;
}

void TfrmFeedback::SetCandidateTable(TtwDataset* table)
{
    FCandidates = table;
}

bool TfrmFeedback::FirstSheetOnly() const
{
    return fFirstSheetOnly;
}

void TfrmFeedback::SetFirstSheetOnly(bool value)
{
    fFirstSheetOnly = value;
}

int TfrmFeedback::ReportNo() const
{
    return fReportNo;
}

void TfrmFeedback::SetReportNo(int value)
{
    fReportNo = value;
}

bool TfrmFeedback::ShowName() const
{
    return fShowName;
}

void TfrmFeedback::SetShowName(bool value)
{
    fShowName = value;
}

TCandSortType TfrmFeedback::SortOrder() const
{
    return fSortOrder;
}

void TfrmFeedback::SetSortOrder(TCandSortType value)
{
    fSortOrder = value;
}

int TfrmFeedback::SpecialCount() const
{
    return fSpecialCount;
}

void TfrmFeedback::SetSpecialCount(int value)
{
    fSpecialCount = value;
}

void TfrmFeedback::showEvent(QShowEvent* event)
{
    Prepare();
    TfrmBaseDialog::showEvent(event);
}

void TfrmFeedback::Prepare()
{
    const TExamSettings& labels = Globals().ExamSettings();
    FUi->lblStatus->clear();
    if (FCandidates != nullptr) {
        if (!FCandidates->Active()) {
            FCandidates->Open();
        }
        // A filter that is switched on but has no text limits nothing, so the count is then not
        // called filtered.
        ShowRecordCount(FCandidates, FCandidates->Filtered() && !FCandidates->Filter().isEmpty());
    }
    setWindowTitle(labels.CandLabel + QStringLiteral(" Feedback"));
    FUi->lblCandidates->setText(labels.CandLabel + QStringLiteral("s"));
    FUi->chkShowName->setChecked(fShowName);
    FUi->btnFilter->setEnabled(MainWindowPort().CanPickCandidates());

    // Clearing and refilling the box changes its current index, which would run StyleChanged on a
    // half-built list. The signals stay blocked to the end of Prepare, hence the direct call of
    // StyleChanged below.
    const QSignalBlocker blocker(FUi->cbxReportStyle);
    FUi->cbxReportStyle->clear();
    // The items go in by report number, FeedbackReportNo first and SpecialReportNo second, because
    // the index is used as the report number.
    FUi->cbxReportStyle->addItem(labels.QuestionLabel + QStringLiteral(" Feedback Report"));
    if (fOSCE != nullptr && fOSCE->fSheetDef && fOSCE->fSheetDef->fNoOfSpecials > 0) {
        FUi->cbxReportStyle->addItem(QStringLiteral("Special Feedback Report"));
    }
    FUi->cbxReportStyle->setCurrentIndex(0);
    // A stored number counts only if its style is offered now: 1 selects the special report when
    // the sheet has specials, but falls back to 0 when it has none, as does the initial -1.
    if (fReportNo >= 0 && fReportNo < FUi->cbxReportStyle->count()) {
        FUi->cbxReportStyle->setCurrentIndex(fReportNo);
    }
    StyleChanged();
    FUi->cbxReportStyle->setEnabled(FUi->cbxReportStyle->count() > 1);
    FUi->udSpecials->setMaximum(10);
    {
        const QSignalBlocker quiet(FUi->udSpecials);
        // The bar is held to 0 to 10, while the edit shows the stored count as it is: a count of
        // 15 puts the bar at 10 and the text at 15.
        FUi->udSpecials->setValue(std::clamp(fSpecialCount, 0, 10));
    }
    FUi->edtSpecials->setText(QString::number(fSpecialCount));
    // Both boxes mirror the same flag; AcceptDialog reads back the one that belongs to the chosen
    // style.
    FUi->chkFirstSheet->setChecked(fFirstSheetOnly);
    FUi->chkSummary->setChecked(fFirstSheetOnly);
}

void TfrmFeedback::StyleChanged()
{
    const int style = FUi->cbxReportStyle->currentIndex();
    FUi->pnlFirstSheet->setVisible(style == FeedbackReportNo);
    FUi->pnlSpecialCount->setVisible(style == SpecialReportNo);
}

void TfrmFeedback::ShowRecordCount(const TtwDataset* table, bool filtered)
{
    FUi->lblStatus->setText(QString::number(table->RecordCount())
                            + (filtered ? QStringLiteral(" filtered records") : QStringLiteral(" records")));
}

bool TfrmFeedback::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FUi->edtSpecials && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only digits and backspace are typed into the count; pasting is a key like any other.
        if (key->matches(QKeySequence::Paste)) {
            return true;
        }
        const QString text = key->text();
        if (!text.isEmpty() && text != QStringLiteral("\b")
            && !(text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9'))) {
            // Printable characters are swallowed here. Control characters such as Return or Tab go
            // through, so the keyboard still works the dialog.
            return text[0].isPrint();
        }
    }
    return TfrmBaseDialog::eventFilter(watched, event);
}

void TfrmFeedback::PickCandidates()
{
    TCandidatePick pick;
    pick.Examiners = false;
    pick.Purpose = QStringLiteral("FeedbackCandidates");
    // An id above cstName is handed over as cstName, so the picker is not given a higher order.
    pick.SortOrder = std::min(FSortGroup->checkedId(), static_cast<int>(cstName));
    if (!MainWindowPort().PickCandidates(pick)) {
        return;
    }
    if (FCandidates != nullptr) {
        if (!FCandidates->Active()) {
            FCandidates->Open();
        }
        // Here the wording follows the filter held in the pick after the call, whereas Prepare
        // asks the table itself.
        ShowRecordCount(FCandidates, !pick.Filter.isEmpty());
    }
}

void TfrmFeedback::ShowOptions()
{
    TfrmFeedbackOptions options(Globals().AppIni(), this);
    options.SetOSCE(fOSCE);
    options.exec();
}

void TfrmFeedback::AcceptDialog()
{
    bool converted = false;
    const int specials = FUi->edtSpecials->text().toInt(&converted);
    // The count is checked before any member is written, so an empty or non-numeric text leaves
    // all settings unchanged and the dialog open.
    if (!converted) {
        TMessageBox::Error(this, QStringLiteral("'%1' is not a valid integer value").arg(FUi->edtSpecials->text()));
        return;
    }
    // checkedId gives -1 when no button is checked; that is stored as 0.
    fSortOrder = static_cast<TCandSortType>(std::max(0, FSortGroup->checkedId()));
    const int style = FUi->cbxReportStyle->currentIndex();
    // Only the box of the chosen style counts: with the special report selected, a tick left in
    // chkFirstSheet has no effect.
    fFirstSheetOnly = (style == FeedbackReportNo && FUi->chkFirstSheet->isChecked())
                      || (style == SpecialReportNo && FUi->chkSummary->isChecked());
    fReportNo = style;
    fSpecialCount = specials;
    fShowName = FUi->chkShowName->isChecked();
    TfrmBaseDialog::AcceptDialog();
}
