#include <algorithm>

#include <gtest/gtest.h>

#include <QString>

#include "model/PersonNumber.h"
#include "tests/model/PersonNumberCases.h"

TEST(PersonNumber, TheCasesAreOneOrTwoNumbersEitherWayRound)
{
    for (const TPersonNumberCase& c : PersonNumberCases) {
        SCOPED_TRACE(c.Name);
        const QString onFile = c.OnFile.toString();
        const QString given = c.Given.toString();
        EXPECT_EQ(SamePersonNumber(onFile, given), c.Same);
        EXPECT_EQ(SamePersonNumber(given, onFile), c.Same);
        EXPECT_EQ(PersonNumberKey(onFile) == PersonNumberKey(given), c.Same);
        EXPECT_EQ(PersonNumberText(given), given.trimmed());
    }
    EXPECT_EQ(PersonNumberText(u"\t A 7\n"_qs), u"A 7"_qs) << "blanks inside stay";
    EXPECT_FALSE(SamePersonNumber(u"A 7"_qs, u"A7"_qs));
}

// A number of digits lets the database narrow the search to rows containing it, which holds only while no other
// character folds to a digit: every code point is tried.
TEST(PersonNumber, OnlyDigitsMatchVerbatim)
{
    EXPECT_TRUE(PersonNumberMatchesVerbatim(u" 0007 "_qs));
    for (const QString& number : {u""_qs, u"  "_qs, u"A7"_qs, u"\u00E95"_qs, u"7%"_qs, u"0_7"_qs, u"\uFF17"_qs}) {
        EXPECT_FALSE(PersonNumberMatchesVerbatim(number)) << number.toStdString();
    }
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;
        }
        // (A byte order mark makes no text at all.)
        const QString folded = QString::fromUcs4(&code, 1).toCaseFolded();
        const bool digits = !folded.isEmpty() && std::all_of(folded.cbegin(), folded.cend(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
        if (digits) {
            EXPECT_TRUE(code >= U'0' && code <= U'9') << "U+" << std::hex << unsigned(code);
        }
    }
}
