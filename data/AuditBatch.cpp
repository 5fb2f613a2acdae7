/*
 * Turns each text into an insert through one statement that is prepared on the first Write and
 * reused, with the writer supplying columns and values.
 */
#include "data/AuditBatch.h"

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseErrors.h"
#include "data/Audit.h"

TAuditBatch::TAuditBatch(const TAudit* audit, const QSqlDatabase& connection)
    : FAudit(audit != nullptr && audit->Connection().isValid() ? audit : nullptr)
    , FConnection(connection)
    , FInsert(connection)
{}

bool TAuditBatch::Active() const
{
    return FAudit != nullptr;
}

void TAuditBatch::Write(const QString& text)
{
    if (FAudit == nullptr) {
        return;
    }
    const TAudit::TStatement values = FAudit->GetValues(text);
    WithDatabaseErrors([&] {
        if (!FPrepared) {
            PrepareSql(FInsert,
                       QStringLiteral("INSERT INTO audit (%1)\nVALUES (%2)").arg(FAudit->GetFieldList(), values.Sql));
            // Set only after PrepareSql returns, so a failed preparation is tried again by the
            // next Write.
            FPrepared = true;
        }
        RunPreparedSql(FInsert, values.Values);
    });
}
