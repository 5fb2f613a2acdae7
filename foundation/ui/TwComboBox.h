#pragma once

#include <QComboBox>

// A combo box whose drop-down list may be wider than the box: a fixed DropDownWidth, or with AutoDropDownWidth
// fitted to the widest item (a margin of 1 or more pixels is added; a negative margin is a percentage scale).
class TTwComboBox final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTwComboBox)

public:
    explicit TTwComboBox(QWidget* parent = nullptr);

    bool AutoDropDownWidth() const;
    void SetAutoDropDownWidth(bool value);
    int DropDownWidth() const;
    void SetDropDownWidth(int width);
    int AutoDropDownMargin() const;
    void SetAutoDropDownMargin(int margin);

    // The width the list gets when it drops down.
    int ComputeDropDownWidth();

    void showPopup() override;

private:
    bool FAutoDropDownWidth = false;
    int FDropDownWidth = 0;
    int FAutoDropDownMargin = 0;
};
