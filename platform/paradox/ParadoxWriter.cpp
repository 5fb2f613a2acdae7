/*
 * Creates a Paradox table from a list of columns and a list of rows, replacing a file of the same
 * name. The table is created first, then a memo file is attached if a column needs one, then the
 * rows are inserted one by one, and the rows to be deleted are removed at the end. Dates, times
 * and timestamps are converted to the day and millisecond counts that TParadoxTable turns back.
 * BCD and blob columns are refused, and failures that pxlib reports while creating, inserting or
 * deleting raise EParadoxError.
 */
#include "platform/paradox/ParadoxWriter.h"

// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cstring>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "platform/paradox/ParadoxCalendar.h"
#include "platform/paradox/ParadoxError.h"

namespace
{
    // The reverse of TypeOf in the reader, but not one to one: a memo becomes a plain memo, never
    // a formatted one.
    char PxType(TParadoxFieldType type)
    {
        switch (type) {
        case TParadoxFieldType::pftAlpha:
            return pxfAlpha;
        case TParadoxFieldType::pftDate:
            return pxfDate;
        case TParadoxFieldType::pftShort:
            return pxfShort;
        case TParadoxFieldType::pftLong:
            return pxfLong;
        case TParadoxFieldType::pftAutoInc:
            return pxfAutoInc;
        case TParadoxFieldType::pftCurrency:
            return pxfCurrency;
        case TParadoxFieldType::pftNumber:
            return pxfNumber;
        case TParadoxFieldType::pftBcd:
            return pxfBCD;
        case TParadoxFieldType::pftLogical:
            return pxfLogical;
        case TParadoxFieldType::pftTime:
            return pxfTime;
        case TParadoxFieldType::pftTimestamp:
            return pxfTimestamp;
        case TParadoxFieldType::pftMemo:
            return pxfMemoBLOb;
        case TParadoxFieldType::pftBlob:
            return pxfBLOb;
        case TParadoxFieldType::pftBytes:
            return pxfBytes;
        }
        return pxfAlpha;
    }

    // The width in bytes for a column that gives none. The numeric, date, time and logical widths
    // have to match what the reader decodes: two, four or eight bytes, and one for a logical.
    int DefaultSize(TParadoxFieldType type)
    {
        switch (type) {
        case TParadoxFieldType::pftShort:
            return 2;
        case TParadoxFieldType::pftLogical:
            return 1;
        case TParadoxFieldType::pftDate:
        case TParadoxFieldType::pftLong:
        case TParadoxFieldType::pftAutoInc:
        case TParadoxFieldType::pftTime:
            return 4;
        case TParadoxFieldType::pftNumber:
        case TParadoxFieldType::pftCurrency:
        case TParadoxFieldType::pftTimestamp:
            return 8;
        case TParadoxFieldType::pftBcd:
            return 17;
        case TParadoxFieldType::pftMemo:
        case TParadoxFieldType::pftBlob:
            // The last ten bytes of a memo field are its pointer into the memo file, so 20 leaves
            // ten bytes for the start of the text.
            return 20;
        default:
            return 20;
        }
    }

    // The inverse of DateFromDays in the reader: both use the same DayOffset, so a date written
    // here reads back as the same day.
    long Days(const QDate& date)
    {
        return PX_GregorianToSdn(date.year(), date.month(), date.day()) - ParadoxCalendar::DayOffset;
    }

    void Fail(const QString& what)
    {
        throw EParadoxError(what);
    }
} // namespace

void WriteParadoxTable(const QString& fileName,
                       const QList<TParadoxColumn>& columns,
                       const QList<QVariantList>& rows,
                       const TParadoxTextEncoder& encoder,
                       const QList<int>& deleteRows)
{
    static bool booted = false;
    if (!booted) {
        PX_boot();
        booted = true;
    }
    // From here on the old table is gone, even if a later step fails. A missing file is no error.
    QFile::remove(fileName);
    pxdoc_t* doc = PX_new();
    const int count = int(columns.size());
    // The array and the names in it come from the document's allocator and are not freed here. The
    // row loop still reads the column types from it after the table is created.
    auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(count), "fields"));
    bool needsMemo = false;
    for (int i = 0; i < count; ++i) {
        const TParadoxColumn& column = columns.at(i);
        // PX_strdup makes a copy because the encoded name is a temporary that ends with this
        // statement.
        fields[i].px_fname = PX_strdup(doc, encoder(column.Name).constData());
        fields[i].px_ftype = PxType(column.Type);
        fields[i].px_flen = column.Size > 0 ? column.Size : DefaultSize(column.Type);
        fields[i].px_fdc = 0;
        // Checked before PX_create_file, so a refused column leaves no half-made table behind.
        if (column.Type == TParadoxFieldType::pftBcd || column.Type == TParadoxFieldType::pftBlob) {
            // pxlib 0.6.8 writes no blob data and a wrong precision for BCD fields.
            Fail(QStringLiteral("pxlib cannot write the field %1 of %2").arg(column.Name, fileName));
        }
        needsMemo = needsMemo || column.Type == TParadoxFieldType::pftMemo;
    }
    if (PX_create_file(doc, fields, count, QFile::encodeName(fileName).constData(), pxfFileTypNonIndexDB) < 0) {
        PX_delete(doc);
        Fail(QStringLiteral("cannot create %1").arg(fileName));
    }
    if (needsMemo) {
        const QFileInfo table(fileName);
        // The reader looks for the memo file under this same name: orders.db goes with orders.mb
        // in the same folder.
        const QString memo = table.absolutePath() + u'/' + table.completeBaseName() + QStringLiteral(".mb");
        QFile::remove(memo);
        // Attached before the first row is inserted, because long memo texts go into this file.
        if (PX_set_blob_file(doc, QFile::encodeName(memo).constData()) < 0) {
            Fail(QStringLiteral("cannot create %1").arg(memo));
        }
    }
    QList<QByteArray> keep; // the bytes of texts live until the row is written
    for (const QVariantList& row : rows) {
        QList<pxval_t*> values;
        // Runs over the columns, not the cells: with three columns, a row of two cells gets NULL
        // in the third, and cells beyond the last column are ignored.
        for (int i = 0; i < count; ++i) {
            pxval_t* value = nullptr;
            MAKE_PXVAL(doc, value);
            const TParadoxColumn& column = columns.at(i);
            value->type = fields[i].px_ftype;
            const QVariant cell = i < row.size() ? row.at(i) : QVariant();
            if (!cell.isValid() || cell.isNull()) {
                value->isnull = 1;
            } else {
                switch (column.Type) {
                case TParadoxFieldType::pftAlpha:
                case TParadoxFieldType::pftMemo:
                    keep.append(encoder(cell.toString()));
                    // pxlib gets a bare pointer into the array held by keep. When keep grows, it
                    // moves the QByteArray objects but not their character buffers, so pointers
                    // taken for earlier columns stay valid.
                    value->value.str.val = keep.last().data();
                    value->value.str.len = int(keep.last().size());
                    break;
                case TParadoxFieldType::pftBytes:
                    keep.append(cell.toByteArray());
                    value->value.str.val = keep.last().data();
                    value->value.str.len = int(keep.last().size());
                    break;
                case TParadoxFieldType::pftDate:
                    value->value.lval = Days(cell.toDate());
                    break;
                case TParadoxFieldType::pftTime:
                    value->value.lval = cell.toTime().msecsSinceStartOfDay();
                    break;
                case TParadoxFieldType::pftTimestamp: {
                    const QDateTime when = cell.toDateTime();
                    // Whole days and the time of day are joined into one count of milliseconds:
                    // day 2 at 00:00:01 gives 172801000, which the reader splits again.
                    value->value.dval = double(Days(when.date()) * ParadoxCalendar::MillisecondsPerDay)
                                        + when.time().msecsSinceStartOfDay();
                    break;
                }
                case TParadoxFieldType::pftCurrency:
                case TParadoxFieldType::pftNumber:
                    value->value.dval = cell.toDouble();
                    break;
                case TParadoxFieldType::pftLogical:
                    value->value.lval = cell.toBool() ? 1 : 0;
                    break;
                // Takes the short, long and auto-increment columns, as BCD and blob were refused
                // above. A cell that does not convert to a number is written as 0.
                default:
                    value->value.lval = cell.toInt();
                    break;
                }
            }
            values.append(value);
        }
        if (PX_insert_record(doc, values.data()) < 0) {
            Fail(QStringLiteral("cannot write a row of %1").arg(fileName));
        }
        // The values and the texts they point to may go only now that the row is inserted;
        // clearing keep here limits the memory to one row's texts.
        for (pxval_t* value : values) {
            FREE_PXVAL(doc, value);
        }
        keep.clear();
    }
    // Deleting shifts the rows after the deleted one: delete from the last.
    QList<int> sorted = deleteRows;
    // For rows 1 and 4 this deletes 4 first; the other way round, the old row 4 would already have
    // become row 3.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (const int recno : sorted) {
        if (PX_delete_record(doc, recno) < 0) {
            Fail(QStringLiteral("cannot delete row %1 of %2").arg(recno).arg(fileName));
        }
    }
    PX_close(doc);
    PX_delete(doc);
}
