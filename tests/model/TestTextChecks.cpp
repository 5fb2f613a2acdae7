/*
 * Tests small text and geometry helpers: whether a text reads as an integer or a number, repeating
 * a character, and the sheet rectangle. The text checks depend on the default locale, so their
 * fixture sets the one named by the case before the test and puts the earlier one back afterwards.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include "model/SheetRect.h"
#include "model/TextChecks.h"

namespace
{
    struct TCheckCase
    {
        const char* Name;
        const char* Text;
        const char* Locale;
        bool Integer;
        bool Number;
    };

    // Names the case in test listings.
    void PrintTo(const TCheckCase& c, std::ostream* os)
    {
        *os << c.Name;
    }

    class TextCheckCases : public ::testing::TestWithParam<TCheckCase>
    {
    protected:
        void SetUp() override
        {
            // A default-constructed QLocale is a copy of the current default. It has to be taken
            // before setDefault, which acts on the whole process and would otherwise leak into
            // later tests.
            FSaved = QLocale();
            QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().Locale)));
        }

        void TearDown() override
        {
            QLocale::setDefault(FSaved);
        }

    private:
        QLocale FSaved;
    };

    TEST_P(TextCheckCases, ChecksTheLeadingCharacters)
    {
        const TCheckCase& c = GetParam();
        // The text has to be read as UTF-8, or the digits of the last case would arrive as other
        // characters.
        const QString text = QString::fromUtf8(c.Text);
        EXPECT_EQ(IsIntegerText(text), c.Integer);
        EXPECT_EQ(IsNumberText(text), c.Number);
    }

    // Blanks are ignored at the end but not at the start. A sign makes a text a number but not an
    // integer, and only the locale's own decimal separator is accepted: "3,5" is a number under
    // de_DE but not under en_GB. The case names become part of the test names, so they must be
    // unique and free of blanks and punctuation.
    INSTANTIATE_TEST_SUITE_P(Texts,
                             TextCheckCases,
                             ::testing::Values(TCheckCase {"Digits", "12", "en_GB", true, true},
                                               TCheckCase {"TrailingBlankIgnored", "12 ", "en_GB", true, true},
                                               TCheckCase {"LeadingBlankRefused", " 12", "en_GB", false, false},
                                               TCheckCase {"Empty", "", "en_GB", false, false},
                                               TCheckCase {"Blank", "   ", "en_GB", false, false},
                                               TCheckCase {"Decimal", "1.5", "en_GB", false, true},
                                               TCheckCase {"Negative", "-3", "en_GB", false, true},
                                               TCheckCase {"NegativeDecimal", "-3.5", "en_GB", false, true},
                                               TCheckCase {"CommaUnderPoint", "3,5", "en_GB", false, false},
                                               TCheckCase {"CommaUnderComma", "3,5", "de_DE", false, true},
                                               TCheckCase {"PointUnderComma", "3.5", "de_DE", false, false},
                                               TCheckCase {"Letters", "12a", "en_GB", false, false},
                                               TCheckCase {"OtherDigits", "١٢", "en_GB", false, false}),
                             [](const auto& info) { return std::string(info.param.Name); });

    TEST(RepeatChar, CountsUpTo255)
    {
        EXPECT_EQ(RepeatChar(u'0', 3), QStringLiteral("000"));
        EXPECT_EQ(RepeatChar(u'0', 0), QString());
        // A count of zero or less gives an empty text, and anything above 255 is cut to 255.
        EXPECT_EQ(RepeatChar(u'0', -2), QString());
        EXPECT_EQ(RepeatChar(u'x', 300).size(), 255);
    }

    TEST(SheetRect, ZeroAndEdges)
    {
        // The four values are edges, left, top, right and bottom, so the height is 90 - 50 = 40.
        // Left and top belong to the rectangle, right and bottom do not.
        TSheetRect rect {60, 50, 780, 90};
        EXPECT_FALSE(IsZeroRect(rect));
        EXPECT_EQ(rect.Height(), 40);
        EXPECT_TRUE(rect.Contains(QPoint(60, 50)));
        EXPECT_FALSE(rect.Contains(QPoint(780, 60)));
        EXPECT_FALSE(rect.Contains(QPoint(100, 90)));
        EXPECT_EQ(rect.ToEdges().right(), 780);
        ClearRect(rect);
        EXPECT_TRUE(IsZeroRect(rect));
        EXPECT_TRUE(IsZeroRect(TSheetRect()));
    }
} // namespace
