/*
 * Keeps a status text and a pointer to the most recently created living instance, while the calls
 * that would choose a session or private folder or pack a table all raise ELegacyBankError through
 * one helper.
 */
#include "data/dmBNMain.h"

namespace
{
    TdmBNMain* CurrentBNMain = nullptr;

    [[noreturn]] void NotSupported()
    {
        throw ELegacyBankError(
            QStringLiteral("Legacy Paradox bank databases are not supported on this platform; convert them first."));
    }
} // namespace

TdmBNMain::TdmBNMain(QObject* parent)
    : QObject(parent)
{
    CurrentBNMain = this;
}

TdmBNMain::~TdmBNMain()
{
    // A newer instance may have taken the pointer, and its registration must survive this
    // destructor.
    if (CurrentBNMain == this) {
        CurrentBNMain = nullptr;
    }
}

TdmBNMain* TdmBNMain::Instance()
{
    return CurrentBNMain;
}

QString TdmBNMain::StatusBar() const
{
    return FStatusBar;
}

void TdmBNMain::SetStatusBar(const QString& text)
{
    FStatusBar = text;
}

void TdmBNMain::SetSession(const QString&)
{
    NotSupported();
}

void TdmBNMain::SetPrivateDir()
{
    NotSupported();
}

void TdmBNMain::FlushTables() {}

void TdmBNMain::PackTable(const QString&)
{
    NotSupported();
}
