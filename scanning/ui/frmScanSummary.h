#pragma once

#include <memory>

#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include "foundation/ui/frmBaseDialog.h"
#include "scanning/ComParams.h"

class TfrmOMRConfig;
class TfrmScanOptions;

namespace Ui
{
    class frmScanSummary;
}

// "Scanning Options Summary": the port, reader and scan-error settings a scan is about to use, one line each,
// before the scan starts. The reader and scan-error dialogs sit hidden inside it, so the list names what they
// would show. It writes no settings: the caller keeps ShowSummary when the operator asks not to see it again.
class TfrmScanSummary final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmScanSummary)

public:
    explicit TfrmScanSummary(QWidget* parent = nullptr);
    ~TfrmScanSummary() override;

    // Where the scan-error options are read: the database connection and the settings root.
    void SetConnection(const QSqlDatabase& connection);
    void SetRoot(const QString& root);
    // In: the setting; out after OK: false when "Do not show this window before scanning" was ticked.
    bool ShowSummary() const;
    void SetShowSummary(bool show);
    // The lines of the list, captions and values separated by a tab.
    QStringList Lines() const;

    void AcceptDialog() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The caption without its "&", and a tab and the value when there is one.
    void AddParam(const QString& caption, const QString& value = QString());
    void FillList();
    // The control of the embedded dialog is shown and enabled there.
    bool Shown(QWidget* control, QWidget* dialog) const;
    void AddReaderParams();
    void AddScanErrorParams();

    std::unique_ptr<Ui::frmScanSummary> FUi;
    QPointer<TfrmOMRConfig> FReader;
    QPointer<TfrmScanOptions> FScanErrors;
    TComParams FComParams;
    bool FShowSummary = true;
};
