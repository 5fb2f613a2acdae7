#pragma once

#include <functional>

#include <QString>

class QSqlDatabase;
class TOSCE;

// Saves every station of the examination as a question of the bank (asking, per station, whether a question of its
// bank number is overwritten), and writes back into each station saved the bank's name and the question's number.
// saving is told each station's number before it is saved. Answers the number of stations saved.
int SaveExamStationsToBank(TOSCE& exam,
                           const QSqlDatabase& bank,
                           const QString& bankName,
                           const std::function<void(int station)>& saving = {});
