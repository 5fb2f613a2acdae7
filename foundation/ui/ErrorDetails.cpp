/*
 * Turns exceptions into message boxes. Both ShowException overloads and ShowErrorDetails test for
 * a lost connection first and hand it to ShowConnectionLost, so the plain box appears only for
 * other errors. ShowErrorsOf feeds what it catches into the same path.
 */
#include "foundation/ui/ErrorDetails.h"

#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"
#include "foundation/ui/ConnectionLost.h"
#include "foundation/ui/MessageBox.h"

QString ExceptionText(const std::exception& e)
{
    // The pointer form of dynamic_cast yields null for a foreign exception instead of throwing,
    // which leads to what(), read in the local 8-bit encoding.
    if (const auto* own = dynamic_cast<const ETwError*>(&e)) {
        return own->Message();
    }
    return QString::fromLocal8Bit(e.what());
}

void ShowErrorDetails(const QString& msg, const std::exception* e)
{
    // No parent: the box is centred on the screen.
    if (e == nullptr) {
        TMessageBox::Show(nullptr, QMessageBox::Critical, QString(), msg, QMessageBox::Ok);
        return;
    }
    if (IsConnectionLost(*e)) {
        ShowConnectionLost(*e);
        return;
    }
    const QString text = msg + QStringLiteral("\n\nDo you want to see the details of this problem ?");
    // Any answer but Yes ends here, with the exception's text left unshown.
    if (TMessageBox::Show(nullptr, QMessageBox::Critical, QString(), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes) {
        ShowException(*e);
    }
}

void ShowException(const std::exception& e)
{
    if (IsConnectionLost(e)) {
        ShowConnectionLost(e);
        return;
    }
    TMessageBox::Show(nullptr, QMessageBox::Critical, QString(), ExceptionText(e), QMessageBox::Ok);
}

void ShowException(QWidget* parent, const std::exception& e)
{
    if (IsConnectionLost(e)) {
        ShowConnectionLost(e);
        return;
    }
    TMessageBox::Error(parent, ExceptionText(e));
}

void ShowErrorsOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}
