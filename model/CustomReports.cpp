/*
 * Compares two report lists by way of the base list's SameItems.
 */
#include "model/CustomReports.h"

bool TCustomReports::Compare(const TCustomReports& other) const
{
    return SameItems(other);
}
