/*
 * Lets tests run database upgrades with nobody at the screen, and read or change the version table
 * those upgrades write. The recording object plays both roles an upgrade needs, interaction and
 * progress: RunDialog passes the object itself to DoUpgrade, and the progress calls land in lists
 * that a test reads afterwards. The test class hands its recorder over in Install, and its SQL
 * helpers all work on the current Db().
 */
#include "tests/data/UpgradeFixture.h"

#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "foundation/RowListMessage.h"

void TRecordingInteraction::Warning(const QString& text)
{
    Warnings.append(text);
}

void TRecordingInteraction::WarningList(const TRowListMessage& message)
{
    Warnings.append(RowListText(message));
    if (const QString details = RowListDetails(message); !details.isEmpty()) {
        Warnings.append(details);
    }
}

void TRecordingInteraction::ErrorDetails(const QString& text, const QString& details)
{
    Warnings.append(text + u' ' + details);
}

bool TRecordingInteraction::LoginAdministrator(QSqlDatabase&)
{
    ++LoginCount;
    return LoginAnswer;
}

bool TRecordingInteraction::RunDialog(TUpgradeDatabase& upgrade, const TUpgradeDialogSetup& setup)
{
    ++DialogCount;
    Setup = setup;
    // Done is what sets the flag, so clearing it here makes the result speak for this run and not
    // for an earlier dialog.
    Finished = false;
    upgrade.DoUpgrade(this);
    return Finished;
}

void TRecordingInteraction::SetText(const QString& text)
{
    Texts.append(text);
}

QString TRecordingInteraction::Text() const
{
    return Texts.isEmpty() ? QString() : Texts.last();
}

void TRecordingInteraction::SetProgress(int position)
{
    Positions.append(position);
}

void TRecordingInteraction::SetProgressMax(int) {}

void TRecordingInteraction::Done()
{
    Finished = true;
}

void TUpgradeTest::Install()
{
    ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent, nullptr, {}, {}, &FInteraction));
}

QList<QPair<QString, int>> TUpgradeTest::VersionRows()
{
    QSqlQuery query = ExecSql(Db(), QStringLiteral("SELECT module, version FROM version ORDER BY module, version"));
    QList<QPair<QString, int>> rows;
    while (query.next()) {
        rows.append({query.value(0).toString(), query.value(1).toInt()});
    }
    return rows;
}

void TUpgradeTest::AddVersionRow(const QString& module, int version)
{
    Exec(QStringLiteral("INSERT INTO version (module, version) VALUES (?, ?)"), {module, version});
}

void TUpgradeTest::DeleteVersionRows(int from, int to)
{
    // BETWEEN includes both ends: from 3 to 5 removes 3, 4 and 5. Rows of modules other than DB
    // stay.
    Exec(QStringLiteral("DELETE FROM version WHERE module = 'DB' AND version BETWEEN ? AND ?"), {from, to});
}

bool TUpgradeTest::HasVersion(int step)
{
    // Exactly one row counts as having the version; a duplicated step gives false, just as a
    // missing one does.
    return Count(QStringLiteral("SELECT COUNT(*) FROM version WHERE module = 'DB' AND version = ?"), {step}) == 1;
}

int TUpgradeTest::Count(const QString& sql, const QVariantList& values)
{
    return SqlScalar(Db(), sql, values).toInt();
}

void TUpgradeTest::Exec(const QString& sql, const QVariantList& values)
{
    ExecSql(Db(), sql, values);
}
