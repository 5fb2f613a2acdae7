/*
 * Returns the filter text untrimmed, or empty when off or blank.
 */
#include "data/DatasetFilter.h"

QString TDatasetFilter::InForce() const
{
    return On && !Text.trimmed().isEmpty() ? Text : QString();
}
