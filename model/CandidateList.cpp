/*
 * Looks candidates up by name, number or reference through one linear scan in list order, so among
 * duplicates the earliest entry wins.
 */
#include "model/CandidateList.h"

#include <functional>

namespace
{
    TCandidate* FindFirst(const TCandidateList& list, const std::function<bool(const TCandidate&)>& matches)
    {
        for (int i = 0; i < list.Count(); ++i) {
            TCandidate* candidate = list.Objects(i);
            // An entry can be without a candidate object, so the null test has to come before the
            // matcher, which takes a reference.
            if (candidate != nullptr && matches(*candidate)) {
                return candidate;
            }
        }
        return nullptr;
    }
} // namespace

TCandidate* TCandidateList::FindByName(const QString& name) const
{
    return FindFirst(*this, [&](const TCandidate& c) { return c.fCandName.compare(name, Qt::CaseInsensitive) == 0; });
}

TCandidate* TCandidateList::FindByNo(const QString& number) const
{
    return FindFirst(*this, [&](const TCandidate& c) { return c.fCandNo.compare(number, Qt::CaseInsensitive) == 0; });
}

TCandidate* TCandidateList::FindByRef(int ref) const
{
    return FindFirst(*this, [&](const TCandidate& c) { return c.fCandRef == ref; });
}
