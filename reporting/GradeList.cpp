/*
 * Copies, extends and searches a station's grade lines; lines from the heap and from an arena are
 * owned alike.
 */
#include "reporting/GradeList.h"

void TGradeList::Assign(const TGradeList& source)
{
    // Without this test, Clear would empty the source before it is copied.
    if (&source == this) {
        return;
    }
    Clear();
    TPersistentList<TGrade>::Assign(source);
}

TGrade& TGradeList::AddGrade()
{
    return *Items(Add(std::make_unique<TGrade>()));
}

TGrade& TGradeList::AddGrade(TFigureArena& arena)
{
    return *Items(Add(std::unique_ptr<TGrade>(new (arena) TGrade())));
}

int TGradeList::IndexOfGrade(int itemNo, int responseNo) const
{
    for (int i = 0; i < Count(); ++i) {
        const TGrade& grade = *Items(i);
        if (grade.fItemNo == itemNo && grade.fResponseNo == responseNo) {
            return i;
        }
    }
    return -1;
}
