/*
 * Holds the examination, station, item and response tables, created by the first SetConnection and
 * afterwards only pointed at another connection. The computed columns of the first two come from
 * TdmOSCEADOData, which in turn calls CloseTables here before it removes its connection.
 * ExamRecords works apart from these tables, with one query of its own on the same connection.
 */
#include "data/dmOSCEData.h"

#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/dmOSCEADOData.h"
#include "data/twExamTable.h"
#include "data/twTable.h"

namespace
{
    TdmOSCEData* CurrentOSCEData = nullptr;

    // "column = ?" with its value, or a condition that holds for every row when the number is 0 or less.
    QString Condition(const QString& column, int value, QVariantList& values)
    {
        if (value <= 0) {
            return QStringLiteral("1=1");
        }
        // Values are bound by position, so they must be appended in the order in which the
        // conditions enter the SQL.
        values.append(value);
        return column + QStringLiteral(" = ?");
    }
} // namespace

TdmOSCEData::TdmOSCEData(QObject* parent)
    : QObject(parent)
{
    CurrentOSCEData = this;
}

TdmOSCEData::~TdmOSCEData()
{
    if (CurrentOSCEData == this) {
        CurrentOSCEData = nullptr;
    }
}

TdmOSCEData* TdmOSCEData::Instance()
{
    return CurrentOSCEData;
}

QString TdmOSCEData::Connection() const
{
    return fConnection;
}

void TdmOSCEData::SetConnection(const QString& connectionName)
{
    fConnection = connectionName;
    if (!FExam) {
        FExam = new TtwTable(dtADO, this);
        FStation = new TtwExamTable(dtADO, 0, this);
        FItem = new TtwExamTable(dtADO, 0, this);
        FResponse = new TtwExamTable(dtADO, 0, this);
        FExam->SetTableName(QStringLiteral("exams"));
        FStation->SetTableName(QStringLiteral("osce"));
        FItem->SetTableName(QStringLiteral("osceit"));
        FResponse->SetTableName(QStringLiteral("osceresp"));
        // This runs only when the tables are created, so TdmOSCEADOData must exist before the
        // first SetConnection; otherwise these tables stay without the computed columns.
        if (TdmOSCEADOData* main = TdmOSCEADOData::Instance()) {
            main->AttachExamColumns(*FExam);
            main->AttachStationColumns(*FStation);
        }
    }
    for (TtwTable* table : {static_cast<TtwTable*>(FExam),
                            static_cast<TtwTable*>(FStation),
                            static_cast<TtwTable*>(FItem),
                            static_cast<TtwTable*>(FResponse)}) {
        table->SetDatabaseName(connectionName);
    }
}

int TdmOSCEData::ExamNo() const
{
    return fExamNo;
}

void TdmOSCEData::SetExamNo(int examNo)
{
    if (examNo == fExamNo) {
        return;
    }
    fExamNo = examNo;
    // FExam is left out because it is a plain table over all examinations, while the other three
    // are tied to one number.
    if (FStation) {
        FStation->SetExamNo(examNo);
        FItem->SetExamNo(examNo);
        FResponse->SetExamNo(examNo);
    }
}

void TdmOSCEData::CloseTables()
{
    for (TtwTable* table : {static_cast<TtwTable*>(FExam),
                            static_cast<TtwTable*>(FStation),
                            static_cast<TtwTable*>(FItem),
                            static_cast<TtwTable*>(FResponse)}) {
        if (table != nullptr) {
            table->Close();
        }
    }
}

void TdmOSCEData::CheckCreated() const
{
    if (!FExam) {
        throw EDatabaseError(QStringLiteral("The examination tables have no connection yet."));
    }
}

TtwTable& TdmOSCEData::dsExam()
{
    CheckCreated();
    return *FExam;
}

TtwExamTable& TdmOSCEData::dsStation()
{
    CheckCreated();
    return *FStation;
}

TtwExamTable& TdmOSCEData::dsItem()
{
    CheckCreated();
    return *FItem;
}

TtwExamTable& TdmOSCEData::dsResponse()
{
    CheckCreated();
    return *FResponse;
}

// Asks in one query which of the three tables hold a matching record, and returns the answers as
// combined flags. For examination 5 and candidate 0, each test reads "examno = ? AND 1=1" and the
// bound values are 5, 5, 5; for candidate 12 they are 5, 12, 5, 12, 5, 12.
std::uint8_t TdmOSCEData::ExamRecords(int examNo, int candRef) const
{
    QVariantList values;
    QString sql = QStringLiteral("SELECT ");
    const QStringList tables {QStringLiteral("cands"), QStringLiteral("candresps"), QStringLiteral("examiners")};
    for (qsizetype i = 0; i < tables.size(); ++i) {
        // Both conditions are built in statements of their own because each call may append to
        // values; inside one long expression C++ would not fix which runs first.
        const QString exam = Condition(QStringLiteral("examno"), examNo, values);
        const QString cand = Condition(QStringLiteral("candref"), candRef, values);
        sql += (i > 0 ? QStringLiteral(", ") : QString()) + QStringLiteral("CASE WHEN EXISTS(SELECT * FROM ")
               + tables.at(i) + QStringLiteral(" WHERE ") + exam + QStringLiteral(" AND ") + cand
               + QStringLiteral(") THEN 1 ELSE 0 END AS ") + tables.at(i);
    }
    QSqlDatabase db = QSqlDatabase::database(fConnection, false);
    QSqlQuery query = ExecSql(db, sql, values);
    if (!NextSqlRow(query)) {
        return 0;
    }
    std::uint8_t records = 0;
    // The column positions follow the order of the tables list, so a change there must be repeated
    // here. Candidates and examiners without responses give HasCands | HasExaminers.
    if (query.value(0).toInt() == 1) {
        records |= HasCands;
    }
    if (query.value(1).toInt() == 1) {
        records |= HasCandResps;
    }
    if (query.value(2).toInt() == 1) {
        records |= HasExaminers;
    }
    return records;
}
