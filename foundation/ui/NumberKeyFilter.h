#pragma once

#include <functional>

#include <QObject>

// Guards number boxes and score columns: installed on a control, it drops the typed characters that
// FilterNumberKey refuses while the test given says so (always without one). Keys without text, shortcuts (with
// Ctrl or Alt) and control characters such as Tab and Enter pass, so pasted text gets through: the checks run
// when the control is left catch it.
class TNumberKeyFilter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TNumberKeyFilter)

public:
    using TActive = std::function<bool()>;

    explicit TNumberKeyFilter(QObject* parent, TActive active = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TActive FActive;
};
