#pragma once

#include <functional>
#include <memory>

#include "foundation/ui/frmBaseDialog.h"
#include "model/LabelFit.h"
#include "model/ModelDefs.h"

class TCustomOSCEItem;
class TCustomOSCEResponse;
class TOSCEStationDetail;
class TPrintBoxes;
class TScoreGridControl;
template <class T> class TCustomItemList;

namespace Ui
{
    class frmRespScores;
}

// "Scores" of one response while its station's sheet is laid out: its scale, print options, box size, marking
// rules, initial score, pass mark, response group, essential flags and kind. It edits the response it is given
// (the caller's copy, which the caller keeps and copies back on OK). Turning a response into a grade or back
// swaps between the station's grade scale and its default response scale while the response still has the one
// it is leaving.
class TfrmRespScores final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRespScores)

public:
    explicit TfrmRespScores(QWidget* parent = nullptr);
    ~TfrmRespScores() override;

    // Not owned.
    TCustomOSCEResponse* Response() const;
    void SetResponse(TCustomOSCEResponse* value);
    TOSCEStationDetail* StationDetail() const;
    void SetStationDetail(TOSCEStationDetail* value);
    // The station's items, over which the group scores are shared out; not owned.
    const TCustomItemList<TCustomOSCEItem>* StationItems() const;
    void SetStationItems(const TCustomItemList<TCustomOSCEItem>* value);
    // A special response of the station rather than an item's.
    bool Special() const;
    void SetSpecial(bool value);
    // The response is printed on the sheet beforehand (a grade response): its scale and box size stay.
    bool PrePrinted() const;
    void SetPrePrinted(bool value);
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    bool EnhancedScoring() const;
    void SetEnhancedScoring(bool value);
    QString ItemLabel() const;
    void SetItemLabel(const QString& value);
    QString StationLabel() const;
    void SetStationLabel(const QString& value);
    // Answers the labels of the response as edited that cannot print whole on the station's sheet and those that
    // print alike there; asked on OK, which then offers to keep them anyway or go back.
    using TLabelCheck = std::function<TLabelFit(TCustomOSCEResponse& response)>;
    void SetLabelCheck(TLabelCheck check);

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    void Prepare();
    void SetCaptions();
    // The spin box's width beside the box-size label with this caption.
    int BoxSizeWidth(const QString& caption) const;
    void SetEnabling();
    void Refresh();
    void CalculateResponseScores();
    TResponseType SelectedKind() const;
    int SelectedGroup() const;
    void KindOrGroupChanged();
    void InitialScoreLeft();
    void Store();

    std::unique_ptr<Ui::frmRespScores> FUi;
    TScoreGridControl* FGrid;
    TPrintBoxes* FPrintBoxes;
    int FDesignLabelWidth = 0;
    int FDesignBoxSizeWidth = 0;
    TCustomOSCEResponse* fResponse = nullptr;
    TOSCEStationDetail* fStationDetail = nullptr;
    const TCustomItemList<TCustomOSCEItem>* fStationItems = nullptr;
    bool fSpecial = false;
    bool fPrePrinted = false;
    bool fReadOnly = false;
    bool fEnhancedScoring = true;
    QString fItemLabel;
    QString fStationLabel;
    TLabelCheck fLabelCheck;
};
