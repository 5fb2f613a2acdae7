#pragma once

#include <functional>

#include <QMessageBox>
#include <QObject>

// Answers every message box the program shows while it lives, from the box's own loop as the user would: a box
// shown this way runs the event loop in between, unlike an answer given in advance (TMessageBox::SetNextAnswers).
// The answer is the button the function names for the box.
class TBoxAnswers final : public QObject
{
public:
    using TAnswer = std::function<QMessageBox::StandardButton(QMessageBox&)>;

    explicit TBoxAnswers(TAnswer answer);
    ~TBoxAnswers() override;
    TBoxAnswers(const TBoxAnswers&) = delete;
    TBoxAnswers& operator=(const TBoxAnswers&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TAnswer FAnswer;
};
