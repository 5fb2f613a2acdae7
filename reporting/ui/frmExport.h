#pragma once

#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "reporting/ExportOptions.h"
#include "reporting/ScoreDefs.h"

class QButtonGroup;
class TOSCE;

namespace Ui
{
    class frmExport;
}

// "Export Scores": the columns, sort order and file of the score export, and in its other modes the options of the
// candidate and examiner lists, the results list and the examiners' score and custom exports. The choices are kept
// in the mode's section of the examination's settings, written on OK.
class TfrmExport final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExport)

public:
    explicit TfrmExport(QWidget* parent = nullptr);
    ~TfrmExport() override;

    // The examination (not owned; the current one).
    void SetOSCE(TOSCE* osce);
    void SetExporting(bool value);
    void SetResults(bool value);
    void SetExaminers(bool value);
    void SetScores(bool value);
    TCandSortType SortOrder() const;
    QString ExportFileName() const;
    // The item of "Scores Required": 0 response scores, 1 station scores.
    int ScoresRequired() const;

    QString GetHashSuffix(QWidget* control) const override;

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    void Prepare();
    void Browse();

    std::unique_ptr<Ui::frmExport> FUi;
    QButtonGroup* FSortGroup = nullptr;
    TOSCE* fOSCE = nullptr;
    // As the callers set it, and as the set-up runs it.
    TExportMode FMode;
    TExportMode FEffective;
    TExportOptions FOptions;
};
