/*
 * Lets the user choose two filters on one candidate table, one for the candidates reported on and
 * one for those compared with, and lists the result of each in a grid. Both grids are filled by
 * putting the shared table under the filter in question and copying its rows, so the table's own
 * filter changes while the dialog is open. Prepare therefore saves the filter on showing, and
 * hideEvent puts it back after OK and Cancel alike. The chosen filters live on as texts for the
 * caller to read.
 */
#include "reporting/ui/frmSelectCands.h"

#include <QHeaderView>

#include "data/dmOSCECandData.h"
#include "data/twDataset.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "ui_frmSelectCands.h"

namespace
{
    // An empty text switches filtering off, so the table lists all its records.
    void SetTableFilter(TtwDataset& table, const QString& filter)
    {
        table.SetFilter(filter);
        table.SetFiltered(!filter.isEmpty());
    }

    // Gives, for twelve records under a filter, "12 filtered records", with the text in shown
    // added at the end.
    QString RecordsText(const TtwDataset& table, const QString& shown = QString())
    {
        return QString::number(table.RecordCount())
               + (table.Filtered() ? QStringLiteral(" filtered records") : QStringLiteral(" records")) + shown;
    }
} // namespace

TfrmSelectCands::TfrmSelectCands(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmSelectCands>())
{
    FUi->setupUi(this);
    for (QTableWidget* grid : {FUi->sgdReport, FUi->sgdCompare}) {
        grid->setColumnCount(2);
        grid->setHorizontalHeaderLabels({QStringLiteral("Number"), QStringLiteral("Name")});
        grid->setColumnWidth(0, 60);
        grid->setColumnWidth(1, 205);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
    }
    // Without a data module the table stays null until SetCandidateTable gives one; the methods
    // that use it check for that.
    if (TdmOSCECandData* data = TdmOSCECandData::Instance()) {
        FCandidates = &data->dsCand();
    }
    connect(FUi->btnReport, &QPushButton::clicked, this, [this] { PickFilter(true); });
    connect(FUi->btnCompare, &QPushButton::clicked, this, [this] { PickFilter(false); });
    connect(FUi->sgdReport, &QTableWidget::cellDoubleClicked, this, [this] { PickFilter(true); });
    connect(FUi->sgdCompare, &QTableWidget::cellDoubleClicked, this, [this] { PickFilter(false); });
    // clicked comes only from the user and not from setChecked, which is why Prepare calls
    // CompareClicked itself.
    connect(FUi->chkCompare, &QCheckBox::clicked, this, &TfrmSelectCands::CompareClicked);
    connect(FUi->cbDomainSplitByStation, &QCheckBox::toggled, FUi->cbDomainSplitNewPage, &QWidget::setEnabled);
    connect(FUi->btnButtons, &QDialogButtonBox::accepted, this, &TfrmSelectCands::accept);
    connect(FUi->btnButtons, &QDialogButtonBox::rejected, this, &TfrmSelectCands::reject);
}

TfrmSelectCands::~TfrmSelectCands() = default;

void TfrmSelectCands::SetOSCE(TOSCE* osce)
{
    fOSCE = osce;
}

void TfrmSelectCands::SetCandidateTable(TtwDataset* table)
{
    FCandidates = table;
}

QString TfrmSelectCands::ReportFilter() const
{
    return fReportFilter;
}

QString TfrmSelectCands::CompareFilter() const
{
    return fCompareFilter;
}

bool TfrmSelectCands::ShowDomainOptions() const
{
    return fShowDomainOptions;
}

void TfrmSelectCands::SetShowDomainOptions(bool value)
{
    fShowDomainOptions = value;
}

bool TfrmSelectCands::ShowName() const
{
    return fShowName;
}

void TfrmSelectCands::SetShowName(bool value)
{
    fShowName = value;
}

TCandSortType TfrmSelectCands::SortOrder() const
{
    return fSortOrder;
}

void TfrmSelectCands::SetSortOrder(TCandSortType value)
{
    fSortOrder = value;
}

void TfrmSelectCands::showEvent(QShowEvent* event)
{
    Prepare();
    TfrmBaseDialog::showEvent(event);
}

void TfrmSelectCands::Prepare()
{
    const QString cands = Globals().ExamSettings().CandLabel + QLatin1Char('s');
    FUi->lblReport->setText(QStringLiteral("Report on these ") + cands);
    FUi->lblCompare->setText(QStringLiteral("Compare with these ") + cands);
    FUi->chkCompare->setText(QStringLiteral("Compare with the same set of ") + cands);
    FUi->chkShowNames->setText(QStringLiteral("Show ") + Globals().ExamSettings().CandLabel + QStringLiteral(" Names"));
    FUi->chkShowNames->setChecked(fShowName);
    // Every showing starts with the comparison tied to the report's candidates, whatever was
    // chosen the last time.
    FUi->chkCompare->setChecked(true);
    CompareClicked();
    FUi->pnlDomainOptions->setVisible(fShowDomainOptions);
    if (fShowDomainOptions) {
        const TExamSettings& settings = Globals().ExamSettings();
        FUi->cbDomainSplitByStation->setChecked(settings.ReportDomainSplitByStation);
        FUi->cbDomainSplitNewPage->setChecked(settings.ReportDomainSplitNewPage);
        FUi->cbDomainShowMax->setChecked(settings.ReportDomainShowMaxMark);
        FUi->cbDomainShowMean->setChecked(settings.ReportDomainShowMeanMark);
        FUi->cbDomainShowTotals->setChecked(settings.ReportDomainShowTotals);
        FUi->cbDomainShowPerformance->setChecked(settings.ReportDomainShowPerformance);
    }
    // toggled is sent only when the state changes, so the dependent box is set here for the case
    // that the first box already had its value.
    FUi->cbDomainSplitNewPage->setEnabled(FUi->cbDomainSplitByStation->isChecked());
    FUi->btnReport->setEnabled(MainWindowPort().CanPickCandidates());
    FUi->btnCompare->setEnabled(MainWindowPort().CanPickCandidates());

    fSaveFilter.clear();
    fWasOpen = false;
    if (FCandidates == nullptr) {
        return;
    }
    FSaveIndex = FCandidates->IndexFieldNames();
    if (FCandidates->Active()) {
        // A filter text that is present but switched off counts as none, so it is not switched on
        // when the dialog closes.
        fSaveFilter = FCandidates->Filtered() ? FCandidates->Filter() : QString();
        fWasOpen = true;
        FCandidates->Close();
    }
    FCandidates->Open();
    // The index noted before the table was closed is set again, so the grids list the candidates
    // in the order the user had.
    FCandidates->SetIndexFieldNames(FSaveIndex);
    // Both choices begin with the filter the user had on the table.
    fReportFilter = fSaveFilter;
    fCompareFilter = fSaveFilter;
    FillGrid(FUi->sgdReport, FUi->lblReportFilter, fReportFilter);
    FillGrid(FUi->sgdCompare, FUi->lblCompareFilter, fCompareFilter);
}

// Leaves the table under the given filter; after two calls the second filter is the one in force.
void TfrmSelectCands::FillGrid(QTableWidget* grid, QLabel* label, const QString& filter)
{
    if (FCandidates == nullptr) {
        return;
    }
    SetTableFilter(*FCandidates, filter);
    // The columns are looked up by name, so the order of the table's fields does not matter.
    const int number = FCandidates->FieldNames().indexOf(QStringLiteral("candno"));
    const int name = FCandidates->FieldNames().indexOf(QStringLiteral("candname"));
    const int count = FCandidates->RecordCount();
    // At least one row is kept, so a filter that matches nobody shows a blank line instead of a
    // bare header.
    grid->setRowCount(std::max(count, 1));
    grid->clearContents();
    for (int row = 0; row < count; ++row) {
        // The grid takes ownership of the items; clearContents above deletes those of the previous
        // filling.
        grid->setItem(row, 0, new QTableWidgetItem(FCandidates->ValueAt(row, number).toString()));
        grid->setItem(row, 1, new QTableWidgetItem(FCandidates->ValueAt(row, name).toString()));
    }
    label->setText(RecordsText(*FCandidates));
}

void TfrmSelectCands::CompareClicked()
{
    const bool own = !FUi->chkCompare->isChecked();
    FUi->pnlSelection->setEnabled(own);
    for (QWidget* control : FUi->pnlSelection->findChildren<QWidget*>()) {
        control->setEnabled(own);
    }
    if (own) {
        // The loop enables every control in the panel alike, so the button is set once more by
        // whether the main window can pick candidates.
        FUi->btnCompare->setEnabled(MainWindowPort().CanPickCandidates());
    }
}

void TfrmSelectCands::PickFilter(bool report)
{
    // A double-click in a grid also ends up here, and must not open the picker while the matching
    // button is disabled.
    if (!(report ? FUi->btnReport : FUi->btnCompare)->isEnabled()) {
        return;
    }
    TCandidatePick pick;
    pick.Purpose = QStringLiteral("SelectCandidates");
    pick.Filter = report ? fReportFilter : fCompareFilter;
    // The picker is given no order beyond cstName; a later one is passed as cstName. If the pick
    // is cancelled, fSortOrder keeps its own value, since it is only assigned on success.
    pick.SortOrder = std::min(static_cast<int>(fSortOrder), static_cast<int>(cstName));
    if (MainWindowPort().PickCandidates(pick)) {
        (report ? fReportFilter : fCompareFilter) = pick.Filter;
        fSortOrder = static_cast<TCandSortType>(pick.SortOrder);
    }
    // The grid is filled again even after a cancelled pick, which puts the table back under this
    // dialog's filter.
    if (report) {
        FillGrid(FUi->sgdReport, FUi->lblReportFilter, fReportFilter);
        // While the same set is ticked the comparison follows each new choice for the report.
        if (FUi->chkCompare->isChecked()) {
            fCompareFilter = fReportFilter;
            FillGrid(FUi->sgdCompare, FUi->lblCompareFilter, fCompareFilter);
        }
    } else {
        FillGrid(FUi->sgdCompare, FUi->lblCompareFilter, fCompareFilter);
    }
}

void TfrmSelectCands::AcceptDialog()
{
    fShowName = FUi->chkShowNames->isChecked();
    // Needed when the user picked a separate comparison and then ticked the box again:
    // CompareClicked leaves the filter alone, so the old choice would otherwise be returned.
    if (FUi->chkCompare->isChecked()) {
        fCompareFilter = fReportFilter;
    }
    // The options go straight into the session's examination settings, and only if they were
    // shown; otherwise the settings stay untouched.
    if (fShowDomainOptions) {
        TExamSettings& settings = Globals().ExamSettings();
        settings.ReportDomainSplitByStation = FUi->cbDomainSplitByStation->isChecked();
        settings.ReportDomainSplitNewPage = FUi->cbDomainSplitNewPage->isChecked();
        settings.ReportDomainShowMaxMark = FUi->cbDomainShowMax->isChecked();
        settings.ReportDomainShowMeanMark = FUi->cbDomainShowMean->isChecked();
        settings.ReportDomainShowTotals = FUi->cbDomainShowTotals->isChecked();
        settings.ReportDomainShowPerformance = FUi->cbDomainShowPerformance->isChecked();
    }
    TfrmBaseDialog::AcceptDialog();
}

void TfrmSelectCands::hideEvent(QHideEvent* event)
{
    if (FCandidates != nullptr) {
        // The saved filter goes on before the table is opened and counted, so that the status text
        // reports the user's own view and not the last grid's.
        SetTableFilter(*FCandidates, fSaveFilter);
        if (!FCandidates->Active()) {
            FCandidates->Open();
        }
        MainWindowPort().SetStatus(RecordsText(*FCandidates, QStringLiteral(" shown")));
        FCandidates->Refresh();
        MainWindowPort().ShowCandidateColumns();
    }
    TfrmBaseDialog::hideEvent(event);
}
