#pragma once

#include <memory>

#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlDatabase;
class TtwQuery;

// What carrying examinations and stations between a bank of questions and an examination needs on both sides: the
// bank's connection, queries over its rows with bound values, and the boxes that refuse a transfer.

// The bank product's name, under which its data-link file is found and its database opened.
inline const QString BankProductName = QStringLiteral("Brenholt");

// True when the connection exists and is open; a transfer over any other does nothing.
bool BankConnected(const QSqlDatabase& connection);
// The statement's rows on the connection, opened. With an update table named, the rows can be changed (the
// statement must then select that table's whole key, as "SELECT *" does).
std::unique_ptr<TtwQuery> OpenBankQuery(const QSqlDatabase& connection,
                                        const QStringList& sql,
                                        const QVariantList& values,
                                        const QString& updateTable = QString());
// The display name of a question style; a style without one shows its number.
QString QuestionStyleText(int style);
// The information box of a refused transfer: its text and only a Cancel button.
void ShowRefusal(const QString& text);
// The display name of an examination style; a style without one shows its number.
QString ExamStyleText(int style);
