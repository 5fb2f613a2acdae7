/*
 * Writes the scripts CREATETABLES and DB0019 for SQLite and for PostgreSQL below the source folder
 * named on the command line. The schema code generates the texts and WriteScript stores them; the
 * exit code is 0 when all were written and 1 otherwise.
 */
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "platform/sql/SqlDialect.h"
#include "data/SchemaScript.h"

// Writes the schema scripts that come from the schema definition into resources/sql/<dialect>/ of the folder
// given as the argument (the source tree). Run it after changing data/SchemaDefinition.cpp.
namespace
{
    bool WriteScript(const QString& folder, const QString& name, const QString& text)
    {
        QDir().mkpath(folder);
        QSaveFile file(folder + u'/' + name + QStringLiteral(".sql"));
        // QSaveFile replaces the target only at commit, so a failed write leaves the former script
        // in place.
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(file.fileName()));
            return false;
        }
        return true;
    }
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: vt_write_schema_scripts <source folder>\n");
        return 1;
    }
    const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/resources/sql/");
    bool ok = true;
    for (const TSqlDialectKind kind : {TSqlDialectKind::skSQLite, TSqlDialectKind::skPostgreSQL}) {
        const ISqlDialect& dialect = SqlDialect(kind);
        const QString folder = root + dialect.Name();
        // WriteScript stands left of the &&, so the remaining scripts are still written after a
        // failure.
        ok = WriteScript(folder, QStringLiteral("CREATETABLES"), Schema::CreateTablesScript(dialect)) && ok;
        ok = WriteScript(folder, QStringLiteral("DB0019"), Schema::MissingValuesScript(dialect)) && ok;
    }
    return ok ? 0 : 1;
}
