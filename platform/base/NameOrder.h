#pragma once

#include <QCollator>
#include <QLocale>

// The order in which the program puts names, and the other texts it sorts for people to read, in its lists, reports
// and exports: the order of the user's language. Accents sort with their letters ("Čapek" before "Eve", "Ødegård"
// before "Zhou" in English), and case only tells apart texts that are otherwise the same, so that "adams" and "Adams"
// lie side by side. Digits in a text are not read as numbers: number columns sort as numbers on their own.
//
// The "C" locale (a session without a language, LANG=C.UTF-8) has no order of letters but their code points, which
// puts every accented name after "Z"; names then sort as English sorts them, the common order of the Latin letters.
QLocale NameOrderLocale(const QLocale& locale = QLocale());
// A collator of that order for the locale. A collator is not shared between threads: each thread makes its own.
QCollator NameCollator(const QLocale& locale = QLocale());
