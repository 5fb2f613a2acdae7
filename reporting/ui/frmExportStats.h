#pragma once

#include <memory>

#include <QString>

#include "foundation/ui/frmBaseDialog.h"
#include "reporting/StatsExportOptions.h"

class QTreeWidget;
class TOSCE;

namespace Ui
{
    class frmExportStats;
}

// "Export Statistics": the objects and statistics of the statistics export, its header line and its file. The
// choices are kept in "Export Stats" of the examination's settings, written on OK without erasing the section.
class TfrmExportStats final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExportStats)

public:
    explicit TfrmExportStats(QWidget* parent = nullptr);
    ~TfrmExportStats() override;

    // The examination (not owned; the current one).
    void SetOSCE(TOSCE* osce);
    QString ExportFileName() const;

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    void Prepare();
    void Browse();
    static void Fill(QTreeWidget* list, const QStringList& captions, const bool* checked);
    static void Take(const QTreeWidget* list, bool* checked, int count);

    std::unique_ptr<Ui::frmExportStats> FUi;
    TOSCE* fOSCE = nullptr;
    TStatsExportOptions FOptions;
};
