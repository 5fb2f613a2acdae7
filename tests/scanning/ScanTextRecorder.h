#pragma once

#include <functional>

#include <QStringList>

#include "scanning/ScanText.h"

// A text of the scanning window that keeps every text it showed; a hook may react to each.
class TScanTextRecorder final : public IScanText
{
public:
    QString Text() const override
    {
        return FText;
    }

    void SetText(const QString& text) override
    {
        FText = text;
        History.append(text);
        if (OnText) {
            OnText(text);
        }
    }

    QStringList History;
    std::function<void(const QString&)> OnText;

private:
    QString FText;
};
