/*
 * Holds an installed database, the stored SQL scripts and the schema definition against each
 * other. The tests run per dialect install a fresh schema first, then read the catalogue back or
 * try how its columns compare and store values. The plain tests need no database: they compare the
 * script resources with what the definition generates and check that the definition agrees with
 * itself. A change to the definition therefore shows up here until the scripts are written anew.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "data/SchemaDefinition.h"
#include "data/SchemaScript.h"
#include "data/SqlUtilities.h"
#include "tests/data/UpgradeFixture.h"

namespace
{
    using Schema::TColumnType;

    // The type each dialect's catalogue reports for a column of the definition.
    QString CatalogueType(TSqlDialectKind kind, const Schema::TColumnDef& column)
    {
        const bool pg = kind == TSqlDialectKind::skPostgreSQL;
        switch (column.Type) {
        case TColumnType::ctInteger:
            return QStringLiteral("integer");
        case TColumnType::ctSmallInt:
        case TColumnType::ctBit:
            // PostgreSQL reports smallint for both types, so a mix-up of the two shows up on
            // SQLite alone, where bit keeps its own name.
            return pg                                  ? QStringLiteral("smallint")
                   : column.Type == TColumnType::ctBit ? QStringLiteral("bit")
                                                       : QStringLiteral("smallint");
        case TColumnType::ctFloat:
            return pg ? QStringLiteral("double precision") : QStringLiteral("float");
        case TColumnType::ctText:
            // The width is part of the type name on SQLite, where 100 gives varchar(100). On
            // PostgreSQL citext carries no width, so a wrong width is not noticed there.
            return pg ? QStringLiteral("citext") : QStringLiteral("varchar(%1)").arg(column.Width);
        case TColumnType::ctLongText:
            return pg ? QStringLiteral("citext") : QStringLiteral("text");
        case TColumnType::ctRichText:
        case TColumnType::ctBlob:
            return pg ? QStringLiteral("bytea") : QStringLiteral("blob");
        case TColumnType::ctDateTime:
            return pg ? QStringLiteral("timestamp(3) without time zone") : QStringLiteral("datetime");
        }
        // The switch has no default, so a compiler that checks enum switches can point out a new
        // column type. Until it gets a case, the empty text returned here fails the comparison
        // with the catalogue.
        return {};
    }

    class TSchemaTest : public TUpgradeTest
    {
    };

    TEST_P(TSchemaTest, CatalogueMatchesDefinitionColumnByColumn)
    {
        Install();
        QStringList tables = Dialect().UserTables(Db());
        QStringList expected = Schema::TableNames();
        // Both lists are brought to lower case and sorted, so neither the spelling nor the order
        // of the tables counts. Comparing whole lists then catches a table too many as well as one
        // missing.
        for (QStringList* list : {&tables, &expected}) {
            for (QString& name : *list) {
                name = name.toLower();
            }
            list->sort();
        }
        EXPECT_EQ(tables, expected);
        // The comparison above would still pass if the definition itself named this table, so its
        // absence is tested separately.
        EXPECT_FALSE(Dialect().TableExists(Db(), QStringLiteral("examsubtest")));

        for (const Schema::TTableDef& table : Schema::Tables()) {
            // A retired table stays in the definition, but its columns and indexes are not looked
            // up in the catalogue.
            if (table.Retired) {
                continue;
            }
            const QList<TSqlColumnFact> columns = Dialect().TableColumns(Db(), QLatin1String(table.Name));
            // Stops the test on a mismatch, because the loop uses the catalogue's positions to
            // index the definition's columns and could read past their end.
            ASSERT_EQ(columns.size(), qsizetype(table.Columns.size())) << table.Name;
            for (qsizetype i = 0; i < columns.size(); ++i) {
                const Schema::TColumnDef& def = table.Columns[size_t(i)];
                const TSqlColumnFact& fact = columns.at(i);
                const QString where = QStringLiteral("%1.%2").arg(QLatin1String(table.Name), QLatin1String(def.Name));
                // The catalogue's name is not lowered here, unlike the table names above: the
                // dialect has to report columns in lower case, and in the order of the definition.
                EXPECT_EQ(fact.Name, QString::fromLatin1(def.Name).toLower()) << qPrintable(where);
                EXPECT_EQ(fact.Type, CatalogueType(Kind(), def)) << qPrintable(where);
                // SQLite reports an INTEGER PRIMARY KEY as nullable although it never holds NULL.
                if (!(def.Identity && Kind() == TSqlDialectKind::skSQLite)) {
                    // An identity column counts as not nullable even where the definition does not
                    // say NotNull.
                    EXPECT_EQ(fact.Nullable, !(def.NotNull || def.Identity)) << qPrintable(where);
                }
            }
            for (const Schema::TIndexDef& index : table.Indexes) {
                EXPECT_TRUE(Dialect().IndexExists(Db(), QLatin1String(index.Name))) << index.Name;
            }
        }
    }

    TEST_P(TSchemaTest, TextComparesWithoutRegardToCase)
    {
        Install();
        Exec(QStringLiteral("INSERT INTO userconfig (configroot, configsection, configkey, configvalue) "
                            "VALUES ('Exam12', 'Topics', 'Name1', 'Heart')"));
        // Each of the three columns is asked for in another case than it was stored in, two by
        // equality and one by LIKE, since a dialect could treat the two operators differently.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM userconfig WHERE configroot = 'EXAM12' "
                                       "AND configsection LIKE 'top%' AND configvalue = 'HEART'")),
                  1);
        // The settings store relies on one row per root, section and key, in any case.
        EXPECT_THROW(Exec(QStringLiteral("INSERT INTO userconfig (configroot, configsection, configkey) "
                                         "VALUES ('exam12', 'TOPICS', 'name1')")),
                     ESqlError);
        // This row comes from the installation, not from the test.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM admin WHERE username = 'ADMINISTRATOR'")), 1);
    }

    TEST_P(TSchemaTest, BinaryColumnsKeepEveryByte)
    {
        Install();
        const QByteArray bytes("TWV1\x00\x01\xff{\\rtf1}", 13);
        Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, text) VALUES (1, 1, -1, 0, ?)"),
             {bytes});
        // The bytes include a zero and 0xff, which treating the value as text would cut short or
        // alter.
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT text FROM osce")).toByteArray(), bytes);
    }

    TEST_P(TSchemaTest, SchemaScriptRunsAgainWithoutChange)
    {
        Install();
        const int admins = Count(QStringLiteral("SELECT COUNT(*) FROM admin"));
        // The script has already run during installation. Running it again must put up with the
        // existing tables and must not add a second administrator.
        ExecuteSQLResource(Db(), QStringLiteral("CREATETABLES"));
        EXPECT_EQ(admins, 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM admin")), 1);
        // The count alone would not notice a changed row, so the password, still NULL, and the
        // level are checked as well.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM admin WHERE password IS NULL AND level = 4")), 1);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TSchemaTest);

    TEST(SchemaScripts, ResourcesAreWrittenFromTheDefinition)
    {
        // Both dialects are compared without a connection, so a stale PostgreSQL script is found
        // even where no server is at hand.
        for (const TSqlDialectKind kind : {TSqlDialectKind::skSQLite, TSqlDialectKind::skPostgreSQL}) {
            const ISqlDialect& dialect = SqlDialect(kind);
            SCOPED_TRACE(dialect.ProviderName().toStdString());
            EXPECT_EQ(LoadSQLResource(dialect, QStringLiteral("CREATETABLES")), Schema::CreateTablesScript(dialect))
                << "run vt_write_schema_scripts after changing the schema definition";
            EXPECT_EQ(LoadSQLResource(dialect, QStringLiteral("DB0019")), Schema::MissingValuesScript(dialect))
                << "run vt_write_schema_scripts after changing the schema definition";
        }
    }

    TEST(SchemaDefinition, TextWidthsForTheModel)
    {
        struct TCase
        {
            const char* Table;
            const char* Column;
            int Width;
        };

        // Names are found in any case. A width of 0 is the answer for a column without one and
        // equally for an unknown column or table, so a caller cannot tell these apart by it.
        const TCase cases[] = {{"osce", "title", 100},
                               {"OSCE", "Title", 100},
                               {"admin", "Password", 255},
                               {"exams", "examname", 250},
                               {"banks", "filename", 8},
                               {"osce", "text", 0},
                               {"osce", "maxscore", 0},
                               {"osce", "nosuchcolumn", 0},
                               {"nosuchtable", "title", 0}};
        for (const TCase& c : cases) {
            EXPECT_EQ(Schema::ColumnWidth(QLatin1String(c.Table), QLatin1String(c.Column)), c.Width)
                << c.Table << "." << c.Column;
        }
        // The width of banks.filename is 8, so the ten letters of CARDIOLOGY lose their last two.
        EXPECT_EQ(Schema::CutToWidth(QStringLiteral("banks"), QStringLiteral("filename"), QStringLiteral("CARDIOLOGY")),
                  QStringLiteral("CARDIOLO"));
        // A width of 0 means no limit; taken literally it would cut the text to nothing.
        EXPECT_EQ(Schema::CutToWidth(QStringLiteral("osce"), QStringLiteral("text"), QStringLiteral("long")),
                  QStringLiteral("long"));
    }

    // Every name the definition uses for a key, an index or a reference is a column it defines, once.
    TEST(SchemaDefinition, KeysIndexesAndReferencesNameDefinedColumns)
    {
        // Splits at commas without trimming, so a blank after a comma in a definition becomes part
        // of the name and fails the lookup below. Empty parts are dropped, which makes an empty
        // list recognisable as such.
        const auto columnList = [](const char* list) {
            return QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts);
        };
        QSet<QString> tables;
        for (const Schema::TTableDef& table : Schema::Tables()) {
            SCOPED_TRACE(table.Name);
            EXPECT_FALSE(tables.contains(QString::fromLatin1(table.Name).toLower())) << "defined twice";
            tables.insert(QString::fromLatin1(table.Name).toLower());
            QSet<QString> columns;
            for (const Schema::TColumnDef& column : table.Columns) {
                EXPECT_FALSE(columns.contains(QString::fromLatin1(column.Name).toLower())) << column.Name;
                columns.insert(QString::fromLatin1(column.Name).toLower());
                // Compares addresses: the lookup must lead to this very entry, not to a copy or to
                // a column of the same name in another table.
                EXPECT_EQ(Schema::FindColumn(QLatin1String(table.Name), QLatin1String(column.Name)), &column);
                if (column.References != nullptr) {
                    const QStringList target = QString::fromLatin1(column.References).split(u'.');
                    // A reference is written as table.column. The test stops if it has any other
                    // number of parts, because the next line reads both.
                    ASSERT_EQ(target.size(), 2) << column.References;
                    EXPECT_NE(Schema::FindColumn(target[0], target[1]), nullptr) << column.References;
                }
            }
            QStringList named = table.PrimaryKey != nullptr ? columnList(table.PrimaryKey) : QStringList();
            for (const Schema::TIndexDef& index : table.Indexes) {
                EXPECT_FALSE(columnList(index.Columns).isEmpty()) << index.Name;
                named += columnList(index.Columns);
            }
            // Looked up after the column loop, when the set holds every column of the table. The
            // key and all the indexes are checked together, without regard to case.
            for (const QString& name : std::as_const(named)) {
                EXPECT_TRUE(columns.contains(name.toLower())) << qPrintable(name);
            }
        }
    }
} // namespace
