#pragma once

#include "foundation/ui/frmBaseChild.h"
#include "model/ModelDefs.h"

class QTreeWidget;
class TtwDataset;

// The examination styles beside the examination list: "All" examinations and one node per style that has
// examination types; choosing a node filters the list to that style.
class TfrmStyleChild final : public TfrmBaseChild
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmStyleChild)

public:
    explicit TfrmStyleChild(QWidget* parent = nullptr);

    // The style of the selected node; osNone for the root or nothing.
    TOSCEStyle Style() const;
    // Rebuilds the tree from the session's examination types.
    void SetStyles();
    QTreeWidget* Tree() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SelectionChanged();
    TtwDataset* ExamTable() const;

    QTreeWidget* tvStyles;
    TOSCEStyle FStyle = osNone;
};
