#pragma once

#include <memory>
#include <optional>

#include "foundation/ui/frmBaseDialog.h"
#include "model/ModelDefs.h"
#include "shell/NewStationOrder.h"

namespace Ui
{
    class frmQuestionNew;
}

class TOSCE;
class TtwDataset;

// "Add Station": the label number, style and title of a new station, and its internal number (after the last
// station, or 0 for a header station); optionally how many responses a responses-only sheet gives it.
class TfrmQuestionNew final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmQuestionNew)

public:
    explicit TfrmQuestionNew(QWidget* parent = nullptr);
    ~TfrmQuestionNew() override;

    // The label number typed (the station's short title).
    QString Number() const;
    int Order() const;
    TOSCE* OSCE() const;
    void SetOSCE(TOSCE* osce);
    // The examination's station table (not owned); its numbers decide the order and which are taken.
    TtwDataset* QuestionTable() const;
    void SetQuestionTable(TtwDataset* table);
    // On input the most responses allowed (0: none asked); on output the number chosen.
    int Responses() const;
    void SetResponses(int responses);
    int StartQn() const;
    void SetStartQn(int startQn);
    TOSCEStnStyle Style() const;
    void SetStyle(TOSCEStnStyle style);
    QString Title() const;
    void SetTitle(const QString& title);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StyleChosen(int index);
    void OKClicked();
    // The numbers of the stations in the table, in order.
    std::vector<int> TableNumbers() const;

    std::unique_ptr<Ui::frmQuestionNew> FUi;
    std::optional<TNewStationOrder> FOrder;
    QString fNumber;
    TOSCE* fOSCE = nullptr;
    TtwDataset* fQuestionTable = nullptr;
    int fResponses = 0;
    int fStartQn = 1;
    TOSCEStnStyle fStyle = ossWritten;
    QString fTitle;
};
