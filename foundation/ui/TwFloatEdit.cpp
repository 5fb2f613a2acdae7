/*
 * Holds a real number as text: SetValue writes it through the display pattern, and Value parses it
 * back by the default locale. The key filter keeps most wrong characters from being typed, but
 * pasted text does not pass it, so Value still has to handle text that is no number.
 */
#include "foundation/ui/TwFloatEdit.h"

#include <cmath>

#include <QKeyEvent>
#include <QLocale>

#include "foundation/FloatPattern.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/NumberBoxes.h"

TTwFloatEdit::TTwFloatEdit(QWidget* parent)
    : QLineEdit(parent)
{
    MarkNumberBox(this);
    SetValue(FDefaultValue);
}

double TTwFloatEdit::Value() const
{
    const QString text = this->text();
    if (text.isEmpty() || text == QLatin1String("-")) {
        return FDefaultValue;
    }
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    if (!ok) {
        // Unreadable text is reported on each call, and the caller then gets the default value.
        TMessageBox::Error(nullptr,
                           QStringLiteral("EConvertError\n'%1' is not a valid floating point value").arg(text));
        return FDefaultValue;
    }
    return value;
}

void TTwFloatEdit::SetValue(double value)
{
    setText(std::isnan(value) ? QString() : FormatFloatPattern(value, FFormat));
}

double TTwFloatEdit::DefaultValue() const
{
    return FDefaultValue;
}

// Does not change the text shown.
void TTwFloatEdit::SetDefaultValue(double value)
{
    FDefaultValue = value;
}

QString TTwFloatEdit::Format() const
{
    return FFormat;
}

// Used from the next SetValue on; the present text is not formatted again.
void TTwFloatEdit::SetFormat(const QString& format)
{
    FFormat = format;
}

void TTwFloatEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar key = text.front();
    const QString separator = QLocale().decimalPoint();
    // Codes below 32 are control keys such as Backspace (8) and Enter (13), which the edit box
    // must still receive.
    bool accepted = key.unicode() < 32 || key == QLatin1Char('+') || key == QLatin1Char('-')
                    || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
    if (QString(key) == separator) {
        // A second separator is refused even when the first one is selected and would be replaced.
        accepted = !this->text().contains(separator);
    }
    if (!accepted) {
        TMessageBox::Beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
