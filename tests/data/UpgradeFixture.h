#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "data/UpgradeDatabase.h"
#include "data/UpgradeInteraction.h"
#include "tests/support/DialectTest.h"

// An upgrade interaction that records what the upgrade showed and asked; its dialog presses Start at once.
class TRecordingInteraction final : public IUpgradeInteraction, public IUpgradeProgress
{
public:
    void Warning(const QString& text) override;
    // Recorded as its text, and its details as the next entry when it has any.
    void WarningList(const TRowListMessage& message) override;
    void ErrorDetails(const QString& text, const QString& details) override;
    bool LoginAdministrator(QSqlDatabase& db) override;
    bool RunDialog(TUpgradeDatabase& upgrade, const TUpgradeDialogSetup& setup) override;

    void SetText(const QString& text) override;
    QString Text() const override;
    void SetProgress(int position) override;
    void SetProgressMax(int maximum) override;
    void Done() override;

    bool LoginAnswer = true;
    int LoginCount = 0;
    int DialogCount = 0;
    bool Finished = false;
    TUpgradeDialogSetup Setup;
    QStringList Warnings;
    QStringList Texts;
    QList<int> Positions;
};

// A test on a fresh database of each dialect, with helpers to read and shape the version table.
class TUpgradeTest : public TestSupport::TDialectTest
{
protected:
    // Installs the current schema silently.
    void Install();
    // The rows of the version table as (module, version), ordered by module and version.
    QList<QPair<QString, int>> VersionRows();
    void AddVersionRow(const QString& module, int version);
    void DeleteVersionRows(int from, int to);
    bool HasVersion(int step);
    int Count(const QString& sql, const QVariantList& values = {});
    void Exec(const QString& sql, const QVariantList& values = {});

    TRecordingInteraction FInteraction;
};
