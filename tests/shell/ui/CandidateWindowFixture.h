#pragma once

#include <memory>

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// A database of the dialect (SQLite unless told) with the program's schema behind the main connection, and the
// examination and candidate data modules showing examination 5 (no rows yet); the program's main connection names
// the same database. A PostgreSQL database needs the test server.
class TCandidateWindowFixture final
{
public:
    explicit TCandidateWindowFixture(TSqlDialectKind kind = TSqlDialectKind::skSQLite);
    ~TCandidateWindowFixture();
    TCandidateWindowFixture(const TCandidateWindowFixture&) = delete;
    TCandidateWindowFixture& operator=(const TCandidateWindowFixture&) = delete;

    QSqlDatabase& Db();
    // Where the database is, for a second session of a test's own.
    const TSqlConnectionParams& Params() const;
    void Exec(const QString& sql, const QVariantList& values = {});
    QVariant Scalar(const QString& sql, const QVariantList& values = {});
    TdmOSCEData& Data();
    TdmOSCECandData& CandData();

    static constexpr int ExamNo = 5;

private:
    TestSupport::TTempHome FHome;
    TestSupport::TTestDatabase FDatabase;
    std::unique_ptr<TdmOSCEData> FData;
    std::unique_ptr<TdmOSCECandData> FCandData;
};

// Rows of a Qt Test data table, columns "kind" and "examiners": candidates and examiners on each dialect.
void AddDialectAndPersonRows();
