#include "reporting/GradeList.h"

void TGradeList::Assign(const TGradeList& source)
{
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

TGrade* TGradeList::FindGrade(int itemNo, int responseNo) const
{
    for (const auto& grade : *this) {
        if (grade->fItemNo == itemNo && grade->fResponseNo == responseNo) {
            return grade.get();
        }
    }
    return nullptr;
}
