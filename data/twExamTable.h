#pragma once

#include "data/twFilteredTable.h"

// A table restricted to the rows of one examination (base filter examno='<number>'). A legacy table name that
// begins with the examination's number (12osce) opens the shared table (osce) for that examination.
class TtwExamTable final : public TtwFilteredTable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TtwExamTable)

public:
    explicit TtwExamTable(int examNo, QObject* parent = nullptr);
    TtwExamTable(TDatasetType type, int examNo, QObject* parent = nullptr);

    int ExamNo() const;
    void SetExamNo(int examNo);

    void SetTableName(const QString& name) override;

private:
    int FExamNo = 0;
};
