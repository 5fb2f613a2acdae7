/*
 * Keeps a number as the text of a line edit: Value parses the text, and SetValue clamps, formats
 * and writes it back. Arrow keys and the button pair both end in UpClick or DownClick, which read,
 * add or subtract the increment and write. Typed characters are filtered one at a time, so the
 * whole text is put in order only by the Value and SetValue round trip on Enter, on loss of focus
 * or at a step. TextChanged remembers the last non-empty text, which stands in while the box is
 * empty.
 */
#include "foundation/ui/RTSpinEdit.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMenu>

#include "foundation/FloatPattern.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/RTSpinButton.h"

namespace
{
    constexpr int ButtonWidth = 15;
}

TRTSpinEdit::TRTSpinEdit(QWidget* parent)
    : QLineEdit(parent)
    , FButton(new TRTSpinButton(this))
{
    FButton->resize(ButtonWidth, 17);
    // A press on the button pair puts the focus into this edit, so typing can go on after a step.
    FButton->SetFocusControl(this);
    FButton->setCursor(Qt::ArrowCursor);
    connect(FButton, &TRTSpinButton::UpClick, this, [this] { UpClick(); });
    connect(FButton, &TRTSpinButton::DownClick, this, [this] { DownClick(); });
    // Must be connected before the setText below, which through TextChanged gives FPreviousText
    // its first value, "0".
    connect(this, &QLineEdit::textChanged, this, &TRTSpinEdit::TextChanged);
    // Keeps the text from running under the button.
    setTextMargins(0, 0, ButtonWidth + 2, 0);
    setText(QStringLiteral("0"));
    LayoutButton();
}

// An empty box reads as FPreviousText, and that text passes through FOnGetValue as well. Text that
// does not parse in the default locale, such as "1-2", yields FMinValue.
double TRTSpinEdit::Value() const
{
    QString text = this->text();
    if (text.isEmpty()) {
        text = FPreviousText;
    }
    if (FOnGetValue) {
        FOnGetValue(text);
    }
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    return ok ? value : FMinValue;
}

// Two decimals give the pattern "0.00", none gives "0". FOnSetValue gets the formatted text last,
// so whatever it adds, a unit for example, FOnGetValue has to take off again or Value falls back
// to FMinValue.
void TRTSpinEdit::SetValue(double value)
{
    const int caret = cursorPosition();
    QString pattern = QStringLiteral("0");
    if (FDecimalPlaces > 0) {
        pattern += QLatin1Char('.') + QString(FDecimalPlaces, QLatin1Char('0'));
    }
    QString newText = FormatFloatPattern(CheckValue(value), pattern);
    if (FOnSetValue) {
        FOnSetValue(newText);
    }
    setText(newText);
    // setText moves the caret to the end; putting it back lets the user step while the caret stays
    // in place.
    setCursorPosition(caret);
}

// Equal bounds of whatever value switch the clamping off. With 0 and 10, a step from 10 to 11
// comes back as 10.
double TRTSpinEdit::CheckValue(double value) const
{
    if (FMaxValue != FMinValue) {
        if (value < FMinValue) {
            return FMinValue;
        }
        if (value > FMaxValue) {
            return FMaxValue;
        }
    }
    return value;
}

int TRTSpinEdit::DecimalPlaces() const
{
    return FDecimalPlaces;
}

void TRTSpinEdit::SetDecimalPlaces(int places)
{
    if (places != FDecimalPlaces) {
        FDecimalPlaces = places;
        // The number is kept as text, so it is read and written again to show the new count of
        // decimals.
        SetValue(Value());
    }
}

double TRTSpinEdit::Increment() const
{
    return FIncrement;
}

void TRTSpinEdit::SetIncrement(double increment)
{
    FIncrement = increment;
}

double TRTSpinEdit::MinValue() const
{
    return FMinValue;
}

void TRTSpinEdit::SetMinValue(double value)
{
    // Does not touch the text; a new bound takes effect at the next SetValue.
    FMinValue = value;
}

double TRTSpinEdit::MaxValue() const
{
    return FMaxValue;
}

void TRTSpinEdit::SetMaxValue(double value)
{
    FMaxValue = value;
}

bool TRTSpinEdit::EditorEnabled() const
{
    return FEditorEnabled;
}

void TRTSpinEdit::SetEditorEnabled(bool enabled)
{
    FEditorEnabled = enabled;
}

bool TRTSpinEdit::AutoSelect() const
{
    return FAutoSelect;
}

void TRTSpinEdit::SetAutoSelect(bool autoSelect)
{
    FAutoSelect = autoSelect;
}

void TRTSpinEdit::SetOnGetValue(TRTSpinValueEvent handler)
{
    FOnGetValue = std::move(handler);
}

void TRTSpinEdit::SetOnSetValue(TRTSpinValueEvent handler)
{
    FOnSetValue = std::move(handler);
}

TRTSpinButton* TRTSpinEdit::Button() const
{
    return FButton;
}

// Judges a single character, not its place in the text, so a second sign or decimal point passes
// here. With the editor disabled, control characters other than backspace still pass.
bool TRTSpinEdit::IsValidChar(QChar key) const
{
    const bool control = key.unicode() < 32;
    if (!FEditorEnabled) {
        return control && key != QChar(0x08);
    }
    return control || key == QLatin1Char('+') || key == QLatin1Char('-')
           || (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || QString(key) == QLocale().decimalPoint();
}

// A step from the buttons and one from the Up key both come here. ButtonClick follows even when
// the clamp left the value as it was.
void TRTSpinEdit::UpClick()
{
    if (isReadOnly()) {
        TMessageBox::Beep();
    } else {
        SetValue(Value() + FIncrement);
    }
    emit ButtonClick(false);
}

void TRTSpinEdit::DownClick()
{
    if (isReadOnly()) {
        TMessageBox::Beep();
    } else {
        SetValue(Value() - FIncrement);
    }
    emit ButtonClick(true);
}

bool TRTSpinEdit::CanCutOrPaste() const
{
    return FEditorEnabled && !isReadOnly();
}

void TRTSpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up) {
        UpClick();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down) {
        DownClick();
        event->accept();
        return;
    }
    // Handled ahead of the character filter, which lets Ctrl combinations through. Pasted text is
    // not filtered; Value deals with it when it is next read.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        if (CanCutOrPaste()) {
            QLineEdit::keyPressEvent(event);
        } else {
            event->accept();
        }
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The text is normalised before the base class sees the key, so slots on returnPressed and
        // editingFinished read the final value.
        SetValue(Value());
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Keys that produce a character go through the character filter; the editing keys (arrows, Home, Delete...)
    // carry no printable text and take the normal path.
    const QString text = event->text();
    const bool editingKey = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar key = event->key() == Qt::Key_Backspace ? QChar(0x08) : text.front();
        if (!IsValidChar(key)) {
            TMessageBox::Beep();
            event->accept();
            return;
        }
    } else if (editingKey && !FEditorEnabled) {
        // Reached by Ctrl+Backspace, for example, which skips the filter above because of its
        // modifier.
        TMessageBox::Beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TRTSpinEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The caller owns the standard menu; exec blocks until it closes, so it can be freed on
    // return.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (!CanCutOrPaste()) {
        for (QAction* action : menu->actions()) {
            // Qt gives its standard actions these object names, which do not change with the
            // language as the captions do.
            const QString name = action->objectName();
            if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-paste")) {
                action->setEnabled(false);
            }
        }
    }
    menu->exec(event->globalPos());
}

void TRTSpinEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A click should place the caret, not select. Presses on the button pair also hand over focus
    // with the mouse reason, so they leave the selection alone.
    if (FAutoSelect && event->reason() != Qt::MouseFocusReason) {
        selectAll();
    }
}

void TRTSpinEdit::focusOutEvent(QFocusEvent* event)
{
    // Done before the base class emits editingFinished, so its slots see the clamped and formatted
    // text.
    SetValue(Value());
    QLineEdit::focusOutEvent(event);
}

void TRTSpinEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    LayoutButton();
}

void TRTSpinEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        LayoutButton();
    }
}

void TRTSpinEdit::LayoutButton()
{
    // Never lower than one line of the smaller of the system and own font, with the frame.
    const int systemHeight = QFontMetrics(QFont()).height();
    const int ownHeight = fontMetrics().height();
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // With font heights of 16 and 20 and a frame of 2 this is 16 + 8 + 1 = 25.
    const int minimum = std::min(systemHeight, ownHeight) + 4 * frame + 1;
    setMinimumHeight(minimum);
    if (height() < minimum) {
        // Comes back here through resizeEvent, which then places the button at the new height.
        resize(width(), minimum);
        return;
    }
    FButton->setGeometry(width() - ButtonWidth - frame, frame, ButtonWidth, height() - 2 * frame);
}

void TRTSpinEdit::TextChanged(const QString& text)
{
    // Going from "5" to empty and back to "5" reports nothing, as FPreviousText is still "5".
    if (!text.isEmpty() && text != FPreviousText) {
        FPreviousText = text;
        emit Change();
    }
}
