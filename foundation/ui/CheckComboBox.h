#pragma once

#include <functional>

#include <QComboBox>
#include <QStringList>

class QStyleOptionViewItem;
class QPainter;

// A combo box whose drop-down list has a check box on every item. Caption is the comma list of the checked items'
// texts; Value the comma list of their values, or with ValuesAreFlags the OR of their integer flags. With
// CheckCombo off it is an ordinary single-choice combo box whose Caption and Value follow the selected item.
class TCheckComboBox final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCheckComboBox)

public:
    using TCheckComboAggregateEvent = std::function<void(TCheckComboBox* sender, QString& value)>;
    using TDrawItemEvent = std::function<void(QPainter* painter, const QStyleOptionViewItem& option, int index)>;

    explicit TCheckComboBox(QWidget* parent = nullptr);

    bool AutoWidth() const;
    void SetAutoWidth(bool value);
    QString Caption() const;
    void SetCaption(const QString& caption);
    bool CheckCombo() const;
    void SetCheckCombo(bool value);
    QString DefaultValue() const;
    void SetDefaultValue(const QString& value);
    bool DisplayValues() const;
    void SetDisplayValues(bool value);
    int SelectedCount() const;
    QString Value() const;
    void SetValue(const QString& value);
    QStringList Values() const;
    void SetValues(const QStringList& values);
    bool ValuesAreFlags() const;
    void SetValuesAreFlags(bool value);
    void SetOnAggregate(TCheckComboAggregateEvent handler);
    void SetOnDrawItem(TDrawItemEvent handler);

    bool GetChecked(int index) const;
    void SetChecked(int index, bool checked);
    void SetAll(bool checked);
    void Clear();

    // The text the box shows: Value with DisplayValues, else Caption.
    QString DisplayText() const;
    // The text the list shows for an item.
    QString ListText(int index) const;
    TDrawItemEvent DrawItemHandler() const;

    void showPopup() override;
    void hidePopup() override;

signals:
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetText(const QString& text, bool isValue);
    void UpdateText();
    void ToggleItem(int index);
    bool StoreChecked(int index, bool checked);
    QString ItemValue(int index) const;

    bool FAutoWidth = true;
    QString FCaption;
    bool FCheckCombo = true;
    QString FDefaultValue;
    bool FDisplayValues = false;
    int FSelectedCount = 0;
    QString FValue;
    QStringList FValues;
    bool FValuesAreFlags = false;
    TCheckComboAggregateEvent FOnAggregate;
    TDrawItemEvent FOnDrawItem;
};
