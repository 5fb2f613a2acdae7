#pragma once

#include <QString>
#include <QStringList>

// The columns of an export whose columns appear as its lines are built: the keys in order of first use and the
// values of the current line by column. A key may carry a private suffix, "###" and the name of its partner
// column, so that the columns of a pair stay apart wherever their visible names repeat; the suffix is never
// written.
class TExportColumnTable final
{
public:
    // Empties the current line; the columns stay.
    void ClearLine();
    // Stores the value in the key's column, appending the column when the key is new.
    void Set(const QString& key, const QString& value);
    // Makes two keys a pair: each gets the other's name as its suffix.
    static void Pair(QString& a, QString& b);

    // The current line up to its last set column, every value in double quotes (a quote inside doubled).
    QString Line() const;
    // The keys the same way, without their suffixes.
    QString Header() const;
    int ColumnCount() const;

    // A key or value as written: cut at the first "###", then QuotedText.
    static QString Quoted(const QString& text);
    // The text in double quotes, every double quote inside doubled.
    static QString QuotedText(QString text);

private:
    QStringList FKeys;
    QStringList FValues;
};
