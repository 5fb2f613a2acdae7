#pragma once

#include <functional>

#include <QLineEdit>

class TRTSpinButton;

// An edit box for a real number with a fixed count of decimals, optional bounds (none while both are 0) and a
// button pair that steps it by Increment. Clearing the box keeps the last number: Value reads it.
class TRTSpinEdit : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRTSpinEdit)

public:
    // Lets the form rewrite the text on its way in (OnSetValue) and out (OnGetValue).
    using TRTSpinValueEvent = std::function<void(QString& value)>;

    explicit TRTSpinEdit(QWidget* parent = nullptr);

    double Value() const;
    void SetValue(double value);
    int DecimalPlaces() const;
    void SetDecimalPlaces(int places);
    double Increment() const;
    void SetIncrement(double increment);
    double MinValue() const;
    void SetMinValue(double value);
    double MaxValue() const;
    void SetMaxValue(double value);
    bool EditorEnabled() const;
    void SetEditorEnabled(bool enabled);
    bool AutoSelect() const;
    void SetAutoSelect(bool autoSelect);
    void SetOnGetValue(TRTSpinValueEvent handler);
    void SetOnSetValue(TRTSpinValueEvent handler);

    TRTSpinButton* Button() const;

    virtual bool IsValidChar(QChar key) const;
    virtual void UpClick();
    virtual void DownClick();

signals:
    // After every step, also a refused one (read-only).
    void ButtonClick(bool down);
    // The text changed to a non-empty text that differs from the last one reported.
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    double CheckValue(double value) const;
    bool CanCutOrPaste() const;
    void LayoutButton();
    void TextChanged(const QString& text);

    TRTSpinButton* FButton;
    bool FEditorEnabled = true;
    double FIncrement = 1.0;
    double FMaxValue = 0;
    double FMinValue = 0;
    int FDecimalPlaces = 0;
    bool FAutoSelect = true;
    QString FPreviousText;
    TRTSpinValueEvent FOnGetValue;
    TRTSpinValueEvent FOnSetValue;
};
