/*
 * Copies one legacy table, row by row, into the database table its name points to. The examination
 * number goes through the shared TExamNumberMap; each row is then read in legacy column order,
 * adjusted (number, password, compressed memos) and given to TLegacyRowWriter inside a transaction
 * of its own. The context carries what must outlast one table, above all the number map, which has
 * to be the same object for every table of a run. A failed row is logged and put to the user.
 */
#include "conversion/LegacyTableCopy.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "platform/paradox/ParadoxTable.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/AnsiCodec.h"
#include "foundation/Exceptions.h"
#include "foundation/MemIniFile.h"
#include "foundation/RichTextValue.h"
#include "data/SqlUtilities.h"
#include "model/ModelPrompt.h"
#include "conversion/ConversionText.h"
#include "conversion/ExamConfigCopy.h"
#include "conversion/ExamNumberMap.h"
#include "conversion/LegacyRowWriter.h"
#include "conversion/LegacyUserTable.h"

namespace
{
    // The kinds of legacy tables, in the order in which a table name is matched against their endings.
    const char* const TableKinds[] = {"exams", "osce", "osceit", "osceresp", "cands", "examiners", "candresps"};

    QString DecodeLegacyAnsi(QByteArrayView bytes)
    {
        return AnsiToString(bytes);
    }

    // The legacy table a list entry names (folder + name without extension).
    struct TLegacyTableName
    {
        QString Folder;
        QString Name;
        QString Target;
        bool HasExamNo = false;
        int ExamNo = -1;
    };

    // Splits a name into number and kind: "12osceit" gives the target "osceit" and examination 12,
    // "exams" gives the target alone. A name with none of the known endings, such as "admin", is
    // its own target in lower case.
    TLegacyTableName TableNameOf(const QString& entry)
    {
        const QFileInfo info(entry);
        TLegacyTableName table {info.path() + u'/', info.fileName(), QString(), false, -1};
        const QString lower = table.Name.toLower();
        for (const char* kind : TableKinds) {
            const QString ending = QLatin1String(kind);
            if (!lower.endsWith(ending)) {
                continue;
            }
            table.Target = ending;
            if (ending != QLatin1String("exams")) {
                table.HasExamNo = true;
                bool ok = false;
                table.ExamNo = lower.left(lower.size() - ending.size()).toInt(&ok);
                if (!ok) {
                    // A failed toInt returns 0, which would pass for examination 0, so the number
                    // is set back to -1.
                    table.ExamNo = -1;
                }
            }
            return table;
        }
        table.Target = lower;
        return table;
    }

    // A stored legacy memo with its compressed form expanded, as bytes in the ANSI code page.
    QByteArray ExpandedBytes(const QVariant& value)
    {
        return TRichTextValue::Expand(TRichTextValue::FieldBytes(value));
    }
} // namespace

// A missing target table and a skipped examination are logged and end the copy normally, so
// neither stops a run over many tables.
void CopyLegacyTable(const QString& entry, TTableCopyContext& context)
{
    QSqlDatabase& db = context.Db;
    TExamNumberMap& numbers = context.Numbers;
    const bool merge = context.Merge;
    const auto& log = context.Log;
    const TLegacyTableName name = TableNameOf(entry);
    log(QStringLiteral("Copying table ") + name.Name + u'.');
    TParadoxTable legacy(name.Folder, name.Name + QStringLiteral(".db"), DecodeLegacyAnsi);
    if (!TableExists(db, name.Target)) {
        log(QStringLiteral("Table ") + Quoted(entry)
            + QStringLiteral(" is not an OSCE data table, and was not converted."));
        return;
    }
    int examNo = -1;
    // Tables without a number pass -1, which maps to itself. The exams table is one of them: its
    // numbers are mapped row by row further down.
    if (!numbers.Map(name.ExamNo, examNo)) {
        log(QStringLiteral("Table ") + Quoted(entry) + QStringLiteral(" was not processed - skipped."));
        return;
    }
    const bool admin = name.Target == QLatin1String("admin");
    const bool exams = name.Target == QLatin1String("exams");
    // Exactly one row is required, so a table that already holds several users is not emptied.
    if (admin && !merge && SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM admin")).toInt() == 1) {
        // The default administrator of the new database makes way for the legacy users.
        ExecSql(db, QStringLiteral("DELETE FROM admin"));
    }

    TLegacyRowWriter writer(db, name.Target, legacy.Fields());
    // Once per column rather than once per row: a table of many rows would bury the log in the same line.
    const QString target = u'[' + name.Target + u']';
    for (const QString& column : writer.ExtraFieldColumns()) {
        log(QStringLiteral("Field ") + column + QStringLiteral(" converted to extra field in ") + target);
    }
    for (const QString& column : writer.MissingColumns()) {
        log(QStringLiteral("Field ") + column + QStringLiteral(" not found in ") + target);
    }
    // These positions are looked up once for the whole table and are -1 when the legacy table
    // lacks the column.
    const int examNoIndex = writer.LegacyIndex(QStringLiteral("examno"));
    const int userNameIndex = writer.LegacyIndex(QStringLiteral("username"));
    const int passwordIndex = writer.LegacyIndex(QStringLiteral("password"));
    const int configIndex = writer.LegacyIndex(QStringLiteral("configuration"));
    // Only these two kinds of table have their text columns expanded; a column called "text"
    // elsewhere is copied as it is.
    const bool richTexts = name.Name.contains(QLatin1String("osceit"), Qt::CaseInsensitive)
                           || name.Name.contains(QLatin1String("osceresp"), Qt::CaseInsensitive);
    QList<int> richTextIndexes;
    for (const char* column : {"text", "feedback", "negfeedback"}) {
        if (const int index = writer.LegacyIndex(QLatin1String(column)); richTexts && index >= 0) {
            richTextIndexes.append(index);
        }
    }
    // Puts table and column into the error, for example "5osceit.text to text convert error: ...",
    // since the expansion itself knows neither.
    const auto expanded = [&](const QVariant& value, int index) {
        try {
            return ExpandedBytes(value);
        } catch (const std::exception& error) {
            const QString column = legacy.Fields().at(index).Name;
            throw EConvertError(name.Name + u'.' + column + QStringLiteral(" to ") + column
                                + QStringLiteral(" convert error: ") + ErrorText(error));
        }
    };

    const int rows = legacy.RecordCount();
    int done = 0;
    while (legacy.Next()) {
        if (context.RowCopying) {
            // Reports the rows finished before this one, so the first call passes 0 and the last
            // one rows - 1.
            context.RowCopying(done, rows);
        }
        ++done;
        QVariantList values;
        for (int i = 0; i < legacy.Fields().size(); ++i) {
            values.append(legacy.Value(i));
        }
        int rowExamNo = examNo;
        if (exams) {
            // Uses the same map as the numbered tables: if 5 is taken and becomes 23, this row is
            // rewritten to 23 and table 5osce lands under 23 as well. A skipped examination loses
            // its row here and its tables at the check near the top.
            if (!numbers.Map(values.value(examNoIndex).toInt(), rowExamNo)) {
                continue;
            }
            if (examNoIndex >= 0) {
                values[examNoIndex] = rowExamNo;
            }
        }
        if (admin) {
            const QString userName = values.value(userNameIndex).toString().trimmed();
            // When merging, a user name the database already holds keeps its existing row, and the
            // legacy row is passed over.
            if (merge && RecordExists(db, QStringLiteral("admin"), QStringLiteral("username = ?"), {userName})) {
                continue;
            }
            // The stored legacy password is never copied. The column takes the hash that
            // context.Users gives for the trimmed user name, or NULL when there is none.
            if (passwordIndex >= 0) {
                const QString hash = context.Users != nullptr ? context.Users->PasswordHash(userName) : QString();
                values[passwordIndex] = hash.isEmpty() ? QVariant() : QVariant(hash);
            }
        }
        try {
            // A savepoint per row: a refused row goes alone, and the user decides whether the run goes on.
            TSqlTransaction row(db);
            if (exams && configIndex >= 0 && !values.at(configIndex).isNull()) {
                const QString text = AnsiToString(expanded(values.at(configIndex), configIndex));
                if (!text.isEmpty()) {
                    TMemIniFile config;
                    config.SetStrings(text.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r"))));
                    // The settings go under the mapped number, not the one in the file. They are
                    // written before the row but within its transaction, so a row refused
                    // afterwards takes them back too.
                    CopyExamConfig(db, rowExamNo, context.OsceDef, config);
                }
                // The row receives the readable text in place of the stored memo, even when that
                // text is empty and no settings were copied.
                values[configIndex] = text;
            }
            for (const int index : richTextIndexes) {
                if (!values.at(index).isNull()) {
                    // Stays a byte array: the writer passes it unchanged to a binary column and
                    // decodes it for a text column.
                    values[index] = expanded(values.at(index), index);
                }
            }
            // An exams row passes -1 because its mapped number is already among the values; in the
            // numbered tables the mapped number overrides whatever the row holds.
            writer.Insert(values, name.HasExamNo ? examNo : -1);
            row.Commit();
        } catch (const std::exception& error) {
            QStringList lines {QStringLiteral("Error occured while saving table ") + name.Name + QStringLiteral(" (")
                                   + ErrorText(error) + u')',
                               QStringLiteral("Fields:")};
            for (int i = 0; i < legacy.Fields().size(); ++i) {
                // Reads the legacy table again, which still stands on this row, so the log shows
                // the stored values and not the adjusted copies.
                lines.append(legacy.Fields().at(i).Name + QStringLiteral(": ") + legacy.Value(i).toString());
            }
            for (const QString& line : lines) {
                log(line);
            }
            const QString text = lines.join(QLatin1String("\r\n"));
            TPromptMessage question;
            question.Kind = pkWarning;
            question.Text = text + QStringLiteral("\r\nDo you wish to continue?");
            question.Buttons = {pbYes, pbNo};
            // Yes goes on with the next row. Any other answer raises the logged text as an error
            // and ends the copy, with earlier rows already committed one by one.
            if (ModelPrompt().Show(question) != pbYes) {
                throw ETwError(text);
            }
        }
    }
}
