#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "data/DatasetEditBuffer.h"
#include "data/DatasetFields.h"
#include "data/DatasetFilter.h"
#include "data/DatasetRows.h"
#include "data/DatasetSort.h"
#include "data/RowIdentity.h"
#include "data/RowWriteStatements.h"

// The parts a dataset keeps behind its interface: only the data layer includes them, so that a change to one of
// them rebuilds the data layer and relinks the rest instead of rebuilding every user of a dataset.
struct TDatasetParts
{
    TDatasetFields Fields;
    TDatasetRows Rows;
    TRowIdentity Identity;
    TRowWriteStatements WriteStatements; // prepared while open
    TDatasetEditBuffer EditBuffer;
    TDatasetSort Sort;
    TDatasetFilter Filter;
    // The columns of tables by lower-case name, as the catalogue gave them.
    QHash<QString, QStringList> ColumnCache;
};
