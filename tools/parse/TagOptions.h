#pragma once

#include <QList>
#include <QString>

// One option of a tag's option list: a name and, written in parentheses, an argument.
struct TTagOption
{
    QString Name;
    QString Argument;
};

// The option list of a tag ("${name:opt1,opt2(arg, with commas),opt3}"): options are separated by ","; empty
// items are skipped; "(" before the next "," starts an argument that runs to the next ")" (or the end) and may
// hold commas. Option names compare without regard to case.
class TTagOptions final
{
public:
    TTagOptions() = default;
    explicit TTagOptions(const QString& text);

    const QList<TTagOption>& Items() const;
    bool Has(const QString& name) const;

private:
    QList<TTagOption> FItems;
};
