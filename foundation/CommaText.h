#pragma once

#include <QString>
#include <QStringList>

// Comma text, the stored form of list-valued columns and settings (score, grade and importance scales,
// tick-box headings): entries joined by commas; an entry holding a blank, a control character, a comma or
// a double quote is written in double quotes with inner double quotes doubled.

// Reads comma text: commas and unquoted blanks separate entries, double quotes group (a doubled quote
// inside stands for one), and an empty entry between two commas is kept.
QStringList SplitCommaText(const QString& text);

// Writes comma text; a list of one empty entry is written as two double quotes so that it reads back.
QString JoinCommaText(const QStringList& entries);
