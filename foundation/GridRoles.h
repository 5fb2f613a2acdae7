#pragma once

#include <Qt>

// Header roles through which a grid learns which field a column shows and whether the column may sort (a data
// field; not a calculated or lookup one). Table models over datasets answer them.
enum TTwGridRole
{
    TwFieldNameRole = Qt::UserRole + 100,
    TwIsDataFieldRole = Qt::UserRole + 101,
};
