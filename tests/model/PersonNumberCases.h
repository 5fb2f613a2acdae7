#pragma once

#include <QStringView>

// Numbers given beside one on file, and whether the number rule takes them for that one: the cases every part that
// compares candidate and examiner numbers (the editors, the list import, the scan) is tried with.
struct TPersonNumberCase
{
    const char* Name;
    QStringView OnFile;
    QStringView Given;
    bool Same;
};

inline constexpr TPersonNumberCase PersonNumberCases[] = {
    {"a blank before", u"0007", u" 0007", true},
    {"a blank after", u"0007", u"0007 ", true},
    {"an accented letter in the other case", u"\u00C95", u"\u00E95", true},
    {"ASCII letters in the other case", u"AB7", u"ab7", true},
    {"an older row stored with a blank", u" 0007", u"0007", true},
    {"the zeros left out", u"0007", u"7", false},
    {"zeros added", u"7", u"0007", false},
    {"another number with blanks around it", u"0007", u" 0008 ", false},
};
