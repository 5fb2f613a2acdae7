/*
 * Supplies names whose order depends on the collation, the expected order of such names, and a
 * guard that swaps the default locale for a while.
 */
#include "tests/support/LocaleNames.h"

#include <algorithm>

#include <QCollator>

namespace TestSupport
{
    TDefaultLocale::TDefaultLocale(const QLocale& locale)
    {
        // FPrevious, default-constructed before this body, already holds the old default; nested
        // guards must therefore end in reverse order.
        QLocale::setDefault(locale);
    }

    TDefaultLocale::~TDefaultLocale()
    {
        QLocale::setDefault(FPrevious);
    }

    QLocale EnglishLocale()
    {
        return QLocale(QLocale::English, QLocale::UnitedStates);
    }

    QStringList AccentedNames()
    {
        return {QStringLiteral("Zhou"),
                QStringLiteral("\u00d8deg\u00e5rd"),
                QStringLiteral("\u010capek"),
                QStringLiteral("adams"),
                QStringLiteral("Adams"),
                QStringLiteral("\u00c9mile"),
                QStringLiteral("Eve"),
                QStringLiteral("zoe")};
    }

    QVariantList AccentedNamesAndNone()
    {
        QVariantList names;
        for (const QString& name : AccentedNames()) {
            names << name;
        }
        // The second index counts the first insertion: the empty name lands before "adams" at 4,
        // and the NULL at 5, between "adams" and "Adams".
        names.insert(3, QStringLiteral(""));
        names.insert(5, QVariant());
        return names;
    }

    QStringList CollatorSorted(QStringList names, const QLocale& locale)
    {
        const QCollator collator(locale);
        std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
            return collator.compare(a, b) < 0;
        });
        return names;
    }
} // namespace TestSupport
