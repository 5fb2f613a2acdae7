/*
 * Sets up and tears down the surroundings of a report dialog test: home, globals, a SQLite
 * database serving as the main connection, and a table over three candidates. The main window is
 * only reset here; a test registers it afterwards.
 */
#include "tests/reporting/ui/CandidateTableFixture.h"

#include <QSqlDatabase>

#include "platform/sql/SqlExec.h"
#include "data/DatasetRoutines.h"
#include "data/SqlUtilities.h"
#include "model/MainWindowPort.h"

void TCandidateTableFixture::MakeCandidateTable()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    FGlobals = std::make_unique<TGlobals>();
    FGlobals->ExamSettings().CandLabel = QStringLiteral("Student");
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
    ExecuteSQLResource(FDatabase->Db(), QStringLiteral("CREATETABLES"));
    SetMainConnectionName(FDatabase->Db().connectionName());
    ExecSql(FDatabase->Db(),
            QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES "
                           "(1, 1, 'N1', 'Ann'), (1, 2, 'N2', 'Bob'), (1, 3, 'N3', 'Cid')"));
    FCands = std::make_unique<TtwTable>();
    FCands->SetTableName(QStringLiteral("cands"));
    // A fresh object drops the handlers and recorded statuses of the previous test.
    FWindow = TRecordingMainWindow();
    FWindow.ExamNo = 1;
}

void TCandidateTableFixture::CloseCandidateTable()
{
    // The window is unregistered first, and the table goes before the database it reads.
    SetMainWindowPort(nullptr);
    FCands.reset();
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
    FDatabase.reset();
    FGlobals.reset();
    FHome.reset();
}
