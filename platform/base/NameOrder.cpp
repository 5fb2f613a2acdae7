/*
 * Makes the collators that sort names, swapping the C locale for US English first and passing
 * every other locale through unchanged.
 */
#include "platform/base/NameOrder.h"

QLocale NameOrderLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

QCollator NameCollator(const QLocale& locale)
{
    QCollator collator(NameOrderLocale(locale));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}
