/*
 * Sizes grid columns and group boxes from their current geometry, and keeps number edits and focus
 * changes in check. The routines work independently of one another. What must outlast a call is
 * held by the widget itself: the last valid number is a property of the edit, and each signal
 * connection ends with the control it serves.
 */
#include "foundation/ui/ControlHelpers.h"

#include <cmath>

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QTableView>

#include "foundation/Exceptions.h"

void SetGridColumnWidths(QTableView* grid, const QList<float>& fractions, bool onlyWhenScrollBar)
{
    // A grid without a model counts as having no columns, so any list of fractions passes the
    // check and no width is set.
    const int columns = grid->model() != nullptr ? grid->model()->columnCount() : 0;
    if (fractions.size() < columns) {
        throw EConvertError(QStringLiteral("SetGridColumnWidths: a fraction is needed for every column."));
    }
    int available = grid->width() - 2 * grid->frameWidth();
    if (grid->verticalHeader()->isVisible()) {
        available -= grid->verticalHeader()->width();
    }
    const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    if (!onlyWhenScrollBar || grid->verticalScrollBar()->isVisible()) {
        available -= scrollBar;
    }
    constexpr int gridLine = 1;
    int rest = available - 2 * gridLine;
    int restColumn = -1;
    // Going from last to first leaves restColumn at the first column whose fraction is 0. With 400
    // pixels available and fractions 0.5, 0.25 and 0, the rest is 400 - 2 - 3 * 2 - 200 - 100 =
    // 92.
    for (int col = columns - 1; col >= 0; --col) {
        rest -= 2 * gridLine;
        if (fractions.at(col) != 0) {
            const int width = int(std::lround(fractions.at(col) * available));
            grid->setColumnWidth(col, width);
            rest -= width;
        } else {
            restColumn = col;
        }
    }
    if (restColumn >= 0) {
        grid->setColumnWidth(restColumn, std::max(0, rest));
    }
}

void ValidatePositiveIntEdit(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        if (text.isEmpty()) {
            return;
        }
        bool ok = false;
        const int value = text.toInt(&ok);
        // A number too large for an int fails the conversion and is put back like any other wrong
        // text.
        if (ok && value > 0) {
            edit->setProperty("lastValidNumber", value);
            return;
        }
        const int remembered = edit->property("lastValidNumber").toInt();
        // Setting the text raises textChanged once more, now with a valid number, which ends the
        // recursion. After "12", typing "12a" brings back 12; with nothing remembered the property
        // reads as 0 and gives 1.
        edit->setText(QString::number(remembered < 2 ? 1 : remembered));
    });
}

void SetControlsEnabled(QWidget* control, bool enabled)
{
    // Only the controls on the control's own window: a dialog or preview opened over it is its child object too, but a
    // window of its own whose controls keep the state their window gave them.
    const QWidget* window = control->window();
    const auto children = control->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (child->window() == window) {
            child->setEnabled(enabled);
        }
    }
    control->setEnabled(enabled);
}

void FitGroupBoxHeight(QGroupBox* box, int margin)
{
    int lowest = 0;
    const auto children = box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget* child : children) {
        // isHidden, unlike isVisible, does not depend on the box being on screen, so the height
        // can be worked out before the window is shown.
        if (!child->isHidden()) {
            lowest = std::max(lowest, child->geometry().bottom() + 1);
        }
    }
    box->resize(box->width(), margin + lowest);
}

namespace
{
    bool IsAsciiDigit(QChar key)
    {
        return key >= QLatin1Char('0') && key <= QLatin1Char('9');
    }
} // namespace

void FilterIntegerKey(QChar& key)
{
    if (key != QChar(0x08) && key != QLatin1Char('-') && !IsAsciiDigit(key)) {
        key = QChar(0);
    }
}

bool FilterNumberKey(QChar& key)
{
    const bool kept =
        key == QChar(0x08) || key == QLatin1Char('-') || IsAsciiDigit(key) || QString(key) == QLocale().decimalPoint();
    if (!kept) {
        key = QChar(0);
    }
    return kept;
}

void OnFocusLeft(QWidget* control, std::function<void()> handler)
{
    QObject::connect(qApp, &QApplication::focusChanged, control, [control, handler](QWidget* old, QWidget* now) {
        const auto inside = [control](const QWidget* widget) {
            return widget != nullptr && (widget == control || control->isAncestorOf(widget));
        };
        // The new widget is null when the whole application loses the focus, and the old one is
        // null when it comes back; neither runs the handler.
        if (now != nullptr && inside(old) && !inside(now)) {
            handler();
        }
    });
}

int GetTextWidth(const QString& text, const QFont& font)
{
    return QFontMetrics(font).horizontalAdvance(text);
}
