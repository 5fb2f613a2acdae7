#pragma once

#include <Qt>

// Header roles through which a grid learns which field a column shows and whether the column may sort (a data
// field; not a calculated or lookup one), and the cell role that gives the message of the last edit the model
// refused (empty when it took it). Table models over datasets answer them.
enum TTwGridRole
{
    TwFieldNameRole = Qt::UserRole + 100,
    TwIsDataFieldRole = Qt::UserRole + 101,
    TwEditErrorRole = Qt::UserRole + 102,
};
