/*
 * Watches the events of the whole application for a message box being shown and, from a zero
 * timer, clicks the button that the answer function names for it.
 */
#include "tests/shell/ui/BoxAnswers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

TBoxAnswers::TBoxAnswers(TAnswer answer)
    : FAnswer(std::move(answer))
{
    qApp->installEventFilter(this);
}

TBoxAnswers::~TBoxAnswers()
{
    qApp->removeEventFilter(this);
}

bool TBoxAnswers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* shown = qobject_cast<QMessageBox*>(watched)) {
            // Answered once its own loop runs.
            QPointer<QMessageBox> box = shown;
            // The box may be deleted or closed before the timer fires, hence the QPointer and the
            // visibility check. With this as context, the shot is dropped if the answering object
            // goes first.
            QTimer::singleShot(0, this, [this, box] {
                if (box != nullptr && box->isVisible()) {
                    if (QAbstractButton* button = box->button(FAnswer(*box))) {
                        button->click();
                    } else {
                        // The box lacks the named button; rejecting it ends its loop, which would
                        // otherwise wait for ever.
                        box->reject();
                    }
                }
            });
        }
    }
    // The event is only observed and goes on to the box.
    return false;
}
