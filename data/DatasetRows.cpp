/*
 * Packs dataset values into tagged 8-byte cells and makes QVariants of them again on demand.
 * Values come in through Store or the typed Set functions, which write the same layout, and go out
 * through Make; Compare and Matches read cells directly where they can and otherwise fall back on
 * Make. Blocks are never moved or freed singly, so the raw addresses held in FRows and in cells
 * stay good until Clear, Reset or destruction, and Swap carries them to the other object. Tags are
 * found through FWidth, so the width must not change while rows exist.
 */
#include "data/DatasetRows.h"

#include <cstring>
#include <limits>
#include <utility>

#include <QCollator>
#include <QString>
#include <QStringView>

#include "platform/base/MappedMemory.h"
#include "data/DatasetValueCompare.h"

namespace
{
    constexpr std::size_t LargeBlockBytes = std::size_t(2) << 20;
    constexpr std::size_t FirstBlockBytes = 4096;

    // What a cell holds is told by its tag: the value's type where the type has a place of its own below, else one
    // of these.
    constexpr std::uint8_t InvalidTag = 0; // an invalid QVariant, which a calculated field starts as
    // Type ids used as tags must fit a byte and stay clear of 0, 254 and 255, or Make would take a
    // value for one of these special cases.
    constexpr std::uint8_t NullTag = 254;  // a NULL of the type the cell holds
    constexpr std::uint8_t BoxedTag = 255; // a value kept whole apart, numbered by the cell

    // The types whose values fit a cell as they are and are made again from their bytes (little or big end alike).
    bool FitsCell(int type)
    {
        // A type added here must take at most 8 bytes, hold nothing outside them and have an id
        // from 1 to 253, as the id becomes the tag and Store copies the bytes blindly.
        switch (type) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::ULong:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::Float:
        case QMetaType::SChar:
        case QMetaType::QChar:
        case QMetaType::QDate:
        case QMetaType::QTime:
            return true;
        default:
            return false;
        }
    }

    // A text or bytes in the pool: its length, then its UTF-16 units or bytes. A cell holds the address of the length
    // (0 for a null text); an empty text points here.
    const std::uint32_t EmptyLength = 0;

    std::uint64_t AddressOf(const void* pointer)
    {
        return std::uint64_t(reinterpret_cast<std::uintptr_t>(pointer));
    }

    const std::uint32_t* LengthAt(std::uint64_t cell)
    {
        return reinterpret_cast<const std::uint32_t*>(std::uintptr_t(cell));
    }

    QStringView TextOf(std::uint64_t cell)
    {
        // A null text has no length to read: its cell is 0, not an address.
        if (cell == 0) {
            return {};
        }
        const std::uint32_t* length = LengthAt(cell);
        return {reinterpret_cast<const char16_t*>(length + 1), qsizetype(*length)};
    }

    // The number a cell of a numeric type holds, as CompareDatasetValues and DatasetValueMatches read numbers; false
    // for other types.
    bool NumberOf(int tag, std::uint64_t cell, double& number)
    {
        // Takes the first bytes of the cell, the very ones that Store or a Set function wrote. A
        // cast of the whole cell would pick the wrong half of it on a big-endian machine.
        const auto as = [cell](auto zero) {
            decltype(zero) value;
            std::memcpy(&value, &cell, sizeof(value));
            return value;
        };
        switch (tag) {
        case QMetaType::Bool:
            number = as(false) ? 1.0 : 0.0;
            return true;
        case QMetaType::Int:
            number = as(0);
            return true;
        case QMetaType::UInt:
            number = as(0u);
            return true;
        case QMetaType::LongLong:
            number = double(as(qint64(0)));
            return true;
        case QMetaType::ULongLong:
            number = double(as(quint64(0)));
            return true;
        case QMetaType::Double:
            number = as(0.0);
            return true;
        case QMetaType::Float:
            number = as(0.0f);
            return true;
        case QMetaType::Short:
            number = as(short(0));
            return true;
        case QMetaType::UShort:
            number = as(ushort(0));
            return true;
        // Types such as Long, Char or QDate sit in a cell too but are not read here; Compare makes
        // QVariants of them instead.
        default:
            return false;
        }
    }

    // Room for at least `bytes`; large blocks are whole huge pages. Blocks of some size are mappings of their own
    // (AllocateMapped): the rows a read again replaces give their memory back to the system when they go.
    char* AllocateBlock(std::size_t bytes, std::size_t& capacity)
    {
        if (bytes >= LargeBlockBytes) {
            // Rounds up to whole 2 MB units: 5 MB becomes 6 MB. The rounded size goes back through
            // capacity, so that the spare room gets used and FreeBlocks frees as much as was
            // allocated.
            bytes = (bytes + LargeBlockBytes - 1) / LargeBlockBytes * LargeBlockBytes;
        }
        capacity = bytes;
        return static_cast<char*>(AllocateMapped(bytes));
    }

} // namespace

TDatasetRows::~TDatasetRows()
{
    FreeBlocks();
}

void TDatasetRows::Reset(int width)
{
    // The old rows must go before the width changes, since their tags are found through it. A
    // negative width counts as 0.
    Clear();
    FWidth = std::max(width, 0);
}

void TDatasetRows::Clear()
{
    FRows.clear();
    FBoxed.clear();
    FreeBlocks();
}

void TDatasetRows::Swap(TDatasetRows& other) noexcept
{
    // Cells hold addresses into the blocks and numbers into FBoxed, and their tags are found
    // through the width, so all five members must trade places together.
    std::swap(FWidth, other.FWidth);
    FRowBlocks.swap(other.FRowBlocks);
    FPoolBlocks.swap(other.FPoolBlocks);
    FBoxed.swap(other.FBoxed);
    FRows.swap(other.FRows);
}

void TDatasetRows::FreeBlocks()
{
    // FRows is not touched, though its references point into these blocks: Clear empties it first,
    // and the destructor drops it right afterwards.
    for (std::vector<TBlock>* blocks : {&FRowBlocks, &FPoolBlocks}) {
        for (TBlock& block : *blocks) {
            FreeMapped(block.Data, block.Capacity);
        }
        blocks->clear();
    }
}

int TDatasetRows::Count() const
{
    return int(FRows.size());
}

bool TDatasetRows::Empty() const
{
    return FRows.empty();
}

int TDatasetRows::Width() const
{
    return FWidth;
}

quint64 TDatasetRows::Serial(int row) const
{
    // The position is not checked, here or in the other functions that take a row: it must lie
    // from 0 to Count() - 1.
    return FRows[std::size_t(row)].Serial;
}

std::size_t TDatasetRows::RowBytes() const
{
    // The cells, then one tag per cell, rounded up to whole cells.
    const std::size_t width = std::size_t(FWidth);
    // Three columns take 24 bytes of cells and 3 tags rounded up to 8, 32 in all; nine take 72 +
    // 16 = 88. Whole cells keep the next row in the block aligned. Even a row of no columns gets 8
    // bytes, so that it has an address of its own.
    return std::max<std::size_t>(sizeof(std::uint64_t), width * sizeof(std::uint64_t) + (width + 7) / 8 * 8);
}

const std::uint8_t* TDatasetRows::Tags(const std::uint64_t* cells) const
{
    return reinterpret_cast<const std::uint8_t*>(cells + FWidth);
}

std::uint8_t* TDatasetRows::Tags(std::uint64_t* cells)
{
    return reinterpret_cast<std::uint8_t*>(cells + FWidth);
}

char* TDatasetRows::Room(std::vector<TBlock>& blocks, std::size_t bytes)
{
    // Only the last block is looked at; what is left free at the end of an earlier one stays
    // unused.
    if (blocks.empty() || blocks.back().Used + bytes > blocks.back().Capacity) {
        // Each block about as large as all before it, up to the large block size, or as large as one piece needs.
        std::size_t total = 0;
        for (const TBlock& block : blocks) {
            total += block.Capacity;
        }
        // Small pieces get blocks of 4 KB, 4 KB, 8 KB, 16 KB and so on, the total doubling each
        // time until single blocks reach 2 MB. A piece larger than that gets a block to itself or
        // nearly so.
        const std::size_t size = std::max(std::clamp(total, FirstBlockBytes, LargeBlockBytes), bytes);
        blocks.reserve(blocks.size() + 1); // so that the block, once allocated, is sure to be kept
        TBlock block;
        block.Data = AllocateBlock(size, block.Capacity);
        blocks.push_back(block);
    }
    TBlock& block = blocks.back();
    // The list of blocks may move as it grows, but the memory the blocks point to does not, so
    // addresses given out earlier stay good.
    char* room = block.Data + block.Used;
    block.Used += bytes;
    return room;
}

std::uint64_t* TDatasetRows::NewRow()
{
    return reinterpret_cast<std::uint64_t*>(Room(FRowBlocks, RowBytes()));
}

void TDatasetRows::Store(std::uint64_t* cells, int column, const QVariant& value)
{
    // The forms are tried in order: invalid, typed null, pooled text or bytes, a value that fits
    // the cell, and last a boxed one. The old tag and cell are overwritten unread, so a boxed
    // value there must be released first, as Assign does.
    std::uint64_t& cell = cells[column];
    std::uint8_t& tag = Tags(cells)[column];
    if (!value.isValid()) {
        tag = InvalidTag;
        cell = 0;
        return;
    }
    const int type = value.typeId();
    // A null of a custom type goes on to the end and is boxed whole.
    if (value.isNull() && type < QMetaType::User) {
        tag = NullTag;
        cell = std::uint64_t(type);
        return;
    }
    if (type == QMetaType::QString || type == QMetaType::QByteArray) {
        const bool isString = type == QMetaType::QString;
        const void* data = nullptr;
        std::size_t length = 0;
        // In Qt 6 a QVariant that holds a null QString is not itself null, so it gets past the
        // test above. The null state of the text or bytes is therefore asked for separately and
        // kept as cell 0.
        bool isNull = false;
        if (isString) {
            const QString& text = *static_cast<const QString*>(value.constData());
            data = text.constData();
            length = std::size_t(text.size());
            isNull = text.isNull();
        } else {
            const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
            data = bytes.constData();
            length = std::size_t(bytes.size());
            isNull = bytes.isNull();
        }
        // Anything longer does not fit the 32-bit length; it leaves this branch without returning
        // and is boxed below.
        if (length <= std::numeric_limits<std::uint32_t>::max()) {
            tag = std::uint8_t(type);
            if (isNull) {
                cell = 0;
            } else {
                const std::size_t unitBytes = isString ? sizeof(char16_t) : 1;
                // PoolRoom fills in the cell itself and gives nullptr for an empty value, which
                // has nothing to copy.
                if (char* room = PoolRoom(length, unitBytes, cell)) {
                    std::memcpy(room, data, length * unitBytes);
                }
            }
            return;
        }
    } else if (FitsCell(type)) {
        tag = std::uint8_t(type);
        // A shorter type writes only the front of the cell, an Int 4 bytes of 8; clearing first
        // leaves the rest zero.
        cell = 0;
        std::memcpy(&cell, value.constData(), std::size_t(value.metaType().sizeOf()));
        return;
    }
    tag = BoxedTag;
    // The number is the size before the value is added, so the first one boxed is number 0. Values
    // are added only at the end and none is taken out singly, which keeps the numbers in other
    // cells right.
    cell = FBoxed.size();
    FBoxed.push_back(value);
}

char* TDatasetRows::PoolRoom(std::size_t length, std::size_t unitBytes, std::uint64_t& cell)
{
    if (length == 0) {
        // The address of a shared zero length tells an empty text from a null one, whose cell is
        // 0, and takes no room in the pool.
        cell = AddressOf(&EmptyLength);
        return nullptr;
    }
    const std::size_t bytes = length * unitBytes;
    // The text "abc" has 3 units, 6 bytes, rounded up to 8; with the 4 bytes of its length it
    // takes 12. The length counts units, not bytes.
    char* room = Room(FPoolBlocks, sizeof(std::uint32_t) + (bytes + 3) / 4 * 4);
    const std::uint32_t stored = std::uint32_t(length);
    std::memcpy(room, &stored, sizeof(stored));
    cell = AddressOf(room);
    return room + sizeof(stored);
}

std::uint64_t* TDatasetRows::StartRow()
{
    // The room is taken from the block at once, so a row that is never ended still occupies it
    // until the blocks go.
    return NewRow();
}

void TDatasetRows::SetInvalid(std::uint64_t* cells, int column)
{
    Tags(cells)[column] = InvalidTag;
    cells[column] = 0;
}

void TDatasetRows::SetNull(std::uint64_t* cells, int column, QMetaType::Type type)
{
    Tags(cells)[column] = NullTag;
    // The cell keeps the type's id, from which Make builds a null of that type.
    cells[column] = std::uint64_t(type);
}

void TDatasetRows::SetInt(std::uint64_t* cells, int column, int value)
{
    // The Set functions do not release what the cell held before, so they suit only a column not
    // yet set, as after StartRow.
    Tags(cells)[column] = QMetaType::Int;
    cells[column] = 0;
    std::memcpy(&cells[column], &value, sizeof(value));
}

void TDatasetRows::SetLongLong(std::uint64_t* cells, int column, qint64 value)
{
    // Eight bytes fill the whole cell, so unlike in SetInt nothing needs clearing first.
    Tags(cells)[column] = QMetaType::LongLong;
    std::memcpy(&cells[column], &value, sizeof(value));
}

void TDatasetRows::SetULongLong(std::uint64_t* cells, int column, quint64 value)
{
    Tags(cells)[column] = QMetaType::ULongLong;
    std::memcpy(&cells[column], &value, sizeof(value));
}

void TDatasetRows::SetDouble(std::uint64_t* cells, int column, double value)
{
    Tags(cells)[column] = QMetaType::Double;
    std::memcpy(&cells[column], &value, sizeof(value));
}

void TDatasetRows::SetText(std::uint64_t* cells, int column, QStringView text)
{
    if (std::size_t(text.size()) > std::numeric_limits<std::uint32_t>::max()) {
        // Too long for the 32-bit length, so Store will box it.
        Store(cells, column, text.toString());
        return;
    }
    Tags(cells)[column] = QMetaType::QString;
    if (text.isNull()) {
        cells[column] = 0;
    } else if (char* room = PoolRoom(std::size_t(text.size()), sizeof(char16_t), cells[column])) {
        std::memcpy(room, text.utf16(), std::size_t(text.size()) * sizeof(char16_t));
    }
}

void TDatasetRows::SetAsciiText(std::uint64_t* cells, int column, const char* ascii, std::size_t length)
{
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        Store(cells, column, QString::fromLatin1(ascii, qsizetype(length)));
        return;
    }
    Tags(cells)[column] = QMetaType::QString;
    if (char* room = PoolRoom(length, sizeof(char16_t), cells[column])) {
        char16_t* units = reinterpret_cast<char16_t*>(room);
        for (std::size_t i = 0; i < length; ++i) {
            // Going through unsigned char keeps the sign of a char out of the unit: 0x41 becomes
            // 0x0041.
            units[i] = char16_t(static_cast<unsigned char>(ascii[i]));
        }
    }
}

void TDatasetRows::SetBytes(std::uint64_t* cells, int column, const char* bytes, std::size_t length)
{
    if (length > std::numeric_limits<std::uint32_t>::max()) {
        Store(cells, column, QByteArray(bytes, qsizetype(length)));
        return;
    }
    Tags(cells)[column] = QMetaType::QByteArray;
    // The pointer, not the length, decides: a length of 0 with a pointer gives an empty array, not
    // a null one.
    if (bytes == nullptr) {
        cells[column] = 0;
    } else if (char* room = PoolRoom(length, 1, cells[column])) {
        std::memcpy(room, bytes, length);
    }
}

void TDatasetRows::EndRow(std::uint64_t* cells, quint64 serial)
{
    FRows.push_back({cells, serial});
}

void TDatasetRows::Release(std::uint64_t* cells, int column)
{
    if (Tags(cells)[column] == BoxedTag) {
        // The slot stays, emptied, because removing it would shift the numbers that other cells
        // hold.
        FBoxed[std::size_t(cells[column])] = QVariant();
    }
}

QVariant TDatasetRows::Make(const std::uint64_t* cells, int column) const
{
    const std::uint64_t cell = cells[column];
    const std::uint8_t tag = Tags(cells)[column];
    switch (tag) {
    case InvalidTag:
        return {};
    case NullTag:
        // A QVariant made from a type without data is a null of that type.
        return QVariant(QMetaType(int(cell)));
    case BoxedTag:
        return FBoxed[std::size_t(cell)];
    case QMetaType::Double: {
        double number = 0;
        std::memcpy(&number, &cell, sizeof(number));
        return number;
    }
    case QMetaType::LongLong:
        return qint64(cell);
    case QMetaType::Int: {
        int number = 0;
        std::memcpy(&number, &cell, sizeof(number));
        return number;
    }
    case QMetaType::QString: {
        if (cell == 0) {
            return QString();
        }
        // The characters are copied, so the value outlives the blocks.
        return TextOf(cell).toString();
    }
    case QMetaType::QByteArray: {
        if (cell == 0) {
            return QByteArray();
        }
        const std::uint32_t* length = LengthAt(cell);
        return QByteArray(reinterpret_cast<const char*>(length + 1), qsizetype(*length));
    }
    default:
        // The tag is the type's id here, and the QVariant copies its value from the front of the
        // cell. Only types in FitsCell may get this far; one with storage outside the cell needs a
        // case of its own.
        return QVariant(QMetaType(tag), &cell);
    }
}

QVariant TDatasetRows::Value(int row, int column) const
{
    return Make(FRows[std::size_t(row)].Cells, column);
}

std::vector<QVariant> TDatasetRows::Values(int row) const
{
    const std::uint64_t* cells = FRows[std::size_t(row)].Cells;
    std::vector<QVariant> values;
    values.reserve(std::size_t(FWidth));
    for (int column = 0; column < FWidth; ++column) {
        values.push_back(Make(cells, column));
    }
    return values;
}

void TDatasetRows::Assign(int row, const QVariant* values)
{
    std::uint64_t* cells = FRows[std::size_t(row)].Cells;
    for (int column = 0; column < FWidth; ++column) {
        // This must come before Store, which overwrites the number of the boxed value. The new
        // value does not take the old slot: with two values boxed, replacing number 0 by another
        // boxed one empties slot 0 and adds number 2.
        Release(cells, column);
        Store(cells, column, values[column]);
    }
}

void TDatasetRows::Insert(int row, const QVariant* values, quint64 serial)
{
    // Appending first means that a failure while storing leaves the order of the rows as it was.
    Append(serial, [values](int column) -> const QVariant& { return values[column]; });
    // The new row came last; it moves to its place.
    const std::size_t at = std::size_t(std::clamp(row, 0, Count() - 1));
    // Rows A B C with D inserted at 1 stand as A B C D after the append and as A D B C after the
    // rotation. A position below 0 counts as 0, and one past the end leaves the row last.
    std::rotate(FRows.begin() + std::ptrdiff_t(at), FRows.end() - 1, FRows.end());
}

void TDatasetRows::Remove(int row)
{
    // The cells stay in their block until the rows go, but let go of a value kept apart at once.
    std::uint64_t* cells = FRows[std::size_t(row)].Cells;
    for (int column = 0; column < FWidth; ++column) {
        Release(cells, column);
    }
    // Each later row moves up one position but keeps its serial.
    FRows.erase(FRows.begin() + row);
}

int TDatasetRows::Compare(const TRowRef& a, const TRowRef& b, int column, const QCollator& collator) const
{
    const std::uint8_t aTag = Tags(a.Cells)[column];
    const std::uint8_t bTag = Tags(b.Cells)[column];
    const std::uint64_t aCell = a.Cells[column];
    const std::uint64_t bCell = b.Cells[column];
    const bool aNull = aTag == InvalidTag || aTag == NullTag;
    const bool bNull = bTag == InvalidTag || bTag == NullTag;
    // Invalid and null count as the same here: they come before any value and are equal to each
    // other.
    if (aNull || bNull) {
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    }
    double x = 0;
    double y = 0;
    // Numbers of different types compare by value, so an Int 2 comes before a Double 2.5.
    if (NumberOf(aTag, aCell, x) && NumberOf(bTag, bCell, y)) {
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A text whose cell is 0 still has the text tag, so it is compared here as an empty text and
    // not as a null above.
    if (aTag == QMetaType::QString && bTag == QMetaType::QString) {
        return collator.compare(TextOf(aCell), TextOf(bCell));
    }
    // Dates, bytes, boxed values and mixed pairs, such as a text and a number, end up here.
    return CompareDatasetValues(Make(a.Cells, column), Make(b.Cells, column), collator);
}

bool TDatasetRows::Matches(int row, int column, const QVariant& key, Qt::CaseSensitivity cs, bool partial) const
{
    const std::uint64_t* cells = FRows[std::size_t(row)].Cells;
    // Both sides must be texts and the key not null; everything else is left to
    // DatasetValueMatches.
    if (Tags(cells)[column] == QMetaType::QString && key.typeId() == QMetaType::QString && !key.isNull()) {
        const QStringView text = TextOf(cells[column]);
        const QString& wanted = *static_cast<const QString*>(key.constData());
        // The key "ab" matches "abc" only when partial is set; without it the whole text must be
        // equal.
        return partial ? text.startsWith(wanted, cs) : text.compare(wanted, cs) == 0;
    }
    return DatasetValueMatches(Make(cells, column), key, cs, partial);
}
