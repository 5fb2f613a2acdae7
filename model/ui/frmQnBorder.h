#pragma once

#include <array>

#include "foundation/ui/frmBaseDialog.h"
#include "model/ModelDefs.h"
#include "model/ModelSets.h"

class QAction;
class QButtonGroup;
class QMenu;
class TBorderSidesEditor;
class TfraButtons;

// "Borders": the sides, line width and line style of an item's border, each side, width and style offered as
// buttons and as menu items that stay in step. A width or style the dialog does not offer (none) shows and comes
// back as Thin and Continuous. The values are read back after OK.
class TfrmQnBorder final : public TfrmBaseDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmQnBorder)

public:
    explicit TfrmQnBorder(QWidget* parent = nullptr);

    TBorder BorderStyle() const;
    void SetBorderStyle(TBorder value);
    TBorderLine BorderLine() const;
    void SetBorderLine(TBorderLine value);
    TBorderLineWidth BorderWidth() const;
    void SetBorderWidth(TBorderLineWidth value);

protected:
    void AcceptDialog() override;
    void showEvent(QShowEvent* event) override;

private:
    // A width or style: its value, the button's component name and the menu item's caption.
    struct TLineChoice
    {
        int Value;
        const char* Name;
        QString MenuCaption;
    };

    void Prepare();
    QWidget*
    NewLineChoices(QButtonGroup* group, QMenu* menu, const QString& caption, const QList<TLineChoice>& choices);
    // Selects the button and menu item of the value; none when the value is not offered.
    static void SelectLine(QButtonGroup* group, int value);

    TBorderSidesEditor* FSides;
    QButtonGroup* FWidths;
    QButtonGroup* FLines;
    std::array<QAction*, 4> FSideItems {};
    TfraButtons* fraButtons;
    TBorder fBorderStyle;
    TBorderLine fBorderLine = blContinuous;
    TBorderLineWidth fBorderWidth = blwThin;
};
