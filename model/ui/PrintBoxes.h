#pragma once

#include <QObject>

class QCheckBox;

// The three print check boxes of a scale: printing the text and printing the score exclude each other, and
// "first character only" follows the text: unchecked when the text is, and enabled exactly while it is checked.
// The rules run whenever a box changes, whether a click or a write changed it. Belongs to the text box.
class TPrintBoxes final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPrintBoxes)

public:
    TPrintBoxes(QCheckBox* printText, QCheckBox* printScore, QCheckBox* firstOnly);

    bool PrintText() const;
    // Also enables "first character only" exactly when the value is true.
    void SetPrintText(bool value);
    bool PrintScore() const;
    void SetPrintScore(bool value);
    bool FirstOnly() const;
    void SetFirstOnly(bool value);

private:
    QCheckBox* FPrintText;
    QCheckBox* FPrintScore;
    QCheckBox* FFirstOnly;
};
