/*
 * Sorts one list of accented and mixed-case names with the program's collator under several
 * locales and compares the order with the expected one. SortedAsNames does the sorting for both
 * tests. The parameterised test passes each locale explicitly, while the last one sets the default
 * locale and checks that the collator and NameOrderLocale follow it.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include "platform/base/NameOrder.h"
#include "tests/support/LocaleNames.h"

namespace
{
    // Takes the list by value, so the caller's stays as it was. The sort is stable: names that the
    // collator finds equal keep their order from the input, which makes the result repeatable.
    QStringList SortedAsNames(QStringList names, const QLocale& locale)
    {
        const QCollator collator = NameCollator(locale);
        std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
            // Only a negative result means "before"; accepting 0 as well would break the strict
            // ordering that the sort requires.
            return collator.compare(a, b) < 0;
        });
        return names;
    }

    // One locale and the order it must give; the input is the same for every case, so a different
    // result comes from the locale alone.
    struct TNameOrderCase
    {
        const char* Name;
        QLocale Locale;
        QStringList Expected;
    };

    class TNameOrder : public testing::TestWithParam<TNameOrderCase>
    {
    };

    // Accents sort with their letters where the language has them so, case only between names otherwise the same,
    // and a session without a language ("C") sorts as English rather than by code points.
    TEST_P(TNameOrder, SortsAsTheLanguageDoes)
    {
        const TNameOrderCase& c = GetParam();
        EXPECT_EQ(SortedAsNames(TestSupport::AccentedNames(), c.Locale), c.Expected);
    }

    // In the English order adams comes before Adams because lower case wins when nothing else
    // differs, while Zhou comes before zoe because h precedes o, whatever the case. By code points
    // both capitals would come before their lower-case neighbours and the accented names would
    // land at the end. The case without a language computes its expected list with the English
    // collator instead of spelling it out.
    INSTANTIATE_TEST_SUITE_P(Languages,
                             TNameOrder,
                             testing::Values(TNameOrderCase {"English",
                                                             TestSupport::EnglishLocale(),
                                                             {QStringLiteral("adams"),
                                                              QStringLiteral("Adams"),
                                                              QStringLiteral("\u010capek"),
                                                              QStringLiteral("\u00c9mile"),
                                                              QStringLiteral("Eve"),
                                                              QStringLiteral("\u00d8deg\u00e5rd"),
                                                              QStringLiteral("Zhou"),
                                                              QStringLiteral("zoe")}},
                                             TNameOrderCase {"NoLanguageSortsAsEnglish",
                                                             QLocale::c(),
                                                             TestSupport::CollatorSorted(TestSupport::AccentedNames(),
                                                                                         TestSupport::EnglishLocale())},
                                             // Swedish puts Ø among its last letters, after Z.
                                             TNameOrderCase {"Swedish",
                                                             QLocale(QLocale::Swedish, QLocale::Sweden),
                                                             {QStringLiteral("adams"),
                                                              QStringLiteral("Adams"),
                                                              QStringLiteral("\u010capek"),
                                                              QStringLiteral("\u00c9mile"),
                                                              QStringLiteral("Eve"),
                                                              QStringLiteral("Zhou"),
                                                              QStringLiteral("zoe"),
                                                              QStringLiteral("\u00d8deg\u00e5rd")}}),
                             [](const testing::TestParamInfo<TNameOrderCase>& info) {
                                 // Becomes part of the test's name, so the case names are limited
                                 // to letters, digits and underscores.
                                 return std::string(info.param.Name);
                             });

    // The program's collator is the plain one of the user's locale, which the lists and the database follow alike.
    TEST(TNameOrder, FollowsTheDefaultLocale)
    {
        // Has to come before the calls below, since QLocale() takes the default locale in force at
        // the moment it is constructed.
        const TestSupport::TDefaultLocale locale(TestSupport::EnglishLocale());
        const QStringList names = TestSupport::AccentedNames();
        EXPECT_EQ(SortedAsNames(names, QLocale()), TestSupport::CollatorSorted(names, TestSupport::EnglishLocale()));
        EXPECT_EQ(NameOrderLocale(), TestSupport::EnglishLocale());
    }
} // namespace
