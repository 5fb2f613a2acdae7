#include "platform/paradox/ParadoxHeaderCheck.h"

// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <QFile>
#include <QSet>
#include <QtEndian>

#include "platform/paradox/ParadoxError.h"

namespace
{
    // The fixed part of the header; data tables of version 4 and later carry 32 bytes more before the field list.
    constexpr qsizetype FixedHeaderSize = 0x58;
    constexpr qsizetype DataHeaderSize = 0x20;
    // Places in the fixed part.
    constexpr qsizetype RecordSizeAt = 0x00;
    constexpr qsizetype HeaderSizeAt = 0x02;
    constexpr qsizetype FileTypeAt = 0x04;
    constexpr qsizetype BlockKilobytesAt = 0x05;
    constexpr qsizetype RecordCountAt = 0x06;
    constexpr qsizetype FileBlocksAt = 0x0c;
    constexpr qsizetype FirstBlockAt = 0x0e;
    constexpr qsizetype FieldCountAt = 0x21;
    constexpr qsizetype EncryptionAt = 0x25;
    // In the data header: the key when the fixed part says to look there.
    constexpr qsizetype DataEncryptionAt = 0x5c;
    constexpr quint32 KeyInDataHeader = 0xff00ff00;
    constexpr qsizetype VersionAt = 0x39;
    // File kinds of a table (indexed or not); the others are index files.
    constexpr int IndexedTable = 0;
    constexpr int PlainTable = 2;
    // Version bytes pxlib knows; 5 and later carry the data header, 12 the long table name.
    constexpr int OldestVersion = 3;
    constexpr int DataHeaderVersion = 5;
    constexpr int LongNameVersion = 12;
    constexpr qsizetype ShortTableName = 79;
    constexpr qsizetype LongTableName = 261;
    constexpr int MaxFields = 255;
    constexpr int MaxBlockKilobytes = 32;
    // Each data block begins with the next and previous block numbers and the bytes it holds less one record.
    constexpr qint64 BlockHeadSize = 6;
    constexpr int BcdWidth = 17;
    constexpr int BcdMaxDecimals = 32;
    constexpr int BlobPointerSize = 10;

    // A little-endian number at a place of the bytes read; 0 past their end.
    template <typename T> T Little(const QByteArray& bytes, qsizetype at)
    {
        return at >= 0 && at + qsizetype(sizeof(T)) <= bytes.size() ? qFromLittleEndian<T>(bytes.constData() + at)
                                                                    : T(0);
    }

    qint16 Short(const QByteArray& bytes, qsizetype at)
    {
        return Little<qint16>(bytes, at);
    }

    [[noreturn]] void Damaged(const QString& fileName, const QString& reason)
    {
        throw EParadoxError(QStringLiteral("The Paradox table %1 is damaged: %2.").arg(fileName, reason));
    }

    // The width a field of a type must have; 0 for the types whose width the table chooses.
    int FixedWidth(int type)
    {
        switch (type) {
        case pxfLogical:
            return 1;
        case pxfShort:
            return 2;
        case pxfDate:
        case pxfLong:
        case pxfAutoInc:
        case pxfTime:
            return 4;
        case pxfCurrency:
        case pxfNumber:
        case pxfTimestamp:
            return 8;
        default:
            return 0;
        }
    }

    bool KnownType(int type)
    {
        switch (type) {
        case pxfAlpha:
        case pxfDate:
        case pxfShort:
        case pxfLong:
        case pxfCurrency:
        case pxfNumber:
        case pxfLogical:
        case pxfMemoBLOb:
        case pxfBLOb:
        case pxfFmtMemoBLOb:
        case pxfOLE:
        case pxfGraphic:
        case pxfTime:
        case pxfTimestamp:
        case pxfAutoInc:
        case pxfBCD:
        case pxfBytes:
            return true;
        default:
            return false;
        }
    }

    bool IsBlob(int type)
    {
        return type == pxfMemoBLOb || type == pxfBLOb || type == pxfFmtMemoBLOb || type == pxfOLE || type == pxfGraphic;
    }

    // The field list: a type and a width byte per field (for BCD the decimals; the field is 17 bytes wide).
    void CheckFields(const QString& fileName, const QByteArray& header, qsizetype at, int count, int recordSize)
    {
        int widths = 0;
        for (int i = 0; i < count; ++i) {
            const int type = static_cast<unsigned char>(header.at(at + 2 * i));
            const int size = static_cast<unsigned char>(header.at(at + 2 * i + 1));
            if (!KnownType(type)) {
                Damaged(fileName, QStringLiteral("field %1 has the unknown type %2").arg(i + 1).arg(type));
            }
            const int fixed = FixedWidth(type);
            const bool fits = type == pxfBCD ? size <= BcdMaxDecimals
                              : fixed > 0    ? size == fixed
                              : IsBlob(type) ? size >= BlobPointerSize
                                             : size > 0;
            if (!fits) {
                Damaged(fileName,
                        QStringLiteral("field %1 of type %2 is %3 bytes wide").arg(i + 1).arg(type).arg(size));
            }
            widths += type == pxfBCD ? BcdWidth : size;
        }
        if (widths > recordSize) {
            Damaged(fileName,
                    QStringLiteral("its fields take %1 bytes, more than its record of %2").arg(widths).arg(recordSize));
        }
    }

    // Follows the chain of data blocks from the first: every block within the file, none twice, and the rows
    // they hold are the rows the header counts.
    void CheckBlocks(QFile& file, const QByteArray& header, int headerSize, int recordSize)
    {
        const QString fileName = file.fileName();
        const qint64 blockSize = qint64(static_cast<unsigned char>(header.at(BlockKilobytesAt))) * 0x400;
        const int fileBlocks = Short(header, FileBlocksAt);
        const qint32 recordCount = Little<qint32>(header, RecordCountAt);
        const qint64 perBlock = (blockSize - BlockHeadSize) / recordSize;
        if (fileBlocks < 0 || headerSize + qint64(fileBlocks) * blockSize > file.size()) {
            Damaged(fileName, QStringLiteral("it is shorter than its %1 blocks").arg(fileBlocks));
        }
        if (recordCount < 0 || recordCount > qint64(fileBlocks) * perBlock) {
            Damaged(fileName, QStringLiteral("it claims %1 rows in %2 blocks").arg(recordCount).arg(fileBlocks));
        }
        QSet<int> seen;
        qint64 rows = 0;
        for (int block = Short(header, FirstBlockAt); block != 0;) {
            if (block < 0 || block > fileBlocks || seen.contains(block)) {
                Damaged(fileName, QStringLiteral("its block chain leads to block %1 of %2").arg(block).arg(fileBlocks));
            }
            seen.insert(block);
            QByteArray head;
            if (!file.seek(headerSize + (block - 1) * blockSize) || (head = file.read(BlockHeadSize)).size() != 6) {
                Damaged(fileName, QStringLiteral("block %1 cannot be read").arg(block));
            }
            const qint64 held = Short(head, 4) / recordSize + 1;
            if (held < 0 || held > perBlock) {
                Damaged(fileName, QStringLiteral("block %1 claims %2 rows").arg(block).arg(held));
            }
            rows += held;
            block = Short(head, 0);
        }
        if (rows != recordCount) {
            Damaged(fileName,
                    QStringLiteral("its blocks hold %1 rows, its header counts %2").arg(rows).arg(recordCount));
        }
    }
} // namespace

void CheckParadoxHeader(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EParadoxError(QStringLiteral("Cannot open the Paradox table %1: %2.").arg(fileName, file.errorString()));
    }
    const QByteArray fixed = file.read(FixedHeaderSize + DataHeaderSize);
    if (fixed.size() < FixedHeaderSize
        || (fixed.at(VersionAt) >= DataHeaderVersion && fixed.size() < FixedHeaderSize + DataHeaderSize)) {
        Damaged(fileName, QStringLiteral("it is shorter than a header"));
    }
    const int recordSize = static_cast<quint16>(Short(fixed, RecordSizeAt));
    const int headerSize = Short(fixed, HeaderSizeAt);
    const int fileType = static_cast<unsigned char>(fixed.at(FileTypeAt));
    const int blockKilobytes = static_cast<unsigned char>(fixed.at(BlockKilobytesAt));
    const int fieldCount = Short(fixed, FieldCountAt);
    const int version = static_cast<unsigned char>(fixed.at(VersionAt));
    if (fileType != IndexedTable && fileType != PlainTable) {
        Damaged(fileName, QStringLiteral("it is of the unknown kind %1").arg(fileType));
    }
    if (version < OldestVersion || version > LongNameVersion) {
        Damaged(fileName, QStringLiteral("it has the unknown version %1").arg(version));
    }
    if (blockKilobytes < 1 || blockKilobytes > MaxBlockKilobytes) {
        Damaged(fileName, QStringLiteral("its blocks are %1 KB").arg(blockKilobytes));
    }
    if (recordSize < 1 || recordSize > blockKilobytes * 0x400 - BlockHeadSize) {
        Damaged(fileName, QStringLiteral("its records are %1 bytes").arg(recordSize));
    }
    // pxlib deciphers the blocks of a table with a password by a key in the header; a damaged key turns the block
    // chain into noise that it follows for ever. The program's own tables never had a password.
    quint32 key = Little<quint32>(fixed, EncryptionAt);
    if (key == KeyInDataHeader) {
        if (version < DataHeaderVersion) {
            Damaged(fileName, QStringLiteral("its key points into a header part it lacks"));
        }
        key = Little<quint32>(fixed, DataEncryptionAt);
    }
    if (key != 0) {
        throw EParadoxError(
            QStringLiteral("The Paradox table %1 is protected by a password, which this program cannot read.")
                .arg(fileName));
    }
    if (fieldCount < 1 || fieldCount > MaxFields) {
        Damaged(fileName, QStringLiteral("it declares %1 fields").arg(fieldCount));
    }
    // After the field list: a pointer to the table name, one per field name, the table name, the field names.
    const qsizetype fieldsAt = FixedHeaderSize + (version >= DataHeaderVersion ? DataHeaderSize : 0);
    const qsizetype namesAt =
        fieldsAt + qsizetype(fieldCount) * (2 + 4) + 4 + (version == LongNameVersion ? LongTableName : ShortTableName);
    if (headerSize < namesAt + fieldCount || headerSize > file.size()) {
        Damaged(fileName, QStringLiteral("its header of %1 bytes does not fit the file or its fields").arg(headerSize));
    }
    file.seek(0);
    const QByteArray header = file.read(headerSize);
    if (header.size() != headerSize) {
        Damaged(fileName, QStringLiteral("its header cannot be read"));
    }
    if (header.mid(namesAt).count('\0') < fieldCount) {
        Damaged(fileName, QStringLiteral("its field names run past its header"));
    }
    CheckFields(fileName, header, fieldsAt, fieldCount, recordSize);
    CheckBlocks(file, header, headerSize, recordSize);
}
