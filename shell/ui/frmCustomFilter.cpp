/*
 * Lets the user build one or two conditions on a column and returns them as filter text. The
 * caller sets the table, the field and the filter in force before showing the dialog, because
 * showEvent loads the values offered from these three. After OK the caller reads FilterString,
 * which is put together from the controls as they stand.
 */
#include "shell/ui/frmCustomFilter.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>

#include "foundation/ui/ErrorDetails.h"
#include "foundation/ui/fraButtons.h"
#include "data/twFilteredTable.h"
#include "shell/CandidateFilters.h"
#include "ui_frmCustomFilter.h"

TfrmCustomFilter::TfrmCustomFilter(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FUi(std::make_unique<Ui::frmCustomFilter>())
{
    FUi->setupUi(this);
    for (QComboBox* box : {FUi->cboFilterType1, FUi->cboFilterType2}) {
        box->addItems(TCandidateFilters::OperatorTexts());
        box->setCurrentIndex(0);
    }
    // What is typed is the value: "So" must not become the first value that begins with it.
    for (QComboBox* box : {FUi->cboFilterValues1, FUi->cboFilterValues2}) {
        box->setCompleter(nullptr);
    }
    // The first operator item, index 0, stands for no condition, and without a first condition
    // there is no filter to return. The second condition may stay at 0.
    FUi->fraButtons->btnOK->setEnabled(false);
    connect(FUi->cboFilterType1, &QComboBox::currentIndexChanged, this, [this](int index) {
        FUi->fraButtons->btnOK->setEnabled(index > 0);
    });
}

TfrmCustomFilter::~TfrmCustomFilter() = default;

void TfrmCustomFilter::SetTable(TtwFilteredTable* table)
{
    FTable = table;
}

void TfrmCustomFilter::SetField(const QString& fieldName, const QString& displayName)
{
    FFieldName = fieldName;
    FUi->gbField->setTitle(displayName);
}

void TfrmCustomFilter::SetListFilter(const QString& filter)
{
    FListFilter = filter;
}

QString TfrmCustomFilter::FilterString() const
{
    // The index is cast straight to the operator, so OperatorTexts must list its texts in the
    // order of TOperator.
    return TCandidateFilters::CustomFilter(FFieldName,
                                           TCandidateFilters::TOperator(FUi->cboFilterType1->currentIndex()),
                                           FUi->cboFilterValues1->currentText(),
                                           FUi->rbFilterOr->isChecked(),
                                           TCandidateFilters::TOperator(FUi->cboFilterType2->currentIndex()),
                                           FUi->cboFilterValues2->currentText());
}

void TfrmCustomFilter::showEvent(QShowEvent* event)
{
    TfrmBaseDialog::showEvent(event);
    LoadValues();
}

void TfrmCustomFilter::LoadValues()
{
    if (FTable == nullptr || FFieldName.isEmpty()) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        const QStringList values = TCandidateFilters::DistinctValues(*FTable, FFieldName, FListFilter);
        for (QComboBox* box : {FUi->cboFilterValues1, FUi->cboFilterValues2}) {
            box->clear();
            box->addItems(values);
            // Adding items to an empty box selects the first one; -1 takes that back, so no value
            // is offered as if the user had chosen it.
            box->setCurrentIndex(-1);
        }
    } catch (const std::exception& error) {
        // The dialog stays open after the error, and a value can still be typed.
        ShowException(error);
    }
}
