#pragma once

#include <QObject>
#include <QString>

#include "foundation/Exceptions.h"

// A legacy Paradox bank operation that this platform does not offer.
class ELegacyBankError : public ETwError
{
public:
    using ETwError::ETwError;
};

// The legacy bank database of Paradox tables. Those tables are read only by the conversion (see
// conversion/); the operations that worked on them in place are not supported on this platform and raise
// ELegacyBankError, so that a bank model bound to the legacy database fails with a clear message.
class TdmBNMain final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdmBNMain)

public:
    explicit TdmBNMain(QObject* parent = nullptr);
    ~TdmBNMain() override;

    static TdmBNMain* Instance();

    // A status text for progress messages (the caller's status bar text, kept here).
    QString StatusBar() const;
    void SetStatusBar(const QString& text);

    void SetSession(const QString& sessionName);
    void SetPrivateDir();
    void PackTable(const QString& tableName);
    // Saves the pending changes of the module's legacy tables: there are none here, so it does nothing.
    void FlushTables();

private:
    QString FStatusBar;
};
