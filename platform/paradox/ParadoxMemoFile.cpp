#include "platform/paradox/ParadoxMemoFile.h"

#include <QtEndian>

#include "platform/paradox/ParadoxError.h"

namespace
{
    // The last ten bytes of a memo field: the value's place in the memo file (block offset, with the index within
    // a shared block in the low byte), its length and its modification number.
    constexpr int PointerSize = 10;
    constexpr quint32 SingleBlobIndex = 0xff;
    // Block kinds of the memo file.
    constexpr unsigned char SingleBlobBlock = 2;
    constexpr unsigned char SharedBlobBlock = 3;
    // A shared block lists its values in a table of five-byte entries after a twelve-byte header; offsets and
    // lengths there count 16-byte units.
    constexpr qint64 SharedTableStart = 12;
    constexpr qint64 SharedEntrySize = 5;
    constexpr qint64 SharedUnit = 16;

    quint32 Long(const char* bytes)
    {
        return qFromLittleEndian<quint32>(bytes);
    }
} // namespace

TParadoxMemoFile::TParadoxMemoFile(const QString& fileName)
    : FFileName(fileName)
    , FFile(fileName)
{}

QByteArray TParadoxMemoFile::ReadAt(qint64 offset, qint64 length)
{
    if (FFileName.isEmpty()) {
        throw EParadoxError(QStringLiteral("A memo value is kept in a memo file, which is missing."));
    }
    if (!FFile.isOpen() && !FFile.open(QIODevice::ReadOnly)) {
        throw EParadoxError(QStringLiteral("Cannot open the memo file %1: %2").arg(FFileName, FFile.errorString()));
    }
    QByteArray bytes;
    if (offset < 0 || length < 0 || offset + length > FFile.size() || !FFile.seek(offset)
        || (bytes = FFile.read(length)).size() != length) {
        throw EParadoxError(QStringLiteral("The memo file %1 is damaged: a value points past its end.").arg(FFileName));
    }
    return bytes;
}

std::optional<QByteArray> TParadoxMemoFile::Read(const char* field, int size, bool graphic)
{
    const int leader = size - PointerSize;
    if (leader < 0) {
        return std::nullopt;
    }
    const quint32 place = Long(field + leader);
    const qint64 length = Long(field + leader + 4);
    if (length == 0) {
        return std::nullopt;
    }
    if (length <= leader) {
        return QByteArray(field, length);
    }
    const qint64 block = place & 0xffffff00;
    const quint32 index = place & 0xff;
    if (block == 0) {
        return std::nullopt;
    }
    const QByteArray head = ReadAt(block, SharedTableStart);
    const auto kind = static_cast<unsigned char>(head.at(0));
    if (kind == SingleBlobBlock) {
        // A graphic's block header carries eight bytes more, which its stored length counts.
        const qint64 header = graphic ? 17 : 9;
        if (index != SingleBlobIndex || Long(head.constData() + 3) != quint32(length)) {
            throw EParadoxError(
                QStringLiteral("The memo file %1 is damaged: a value does not match its block.").arg(FFileName));
        }
        return ReadAt(block + header, graphic ? length - 8 : length);
    }
    if (kind == SharedBlobBlock) {
        const QByteArray entry = ReadAt(block + SharedTableStart + qint64(index) * SharedEntrySize, SharedEntrySize);
        const auto start = static_cast<unsigned char>(entry.at(0));
        const auto units = static_cast<unsigned char>(entry.at(1));
        const auto rest = static_cast<unsigned char>(entry.at(4));
        if (units == 0 || (qint64(units) - 1) * SharedUnit + rest != length) {
            throw EParadoxError(
                QStringLiteral("The memo file %1 is damaged: a value does not match its block.").arg(FFileName));
        }
        return ReadAt(block + qint64(start) * SharedUnit, length);
    }
    throw EParadoxError(
        QStringLiteral("The memo file %1 is damaged: a value points to a block of kind %2.").arg(FFileName).arg(kind));
}
