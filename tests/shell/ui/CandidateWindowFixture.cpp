/*
 * Sets up a database with the program's tables, points the data modules at it and registers a
 * second connection to the same database under the program's main name. Tests reach the database
 * through the first connection with Exec and Scalar. The destructor undoes this in the opposite
 * order, since the modules use connections that must outlive them.
 */
#include "tests/shell/ui/CandidateWindowFixture.h"

#include <utility>

#include <QTest>

#include "platform/sql/SqlExec.h"
#include "data/DatasetRoutines.h"
#include "data/SqlUtilities.h"
#include "data/dmOSCEADOData.h"

TCandidateWindowFixture::TCandidateWindowFixture(TSqlDialectKind kind)
    : FDatabase(kind)
{
    ExecuteSQLResource(FDatabase.Db(), QStringLiteral("CREATETABLES"));
    SetMainConnectionName(FDatabase.Db().connectionName());
    FData = std::make_unique<TdmOSCEData>();
    FData->SetConnection(FDatabase.Db().connectionName());
    FData->SetExamNo(ExamNo);
    FCandData = std::make_unique<TdmOSCECandData>();
    FCandData->SetConnection(FDatabase.Db().connectionName());
    FCandData->SetExamNo(ExamNo);
    // The session writes its audit lines on the program's main connection.
    QSqlDatabase main = QSqlDatabase::cloneDatabase(FDatabase.Db(), TdmOSCEADOData::dbOSCEMain());
    // A cloned connection starts closed. It stays registered under its name when this local handle
    // goes, until the destructor removes it.
    main.open();
}

TCandidateWindowFixture::~TCandidateWindowFixture()
{
    // The modules go before any connection does; FDatabase, a member, is destroyed only after this
    // body has run.
    FCandData.reset();
    FData.reset();
    QSqlDatabase::removeDatabase(TdmOSCEADOData::dbOSCEMain());
    // The name is process-wide state, so it is put back to Qt's default; a later test would
    // otherwise look for a connection that is gone.
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
}

QSqlDatabase& TCandidateWindowFixture::Db()
{
    return FDatabase.Db();
}

void TCandidateWindowFixture::Exec(const QString& sql, const QVariantList& values)
{
    ExecSql(FDatabase.Db(), sql, values);
}

const TSqlConnectionParams& TCandidateWindowFixture::Params() const
{
    return FDatabase.Params();
}

QVariant TCandidateWindowFixture::Scalar(const QString& sql, const QVariantList& values)
{
    return SqlScalar(FDatabase.Db(), sql, values);
}

TdmOSCEData& TCandidateWindowFixture::Data()
{
    return *FData;
}

TdmOSCECandData& TCandidateWindowFixture::CandData()
{
    return *FCandData;
}

// Makes four rows, two dialects by two kinds of person: "SQLite: examiners", for instance, carries
// skSQLite and true. Qt Test needs the columns before the first row.
void AddDialectAndPersonRows()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addColumn<bool>("examiners");
    for (const auto& [dialect, kind] :
         {std::pair {"SQLite", TSqlDialectKind::skSQLite}, std::pair {"PostgreSQL", TSqlDialectKind::skPostgreSQL}}) {
        QTest::addRow("%s: candidates", dialect) << kind << false;
        QTest::addRow("%s: examiners", dialect) << kind << true;
    }
}
