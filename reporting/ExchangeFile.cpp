/*
 * Turns a dataset into an exchange file and feeds such a file back cell by cell. Export picks the
 * visible fields once, passes each value through StoredText and JoinLine, and gives the whole text
 * to SaveLines. Import runs the other way: ReadText decodes the file, SplitLines cuts it into
 * lines, SplitLine cuts a line into values, and RestoredText brings back the line breaks before
 * the caller's handler gets the cell. Both directions hold the complete text in memory and share
 * the constants below, so a change to one side needs its counterpart on the other.
 */
#include "reporting/ExchangeFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "foundation/AnsiCodec.h"
#include "foundation/InOutError.h"
#include "foundation/RichTextValue.h"
#include "data/twDataset.h"

namespace
{
    constexpr QChar Separator(0x13);
    constexpr QChar StoredCR(0x11);
    constexpr QChar StoredLF(0x12);
    constexpr QChar Quote(u'"');
    const QString LineEnd = QStringLiteral("\r\n");

    // The value as it stands in a line: a quote or the separator makes it quoted, its quotes doubled.
    QString Quoted(const QString& text)
    {
        if (!text.contains(Quote) && !text.contains(Separator)) {
            return text;
        }
        // Doubling comes before the outer quotes are added, or those would be doubled too: say
        // "hi" becomes "say ""hi""".
        QString doubled = text;
        doubled.replace(Quote, QStringLiteral("\"\""));
        return Quote + doubled + Quote;
    }

    // One line of values; a line of one empty value would read back as a blank line, so it is written as "".
    QString JoinLine(const QStringList& values)
    {
        // Two empty values need no such care: they give a lone separator, which the import's
        // trimmed() does not take for a blank line.
        if (values.size() == 1 && values.constFirst().isEmpty()) {
            return QStringLiteral("\"\"");
        }
        QString line;
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0) {
                line += Separator;
            }
            line += Quoted(values.at(i));
        }
        return line;
    }

    // A value's text cut at its first NUL, its line breaks kept as the two stand-in characters.
    QString StoredText(const QVariant& value)
    {
        QString text = ExchangeValueText(value);
        if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0) {
            text.truncate(nul);
        }
        // Line breaks must go even from values that will be quoted, because SplitLines cuts at
        // every CR and LF without looking at quotes.
        text.replace(u'\r', StoredCR);
        text.replace(u'\n', StoredLF);
        return text;
    }

    // QSaveFile writes to a temporary file and commit() puts it in place of the old one. When an
    // exception leaves before that, the destructor drops the temporary file and the old file stays
    // as it was.
    void SaveLines(const QString& fileName, const QString& text)
    {
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)) {
            throw EInOutError(QStringLiteral("Cannot create the file %1: %2").arg(fileName, file.errorString()));
        }
        // The byte-order mark is what ReadText recognises the encoding by; without it the file
        // would be read as ANSI text.
        QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(text);
        // The order matters: commit() runs only when the whole array was accepted, so a short
        // write never replaces the file.
        if (file.write(bytes) != bytes.size() || !file.commit()) {
            throw EInOutError(QStringLiteral("Cannot write the file %1: %2").arg(fileName, file.errorString()));
        }
    }

    QString ReadText(const QString& fileName)
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            throw EInOutError(QStringLiteral("Cannot open the file %1: %2").arg(fileName, file.errorString()));
        }
        const QByteArray bytes = file.readAll();
        const auto encoding = QStringConverter::encodingForData(bytes);
        if (!encoding) {
            return AnsiToString(bytes);
        }
        // Stateless: a character cut at the end of the file is an error, not a character waiting for more bytes.
        QStringDecoder decoder(*encoding, QStringConverter::Flag::Stateless);
        // The assignment to a QString is what runs the decoding, so hasError() means something
        // only after it.
        QString text = decoder.decode(bytes);
        // UTF-16 takes two bytes for each unit, so an odd size, such as a 2-byte mark followed by
        // 3 bytes, shows a file cut inside a character.
        const bool wide = *encoding == QStringConverter::Utf16LE || *encoding == QStringConverter::Utf16BE;
        if (decoder.hasError() || (wide && bytes.size() % 2 != 0)) {
            throw ECSVImportError(QStringLiteral("The exchange file \"%1\" is damaged or cut short.")
                                      .arg(QFileInfo(fileName).fileName()));
        }
        return text;
    }

    // The values of a line in order; a quoted value may hold the separator and doubled quotes. False for a quote
    // left open, which only a file cut short has.
    bool SplitLine(QStringView line, QStringList& values)
    {
        // Clearing here lets the import reuse one list for all lines. After a false result the
        // list holds just the values before the open quote.
        values.clear();
        qsizetype pos = 0;
        const qsizetype size = line.size();
        while (true) {
            QString value;
            if (pos < size && line.at(pos) == Quote) {
                ++pos;
                bool closed = false;
                while (pos < size) {
                    if (line.at(pos) == Quote) {
                        // A doubled quote has to be tested before a closing one: "a""b" reads as
                        // a"b, where the first inner quote would otherwise end the value.
                        if (pos + 1 < size && line.at(pos + 1) == Quote) {
                            value += Quote;
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        closed = true;
                        break;
                    }
                    value += line.at(pos++);
                }
                if (!closed) {
                    return false;
                }
            }
            // The search starts behind a closing quote, so separators inside the quotes are
            // already passed. Text between the closing quote and the next separator is added to
            // the value as it stands.
            const qsizetype end = line.indexOf(Separator, pos);
            value += line.mid(pos, (end < 0 ? size : end) - pos);
            values.append(value);
            if (end < 0) {
                return true;
            }
            // A separator at the very end leaves pos equal to size, and the next round appends one
            // empty value, so the number of values is the number of unquoted separators plus one.
            pos = end + 1;
        }
    }

    QString RestoredText(QString value)
    {
        value.replace(StoredCR, u'\r');
        value.replace(StoredLF, u'\n');
        return value;
    }

    // The lines of the text split at CR LF, CR or LF; the line end after the last line makes no line of its own.
    QList<QStringView> SplitLines(QStringView text)
    {
        QList<QStringView> lines;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'\r' || c == u'\n') {
                lines.append(text.mid(start, i - start));
                // CR LF is taken as one line end; without the skip, every such line would be
                // followed by an empty one.
                if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                    ++i;
                }
                start = i + 1;
            }
        }
        if (start < text.size()) {
            lines.append(text.mid(start));
        }
        return lines;
    }

} // namespace

QString ExchangeValueText(const QVariant& value)
{
    // Null is tested first, since a null number would otherwise convert to 0 and be written as a
    // real value.
    if (value.isNull()) {
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return AnsiToString(TRichTextValue::Expand(value.toByteArray()));
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest form that reads back as the same double: 0.1 is written as 0.1. A float is
        // widened first, so 0.1f comes out as 0.10000000149011612.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(Qt::ISODateWithMs);
    default:
        return value.toString();
    }
}

int ExportDataSetToFile(TtwDataset& dataset, const QString& fileName, const TExchangeProgress& progress)
{
    // The indexes are fixed once, before the rows, so that the values of each line stand under the
    // names of the header line.
    QList<int> fields;
    QStringList values;
    for (int i = 0; i < dataset.FieldCount(); ++i) {
        TtwField& field = dataset.Fields(i);
        if (field.Visible()) {
            fields.append(i);
            values.append(field.DisplayLabel().isEmpty() ? field.FieldName() : field.DisplayLabel());
        }
    }
    QString text = JoinLine(values) + LineEnd;
    const int count = dataset.RecordCount();
    for (int row = 0; row < count; ++row) {
        values.clear();
        for (const int field : std::as_const(fields)) {
            values.append(StoredText(dataset.ValueAt(row, field)));
        }
        text += JoinLine(values);
        text += LineEnd;
        // Progress is reported while the text is still being built. An exception from the callback
        // therefore leaves before anything is written to disk.
        if (progress) {
            progress(dataset, row + 1, count);
        }
    }
    if (count > 0) {
        SaveLines(fileName, text);
    }
    return count;
}

int ImportFileToDataSet(TtwDataset& dataset,
                        const QString& fileName,
                        const TExchangeCellHandler& cell,
                        const TExchangeProgress& progress)
{
    const QString text = ReadText(fileName);
    // An empty text is no error and ends here; past this point there is at least one line, which
    // constFirst() below relies on.
    if (text.isEmpty()) {
        return 0;
    }
    const auto cutShort = [&fileName] {
        return ECSVImportError(
            QStringLiteral("The exchange file \"%1\" is cut short.").arg(QFileInfo(fileName).fileName()));
    };
    // Every line ends with CR LF, the last one too: a file without that end was cut.
    if (!text.endsWith(u'\n') && !text.endsWith(u'\r')) {
        throw cutShort();
    }
    const QList<QStringView> lines = SplitLines(text);
    QStringList names;
    if (!SplitLine(lines.constFirst(), names)) {
        throw cutShort();
    }
    QStringList values;
    int read = 0;
    for (qsizetype line = 1; line < lines.size(); ++line) {
        // A skipped line still uses up a row number: with data, a blank line and data after the
        // header, the rows are 0 and 2 and the answer is 2.
        if (lines.at(line).trimmed().isEmpty()) {
            continue;
        }
        if (!SplitLine(lines.at(line), values)) {
            throw cutShort();
        }
        TExchangeCell current;
        current.Row = int(line - 1);
        for (qsizetype position = 0; position < values.size(); ++position) {
            current.Value = RestoredText(values.at(position));
            // value() answers an empty string beyond the end of the list, so a line longer than
            // the header is no error here.
            current.Column = names.value(position);
            current.Position = int(position);
            bool abort = false;
            try {
                cell(dataset, current, abort);
            } catch (const ECSVImportPlainError& e) {
                throw ECSVImportError(e.Message());
            } catch (const std::exception& e) {
                // The message counts the row from 1 and the column from 0: a failure in the second
                // cell of the first data line says row 1, column 1, while current.Row is 0. The
                // value is shown as stored, with its line breaks still replaced.
                throw ECSVImportError(QStringLiteral("Error importing \"%1\" (row %2, column %3 - %4): %5")
                                          .arg(values.at(position))
                                          .arg(line)
                                          .arg(position)
                                          .arg(current.Column, QString::fromUtf8(e.what())));
            }
            // The line in progress is not counted and gets no progress call, though its cells up
            // to this one have been handed over.
            if (abort) {
                return read;
            }
        }
        ++read;
        if (progress) {
            progress(dataset, current.Row, int(lines.size() - 1));
        }
    }
    return read;
}
