#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The program's command line, split by the template parser's own rules: blanks separate parameters, a quoted part
// keeps its blanks, a doubled quote inside a quoted part stands for one quote, and a name, the delimiter and a
// quoted value make one parameter ("version.number="1.2 A""). The line is split on first use.
class TCommandLine final
{
public:
    // The command line of this process, rebuilt from its arguments (see JoinArguments).
    TCommandLine();
    // A command line given as text, the program name first.
    explicit TCommandLine(const QString& text);

    // Joins arguments into one command-line text that Split gives back as the same arguments: an argument that
    // is empty or holds a blank, a control character or a quote, or starts with the delimiter, is quoted, its
    // quotes doubled.
    static QString JoinArguments(const QStringList& arguments, QChar quote = u'"', QChar delimiter = u'=');
    // Splits a command-line text into its items.
    static QStringList Split(const QString& text, QChar quote = u'"', QChar delimiter = u'=');

    QString Text() const;
    QChar Delimiter() const;
    void SetDelimiter(QChar delimiter);
    QChar Quote() const;
    void SetQuote(QChar quote);

    QString AppName() const;
    // The number of parameters after the program name.
    int Count() const;
    // The parameter as split; empty when the index is out of range.
    QString Param(int index) const;
    // Whether the parameter has a non-empty name before the first delimiter.
    bool ParamHasName(int index) const;
    // The part before and after the first delimiter, each unquoted; empty when the index is out of range.
    QString ParamName(int index) const;
    QString ParamValue(int index) const;
    // Whether a parameter equals the text, ignoring case. Sees only what an earlier reader has split.
    bool Find(const QString& text) const;
    // The text without its first and last character when both are the quote character.
    QString Unquote(const QString& text) const;

private:
    void EnsureParsed() const;

    QString FText;
    QChar FDelimiter = u'=';
    QChar FQuote = u'"';
    mutable QString FAppName;
    mutable QStringList FParams;
};
