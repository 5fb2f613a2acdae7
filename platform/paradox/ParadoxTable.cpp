/*
 * Reads a Paradox table row by row through pxlib and turns the raw bytes of a record into
 * QVariants. The table constructor resolves the file name; TImpl then has the header checked
 * before pxlib opens the file and lays the fields out as offsets into one record buffer. Next
 * fills that buffer with the next undeleted row and Value decodes one field from it, so Next must
 * have returned true before Value is called. Memos and blobs go through TParadoxMemoFile. Errors
 * from pxlib arrive in a callback that only stores them; they are raised as EParadoxError once the
 * pxlib call has returned.
 */
#include "platform/paradox/ParadoxTable.h"

// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "platform/paradox/ParadoxCalendar.h"
#include "platform/paradox/ParadoxError.h"
#include "platform/paradox/ParadoxHeaderCheck.h"
#include "platform/paradox/ParadoxMemoFile.h"

namespace
{
    // pxlib wants PX_boot before its other functions. call_once lets tables opened from several
    // threads share a single boot and makes the later ones wait until it is done.
    void BootOnce()
    {
        static std::once_flag booted;
        std::call_once(booted, [] { PX_boot(); });
    }

    // Paradox stores numbers big-endian with the sign bit flipped, so that their bytes sort as the numbers do; all
    // bytes zero is an empty field. Decoded here: pxlib 0.6.8 reads eight bytes for a four-byte number on 64-bit
    // systems and takes empty fields for values.
    std::optional<qint64> Integer(const char* data, int size)
    {
        QByteArray bytes(data, size);
        if (bytes.count('\0') == size) {
            return std::nullopt;
        }
        // Flipping the sign bit back gives plain two's complement: 80 00 00 05 becomes 00 00 00
        // 05, which is 5. A stored zero is 80 00 00 00 and so differs from an empty field.
        bytes[0] = char(bytes.at(0) ^ 0x80);
        // Starting from -1 extends the sign of values shorter than eight bytes: the short 7F FE
        // flips to FF FE, and shifting both bytes into -1 gives -2, where a start at 0 would give
        // 65534.
        qint64 value = (bytes.at(0) & 0x80) ? -1 : 0;
        for (const char byte : std::as_const(bytes)) {
            value = (value << 8) | static_cast<unsigned char>(byte);
        }
        return value;
    }

    // Decodes an eight-byte double, stored big-endian and changed so that its bytes sort as the
    // numbers do; data must have eight readable bytes. As with integers, all bytes zero is an
    // empty field.
    std::optional<double> Real(const char* data)
    {
        QByteArray bytes(data, 8);
        if (bytes.count('\0') == 8) {
            return std::nullopt;
        }
        // A set top bit marks a positive number, where only that bit was flipped: BF F0 followed
        // by zeros becomes 3F F0 and zeros, which is 1.0.
        if (bytes.at(0) & 0x80) {
            bytes[0] = char(bytes.at(0) & 0x7f);
        } else {
            // Negative numbers have all their bits inverted, so that larger magnitudes sort first:
            // 40 0F followed by FF bytes becomes BF F0 and zeros, which is -1.0.
            for (char& byte : bytes) {
                byte = char(~byte);
            }
        }
        return qFromBigEndian<double>(bytes.constData());
    }

    // DayOffset moves Paradox's day count to the serial day number pxlib's calendar works with;
    // Days in the writer subtracts the same offset. The QDate is invalid when the resulting parts
    // form no date.
    QDate DateFromDays(long days)
    {
        int year = 0;
        int month = 0;
        int day = 0;
        PX_SdnToGregorian(days + ParadoxCalendar::DayOffset, &year, &month, &day);
        return QDate(year, month, day);
    }

    // Closes the file and frees the document, also of a table that failed to open.
    struct TDocCloser
    {
        void operator()(pxdoc_t* doc) const
        {
            // The order matters: PX_delete frees the document that PX_close still works on.
            // unique_ptr does not call this for a null pointer.
            PX_close(doc);
            PX_delete(doc);
        }
    };

    // Several pxlib types fall together here, for example graphic and OLE fields both become
    // pftBlob, so TImpl keeps the raw type as well for decoding. Text fields and types not listed
    // become pftAlpha.
    TParadoxFieldType TypeOf(char type)
    {
        switch (type) {
        case pxfDate:
            return TParadoxFieldType::pftDate;
        case pxfShort:
            return TParadoxFieldType::pftShort;
        case pxfLong:
            return TParadoxFieldType::pftLong;
        case pxfAutoInc:
            return TParadoxFieldType::pftAutoInc;
        case pxfCurrency:
            return TParadoxFieldType::pftCurrency;
        case pxfNumber:
            return TParadoxFieldType::pftNumber;
        case pxfBCD:
            return TParadoxFieldType::pftBcd;
        case pxfLogical:
            return TParadoxFieldType::pftLogical;
        case pxfTime:
            return TParadoxFieldType::pftTime;
        case pxfTimestamp:
            return TParadoxFieldType::pftTimestamp;
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb:
            return TParadoxFieldType::pftMemo;
        case pxfBLOb:
        case pxfOLE:
        case pxfGraphic:
            return TParadoxFieldType::pftBlob;
        case pxfBytes:
            return TParadoxFieldType::pftBytes;
        default:
            return TParadoxFieldType::pftAlpha;
        }
    }
} // namespace

// Keeps the pxlib document and the state of the current row out of the header, so that users of
// TParadoxTable need not include paradox.h.
class TParadoxTable::TImpl final
{
public:
    TImpl(const QString& fileName, TTextDecoder decoder)
        : FFileName(fileName)
        , FDecoder(std::move(decoder))
    {
        // Must come before PX_open_file, which relies on the numbers in the header.
        CheckParadoxHeader(FFileName);
        BootOnce();
        // The null arguments leave memory handling to pxlib's own functions; this comes back to
        // ErrorHandler as its data pointer. If a later step of the constructor throws, FDoc still
        // closes and frees the document.
        FDoc.reset(PX_new3(&TImpl::ErrorHandler, nullptr, nullptr, nullptr, this));
        if (FDoc == nullptr) {
            throw EParadoxError(QStringLiteral("Cannot read the Paradox table %1: out of memory.").arg(FFileName));
        }
        if (PX_open_file(FDoc.get(), QFile::encodeName(FFileName).constData()) < 0) {
            Raise(QStringLiteral("Cannot open the Paradox table %1").arg(FFileName));
        }
        // pxlib can note an error through the handler and still return success, so the noted text
        // is checked as well as the result.
        CheckErrors(QStringLiteral("Cannot open the Paradox table %1").arg(FFileName));
        const int count = PX_get_num_fields(FDoc.get());
        pxfield_t* fields = PX_get_fields(FDoc.get());
        bool hasBlobs = false;
        for (int i = 0; i < count; ++i) {
            TParadoxField field;
            field.Name = FDecoder(QByteArrayView(fields[i].px_fname, qsizetype(std::strlen(fields[i].px_fname))));
            field.Type = TypeOf(fields[i].px_ftype);
            field.Size = fields[i].px_flen;
            FPxTypes.append(fields[i].px_ftype);
            FDecimals.append(fields[i].px_fdc);
            // The offset is the sum of the sizes before it: fields of 10, 4 and 8 bytes start at
            // 0, 10 and 14, and FRecordSize ends at 22.
            FOffsets.append(FRecordSize);
            FRecordSize += fields[i].px_flen;
            hasBlobs = hasBlobs || field.Type == TParadoxFieldType::pftMemo || field.Type == TParadoxFieldType::pftBlob;
            FFields.append(field);
        }
        // Without its memo file a table still reads: memos that fit into the row come from the row.
        const QFileInfo table(FFileName);
        // FMemo is set even for a table without blobs, so Read can use it unchecked. A missing
        // memo file gives an empty name, which raises an error only when a value has to come from
        // that file.
        FMemo = std::make_unique<TParadoxMemoFile>(
            hasBlobs ? TParadoxTable::FindFile(table.absolutePath(), table.completeBaseName() + QStringLiteral(".mb"))
                     : QString());
        FRecordCount = PX_get_num_records(FDoc.get());
        // The header check keeps the fields within the record, which pxlib reads whole.
        FRecord.resize(PX_get_recordsize(FDoc.get()));
    }

    // pxlib holds the address of this object for its error callback, so the object must not be
    // copied or moved.
    TImpl(const TImpl&) = delete;
    TImpl& operator=(const TImpl&) = delete;

    bool Next()
    {
        // FRecNo starts at -1, so the first call reads row 0. After the last row it is no longer
        // below FRecordCount, which makes Value refuse to read. A row that fails to load has
        // already been counted, so a further call goes on with the one after it.
        while (++FRecNo < FRecordCount) {
            int deleted = 0;
            if (PX_get_record2(FDoc.get(), FRecNo, FRecord.data(), &deleted, nullptr) == nullptr) {
                Raise(QStringLiteral("Cannot read row %1 of the Paradox table %2").arg(FRecNo + 1).arg(FFileName));
            }
            if (!deleted) {
                return true;
            }
        }
        return false;
    }

    // Decodes the field from the buffer that Next filled. The results own their data, so they stay
    // valid when Next overwrites the buffer.
    QVariant Value(int field)
    {
        if (FRecNo < 0 || FRecNo >= FRecordCount) {
            throw EParadoxError(QStringLiteral("The Paradox table %1 has no current row.").arg(FFileName));
        }
        if (field < 0 || field >= FFields.size()) {
            throw EParadoxError(QStringLiteral("The Paradox table %1 has no field %2.").arg(FFileName).arg(field));
        }
        const int size = FFields.at(field).Size;
        if (FOffsets.at(field) + size > FRecord.size()) {
            throw EParadoxError(QStringLiteral("The Paradox table %1 is damaged: the field %2 lies outside its record.")
                                    .arg(FFileName, FFields.at(field).Name));
        }
        char* data = FRecord.data() + FOffsets.at(field);
        const QVariant value = Read(FPxTypes.at(field), FDecimals.at(field), data, size);
        // BCD decoding calls pxlib, which may have noted an error while Read returned an empty
        // value; without this check the failure would pass for NULL.
        CheckErrors(
            QStringLiteral("Cannot read the field %1 of the Paradox table %2").arg(FFields.at(field).Name, FFileName));
        return value;
    }

    QString FFileName;
    QList<TParadoxField> FFields;
    int FRecordCount = 0;

private:
    static void ErrorHandler(pxdoc_t*, int level, const char* message, void* data)
    {
        // pxlib calls back from C code: only note the error here and raise it once pxlib has returned.
        auto* self = static_cast<TImpl*>(data);
        // Warnings are dropped. Of several errors in one call the last one is kept.
        if (self != nullptr && level != PX_Warning) {
            self->FError = QString::fromLocal8Bit(message).trimmed();
        }
    }

    // Puts the caller's text and the noted pxlib error into one sentence, or uses the caller's
    // text alone when nothing was noted.
    [[noreturn]] void Raise(const QString& what)
    {
        // pxlib's own text mostly ends with a full stop already.
        QString error = FError;
        while (error.endsWith(u'.')) {
            error.chop(1);
        }
        const QString reason = error.isEmpty() ? QString() : QStringLiteral(": ") + error;
        // Cleared before throwing, so that a caller who catches the error and goes on does not get
        // it again from the next CheckErrors.
        FError.clear();
        throw EParadoxError(what + reason + u'.');
    }

    void CheckErrors(const QString& what)
    {
        if (!FError.isEmpty()) {
            Raise(what);
        }
    }

    // Frees what pxlib allocated for a value.
    void Free(void* memory)
    {
        // The memory came from the document's allocator and has to go back through the same
        // document.
        if (memory != nullptr) {
            FDoc->free(FDoc.get(), memory);
        }
    }

    // Chooses the decoding by the raw pxlib type; decimals matters for BCD only. An invalid
    // QVariant stands for an empty field and also for a type not listed here.
    QVariant Read(char type, int decimals, char* data, int size)
    {
        switch (type) {
        case pxfAlpha: {
            // The text ends at the first zero byte; a field that begins with one is empty.
            const qsizetype length = qsizetype(strnlen(data, size_t(size)));
            return length == 0 ? QVariant() : QVariant(FDecoder(QByteArrayView(data, length)));
        }
        case pxfDate: {
            const std::optional<qint64> days = Integer(data, 4);
            return days ? QVariant(DateFromDays(long(*days))) : QVariant();
        }
        case pxfShort:
        case pxfLong:
        case pxfAutoInc: {
            // Shorts take two bytes, longs and auto-increment values four, so both fit into an
            // int.
            const std::optional<qint64> value = Integer(data, type == pxfShort ? 2 : 4);
            return value ? QVariant(int(*value)) : QVariant();
        }
        case pxfTime: {
            const std::optional<qint64> milliseconds = Integer(data, 4);
            return milliseconds ? QVariant(QTime::fromMSecsSinceStartOfDay(int(*milliseconds))) : QVariant();
        }
        case pxfCurrency:
        case pxfNumber: {
            const std::optional<double> value = Real(data);
            return value ? QVariant(*value) : QVariant();
        }
        case pxfTimestamp: {
            const std::optional<double> value = Real(data);
            if (!value) {
                return {};
            }
            // A timestamp is a count of milliseconds kept as a double. Quotient and remainder by
            // the length of a day give date and time: 172801000 is day 2 at 00:00:01.
            const auto milliseconds = qint64(std::llround(*value));
            const QDate date = DateFromDays(long(milliseconds / ParadoxCalendar::MillisecondsPerDay));
            return QDateTime(date,
                             QTime::fromMSecsSinceStartOfDay(int(milliseconds % ParadoxCalendar::MillisecondsPerDay)));
        }
        case pxfLogical: {
            // One byte with the same sign flip: 0x81 is true, 0x80 is false and 0 is empty.
            const std::optional<qint64> value = Integer(data, 1);
            return value ? QVariant(*value != 0) : QVariant();
        }
        case pxfBCD: {
            char* text = nullptr;
            // A result of zero or less covers both an empty field and a failure; CheckErrors in
            // Value tells them apart by the noted error.
            if (PX_get_data_bcd(FDoc.get(), reinterpret_cast<unsigned char*>(data), decimals, &text) <= 0) {
                return {};
            }
            // pxlib writes the decimal point of the C library's locale.
            const double value = QByteArray(text).replace(',', '.').toDouble();
            Free(text);
            return value;
        }
        case pxfBytes: {
            // Binary bytes may begin with a zero byte; only a field of zero bytes is empty.
            const QByteArray bytes(data, size);
            return bytes.count('\0') == size ? QVariant() : QVariant(bytes);
        }
        case pxfMemoBLOb:
        case pxfFmtMemoBLOb:
        case pxfBLOb:
        case pxfOLE:
        case pxfGraphic: {
            const std::optional<QByteArray> bytes = FMemo->Read(data, size, type == pxfGraphic);
            if (!bytes) {
                return {};
            }
            if (type == pxfMemoBLOb || type == pxfFmtMemoBLOb) {
                return FDecoder(*bytes);
            }
            return *bytes;
        }
        default:
            return {};
        }
    }

    std::unique_ptr<pxdoc_t, TDocCloser> FDoc;
    TTextDecoder FDecoder;
    std::unique_ptr<TParadoxMemoFile> FMemo;
    // These three lists run parallel to FFields and are filled together in the constructor.
    QList<char> FPxTypes;
    QList<int> FDecimals;
    QList<int> FOffsets;
    int FRecordSize = 0;
    QByteArray FRecord;
    int FRecNo = -1;
    QString FError;
};

TParadoxTable::TParadoxTable(const QString& folder, const QString& tableName, TTextDecoder decoder)
{
    // Exists completes the name in the same way; the two must agree, or Exists could answer for a
    // different file than the one opened here.
    const QString name =
        tableName.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive) ? tableName : tableName + QStringLiteral(".db");
    const QString file = FindFile(folder, name);
    if (file.isEmpty()) {
        throw EParadoxError(QStringLiteral("The Paradox table %1 does not exist.").arg(QDir(folder).filePath(name)));
    }
    FImpl = std::make_unique<TImpl>(file, std::move(decoder));
}

// Defined here because unique_ptr needs the complete TImpl to destroy it.
TParadoxTable::~TParadoxTable() = default;

QString TParadoxTable::FindFile(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(fileName)).isFile()) {
        return dir.filePath(fileName);
    }
    // Reached only when the exact name is missing, as on a case-sensitive file system that holds
    // CUSTOMER.DB when customer.db is asked for. The first match in the directory listing wins.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) {
            return dir.filePath(entry);
        }
    }
    return QString();
}

bool TParadoxTable::Exists(const QString& folder, const QString& tableName)
{
    const QString name =
        tableName.endsWith(QStringLiteral(".db"), Qt::CaseInsensitive) ? tableName : tableName + QStringLiteral(".db");
    return !FindFile(folder, name).isEmpty();
}

QString TParadoxTable::FileName() const
{
    return FImpl->FFileName;
}

const QList<TParadoxField>& TParadoxTable::Fields() const
{
    return FImpl->FFields;
}

int TParadoxTable::FieldIndex(const QString& name) const
{
    // When names differ only in case or are repeated, the first field wins.
    for (int i = 0; i < FImpl->FFields.size(); ++i) {
        if (FImpl->FFields.at(i).Name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

int TParadoxTable::RecordCount() const
{
    return FImpl->FRecordCount;
}

bool TParadoxTable::Next()
{
    return FImpl->Next();
}

QVariant TParadoxTable::Value(int field) const
{
    return FImpl->Value(field);
}

QVariant TParadoxTable::Value(const QString& name) const
{
    // Searches the fields anew on each call; a loop over many rows can call FieldIndex once and
    // use the number instead.
    const int field = FieldIndex(name);
    if (field < 0) {
        throw EParadoxError(QStringLiteral("The Paradox table %1 has no field %2.").arg(FImpl->FFileName, name));
    }
    return FImpl->Value(field);
}
