/*
 * Decides for each key press whether the watched control gets to see it: returning true swallows
 * the key, returning false lets it through.
 */
#include "foundation/ui/NumberKeyFilter.h"

#include <utility>

#include <QKeyEvent>

#include "foundation/ui/ControlHelpers.h"

TNumberKeyFilter::TNumberKeyFilter(QObject* parent, TActive active)
    : QObject(parent)
    , FActive(std::move(active))
{}

bool TNumberKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || (FActive && !FActive())) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        return false;
    }
    QChar typed = text.front();
    // Codes below 32 pass, such as Tab (9), except Backspace (8), which is left to FilterNumberKey
    // to judge.
    if (typed.unicode() < 32 && typed != QChar(0x08)) {
        return false;
    }
    return !FilterNumberKey(typed);
}
