#pragma once

#include <QString>

// A text of the scanning window the driver shows its progress in: a status or action panel, the last-sheet message
// or a count. The window gives the driver its controls through this, so drivers build and test without widgets.
class IScanText
{
public:
    virtual ~IScanText() = default;

    virtual QString Text() const = 0;
    // Shows the text at once (the window repaints the control).
    virtual void SetText(const QString& text) = 0;

protected:
    IScanText() = default;
};
