#pragma once

#include "scanning/ScantronScanner.h"

// The driver of Scanmark readers: a Scantron reader that ejects each sheet on command, to the stacker of its
// result, and that is taken for a model 2000 when it does not tell its model.
class TScanmarkScanner final : public TScantronScanner
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TScanmarkScanner)

public:
    using TScantronScanner::TScantronScanner;

    void Eject(TEjectType ejectType) override;

protected:
    int DefaultModel() const override;
};
