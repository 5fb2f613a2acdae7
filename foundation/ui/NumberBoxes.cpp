/*
 * Marks line edits as number boxes through a dynamic property, checks their text and brings a
 * faulty one into view. A window can ask FirstUnreadableNumberBox for a box and pass it to
 * FocusControl, since the search also covers boxes on hidden pages.
 */
#include "foundation/ui/NumberBoxes.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

#include "foundation/NumberFormat.h"
#include "foundation/ui/NumberKeyFilter.h"
#include "foundation/ui/TwFloatEdit.h"

namespace
{
    constexpr char NumberBoxProperty[] = "vtNumberBox";
} // namespace

void MakeNumberBox(QLineEdit* box)
{
    // The box is the filter's parent and so deletes it with itself.
    box->installEventFilter(new TNumberKeyFilter(box));
    MarkNumberBox(box);
}

void MarkNumberBox(QLineEdit* box)
{
    box->setProperty(NumberBoxProperty, true);
}

bool NumberBoxReadable(const QLineEdit* box)
{
    // Blanks alone are text all the same, and no number.
    if (box->text().isEmpty()) {
        return true;
    }
    // Blanks around a number are allowed: " 12 " is checked as "12".
    const QString text = box->text().trimmed();
    if (text == QLatin1String("-") && qobject_cast<const TTwFloatEdit*>(box) != nullptr) {
        return true;
    }
    return UserFloatNumber(text).has_value();
}

QLineEdit* FirstUnreadableNumberBox(const QWidget* window)
{
    const auto boxes = window->findChildren<QLineEdit*>();
    for (QLineEdit* box : boxes) {
        if (box->property(NumberBoxProperty).toBool() && box->isEnabled() && !NumberBoxReadable(box)) {
            return box;
        }
    }
    return nullptr;
}

void FocusControl(QWidget* control)
{
    // The walk goes on to the top, so with nested tabs each enclosing page is made current, the
    // innermost first. Focus comes last, when the control's page is in front.
    for (QWidget* page = control; page != nullptr; page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (stack == nullptr) {
            continue;
        }
        // A tab widget's pages sit in its own stack, which follows the tab bar.
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
            tabs->setCurrentWidget(page);
        } else {
            stack->setCurrentWidget(page);
        }
    }
    control->setFocus();
}
