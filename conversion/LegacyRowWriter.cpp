/*
 * Matches the legacy columns to the target's columns once, in the constructor, and prepares a
 * single INSERT; Insert then only converts and binds the values of each row. The column names, the
 * placeholders and FTargets share one order, so a slot number is valid for all three and for the
 * bound values. The examno and extrafields columns can have slots without a legacy column behind
 * them, which Insert fills itself.
 */
#include "conversion/LegacyRowWriter.h"

#include <QRegularExpression>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/AnsiCodec.h"
#include "data/SchemaDefinition.h"

namespace
{
    const QString ExamNoColumn = QStringLiteral("examno");
    const QString ExtraFieldsColumn = QStringLiteral("extrafields");

    int IndexOfColumn(const QList<TSqlColumnFact>& columns, const QString& name)
    {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).Name.compare(name, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    }
} // namespace

// The dialect is taken from the member FDb because the parameter has been moved from by then; this
// relies on FDb being declared before FDialect.
TLegacyRowWriter::TLegacyRowWriter(QSqlDatabase db, const QString& table, const QList<TParadoxField>& legacyFields)
    : FDb(std::move(db))
    , FDialect(SqlDialectOf(FDb))
    , FLegacyFields(legacyFields)
{
    const QList<TSqlColumnFact> columns = FDialect.TableColumns(FDb, table);
    QStringList names;
    // Marks the target columns already taken. A second legacy column of the same name is treated
    // as unmatched instead of naming a column twice in the INSERT.
    QList<bool> used(columns.size(), false);
    // The program's own schema decides where it knows the column. Otherwise the catalogue's type
    // name is searched for lower-case fragments, and a type that matches none is tkOther, whose
    // values are bound as they are except for Booleans.
    const auto kindOf = [&table](const TSqlColumnFact& column) {
        if (const Schema::TColumnDef* known = Schema::FindColumn(table, column.Name)) {
            switch (known->Type) {
            case Schema::TColumnType::ctText:
            case Schema::TColumnType::ctLongText:
                return tkText;
            case Schema::TColumnType::ctRichText:
            case Schema::TColumnType::ctBlob:
                return tkBinary;
            case Schema::TColumnType::ctDateTime:
                return tkDateTime;
            case Schema::TColumnType::ctBit:
                return tkBit;
            default:
                return tkOther;
            }
        }
        const QString type = column.Type;
        if (type.contains(QLatin1String("blob")) || type.contains(QLatin1String("bytea"))) {
            return tkBinary;
        }
        if (type.contains(QLatin1String("date")) || type.contains(QLatin1String("time"))) {
            return tkDateTime;
        }
        if (type.contains(QLatin1String("text")) || type.contains(QLatin1String("char"))) {
            return tkText;
        }
        return tkOther;
    };
    // Adds the name and the target together, which keeps both lists in step, and returns the new
    // slot. A legacy position of -1 makes Insert bind NULL there until it puts its own value in.
    const auto addTarget = [&](int column, int legacy) {
        used[column] = true;
        names.append(FDialect.QuoteCatalogueName(columns.at(column).Name));
        FTargets.append({legacy, kindOf(columns.at(column))});
        return int(FTargets.size()) - 1;
    };

    QList<int> unmatched;
    for (int i = 0; i < legacyFields.size(); ++i) {
        const QString name = legacyFields.at(i).Name;
        const int column = IndexOfColumn(columns, name);
        if (column < 0 || used.at(column)) {
            unmatched.append(i);
            continue;
        }
        const Schema::TColumnDef* known = Schema::FindColumn(table, columns.at(column).Name);
        // A column the database numbers is left out of the INSERT, and it is not unmatched either:
        // its old value becomes no extra field and is not reported as missing.
        if (known != nullptr && known->Identity) {
            continue;
        }
        const int slot = addTarget(column, i);
        if (name.compare(ExamNoColumn, Qt::CaseInsensitive) == 0) {
            FExamNoSlot = slot;
        } else if (name.compare(ExtraFieldsColumn, Qt::CaseInsensitive) == 0) {
            FExtraFieldsSlot = slot;
        }
    }
    const int examNo = IndexOfColumn(columns, ExamNoColumn);
    // Gives the number passed to Insert a place even when the legacy table has no examno column.
    if (FExamNoSlot < 0 && examNo >= 0) {
        FExamNoSlot = addTarget(examNo, -1);
    }
    const int extraFields = IndexOfColumn(columns, ExtraFieldsColumn);
    for (const int legacy : unmatched) {
        if (extraFields < 0) {
            FMissingColumns.append(legacyFields.at(legacy).Name);
            continue;
        }
        // The slot is added with the first unmatched column only; a table without any leaves
        // extrafields out of the INSERT.
        if (FExtraFieldsSlot < 0) {
            FExtraFieldsSlot = addTarget(extraFields, -1);
        }
        // The two lists grow together: the name at position i belongs to the legacy value whose
        // index is at position i.
        FExtraFieldLegacy.append(legacy);
        FExtraFieldColumns.append(legacyFields.at(legacy).Name);
    }

    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i) {
        marks.append(QStringLiteral("?"));
    }
    FInsert = QSqlQuery(FDb);
    PrepareSql(FInsert,
               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(FDialect.QuoteIdentifier(table), names.join(QLatin1String(", ")), marks.join(u',')));
}

const QStringList& TLegacyRowWriter::ExtraFieldColumns() const
{
    return FExtraFieldColumns;
}

const QStringList& TLegacyRowWriter::MissingColumns() const
{
    return FMissingColumns;
}

int TLegacyRowWriter::LegacyIndex(const QString& name) const
{
    for (int i = 0; i < FLegacyFields.size(); ++i) {
        if (FLegacyFields.at(i).Name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QVariant TLegacyRowWriter::Converted(const QVariant& value, TTargetKind kind) const
{
    // Null stays null for every kind, so an empty legacy Boolean does not turn into 0 or "F".
    if (!value.isValid() || value.isNull()) {
        return QVariant();
    }
    const int type = value.typeId();
    switch (kind) {
    case tkBinary:
        // Byte arrays pass untouched, as expanded memos arrive that way; any other value is
        // written as text and encoded.
        return type == QMetaType::QByteArray ? value : QVariant(StringToAnsi(value.toString()));
    case tkDateTime:
        if (type == QMetaType::QDate) {
            return FDialect.DateTimeValue(QDateTime(value.toDate(), QTime(0, 0)));
        }
        if (type == QMetaType::QTime) {
            // A time alone counts from the legacy engine's day zero.
            return FDialect.DateTimeValue(QDateTime(QDate(1899, 12, 30), value.toTime()));
        }
        return type == QMetaType::QDateTime ? FDialect.DateTimeValue(value.toDateTime()) : value;
    case tkBit:
        if (type == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            // Only the first letter counts: "True" and "yes" give 1, while "F", "no" and a blank
            // text give 0.
            return int(!text.isEmpty() && QStringLiteral("TtYy").contains(text.at(0)));
        }
        return int(value.toBool());
    case tkText:
        if (type == QMetaType::Bool) {
            return value.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        }
        if (type == QMetaType::QByteArray) {
            return AnsiToString(value.toByteArray());
        }
        if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime) {
            // A date becomes ISO text, 5 March 2001 giving "2001-03-05T00:00:00". A value that
            // makes no valid date-time keeps its own text form.
            return value.toDateTime().isValid() ? value.toDateTime().toString(Qt::ISODate) : value.toString();
        }
        return value.toString();
    case tkOther:
        return type == QMetaType::Bool ? QVariant(int(value.toBool())) : value;
    }
    return value;
}

// Merges the named values into existing lines: a line of the same name is replaced and a null
// value just removes it. From "A=1" and "B=2", with B null and C 3, come "A=1" and "C=3". The "="
// in the prefix keeps "Bank" from removing a line "BankNo=7".
QString TLegacyRowWriter::ExtraFieldsText(const QString& start, const QStringList& names, const QList<QVariant>& values)
{
    static const QRegularExpression LineBreak(QStringLiteral("\\r\\n|\\n|\\r"));
    QStringList lines = start.split(LineBreak, Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString prefix = names.at(i) + u'=';
        lines.removeIf([&prefix](const QString& line) { return line.startsWith(prefix, Qt::CaseInsensitive); });
        if (values.at(i).isValid() && !values.at(i).isNull()) {
            lines.append(prefix + values.at(i).toString());
        }
    }
    return lines.join(QLatin1String("\r\n"));
}

void TLegacyRowWriter::Insert(const QVariantList& values, int examNo)
{
    QVariantList bound;
    bound.reserve(FTargets.size());
    for (const TTarget& target : FTargets) {
        // A row shorter than the field list is filled up with NULL, because value() returns an
        // invalid variant beyond the end.
        bound.append(target.Legacy >= 0 ? Converted(values.value(target.Legacy), target.Kind) : QVariant());
    }
    // A negative examNo leaves the number bound from the row itself, which is how rows of the
    // exams table keep theirs.
    if (FExamNoSlot >= 0 && examNo >= 0) {
        bound[FExamNoSlot] = examNo;
    }
    if (!FExtraFieldLegacy.isEmpty()) {
        QList<QVariant> extra;
        for (const int legacy : FExtraFieldLegacy) {
            extra.append(Converted(values.value(legacy), tkText));
        }
        // Starts from the text already bound for extrafields, so the lines of a legacy extrafields
        // column survive beside the new ones. An empty result is stored as NULL.
        const QString text = ExtraFieldsText(bound.at(FExtraFieldsSlot).toString(), FExtraFieldColumns, extra);
        bound[FExtraFieldsSlot] = text.isEmpty() ? QVariant() : QVariant(text);
    }
    RunPreparedSql(FInsert, bound);
}
