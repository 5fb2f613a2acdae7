/*
 * Splits a command line into the program name and its parameters, and joins arguments into a text
 * that splits back the same way. Split and JoinArguments are static and keep no state. The reading
 * methods go through EnsureParsed, which fills the mutable name and parameter list from the text,
 * except Find, which looks at the list as it stands. Quote and delimiter therefore have to be set
 * before the first read if they are to affect the splitting.
 */
#include "tools/parse/CommandLine.h"

#include <QCoreApplication>

namespace
{
    // Code 32 and everything below it counts as blank, so tabs and line ends separate items too.
    bool IsBlank(QChar c)
    {
        return c.unicode() <= 32;
    }
} // namespace

TCommandLine::TCommandLine()
    : FText(JoinArguments(QCoreApplication::arguments()))
{}

TCommandLine::TCommandLine(const QString& text)
    : FText(text)
{}

// Quotes only where Split would otherwise cut or merge: say "hi" becomes "say ""hi""". A leading
// delimiter needs quotes because Split joins it to a quoted item before it, even across blanks.
QString TCommandLine::JoinArguments(const QStringList& arguments, QChar quote, QChar delimiter)
{
    QStringList parts;
    for (const QString& argument : arguments) {
        const bool needsQuotes =
            argument.isEmpty() || argument.startsWith(delimiter)
            || std::any_of(argument.begin(), argument.end(), [quote](QChar c) { return IsBlank(c) || c == quote; });
        if (needsQuotes) {
            QString doubled = argument;
            doubled.replace(quote, QString(2, quote));
            parts.append(quote + doubled + quote);
        } else {
            parts.append(argument);
        }
    }
    return parts.join(u' ');
}

// Walks the text once with p, building one item from alternating quoted and unquoted pieces until
// a piece ends it.
QStringList TCommandLine::Split(const QString& text, QChar quote, QChar delimiter)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype p = 0;
    bool inQuote = false;
    bool begun = false; // something (a quote or text) belongs to the item under construction
    QString item;

    const auto addItem = [&] {
        items.append(item);
        item.clear();
        begun = false;
    };
    // Flips the state at each quote of a run. In a""b inside quotes the first quote closes and the
    // second, finding a quote before it, adds a literal one and opens again. In an empty pair the
    // second quote only closes, so nothing is added.
    const auto quoteRun = [&] {
        while (p < n && text.at(p) == quote) {
            if (p >= 1 && text.at(p - 1) == quote && !inQuote) {
                item += quote; // a doubled quote stands for one literal quote
            }
            inQuote = !inQuote;
            begun = true;
            ++p;
        }
    };
    const auto skipBlanks = [&] {
        while (p < n && IsBlank(text.at(p))) {
            ++p;
        }
    };

    while (p < n) {
        skipBlanks();
        quoteRun();
        if (p >= n) {
            break;
        }
        if (inQuote) {
            // Each round takes the text up to the next quote; a doubled quote leaves inQuote set
            // and the loop goes on. Without a closing quote the rest of the line belongs to the
            // item.
            while (inQuote && p < n) {
                qsizetype q = text.indexOf(quote, p);
                if (q < 0) {
                    q = n;
                }
                item += QStringView(text).mid(p, q - p);
                begun = true;
                p = q;
                quoteRun();
            }
            skipBlanks();
            // A delimiter after the closing quote keeps the item open, so "a b"=c becomes the
            // single item a b=c.
            if (p >= n || text.at(p) != delimiter) {
                addItem();
            }
        } else {
            // Tabs and other control characters end an unquoted part as a space does.
            qsizetype s = p;
            while (s < n && !IsBlank(text.at(s))) {
                ++s;
            }
            const qsizetype q = text.indexOf(quote, p);
            // A quote before the next blank does not end the item: for x="1 2" the part x= is kept
            // and the next round appends 1 2.
            if (q >= 0 && q < s) {
                item += QStringView(text).mid(p, q - p);
                begun = true;
                p = q;
            } else {
                item += QStringView(text).mid(p, s - p);
                addItem();
                p = s;
            }
        }
    }
    // A quote that closes or opens at the very end leaves its item unfinished: it still counts.
    if (begun) {
        addItem();
    }
    return items;
}

QString TCommandLine::Text() const
{
    return FText;
}

QChar TCommandLine::Delimiter() const
{
    return FDelimiter;
}

void TCommandLine::SetDelimiter(QChar delimiter)
{
    FDelimiter = delimiter;
}

QChar TCommandLine::Quote() const
{
    return FQuote;
}

void TCommandLine::SetQuote(QChar quote)
{
    FQuote = quote;
}

QString TCommandLine::AppName() const
{
    EnsureParsed();
    return FAppName;
}

int TCommandLine::Count() const
{
    EnsureParsed();
    return static_cast<int>(FParams.size());
}

QString TCommandLine::Param(int index) const
{
    EnsureParsed();
    return index >= 0 && index < FParams.size() ? FParams.at(index) : QString();
}

bool TCommandLine::ParamHasName(int index) const
{
    return !ParamName(index).isEmpty();
}

// Empty both without a delimiter and with a leading one, so ParamHasName is false for "=x".
QString TCommandLine::ParamName(int index) const
{
    const QString param = Param(index);
    const qsizetype at = param.indexOf(FDelimiter);
    return at < 0 ? QString() : Unquote(param.left(at));
}

QString TCommandLine::ParamValue(int index) const
{
    const QString param = Param(index);
    const qsizetype at = param.indexOf(FDelimiter);
    // Only the first delimiter separates: "a=b=c" has the value "b=c".
    return at < 0 ? QString() : Unquote(param.mid(at + 1));
}

bool TCommandLine::Find(const QString& text) const
{
    return FParams.contains(text, Qt::CaseInsensitive);
}

QString TCommandLine::Unquote(const QString& text) const
{
    // The length check keeps a single quote character from counting as both ends of a pair.
    if (text.size() >= 2 && text.startsWith(FQuote) && text.endsWith(FQuote)) {
        return text.mid(1, text.size() - 2);
    }
    return text;
}

void TCommandLine::EnsureParsed() const
{
    // An empty list stands for "not split yet". A line with nothing but the program name is thus
    // split again on each call.
    if (!FParams.isEmpty()) {
        return;
    }
    FParams = Split(FText, FQuote, FDelimiter);
    // Taking the name out of the list makes index 0 the first real parameter.
    FAppName = FParams.isEmpty() ? QString() : FParams.takeFirst();
}
