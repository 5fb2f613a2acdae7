#include "data/twExamTable.h"

TtwExamTable::TtwExamTable(int examNo, QObject* parent)
    : TtwExamTable(dtADO, examNo, parent)
{}

TtwExamTable::TtwExamTable(TDatasetType type, int examNo, QObject* parent)
    : TtwFilteredTable(type, parent)
{
    SetExamNo(examNo);
}

int TtwExamTable::ExamNo() const
{
    return FExamNo;
}

void TtwExamTable::SetExamNo(int examNo)
{
    FExamNo = examNo;
    SetBaseFilter(QStringLiteral("examno='%1'").arg(examNo));
}

void TtwExamTable::SetTableName(const QString& name)
{
    int digits = 0;
    while (digits < name.size() && name.at(digits).isDigit()) {
        ++digits;
    }
    // The legacy layout kept the name whole (12osce.db); the SQL database keeps one table for all examinations.
    const QString tableName = DatasetType() == dtBDE ? name : name.mid(digits);
    if (digits > 0) {
        SetExamNo(name.left(digits).toInt());
    }
    TtwFilteredTable::SetTableName(tableName);
}
