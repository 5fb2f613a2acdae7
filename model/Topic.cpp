/*
 * Copies a topic field by field, so a field added to TTopic has to be added here too.
 */
#include "model/Topic.h"

void TTopic::Assign(const TTopic& source)
{
    fNumber = source.fNumber;
    fName = source.fName;
    fCount = source.fCount;
    fScore = source.fScore;
    fMaxScore = source.fMaxScore;
}
