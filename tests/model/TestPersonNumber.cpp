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
        EXPECT_EQ(PersonNumbersZerosApart(onFile, given), c.ZerosApart);
        EXPECT_EQ(PersonNumbersZerosApart(given, onFile), c.ZerosApart);
        EXPECT_EQ(PersonNumberInvisible(given).has_value(), c.Invisible);
        EXPECT_EQ(PersonNumberText(given), given.trimmed().normalized(QString::NormalizationForm_C));
    }
    EXPECT_EQ(PersonNumberText(u"\t A 7\n"_qs), u"A 7"_qs) << "blanks inside stay";
    EXPECT_FALSE(SamePersonNumber(u"A 7"_qs, u"A7"_qs));
    EXPECT_EQ(PersonNumberText(u"e\u0301"_qs), u"\u00E9"_qs);
    EXPECT_EQ(PersonNumberInvisible(u" 0\u200B7 "_qs), std::optional<char32_t>(0x200B));
    EXPECT_EQ(PersonNumberInvisibleText(0xFEFF), u"holds an invisible character (U+FEFF)"_qs);
    EXPECT_FALSE(PersonNumberInvisible(u"\u00E95 "_qs).has_value());
    EXPECT_FALSE(PersonNumbersZerosApart(u"0A7"_qs, u"A8"_qs));
}

// A database narrows a search for a number of digits to the rows holding its digits after the leading zeros, and
// the rows beyond printable ASCII, which the rule may fold to digits. That holds while no printable ASCII character
// but a digit gives a digit, and none vanishes between two digits: every one is tried.
TEST(PersonNumber, PrintableAsciiHoldsTheDigitsItFoldsTo)
{
    EXPECT_EQ(PersonNumberSearchText(u" 0007 "_qs), u"7"_qs);
    EXPECT_EQ(PersonNumberSearchText(u"\uFF10\uFF10\uFF10\uFF17"_qs), u"7"_qs);
    EXPECT_EQ(PersonNumberSearchText(u"000"_qs), u"0"_qs);
    EXPECT_EQ(PersonNumberSearchText(u"1070"_qs), u"1070"_qs);
    for (const QString& number : {u""_qs, u"  "_qs, u"A7"_qs, u"\u00E95"_qs, u"7%"_qs, u"0_7"_qs}) {
        EXPECT_TRUE(PersonNumberSearchText(number).isEmpty()) << number.toStdString();
    }
    for (char16_t code = u' '; code <= u'~'; ++code) {
        const QString key = PersonNumberKey(u'1' + QString(QChar(code)) + u'2');
        const bool digits = std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        EXPECT_EQ(digits, code >= u'0' && code <= u'9') << "U+" << std::hex << unsigned(code);
        if (digits) {
            EXPECT_EQ(key, u'1' + QString(QChar(code)) + u'2');
        }
    }
}
