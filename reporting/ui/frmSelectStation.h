#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "foundation/ui/frmBaseDialog.h"

class TOSCEStation;

namespace Ui
{
    class frmSelectStation;
}

// The station picker: a report or a scan over all stations or over one of the written, interactive and role-play
// stations given, optionally with the report's title.
class TfrmSelectStation final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSelectStation)

public:
    explicit TfrmSelectStation(QWidget* parent = nullptr);
    ~TfrmSelectStation() override;

    // The caption, also the start of the choice's heading.
    QString fTitle;
    // -1 all stations, else the station's number; preselects on showing and holds the choice after OK.
    int fOption = -1;
    // The stations to choose from (not owned).
    std::vector<TOSCEStation*> fStationList;
    // The "Report Title" group is shown, with the title to edit.
    bool ShowTitle = false;
    QString ReportTitle;

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    void Prepare();
    void UpdateStationList();

    std::unique_ptr<Ui::frmSelectStation> FUi;
};

// Shows the station picker over the parent; true on OK, option then -1 for all stations or the chosen number. Given
// a report title, the picker shows it to edit and gives back what was typed.
bool PickStation(QWidget* parent,
                 const QString& title,
                 const QString& purpose,
                 const std::vector<TOSCEStation*>& stations,
                 int& option,
                 QString* reportTitle = nullptr);
