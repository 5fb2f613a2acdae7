#pragma once

#include <QLocale>
#include <QStringList>
#include <QVariantList>

namespace TestSupport
{
    // The program's default locale, whose order names are put in, set for the lifetime of the object; the one
    // before it again afterwards.
    class TDefaultLocale final
    {
    public:
        explicit TDefaultLocale(const QLocale& locale);
        ~TDefaultLocale();
        TDefaultLocale(const TDefaultLocale&) = delete;
        TDefaultLocale& operator=(const TDefaultLocale&) = delete;

    private:
        QLocale FPrevious;
    };

    // The locale the name-order tests fix: American English, whose collation every system with ICU has.
    QLocale EnglishLocale();

    // Surnames with accents and case differences, in the order of code points that the database and the list used to
    // show them in: every accented name after "Zhou" and "zoe".
    QStringList AccentedNames();

    // The accented names as values to store, with an empty name and a NULL among them: people without a name.
    QVariantList AccentedNamesAndNone();

    // The names in the order a plain QCollator of the locale gives, equal ones keeping their order.
    QStringList CollatorSorted(QStringList names, const QLocale& locale);
} // namespace TestSupport
