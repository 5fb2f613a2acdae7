#include "data/RowIdentity.h"

#include "platform/sql/SqlDialect.h"

QString RowIdentityExpression(const ISqlDialect& dialect)
{
    switch (dialect.Kind()) {
    case TSqlDialectKind::skSQLite:
        return QStringLiteral("rowid");
    case TSqlDialectKind::skPostgreSQL:
        return QStringLiteral("ctid");
    }
    return QStringLiteral("rowid");
}
