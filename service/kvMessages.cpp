/*
 * Sends message boxes to a replaceable presenter and moves user-facing work to the GUI thread.
 * Information and Question go ahead only when there is a widget application or a presenter set by
 * SetPresenter.
 */
#include "service/kvMessages.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>
#include <QThread>

namespace
{
    class TBoxPresenter final : public IkvMessagePresenter
    {
    public:
        void Information(QWidget* parent, const QString& text) override
        {
            QMessageBox::information(parent, QApplication::applicationDisplayName(), text);
        }

        bool Question(QWidget* parent, const QString& caption, const QString& text) override
        {
            return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        }
    };

    TBoxPresenter BoxPresenter;
    // Null stands for BoxPresenter. Only the pointer is kept, so a presenter must outlive its time
    // here.
    IkvMessagePresenter* Presenter = nullptr;

    IkvMessagePresenter* CurrentPresenter()
    {
        return Presenter != nullptr ? Presenter : &BoxPresenter;
    }
} // namespace

void TkvMessages::SetPresenter(IkvMessagePresenter* presenter)
{
    Presenter = presenter;
}

void TkvMessages::Information(QWidget* parent, const QString& text)
{
    // A presenter that was set is used even without widgets; only the real boxes need a
    // QApplication. Otherwise the text goes to the log.
    if (!HasWidgets() && Presenter == nullptr) {
        qWarning().noquote() << text;
        return;
    }
    CurrentPresenter()->Information(parent, text);
}

bool TkvMessages::Question(QWidget* parent, const QString& caption, const QString& text)
{
    if (!HasWidgets() && Presenter == nullptr) {
        return false;
    }
    return CurrentPresenter()->Question(parent, caption, text);
}

void TkvMessages::OnGuiThread(std::function<void()> work)
{
    // Without an application object there is no GUI thread to hand the work to, so it is dropped.
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    if (IsGuiThread()) {
        work();
    } else {
        // The work runs when that thread's event loop reaches it, possibly after the caller has
        // returned, so it must not refer to the caller's locals.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    }
}

bool TkvMessages::IsGuiThread()
{
    return QCoreApplication::instance() != nullptr
           && QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool TkvMessages::HasWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}
