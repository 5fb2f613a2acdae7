/*
 * Checks the helpers that work on the words inside RTF: taking the first line cut to a size,
 * comparing two texts, and finding or replacing a string. They read plain text as well as RTF, so
 * a text need not be converted first. FindReplace changes its text argument in place and only ever
 * raises the caller's result flag in these tests, which lets one flag serve a series of texts.
 * Where nothing is replaced, the bytes have to stay identical.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "model/RichTextTools.h"

namespace
{
    QByteArray Rtf(const char* body)
    {
        return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}") + body + "}";
    }

    struct TLineCase
    {
        const char* Name;
        QByteArray Text;
        // The greatest length of the result, trailing dots included; 0 sets no limit.
        int Size;
        TTextLineOptions Options;
        const char* Expected;
    };

    // Names the case in test listings.
    void PrintTo(const TLineCase& c, std::ostream* os)
    {
        *os << c.Name;
    }

    class GetTextLineCases : public ::testing::TestWithParam<TLineCase>
    {
    };

    TEST_P(GetTextLineCases, GivesTheFirstLineCut)
    {
        const TLineCase& c = GetParam();
        EXPECT_EQ(GetTextLine(c.Text, c.Size, c.Options), QString::fromLatin1(c.Expected));
    }

    // Without dots a cut goes back to the end of a word: "Blood pressure" at 10 gives "Blood", and
    // at 5 the blank right after the cut keeps "Blood" whole. With dots the cut may split a word,
    // as 7 characters and 3 dots make up the 10 of "Blood p...". A single word that is too long
    // gives an empty string in both modes. Blank paragraphs in front are skipped, and a tab ends
    // the line unless tabs become spaces.
    INSTANTIATE_TEST_SUITE_P(
        Lines,
        GetTextLineCases,
        ::testing::Values(
            TLineCase {"Whole", Rtf("Blood pressure\\par"), 0, {}, "Blood pressure"},
            TLineCase {"CutAtAWord", Rtf("Blood pressure\\par"), 10, {}, "Blood"},
            TLineCase {"CutWithDots", Rtf("Blood pressure\\par"), 10, {tloTrailingDots}, "Blood p..."},
            TLineCase {"LongerCut", Rtf("History taking and examination"), 20, {}, "History taking and"},
            TLineCase {"LongerDots",
                       Rtf("History taking and examination"),
                       20,
                       {tloTrailingDots},
                       "History taking an..."},
            TLineCase {"OneLongWord", Rtf("Hyperventilation"), 10, {}, ""},
            TLineCase {"FitsExactly", Rtf("Blood"), 5, {}, "Blood"},
            TLineCase {"BreakRightAfterSize", Rtf("Blood pressure"), 5, {}, "Blood"},
            TLineCase {"KeepsAQuestionMark", Rtf("Why? Because"), 6, {}, "Why?"},
            TLineCase {"DotsNeedRoom", Rtf("Abcdefghijk"), 10, {tloTrailingDots}, ""},
            TLineCase {"FirstParagraph",
                       Rtf("\\par \\par Second paragraph\\par Third\\par"),
                       0,
                       {},
                       "Second paragraph"},
            TLineCase {"PlainTextIsRead", QByteArray("Plain words\r\nnext"), 0, {}, "Plain words"},
            TLineCase {"EndsAtATab", Rtf("Name\\tab age\\par"), 0, {}, "Name"},
            TLineCase {"TabsToSpaces", Rtf("Name\\tab age\\par"), 0, {tloTabsToSpaces}, "Name age"},
            TLineCase {"TabInALaterParagraph", Rtf("Title\\par Name\\tab age\\par"), 0, {}, "Title"},
            TLineCase {"LeadingBlankParagraphsTrimmed", Rtf("\\tab \\par Title\\tab Rest"), 0, {}, "Title"},
            TLineCase {"Empty", QByteArray(), 10, {}, ""}),
        [](const auto& info) { return std::string(info.param.Name); });

    struct TSameCase
    {
        const char* Name;
        QByteArray A;
        QByteArray B;
        bool Same;
    };

    // Names the case in test listings.
    void PrintTo(const TSameCase& c, std::ostream* os)
    {
        *os << c.Name;
    }

    class SameRichTextCases : public ::testing::TestWithParam<TSameCase>
    {
    };

    TEST_P(SameRichTextCases, ComparesThePlainText)
    {
        const TSameCase& c = GetParam();
        // Asked both ways round, so the answer cannot depend on which side is RTF, plain or empty.
        EXPECT_EQ(SameRichText(c.A, c.B), c.Same);
        EXPECT_EQ(SameRichText(c.B, c.A), c.Same);
    }

    // Bold and italics do not count, but letter case does. An empty array equals an RTF document
    // without words, and RTF that lacks its closing brace is compared by what could be read.
    INSTANTIATE_TEST_SUITE_P(
        Texts,
        SameRichTextCases,
        ::testing::Values(
            TSameCase {"FormattingOnly", Rtf("{\\b Check} the pulse\\par"), Rtf("Check {\\i the} pulse\\par"), true},
            TSameCase {"OtherWords", Rtf("Check the pulse"), Rtf("Check the pulses"), false},
            TSameCase {"CaseCounts", Rtf("Check the pulse"), Rtf("check the pulse"), false},
            TSameCase {"RtfAndPlain", Rtf("Pulse"), QByteArray("Pulse"), true},
            TSameCase {"BothEmpty", QByteArray(), Rtf(""), true},
            TSameCase {"CutOffRtfReadsWhatItHolds", QByteArray("{\\rtf1\\ansi Pulse"), Rtf("Pulse"), true},
            TSameCase {"EmptyAgainstText", QByteArray(), Rtf("Pulse"), false}),
        [](const auto& info) { return std::string(info.param.Name); });

    struct TFindCase
    {
        const char* Name;
        const char* Find;
        TFindReplaceOptions Options;
        bool Found;
    };

    // Names the case in test listings.
    void PrintTo(const TFindCase& c, std::ostream* os)
    {
        *os << c.Name;
    }

    class FindCases : public ::testing::TestWithParam<TFindCase>
    {
    };

    TEST_P(FindCases, FindsByTheOptions)
    {
        const TFindCase& c = GetParam();
        // Holds a capitalised word in bold and a lower-case plural, so that matching case and
        // matching whole words each have a hit and a miss.
        QByteArray text = Rtf("Check the {\\b Pulse} and the pulses\\par");
        const QByteArray before = text;
        bool result = false;
        // Without froReplace the call only searches, so the text must come out byte for byte as it
        // went in.
        FindReplace(text, QString::fromLatin1(c.Find), QString(), c.Options, result);
        EXPECT_EQ(result, c.Found);
        EXPECT_EQ(text, before);
    }

    // The bits that select main or feedback texts have no effect on the search within one text. An
    // empty search string counts as not found instead of matching everywhere.
    INSTANTIATE_TEST_SUITE_P(
        Options,
        FindCases,
        ::testing::Values(TFindCase {"AnyCase", "PULSE", {}, true},
                          TFindCase {"MatchCaseMisses", "PULSE", {froMatchCase}, false},
                          TFindCase {"MatchCaseHits", "Pulse", {froMatchCase}, true},
                          TFindCase {"PartOfAWord", "puls", {}, true},
                          TFindCase {"WholeWordMisses", "puls", {froWholeWord}, false},
                          TFindCase {"WholeWordHits", "pulses", {froWholeWord}, true},
                          TFindCase {"TextSelectionBitsIgnored", "pulse", {froMainTexts, froFeedbackTexts}, true},
                          TFindCase {"Absent", "heart", {}, false},
                          TFindCase {"EmptyFindsNothing", "", {}, false}),
        [](const auto& info) { return std::string(info.param.Name); });

    TEST(FindReplace, AnEarlierHitIsKept)
    {
        QByteArray text = Rtf("Check the pulse");
        // Stands for a hit in an earlier text. A miss does not reset the flag, so a caller has to
        // clear it before the first text of a run.
        bool result = true;
        FindReplace(text, QStringLiteral("heart"), QString(), {}, result);
        EXPECT_TRUE(result);
    }

    TEST(FindReplace, ReplacesEveryMatchAndKeepsTheFormatting)
    {
        // One match lies in a bold run and one in plain text. The replacement is 9 characters
        // longer than the match, so replacing the first moves the second.
        QByteArray text = Rtf("Take the {\\b pulse}, then the pulse again\\par");
        bool result = false;
        FindReplace(
            text, QStringLiteral("pulse"), QStringLiteral("blood pressure"), {froReplace, froWholeWord}, result);
        EXPECT_TRUE(result);
        EXPECT_EQ(GetTextLine(text, 0), QStringLiteral("Take the blood pressure, then the blood pressure again"));
        EXPECT_TRUE(text.contains("\\b"));
    }

    TEST(FindReplace, AReplaceWithoutAMatchKeepsTheBytes)
    {
        // Items compare the sizes of their texts: a text written again without a change would count as changed.
        QByteArray text = Rtf("Take the pulse\\par");
        const QByteArray before = text;
        bool result = false;
        FindReplace(text, QStringLiteral("heart"), QStringLiteral("lung"), {froReplace}, result);
        EXPECT_FALSE(result);
        EXPECT_EQ(text, before);
    }

    TEST(FindReplace, OptionBitsMatchTheStoredSet)
    {
        // The masks are fixed numbers, here 2 + 8 + 16 = 26. Inserting an option ahead of these
        // would shift their bits and change the meaning of sets already stored.
        EXPECT_EQ(TFindReplaceOptions({froReplace, froWholeWord, froMatchCase}).Mask(), 2U + 8U + 16U);
        EXPECT_EQ(TFindReplaceOptions({froMainTexts, froFeedbackTexts}).Mask(), (1U << 11) | (1U << 14));
    }
} // namespace
