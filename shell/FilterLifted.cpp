#include "shell/FilterLifted.h"

#include "platform/base/TwError.h"
#include "data/twDataset.h"

TFilterLifted::TFilterLifted(TtwDataset* dataset)
    : FDataset(dataset)
{
    if (FDataset == nullptr) {
        return;
    }
    FDataset->DisableControls();
    FFilter = FDataset->Filter();
    FDataset->SetFiltered(false);
}

TFilterLifted::~TFilterLifted()
{
    if (FDataset == nullptr) {
        return;
    }
    try {
        FDataset->SetFilter(FFilter);
        FDataset->SetFiltered(!FFilter.isEmpty());
    } catch (const ETwError&) {
        // Only a lost connection refuses the list's own filter again; the list shows the error when it reopens.
    }
    FDataset->EnableControls();
}
