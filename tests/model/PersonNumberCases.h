#pragma once

#include <QStringView>

// Numbers given beside one on file, and what the number rule makes of them: the cases every part that compares
// candidate and examiner numbers (the editors, the list import, the scan) is tried with.
struct TPersonNumberCase
{
    const char* Name;
    QStringView OnFile;
    QStringView Given;
    // The rule takes them for one number.
    bool Same;
    // The given number holds an invisible character: the editors and the import refuse it.
    bool Invisible = false;
    // They differ only in leading zeros: the editors and the import ask before storing the given one.
    bool ZerosApart = false;
};

inline constexpr TPersonNumberCase PersonNumberCases[] = {
    {"a blank before", u"0007", u" 0007", true},
    {"a blank after", u"0007", u"0007 ", true},
    {"an accented letter in the other case", u"\u00C95", u"\u00E95", true},
    {"ASCII letters in the other case", u"AB7", u"ab7", true},
    {"an older row stored with a blank", u" 0007", u"0007", true},
    {"a combining accent beside the composed letter", u"\u00E95", u"e\u03015", true},
    {"an older row stored with a combining accent", u"e\u03015", u"\u00E95", true},
    {"fullwidth digits", u"0007", u"\uFF10\uFF10\uFF10\uFF17", true},
    {"an older row stored in fullwidth digits", u"\uFF10\uFF10\uFF10\uFF17", u"0007", true},
    {"a zero-width space before", u"0007", u"\u200B0007", true, true},
    {"a byte-order mark before", u"0007", u"\uFEFF0007", true, true},
    {"a control character between the digits", u"12", u"1\u00012", true, true},
    {"an older row stored with a zero-width space", u"\u200B0007", u"0007", true},
    {"the zeros left out", u"0007", u"7", false, false, true},
    {"zeros added", u"7", u"0007", false, false, true},
    {"zeros added in fullwidth digits", u"7", u"\uFF10\uFF10\uFF10\uFF17", false, false, true},
    {"another accent on the letter", u"\u00E95", u"e\u03005", false},
    {"another number with blanks around it", u"0007", u" 0008 ", false},
};
