/*
 * Opens queries on a given connection, turns style numbers into display names and shows refusals
 * through ModelPrompt. The helpers keep no state between calls, so they can be called in any
 * order.
 */
#include "model/BankTransfer.h"

#include <QSqlDatabase>

#include "data/twQuery.h"
#include "model/ModelNames.h"
#include "model/ModelPrompt.h"

bool BankConnected(const QSqlDatabase& connection)
{
    return connection.isValid() && connection.isOpen();
}

std::unique_ptr<TtwQuery> OpenBankQuery(const QSqlDatabase& connection,
                                        const QStringList& sql,
                                        const QVariantList& values,
                                        const QString& updateTable)
{
    auto query = std::make_unique<TtwQuery>();
    query->SetDatabaseName(connection.connectionName());
    query->SQL() = sql;
    query->Params() = values;
    // Everything is set before Open; the caller owns the opened query.
    if (!updateTable.isEmpty()) {
        query->SetUpdateTable(updateTable);
    }
    query->Open();
    return query;
}

QString QuestionStyleText(int style)
{
    // Valid indexes run from 0 to size - 1: with 5 names, 4 gives the last name, while 5 and -1
    // come back as "5" and "-1".
    if (style >= 0 && style < static_cast<int>(QuestionStyleNames.size())) {
        return QuestionStyleNames[static_cast<std::size_t>(style)];
    }
    return QString::number(style);
}

void ShowRefusal(const QString& text)
{
    TPromptMessage message;
    message.Kind = pkInformation;
    message.Text = text;
    message.Buttons = {pbCancel};
    ModelPrompt().Show(message);
}

QString ExamStyleText(int style)
{
    if (style >= 0 && style < static_cast<int>(OSCEStyleNames.size())) {
        return OSCEStyleNames[static_cast<std::size_t>(style)];
    }
    return QString::number(style);
}
