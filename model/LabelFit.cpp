/*
 * Turns a group of labels that print the same into one sentence for a message.
 */
#include "model/LabelFit.h"

QString DescribeLabelsAlike(const TLabelsAlike& alike)
{
    QStringList quoted;
    for (const QString& label : alike.Labels) {
        quoted.append(u'"' + label + u'"');
    }
    // The last label comes off first so that "and" can precede it: A, B, C give "A", "B" and "C".
    const QString last = quoted.isEmpty() ? QString() : quoted.takeLast();
    const QString labels = quoted.isEmpty() ? last : quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    const QString printed = alike.Printed.isEmpty() ? QStringLiteral("nothing") : u'"' + alike.Printed + u'"';
    return labels + (alike.Labels.size() == 2 ? QStringLiteral(" both print ") : QStringLiteral(" all print "))
           + printed;
}
