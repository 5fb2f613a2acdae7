/*
 * NaN marks an unset value, so it is tested with isnan, not with ==.
 */
#include "shell/StationEditorValues.h"

#include <cmath>
#include <limits>

float ShownItemDefault(float own, float exam)
{
    return std::isnan(own) ? exam : own;
}

float StoredItemDefault(float value, float exam)
{
    return std::isnan(exam) || value == exam ? std::numeric_limits<float>::quiet_NaN() : value;
}
