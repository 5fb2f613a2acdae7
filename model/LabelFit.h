#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Labels that stand side by side (the labels of one response's boxes, the headings of one row of tick boxes) and
// differ, but print the same once fitted into their boxes: cut or broken with hyphens, "Performed with prompting"
// and "Performed competently" can both print "Perfor- med", and an examiner cannot tell their boxes apart.
struct TLabelsAlike
{
    // The labels as written, each once, in the order they stand.
    QStringList Labels;
    // What each of them prints: its printed lines joined by blanks.
    QString Printed;
};

// The labels of one response as the station's sheet prints them where the response stands.
struct TLabelFit
{
    // Those that cannot print whole in their boxes.
    QStringList DoNotFit;
    // Those that print alike.
    QList<TLabelsAlike> PrintAlike;
};

// The labels that print alike and what they print, for a message: "A" and "B" both print "Perfor- med".
QString DescribeLabelsAlike(const TLabelsAlike& alike);
