#pragma once

#include "data/twFilteredTable.h"

// A table restricted to one examination and, when the reference is 0 or more, one candidate:
// ((examno='5') AND (candref='7')). Created unrestricted: the restriction is built when ExamNo or CandRef is set.
class TtwExamCandTable final : public TtwFilteredTable
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TtwExamCandTable)

public:
    TtwExamCandTable(int examNo, int candRef, QObject* parent = nullptr);

    int ExamNo() const;
    void SetExamNo(int examNo);
    int CandRef() const;
    void SetCandRef(int candRef);

private:
    void BuildBaseFilter();

    int FExamNo = 0;
    int FCandRef = 0;
};
