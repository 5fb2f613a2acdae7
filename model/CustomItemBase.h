#pragma once

// The common base of items and responses, so that one owned list class (TCustomItemList) holds either.
class TCustomItemBase
{
public:
    virtual ~TCustomItemBase() = default;
    TCustomItemBase(const TCustomItemBase&) = delete;
    TCustomItemBase& operator=(const TCustomItemBase&) = delete;

protected:
    TCustomItemBase() = default;
};
