/*
 * Keeps the check marks in the combo box's own model, under Qt::CheckStateRole, and derives the
 * caption, the value and the count of checked items from them. Clicks, the space bar and the
 * setters change the marks through StoreChecked, and UpdateText then rebuilds the derived fields
 * and repaints. With CheckCombo off the current index takes the place of the marks. The delegate
 * draws the list and asks the box for each item's text, while paintEvent draws the closed box with
 * the combined text.
 */
#include "foundation/ui/CheckComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace
{
    // Draws the list items: the form's handler, or the check box with the item's text or value.
    class TCheckComboDelegate final : public QStyledItemDelegate
    {
    public:
        // The box is the delegate's QObject parent and deletes it, so the plain pointer to the box
        // does not outlive its target.
        explicit TCheckComboDelegate(TCheckComboBox* box)
            : QStyledItemDelegate(box)
            , FBox(box)
        {}

        void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
        {
            // A handler replaces the whole drawing of the item, check box included; nothing is
            // painted beneath it.
            if (const auto handler = FBox->DrawItemHandler()) {
                handler(painter, option, index.row());
                return;
            }
            QStyledItemDelegate::paint(painter, option, index);
        }

    protected:
        // The base class fills in the item's own text first, so the override has to come after it.
        // QStyledItemDelegate also calls this for its size hint, so items are measured by the text
        // they show.
        void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
        {
            QStyledItemDelegate::initStyleOption(option, index);
            option->text = FBox->ListText(index.row());
            // Items are made checkable on insertion whatever the mode, so the indicator has to be
            // taken away here for a single-choice list.
            if (!FBox->CheckCombo()) {
                option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
            }
        }

    private:
        TCheckComboBox* FBox;
    };

    // A number in a flag list; 0 when it is no number.
    int FlagOf(const QString& text)
    {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok ? value : 0;
    }
} // namespace

TCheckComboBox::TCheckComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setItemDelegate(new TCheckComboDelegate(this));
    // Mouse events of the list arrive at the view's viewport and not at the view itself, so the
    // filter is installed there.
    view()->viewport()->installEventFilter(this);
    // In check mode the current index says nothing about the marks, so its changes are ignored.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!FCheckCombo) {
            UpdateText();
        }
    });
    // Gives each new item an explicit unchecked state, without which the style would have no check
    // box to draw. The signal is that of the model present at construction.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        for (int i = first; i <= last; ++i) {
            if (auto* item = qobject_cast<QStandardItemModel*>(model())->item(i)) {
                item->setCheckable(true);
                item->setData(Qt::Unchecked, Qt::CheckStateRole);
            }
        }
    });
}

bool TCheckComboBox::AutoWidth() const
{
    return FAutoWidth;
}

void TCheckComboBox::SetAutoWidth(bool value)
{
    FAutoWidth = value;
}

QString TCheckComboBox::Caption() const
{
    return FCaption;
}

// The caption is not stored as given: it selects items by their text, and UpdateText rebuilds it
// from those found. Names that match no item therefore vanish from it.
void TCheckComboBox::SetCaption(const QString& caption)
{
    SetText(caption, false);
}

bool TCheckComboBox::CheckCombo() const
{
    return FCheckCombo;
}

// The marks stay in the model when the mode changes, so switching check mode off and on again
// brings the earlier selection back.
void TCheckComboBox::SetCheckCombo(bool value)
{
    if (FCheckCombo != value) {
        FCheckCombo = value;
        UpdateText();
    }
}

QString TCheckComboBox::DefaultValue() const
{
    return FDefaultValue;
}

void TCheckComboBox::SetDefaultValue(const QString& value)
{
    FDefaultValue = value;
}

bool TCheckComboBox::DisplayValues() const
{
    return FDisplayValues;
}

void TCheckComboBox::SetDisplayValues(bool value)
{
    FDisplayValues = value;
    UpdateText();
}

int TCheckComboBox::SelectedCount() const
{
    return FSelectedCount;
}

QString TCheckComboBox::Value() const
{
    return FValue;
}

void TCheckComboBox::SetValue(const QString& value)
{
    SetText(value, true);
}

QStringList TCheckComboBox::Values() const
{
    return FValues;
}

// Only stored: Value() keeps its old text until the next UpdateText. Set the list before calling
// SetValue, which looks the items up in it.
void TCheckComboBox::SetValues(const QStringList& values)
{
    FValues = values;
}

bool TCheckComboBox::ValuesAreFlags() const
{
    return FValuesAreFlags;
}

void TCheckComboBox::SetValuesAreFlags(bool value)
{
    FValuesAreFlags = value;
}

void TCheckComboBox::SetOnAggregate(TCheckComboAggregateEvent handler)
{
    FOnAggregate = std::move(handler);
}

void TCheckComboBox::SetOnDrawItem(TDrawItemEvent handler)
{
    FOnDrawItem = std::move(handler);
}

TCheckComboBox::TDrawItemEvent TCheckComboBox::DrawItemHandler() const
{
    return FOnDrawItem;
}

bool TCheckComboBox::GetChecked(int index) const
{
    return index >= 0 && index < count() && itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked;
}

// Changes the mark without updating the text or emitting Change, so that callers can alter several
// items and finish once. The result tells whether anything changed; an index out of range counts
// as no change.
bool TCheckComboBox::StoreChecked(int index, bool checked)
{
    if (index < 0 || index >= count() || GetChecked(index) == checked) {
        return false;
    }
    setItemData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    return true;
}

void TCheckComboBox::SetChecked(int index, bool checked)
{
    if (StoreChecked(index, checked)) {
        UpdateText();
        emit Change();
        view()->update();
    }
}

void TCheckComboBox::SetAll(bool checked)
{
    bool changed = false;
    for (int i = 0; i < count(); ++i) {
        // StoreChecked stands first on purpose: with the operands swapped, the short-circuit would
        // skip every item after the first change.
        changed = StoreChecked(i, checked) || changed;
    }
    if (changed) {
        UpdateText();
        emit Change();
    }
}

void TCheckComboBox::Clear()
{
    clear();
    FValues.clear();
    UpdateText();
}

// Items beyond the end of the value list share the default value, so the list may be shorter than
// the items.
QString TCheckComboBox::ItemValue(int index) const
{
    return index < FValues.size() ? FValues.at(index) : FDefaultValue;
}

QString TCheckComboBox::ListText(int index) const
{
    return FDisplayValues ? ItemValue(index) : itemText(index);
}

QString TCheckComboBox::DisplayText() const
{
    return FDisplayValues ? FValue : FCaption;
}

// Turns a text into a selection, comparing with item values or item texts according to isValue. In
// check mode all marks are cleared first, so the text replaces the selection and does not add to
// it.
void TCheckComboBox::SetText(const QString& text, bool isValue)
{
    if (FCheckCombo) {
        for (int i = 0; i < count(); ++i) {
            StoreChecked(i, false);
        }
        if (isValue && FValuesAreFlags) {
            const int wanted = FlagOf(text);
            for (int i = 0; i < count(); ++i) {
                const int flag = FlagOf(ItemValue(i));
                // An item is checked when it shares a bit with the wanted number: 5 checks the
                // flags 1 and 4 but not 2. Zero shares no bit with anything, so an item with flag
                // 0 is matched separately, and only when 0 is wanted.
                StoreChecked(i, (wanted & flag) != 0 || (wanted == 0 && flag == 0));
            }
        } else {
            const QStringList parts = text.split(QLatin1Char(','));
            for (const QString& part : parts) {
                // Blanks around the commas are ignored, and each part checks the first item that
                // matches it. An item whose own text contains a comma cannot be found this way.
                const QString element = part.trimmed();
                for (int i = 0; i < count(); ++i) {
                    if ((isValue ? ItemValue(i) : itemText(i)) == element) {
                        SetChecked(i, true);
                        break;
                    }
                }
            }
        }
    } else {
        int found = -1;
        for (int i = 0; i < count() && found < 0; ++i) {
            if ((isValue ? ItemValue(i) : itemText(i)) == text) {
                found = i;
            }
        }
        // Without a match this is -1, which clears the selection and leaves caption and value
        // empty.
        setCurrentIndex(found);
    }
    // Needed even after setCurrentIndex, which emits no signal when the index stays the same.
    UpdateText();
}

// Rebuilds all three derived fields from nothing, so it can be called at any time and repeated
// without harm. It does not emit Change; that is left to the callers.
void TCheckComboBox::UpdateText()
{
    FSelectedCount = 0;
    FValue.clear();
    FCaption.clear();
    if (FCheckCombo) {
        int flags = 0;
        for (int i = 0; i < count(); ++i) {
            if (!GetChecked(i)) {
                continue;
            }
            if (FSelectedCount > 0) {
                FCaption += QLatin1Char(',');
                if (!FOnAggregate) {
                    FValue += QLatin1Char(',');
                }
            }
            FCaption += itemText(i);
            if (!FOnAggregate) {
                FValue += ItemValue(i);
                if (FValuesAreFlags) {
                    // The flags are combined with OR, so checked items with 1 and 4 give 5, and
                    // two items sharing a bit do not count it twice. The number later replaces the
                    // comma list collected above.
                    flags |= FlagOf(ItemValue(i));
                }
            }
            ++FSelectedCount;
        }
        if (FValuesAreFlags) {
            FValue = QString::number(flags);
        } else if (FOnAggregate) {
            FOnAggregate(this, FValue);
        }
    } else if (currentIndex() >= 0) {
        FCaption = itemText(currentIndex());
        // In single-choice mode the values are used only when there is exactly one for each item;
        // with any other number the default value applies.
        FValue = FValues.size() == count() ? FValues.at(currentIndex()) : FDefaultValue;
    }
    update();
}

void TCheckComboBox::ToggleItem(int index)
{
    SetChecked(index, !GetChecked(index));
}

bool TCheckComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (FCheckCombo && watched == view()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const QModelIndex index = view()->indexAt(mouse->position().toPoint());
                if (index.isValid()) {
                    view()->setCurrentIndex(index);
                    ToggleItem(index.row());
                }
                // The press is swallowed even beside an item, so the list does not act on a left
                // click itself.
                return true;
            }
        }
        // The release would close the list: swallow it so that several items can be checked in one go.
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TCheckComboBox::keyPressEvent(QKeyEvent* event)
{
    if (FCheckCombo && event->key() == Qt::Key_Space && view()->isVisible()) {
        // Without a current item the row is -1; GetChecked then gives false and StoreChecked
        // refuses the index, so nothing happens.
        ToggleItem(view()->currentIndex().row());
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TCheckComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    UpdateText();
}

void TCheckComboBox::showPopup()
{
    if (FAutoWidth) {
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const int checkWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 6;
        QFont font = this->font();
        font.setWeight(font.bold() ? QFont::Bold : QFont::Normal);
        const QFontMetrics metrics(font);
        // Starting from the box's own width keeps the list at least as wide as the box. With a
        // width of 200, a scroll bar of 16 and an item needing 200 with its check box, widest goes
        // from 168 to 200 and the list gets 232.
        int widest = width() - 2 * scrollBar;
        for (int i = 0; i < count(); ++i) {
            widest = std::max(widest, metrics.horizontalAdvance(ListText(i)) + checkWidth);
        }
        view()->setMinimumWidth(widest + 2 * scrollBar);
    }
    QComboBox::showPopup();
}

void TCheckComboBox::hidePopup()
{
    QComboBox::hidePopup();
    UpdateText();
}

void TCheckComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // QComboBox would show the current item's text and icon here; both are replaced so that the
    // closed box shows the combined selection.
    option.currentText = DisplayText();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
