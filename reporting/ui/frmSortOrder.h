#pragma once

#include <memory>

#include <QStringList>

#include "foundation/ui/frmBaseDialog.h"
#include "reporting/ReportStyle.h"
#include "reporting/ScoreDefs.h"
#include "reporting/SortOrderOptions.h"

class QButtonGroup;
class TOSCE;

namespace Ui
{
    class frmSortOrder;
}

// "Report Options" of the station scores report: sort order, report style, the candidate details shown, the
// decimals of scores, station statistics and shading. The choices other than order and style are kept in the
// examination's settings, written on OK.
class TfrmSortOrder final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSortOrder)

public:
    explicit TfrmSortOrder(QWidget* parent = nullptr);
    ~TfrmSortOrder() override;

    // The examination whose candidates and settings the dialog shows (not owned; the current one).
    void SetOSCE(TOSCE* osce);
    TCandSortType SortOrder() const;
    void SetSortOrder(TCandSortType value);
    TReportStyle ReportStyle() const;
    void SetReportStyle(TReportStyle value);

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    void Prepare();
    void UpdateStatistics();

    std::unique_ptr<Ui::frmSortOrder> FUi;
    QButtonGroup* FSortGroup = nullptr;
    QButtonGroup* FStyleGroup = nullptr;
    TOSCE* fOSCE = nullptr;
    TCandSortType fSortOrder = cstNumber;
    TReportStyle fReportStyle = rsScore;
    TSortOrderOptions FOptions;
};
