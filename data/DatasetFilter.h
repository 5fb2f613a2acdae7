#pragma once

#include <QString>

// The condition a dataset's rows are selected by, as a caller sets it: a text ("examno='3' AND candref='9'") and
// a switch, each kept while the other changes.
struct TDatasetFilter
{
    QString Text;
    bool On = false;

    // The text when filtering is on and the text is not blank, else "".
    QString InForce() const;
};
