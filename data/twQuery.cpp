#include "data/twQuery.h"

#include <optional>

#include <QRegularExpression>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"

namespace
{
    // Where the select list of a statement ends when the statement gives the table's rows one for one: "SELECT *" or
    // plain columns from that table alone (bare or quoted), then at most a WHERE and an ORDER BY. Only there can the
    // database's own row identity be selected beside the columns.
    std::optional<qsizetype> StraightSelectListEnd(const QString& sql, const QString& table)
    {
        if (table.isEmpty()) {
            return std::nullopt;
        }
        const QString name = QRegularExpression::escape(table);
        const QRegularExpression straight(
            QStringLiteral(R"(^\s*SELECT\s+(\*|[\w"]+(?:\s*,\s*[\w"]+)*)\s+FROM\s+(?:%1|"%1"))"
                           R"((?:\s+(?:WHERE|ORDER\s+BY)\b.*)?\s*$)")
                .arg(name),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = straight.match(sql);
        if (!match.hasMatch()) {
            return std::nullopt;
        }
        // Rows grouped or joined by a set operation are no longer the table's own.
        static const QRegularExpression combined(QStringLiteral(R"(\b(?:GROUP\s+BY|HAVING|UNION|INTERSECT|EXCEPT)\b)"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (combined.match(sql, match.capturedEnd(1)).hasMatch()) {
            return std::nullopt;
        }
        return match.capturedEnd(1);
    }
} // namespace

TtwQuery::TtwQuery(TDatasetType type, QObject* parent)
    : TtwDataset(type, parent)
{}

QStringList& TtwQuery::SQL()
{
    return FSQL;
}

const QStringList& TtwQuery::SQL() const
{
    return FSQL;
}

QVariantList& TtwQuery::Params()
{
    return FParams;
}

QString TtwQuery::UpdateTable() const
{
    return FUpdateTable;
}

void TtwQuery::SetUpdateTable(const QString& table)
{
    FUpdateTable = table;
}

void TtwQuery::Open()
{
    CloseCursor();
    TtwDataset::Open();
}

int TtwQuery::ExecSQL()
{
    CheckInnerDataset();
    if (!HasInnerDataset()) {
        return 0;
    }
    QSqlDatabase db = Database();
    return WithDatabaseErrors([&] { return ExecSqlCount(db, StatementText(), FParams); });
}

QString TtwQuery::StatementText() const
{
    return FSQL.join(QLatin1Char('\n'));
}

TtwDataset::TStatement TtwQuery::SelectStatement()
{
    QString text = StatementText();
    const QString identity = IdentitySelect();
    if (!identity.isEmpty()) {
        if (const std::optional<qsizetype> listEnd = StraightSelectListEnd(text, FUpdateTable)) {
            text.insert(*listEnd, identity);
        }
    }
    const QString filter = FilterInForce();
    if (filter.isEmpty()) {
        return {text, FParams};
    }
    // The filter works on the statement's result, whatever its columns are called.
    TStatement condition = TranslateFilter(filter, {});
    TStatement statement;
    statement.Sql = QStringLiteral("SELECT * FROM (%1) vt_filtered WHERE %2").arg(text, condition.Sql);
    statement.Values = FParams + condition.Values;
    return statement;
}

QString TtwQuery::UpdateTableName() const
{
    return FUpdateTable;
}

bool TtwQuery::SelectsWholeTable() const
{
    return StraightSelectListEnd(StatementText(), FUpdateTable).has_value();
}
