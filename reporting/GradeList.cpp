#include "reporting/GradeList.h"

TGrade* TGradeList::FindGrade(int itemNo, int responseNo) const
{
    for (const auto& grade : *this) {
        if (grade->fItemNo == itemNo && grade->fResponseNo == responseNo) {
            return grade.get();
        }
    }
    return nullptr;
}
