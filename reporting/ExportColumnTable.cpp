/*
 * Builds comma-separated, quoted lines whose columns are found along the way. Set can add a column
 * during any line, so Header is complete only after the last line is built, and earlier lines may
 * hold fewer values than it has names.
 */
#include "reporting/ExportColumnTable.h"

namespace
{
    const QString PartnerMark = QStringLiteral("###");

    QString Joined(const QStringList& texts)
    {
        QStringList quoted;
        quoted.reserve(texts.size());
        for (const QString& text : texts) {
            quoted << TExportColumnTable::Quoted(text);
        }
        return quoted.join(u',');
    }
} // namespace

void TExportColumnTable::ClearLine()
{
    FValues.clear();
}

void TExportColumnTable::Set(const QString& key, const QString& value)
{
    qsizetype column = FKeys.indexOf(key);
    if (column < 0) {
        FKeys << key;
        column = FKeys.size() - 1;
    }
    // Skipped columns are filled with empty values: setting the third column on a cleared line
    // puts two empty ones before it.
    while (FValues.size() <= column) {
        FValues << QString();
    }
    FValues[column] = value;
}

void TExportColumnTable::Pair(QString& a, QString& b)
{
    // The copy keeps a's new suffix out of b: A and B become A###B and B###A.
    const QString first = a;
    a += PartnerMark + b;
    b += PartnerMark + first;
}

QString TExportColumnTable::Line() const
{
    return Joined(FValues);
}

QString TExportColumnTable::Header() const
{
    return Joined(FKeys);
}

int TExportColumnTable::ColumnCount() const
{
    return static_cast<int>(FKeys.size());
}

QString TExportColumnTable::Quoted(const QString& text)
{
    const qsizetype mark = text.indexOf(PartnerMark);
    return QuotedText(mark < 0 ? text : text.left(mark));
}

QString TExportColumnTable::QuotedText(QString text)
{
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}
