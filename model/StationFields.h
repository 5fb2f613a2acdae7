#pragma once

#include <QByteArray>
#include <QString>

class TtwDataset;
class TtwField;

// The stored forms of the station tree's columns (osce, osceit, osceresp) beside those of ModelFields.h.

// The rich text of a column, expanded when it is stored compressed; NULL gives no bytes.
QByteArray ReadRichText(const TtwField& field);
// Stores a rich text under the program's picture size policy (compressed when that is due and helps).
void WriteRichText(TtwField& field, const QByteArray& text);

// "Y" or "N", the form of the station tree's own flags.
void WriteYesNo(TtwField& field, bool value);
// The strict reading of the double-station and essential flags: true only for exactly "Y".
bool IsExactlyYes(const TtwField& field);

// A bank name: trimmed, NULL when empty (the examination copy).
void WriteBankName(TtwField& field, const QString& bankName);

// The key columns a row of the station tree and of a bank's question tables has: qnnumber, version, language
// and bank (NULL for the examination copy).
void WriteRowKey(TtwDataset& row, int number, int version, int language, const QString& bankName);

// The three rich texts such a row holds: text, feedback and negfeedback.
void ReadRowTexts(TtwDataset& row, QByteArray& text, QByteArray& feedback, QByteArray& negFeedback);
void WriteRowTexts(TtwDataset& row, const QByteArray& text, const QByteArray& feedback, const QByteArray& negFeedback);
