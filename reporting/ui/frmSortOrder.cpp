/*
 * Lets the user choose the order, style, details, decimals and statistics of a report and keeps
 * the choices with the examination. Each showing refills the controls from the examination's
 * settings by way of FOptions, and accepting takes the controls back into FOptions and on to the
 * settings. The getters return fields, not the state of the radio buttons, so a click counts only
 * once the dialog is accepted.
 */
#include "reporting/ui/frmSortOrder.h"

#include <algorithm>

#include <QButtonGroup>
#include <QListWidgetItem>

#include "foundation/DatabaseIniFile.h"
#include "data/dmOSCEADOData.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "ui_frmSortOrder.h"

TfrmSortOrder::TfrmSortOrder(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmSortOrder>())
{
    FUi->setupUi(this);
    FSortGroup = new QButtonGroup(this);
    const QList<QRadioButton*> sorts = {FUi->rbSort0, FUi->rbSort1, FUi->rbSort2, FUi->rbSort3};
    // The index becomes the button's id and has to equal the TCandSortType value: SetSortOrder
    // finds the button by value and AcceptDialog casts the id back. The style group below works
    // the same way.
    for (int index = 0; index < sorts.size(); ++index) {
        FSortGroup->addButton(sorts[index], index);
    }
    FStyleGroup = new QButtonGroup(this);
    const QList<QRadioButton*> styles = {
        FUi->rbStyle0, FUi->rbStyle1, FUi->rbStyle2, FUi->rbStyle3, FUi->rbStyle4, FUi->rbStyle5};
    for (int index = 0; index < styles.size(); ++index) {
        FStyleGroup->addButton(styles[index], index);
    }
    // idClicked comes from the user's clicks, not from setChecked, so SetReportStyle has to call
    // UpdateStatistics itself.
    connect(FStyleGroup, &QButtonGroup::idClicked, this, &TfrmSortOrder::UpdateStatistics);
    connect(FUi->btnButtons, &QDialogButtonBox::accepted, this, &TfrmSortOrder::accept);
    connect(FUi->btnButtons, &QDialogButtonBox::rejected, this, &TfrmSortOrder::reject);
    SetSortOrder(fSortOrder);
    SetReportStyle(fReportStyle);
}

TfrmSortOrder::~TfrmSortOrder() = default;

void TfrmSortOrder::SetOSCE(TOSCE* osce)
{
    fOSCE = osce;
}

TCandSortType TfrmSortOrder::SortOrder() const
{
    return fSortOrder;
}

void TfrmSortOrder::SetSortOrder(TCandSortType value)
{
    fSortOrder = value;
    // A value without a button is kept in the field but leaves the selection as it was.
    if (QAbstractButton* button = FSortGroup->button(value)) {
        button->setChecked(true);
    }
}

TReportStyle TfrmSortOrder::ReportStyle() const
{
    return fReportStyle;
}

void TfrmSortOrder::SetReportStyle(TReportStyle value)
{
    fReportStyle = value;
    if (QAbstractButton* button = FStyleGroup->button(value)) {
        button->setChecked(true);
    }
    UpdateStatistics();
}

void TfrmSortOrder::showEvent(QShowEvent* event)
{
    Prepare();
    TfrmBaseDialog::showEvent(event);
}

void TfrmSortOrder::Prepare()
{
    TGlobals& session = Globals();
    const TExamSettings& settings = session.ExamSettings();
    const QStringList sorts = {QStringLiteral("Imported Order"),
                               settings.CandLabel + QStringLiteral(" Number"),
                               settings.CandLabel + QStringLiteral(" Name"),
                               QStringLiteral("Total Score")};
    for (int index = 0; index < sorts.size(); ++index) {
        FSortGroup->button(index)->setText(sorts[index]);
    }
    // Without an examination or a data module the candidate number is the one detail offered.
    QStringList offered {settings.CandLabel + QStringLiteral(" Number")};
    if (fOSCE != nullptr && TdmOSCEADOData::Instance() != nullptr) {
        offered = TSortOrderOptions::OfferedDetails(*fOSCE, settings, TdmOSCEADOData::dbOSCEMain());
    }
    // Starts from fresh options so that nothing of an earlier showing is carried over.
    FOptions = TSortOrderOptions();
    if (const TMemIniFile* ini = session.ExamIni()) {
        FOptions.Read(*ini, offered);
        // The stored order and style replace those the caller set before showing; without a
        // settings file the caller's stay.
        SetSortOrder(FOptions.SortOrder);
        SetReportStyle(FOptions.Style);
    } else {
        FOptions.Read(TMemIniFile(QString()), offered);
    }
    // The rows follow FOptions.Details one for one, because AcceptDialog matches them by index.
    // Sorting or filtering the list would mix up the details.
    FUi->lstDetails->clear();
    for (const TCandidateDetail& detail : FOptions.Details) {
        auto* item = new QListWidgetItem(detail.Caption, FUi->lstDetails);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(detail.Shown ? Qt::Checked : Qt::Unchecked);
    }
    FUi->chkStationStats->setText(QStringLiteral("Show ") + settings.StationLabel + QStringLiteral(" Statistics"));
    FUi->chkStationStats->setChecked(FOptions.StationStats);
    FUi->chkShaded->setChecked(FOptions.ShadedInteractive);
    FUi->speDecimals->setValue(settings.Decimals(ppUnknown));
    UpdateStatistics();
}

void TfrmSortOrder::UpdateStatistics()
{
    // The box is only disabled, not cleared, so a tick survives a change to another style and
    // back.
    FUi->chkStationStats->setEnabled(FStyleGroup->checkedId() == rsScore);
}

void TfrmSortOrder::AcceptDialog()
{
    // checkedId is -1 when no button is checked; max makes that 0, the first choice.
    fSortOrder = static_cast<TCandSortType>(std::max(0, FSortGroup->checkedId()));
    fReportStyle = static_cast<TReportStyle>(std::max(0, FStyleGroup->checkedId()));
    TGlobals& session = Globals();
    FOptions.SortOrder = fSortOrder;
    FOptions.Style = fReportStyle;
    for (int row = 0; row < FUi->lstDetails->count(); ++row) {
        FOptions.Details[row].Shown = FUi->lstDetails->item(row)->checkState() == Qt::Checked;
    }
    // A tick left on the disabled box is stored as off.
    FOptions.StationStats = FUi->chkStationStats->isChecked() && FUi->chkStationStats->isEnabled();
    FOptions.ShadedInteractive = FUi->chkShaded->isChecked();
    // Without an examination the choices reach only this dialog's fields, and no settings are
    // written.
    if (fOSCE != nullptr) {
        if (TMemIniFile* ini = session.ExamIni()) {
            FOptions.Write(*ini, TSortOrderOptions::AllDetails(*fOSCE, session.ExamSettings()));
        }
        session.ExamSettings().SetDecimals(ppUnknown, FUi->speDecimals->value());
        session.SetExamGlobals(fOSCE->fExamNo);
    }
    TfrmBaseDialog::AcceptDialog();
}
