#pragma once

#include <QString>

#include "foundation/StringList.h"
#include "model/Candidate.h"

// A list of candidates (or examiners), each entry owning its candidate.
class TCandidateList final : public TStringList<TCandidate>
{
public:
    // The first candidate whose name (number) equals the text ignoring case, or whose reference is the number;
    // nullptr when there is none.
    TCandidate* FindByName(const QString& name) const;
    TCandidate* FindByNo(const QString& number) const;
    TCandidate* FindByRef(int ref) const;
};
