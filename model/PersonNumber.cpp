#include "model/PersonNumber.h"

#include <algorithm>

QString PersonNumberText(const QString& number)
{
    return number.trimmed();
}

QString PersonNumberKey(const QString& number)
{
    return PersonNumberText(number).toCaseFolded();
}

bool SamePersonNumber(const QString& left, const QString& right)
{
    return PersonNumberKey(left) == PersonNumberKey(right);
}

bool PersonNumberMatchesVerbatim(const QString& number)
{
    const QString text = PersonNumberText(number);
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
