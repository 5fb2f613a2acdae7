#pragma once

#include <QString>

class QSqlDatabase;
class TOSCEStation;

// A station moved between an examination and a bank, both ways, beside the bank transfer of whole examinations.

// Fills the station from the bank question of that key on the bank's connection: its header (the station numbered
// 0, BNBankName and BNBankNumber naming the question), texts, settings, and its items and special responses, or the
// items of an essay, patient-management or short-answer question turned into items with responses. False when the
// connection is not open, the question or its bank does not exist, or (after an information box) its style is not
// supported or does not suit the examination's style.
bool LoadStationFromBank(TOSCEStation& station,
                         const QSqlDatabase& connection,
                         const QString& bankName,
                         int qnNumber,
                         int qnVersion);
// Writes the station into the bank as an OSCE-style question, asking first whether a question of the station's bank
// number is overwritten or a new one made, then in one transaction on the bank's connection. Gives the question's
// number; 0 when nothing was written (no open connection, no such bank, an examination style that cannot be saved,
// or Cancel). The items and special responses keep the bank's keys afterwards.
int SaveStationToBank(TOSCEStation& station, const QSqlDatabase& connection, const QString& bankName);
