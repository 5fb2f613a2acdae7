/*
 * Walks the examination's station rows in question number order, saves each to the bank through a
 * station object and links the row to the bank question it became. Each link is posted before the
 * next station is read.
 */
#include "shell/ExamBankSave.h"

#include <QSqlDatabase>

#include "data/twExamTable.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/StationBankTransfer.h"

int SaveExamStationsToBank(TOSCE& exam,
                           const QSqlDatabase& bank,
                           const QString& bankName,
                           const std::function<void(int station)>& saving)
{
    TtwExamTable stations(exam.fExamNo);
    stations.SetTableName(QStringLiteral("osce"));
    stations.SetIndexFieldNames(QStringLiteral("qnnumber"));
    stations.Open();
    int saved = 0;
    for (stations.First(); !stations.Eof(); stations.Next()) {
        TOSCEStation station(&exam);
        station.LoadFromFile(&stations);
        if (saving) {
            saving(station.Header().fNumber);
        }
        const int number = SaveStationToBank(station, bank, bankName);
        // Without a positive number there is no question to link to: the row keeps its earlier
        // bank name and number and is not counted.
        if (number <= 0) {
            continue;
        }
        stations.Edit();
        stations.FieldByName(QStringLiteral("bankname")).SetAsString(bankName);
        stations.FieldByName(QStringLiteral("banknumber")).SetAsInteger(number);
        stations.Post();
        ++saved;
    }
    return saved;
}
