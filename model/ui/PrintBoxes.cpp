/*
 * Ties three check boxes together through their toggled signals, so the rules hold for clicks and
 * for the setters alike. Unchecking one box from another's handler runs that box's handler too;
 * the chain ends because toggled fires only on a real change.
 */
#include "model/ui/PrintBoxes.h"

#include <QCheckBox>

TPrintBoxes::TPrintBoxes(QCheckBox* printText, QCheckBox* printScore, QCheckBox* firstOnly)
    : QObject(printText)
    , FPrintText(printText)
    , FPrintScore(printScore)
    , FFirstOnly(firstOnly)
{
    // No signal has fired yet for the state the boxes start with.
    FFirstOnly->setEnabled(FPrintText->isChecked());
    connect(FPrintText, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked) {
            FPrintScore->setChecked(false);
        } else {
            FFirstOnly->setChecked(false);
        }
        FFirstOnly->setEnabled(checked);
    });
    connect(FPrintScore, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked) {
            FPrintText->setChecked(false);
        }
    });
}

bool TPrintBoxes::PrintText() const
{
    return FPrintText->isChecked();
}

void TPrintBoxes::SetPrintText(bool value)
{
    FPrintText->setChecked(value);
    // Needed when the value equals the current one, since toggled then stays silent.
    FFirstOnly->setEnabled(value);
}

bool TPrintBoxes::PrintScore() const
{
    return FPrintScore->isChecked();
}

void TPrintBoxes::SetPrintScore(bool value)
{
    FPrintScore->setChecked(value);
}

bool TPrintBoxes::FirstOnly() const
{
    return FFirstOnly->isChecked();
}

void TPrintBoxes::SetFirstOnly(bool value)
{
    FFirstOnly->setChecked(value);
}
