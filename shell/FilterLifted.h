#pragma once

#include <QString>

class TtwDataset;

// Lifts a dataset's filter for as long as it lives, with the grids' updates held meanwhile: lookups of
// examination numbers must see the template and deleted rows that the list hides. Afterwards the filter text comes
// back, with filtering on again only when there is a filter text.
class TFilterLifted final
{
public:
    explicit TFilterLifted(TtwDataset* dataset);
    ~TFilterLifted();
    TFilterLifted(const TFilterLifted&) = delete;
    TFilterLifted& operator=(const TFilterLifted&) = delete;

private:
    TtwDataset* FDataset;
    QString FFilter;
};
