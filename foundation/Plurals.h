#pragma once

#include <QString>

// English plurals for counts and captions.

// The English plural of the text's last word; irregular nouns come from a fixed list, and the letters the word
// shares with its plural keep the word's case ("Child" gives "Children"). An empty text gives an empty text.
QString Pluralise(const QString& text);

// The word itself for a count of 1 or -1, else its plural.
QString PluraliseCount(const QString& word, int count);
