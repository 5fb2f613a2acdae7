/*
 * Reads the first worksheet of an xlsx workbook into rows of typed values, and the workbook's
 * custom properties into a hash of texts. An xlsx file is a zip of XML parts, so both readers open
 * the archive, take whole parts into memory and walk them with a forward-only XML reader. Cells
 * hold only indexes and raw numbers, which is why the workbook part, the shared texts and the
 * styles are read before the first cell. A loop over a part ends alike at the part's end and at an
 * XML error; CheckXml afterwards tells the two apart.
 */
#include <memory>

#include <zip.h>

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include "platform/spreadsheet/SheetParts.h"

namespace
{
    // Discards instead of closing, as the archive is only read: nothing is written back and there
    // is no failure to report from a destructor. unique_ptr does not call it for a null archive.
    struct TZipCloser
    {
        void operator()(zip_t* archive) const
        {
            zip_discard(archive);
        }
    };

    using TZip = std::unique_ptr<zip_t, TZipCloser>;

    // An entry's bytes; empty when the workbook has no such entry and it may be missing.
    QByteArray ReadEntry(zip_t* archive, const QString& name, bool required)
    {
        const QByteArray path = name.toUtf8();
        zip_stat_t stat;
        zip_stat_init(&stat);
        // A part of no bytes also comes back empty, so the callers treat it like a missing
        // optional one.
        if (zip_stat(archive, path.constData(), 0, &stat) != 0) {
            if (required) {
                throw ESpreadsheetError(QStringLiteral("The workbook has no part \"%1\".").arg(name));
            }
            return {};
        }
        zip_file_t* file = zip_fopen(archive, path.constData(), 0);
        if (file == nullptr) {
            throw ESpreadsheetError(QStringLiteral("The part \"%1\" cannot be opened.").arg(name));
        }
        // The size is the uncompressed one, so a single read fills the buffer. It can start
        // uninitialized because a short read throws below instead of returning it.
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        // Closed before the check, so that the throw leaves no entry open.
        zip_fclose(file);
        if (read < 0 || zip_uint64_t(read) != stat.size) {
            throw ESpreadsheetError(QStringLiteral("The part \"%1\" is damaged.").arg(name));
        }
        return bytes;
    }

    // Without this call after a loop, a part cut short would pass for one that merely has fewer
    // elements.
    void CheckXml(const QXmlStreamReader& xml, const QString& part)
    {
        if (xml.hasError()) {
            throw ESpreadsheetError(QStringLiteral("The part \"%1\" is damaged: %2").arg(part, xml.errorString()));
        }
    }

    // The text of an element holding runs (<si>, <is>): every <t> inside it, in order.
    QString RunText(QXmlStreamReader& xml)
    {
        // A copy, because name() is a view that the next read invalidates.
        const QString element = xml.name().toString();
        QString text;
        // readNextStartElement returns false at every end tag, also those of nested elements, so
        // the second half keeps going until the end tag of the element itself. For
        // <si><r><t>A</t></r><r><t>B</t></r></si> the first </r> does not stop the loop, and the
        // result is "AB". An XML error ends it through atEnd and is left for the caller's
        // CheckXml.
        while (xml.readNextStartElement() || (!xml.atEnd() && !(xml.isEndElement() && xml.name() == element))) {
            if (xml.isStartElement()) {
                if (xml.name() == u"t") {
                    text += xml.readElementText();
                } else if (xml.name() == u"rPh") {
                    // Phonetic hints carry <t> elements of their own, which would otherwise be
                    // mixed into the text.
                    xml.skipCurrentElement();
                }
            }
        }
        return text;
    }

    // A workbook without the part (all its texts inline) has no shared texts.
    QStringList SharedStrings(const QByteArray& bytes)
    {
        QStringList strings;
        if (bytes.isEmpty()) {
            return strings;
        }
        QXmlStreamReader xml(bytes);
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (xml.isStartElement() && xml.name() == u"si") {
                // An empty <si> adds an empty text too: cells name a text by its position, so
                // skipping one would shift all that follow.
                strings << RunText(xml);
            }
        }
        CheckXml(xml, QStringLiteral("xl/sharedStrings.xml"));
        return strings;
    }

    // Whether a number format shows a date or a time: the built-in ones and any code with day, month, year, hour
    // or second letters outside quoted text and brackets.
    bool IsDateFormat(int id, const QString& code)
    {
        // Decided by the id alone, as a workbook need not list codes for built-in formats.
        if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) {
            return true;
        }
        // "yyyy-mm-dd" is a date at its first letter. In [Red]0.00 the "d" stands in brackets and
        // in 0.00" days" the letters are quoted, so both stay numbers; [h]:mm still counts,
        // through its "m".
        bool inQuote = false;
        bool inBracket = false;
        for (const QChar ch : code) {
            if (ch == u'"') {
                inQuote = !inQuote;
            } else if (!inQuote && ch == u'[') {
                inBracket = true;
            } else if (ch == u']') {
                inBracket = false;
            } else if (!inQuote && !inBracket && QStringLiteral("dmyhsDMYHS").contains(ch)) {
                return true;
            }
        }
        return false;
    }

    // For each cell style (the cell's "s"), whether it formats numbers as dates; none for a workbook without the part.
    QList<bool> DateStyles(const QByteArray& bytes)
    {
        // Filled from the numFmt elements, which must come before cellXfs in the part, since each
        // style is judged as soon as it is met.
        QHash<int, QString> codes;
        QList<bool> styles;
        if (bytes.isEmpty()) {
            return styles;
        }
        QXmlStreamReader xml(bytes);
        bool inCellXfs = false;
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (xml.isStartElement()) {
                if (xml.name() == u"numFmt") {
                    codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                 xml.attributes().value(QLatin1String("formatCode")).toString());
                } else if (xml.name() == u"cellXfs") {
                    // Other lists in the part, such as cellStyleXfs, hold xf elements too;
                    // counting those would shift the styles the cells refer to.
                    inCellXfs = true;
                } else if (inCellXfs && xml.name() == u"xf") {
                    const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                    // One entry for each xf, date or not, to keep position and style number equal.
                    // An id without a listed code gives an empty code, hence false unless it is
                    // built in.
                    styles << IsDateFormat(id, codes.value(id));
                }
            } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
                inCellXfs = false;
            }
        }
        CheckXml(xml, QStringLiteral("xl/styles.xml"));
        return styles;
    }

    // The first worksheet's part and whether its dates count from 1904.
    std::pair<QString, bool> FirstSheet(zip_t* archive)
    {
        QString relation;
        bool from1904 = false;
        {
            QXmlStreamReader xml(ReadEntry(archive, QStringLiteral("xl/workbook.xml"), true));
            // Stops at the first sheet that has a relation id, so the date system is only seen if
            // workbookPr stands before it.
            while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd() && relation.isEmpty()) {
                if (xml.isStartElement() && xml.name() == u"workbookPr") {
                    const auto value = xml.attributes().value(QLatin1String("date1904"));
                    from1904 = value == u"1" || value == u"true";
                } else if (xml.isStartElement() && xml.name() == u"sheet") {
                    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                        // name() leaves out the namespace prefix, so r:id matches whatever prefix
                        // the file chose, while sheetId does not.
                        if (attribute.name() == u"id") {
                            relation = attribute.value().toString();
                        }
                    }
                }
            }
            CheckXml(xml, QStringLiteral("xl/workbook.xml"));
        }
        if (relation.isEmpty()) {
            throw ESpreadsheetError(QStringLiteral("The workbook has no worksheet."));
        }
        QXmlStreamReader xml(ReadEntry(archive, QStringLiteral("xl/_rels/workbook.xml.rels"), true));
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (xml.isStartElement() && xml.name() == u"Relationship"
                && xml.attributes().value(QLatin1String("Id")) == relation) {
                QString target = xml.attributes().value(QLatin1String("Target")).toString();
                // Targets are relative to xl/ unless they start with a slash, and zip entry names
                // have no leading slash: "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml"
                // both become "xl/worksheets/sheet1.xml".
                target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
                return {target, from1904};
            }
        }
        CheckXml(xml, QStringLiteral("xl/_rels/workbook.xml.rels"));
        throw ESpreadsheetError(QStringLiteral("The workbook names no part for its first worksheet."));
    }

    // "BC12" to column 54 and row 11; false for anything else.
    bool ParseReference(QStringView reference, int& row, int& column)
    {
        // Letters are digits of base 26 running from 1 to 26, not from 0: B gives 2, C makes it 2
        // * 26 + 3 = 55, and the decrement below turns that into 54.
        column = 0;
        qsizetype i = 0;
        for (; i < reference.size() && reference.at(i).isLetter(); ++i) {
            column = column * 26 + (reference.at(i).toUpper().unicode() - u'A' + 1);
        }
        bool ok = false;
        row = reference.mid(i).toInt(&ok) - 1;
        --column;
        // Row and column are overwritten even when this is false, so the caller must not use them
        // then. "A0" fails on row -1, "12" for lack of letters.
        return i > 0 && ok && row >= 0 && column >= 0;
    }

    // Turns a serial, whole days plus a fraction for the time, into a date and time. The
    // 1899-12-30 base makes serial 61 come out as 1 March 1900, as in Excel, which counts a 29
    // February 1900 that never was; 45292.5 is noon on 1 January 2024. Rounding to the millisecond
    // absorbs the error of fractions that a double cannot hold exactly.
    QDateTime FromSerial(double serial, bool from1904)
    {
        const QDateTime base(from1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0));
        return base.addMSecs(qint64(std::llround(serial * 86400000.0)));
    }
} // namespace

namespace
{
    TZip OpenWorkbook(const QString& fileName)
    {
        int error = 0;
        // The consistency check makes libzip refuse a malformed archive here rather than at a
        // later part.
        TZip archive(zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
        if (!archive) {
            zip_error_t reason;
            zip_error_init_with_code(&reason, error);
            // Copied before zip_error_fini, which may free the text.
            const QString message = QString::fromUtf8(zip_error_strerror(&reason));
            zip_error_fini(&reason);
            throw ESpreadsheetError(QStringLiteral("The workbook cannot be opened: %1").arg(message));
        }
        return archive;
    }
} // namespace

// Values stay texts whatever their declared type, and a later property of the same name replaces
// an earlier one. A workbook without the part gives an empty hash.
QHash<QString, QString> ReadXlsxProperties(const QString& fileName)
{
    const TZip archive = OpenWorkbook(fileName);
    const QString part = QStringLiteral("docProps/custom.xml");
    QHash<QString, QString> properties;
    const QByteArray bytes = ReadEntry(archive.get(), part, false);
    if (bytes.isEmpty()) {
        return properties;
    }
    QXmlStreamReader xml(bytes);
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == u"property") {
            const QString name = xml.attributes().value(QLatin1String("name")).toString();
            // One value element of the property's type.
            if (xml.readNextStartElement()) {
                // A property without a value element is left out. A value with elements inside it
                // makes readElementText set an XML error, which CheckXml raises after the loop.
                properties.insert(name, xml.readElementText());
            }
        }
    }
    CheckXml(xml, part);
    return properties;
}

// Walks the worksheet flat: a row element only moves the position, while a c element is read
// through to its end and its "t" attribute chooses how the raw text becomes a value. An exception
// anywhere loses the rows gathered so far.
TSheetRows ReadXlsxSheet(const QString& fileName)
{
    const TZip archive = OpenWorkbook(fileName);
    const auto [sheetPart, from1904] = FirstSheet(archive.get());
    const QStringList shared = SharedStrings(ReadEntry(archive.get(), QStringLiteral("xl/sharedStrings.xml"), false));
    const QList<bool> dateStyles = DateStyles(ReadEntry(archive.get(), QStringLiteral("xl/styles.xml"), false));

    TSheetRows rows;
    QXmlStreamReader xml(ReadEntry(archive.get(), sheetPart, true));
    int nextRow = 0;
    int nextColumn = 0;
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == u"row") {
            const int number = xml.attributes().value(QLatin1String("r")).toInt();
            nextRow = number > 0 ? number - 1 : nextRow + 1;
            nextColumn = 0;
            continue;
        }
        if (xml.name() != u"c") {
            continue;
        }
        int row = nextRow;
        int column = nextColumn;
        // Taken before the loop below moves the reader off the cell's start tag.
        const QXmlStreamAttributes attributes = xml.attributes();
        if (attributes.hasAttribute(QLatin1String("r"))
            && !ParseReference(attributes.value(QLatin1String("r")), row, column)) {
            throw ESpreadsheetError(QStringLiteral("The worksheet names a cell \"%1\".")
                                        .arg(attributes.value(QLatin1String("r")).toString()));
        }
        // A cell without a reference follows the one before it: after "C2", column 2, it lands in
        // column 3, which is D.
        nextColumn = column + 1;
        const QString type = attributes.value(QLatin1String("t")).toString();
        const int style = attributes.value(QLatin1String("s")).toInt();
        QString raw;
        QString inline_;
        bool hasInline = false;
        // Each branch consumes its child whole, so the loop ends at the cell's own end tag.
        // Formulas are among the skipped children; only their stored result is read.
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v") {
                raw = xml.readElementText();
            } else if (xml.name() == u"is") {
                inline_ = RunText(xml);
                hasInline = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        QVariant value;
        if (type == u"s") {
            // A missing <v> leaves the text empty, which fails the conversion and is refused like
            // an index out of range.
            bool ok = false;
            const int index = raw.toInt(&ok);
            if (!ok || index < 0 || index >= shared.size()) {
                throw ESpreadsheetError(QStringLiteral("Cell %1%2 names the shared text %3, which the workbook lacks.")
                                            .arg(TSpreadsheetReader::ColumnName(column))
                                            .arg(row + 1)
                                            .arg(raw));
            }
            value = shared.at(index);
        } else if (type == u"inlineStr") {
            value = hasInline ? inline_ : raw;
        } else if (type == u"str" || type == u"e") {
            value = raw;
        } else if (type == u"b") {
            value = raw == u"1" || raw.compare(u"true", Qt::CaseInsensitive) == 0;
        } else if (!raw.isEmpty()) {
            bool ok = false;
            const double number = raw.toDouble(&ok);
            if (!ok) {
                throw ESpreadsheetError(QStringLiteral("Cell %1%2 holds \"%3\", which is not a number.")
                                            .arg(TSpreadsheetReader::ColumnName(column))
                                            .arg(row + 1)
                                            .arg(raw));
            }
            // Without a styles part the list is empty, and a date arrives as its plain serial
            // number.
            value = style < dateStyles.size() && dateStyles.at(style) ? QVariant(FromSerial(number, from1904))
                                                                      : QVariant(number);
        }
        // Cells with formatting but no content leave the value invalid and are not stored; an
        // empty text is valid and is.
        if (value.isValid()) {
            SetSheetCell(rows, row, column, value);
        }
    }
    CheckXml(xml, sheetPart);
    return rows;
}
