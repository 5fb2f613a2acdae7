/*
 * Tests TParadoxTable on tables that WriteParadoxTable puts into a temporary folder. The tests of
 * sound tables open one by folder and name, step through the rows with Next and compare the values
 * with those written. The damage test takes the bytes of one sound table, cuts them or changes
 * numbers at known places, and expects the constructor to refuse each copy with an EParadoxError.
 * Small helpers read and write those numbers in the file's little-endian order.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "platform/paradox/ParadoxError.h"
#include "platform/paradox/ParadoxTable.h"
#include "foundation/AnsiCodec.h"
#include "tests/support/ParadoxWriter.h"

namespace
{
    using TestSupport::TParadoxColumn;
    using TestSupport::WriteParadoxTable;
    using Type = TParadoxFieldType;

    // The table class leaves the conversion of bytes to text to its caller. These tests pass this
    // function, and StringToAnsi turns its result back into bytes.
    QString Decode(QByteArrayView bytes)
    {
        return AnsiToString(bytes);
    }

    // GoogleTest makes a new fixture for each test, so each has an empty folder of its own and
    // file names may repeat between tests.
    class TParadoxTableTest : public ::testing::Test
    {
    protected:
        QString Path(const QString& name) const
        {
            return FDir.filePath(name);
        }

        QTemporaryDir FDir;
    };

    TEST_F(TParadoxTableTest, ReadsEveryKindOfFieldAndSkipsDeletedRows)
    {
        // Bytes of a compressed rich text: every byte must come back as the same byte.
        QByteArray packed("TWV1");
        // Appends the byte values 1 to 255, without zero. With the four letters that makes 259
        // bytes, more than the 20 given for the Notes column.
        for (int i = 1; i < 256; ++i) {
            packed.append(char(i));
        }
        // The ending differs from the rest, so a text cut short or filled from the wrong place
        // would not compare equal.
        const QString longMemo = QString(600, u'x') + QStringLiteral(" end");
        const QList<TParadoxColumn> columns {{QStringLiteral("Name"), Type::pftAlpha, 30},
                                             {QStringLiteral("Born"), Type::pftDate, 0},
                                             {QStringLiteral("Small"), Type::pftShort, 0},
                                             {QStringLiteral("Number"), Type::pftLong, 0},
                                             {QStringLiteral("Fee"), Type::pftCurrency, 0},
                                             {QStringLiteral("Score"), Type::pftNumber, 0},
                                             {QStringLiteral("Passed"), Type::pftLogical, 0},
                                             {QStringLiteral("Start"), Type::pftTime, 0},
                                             {QStringLiteral("Stamp"), Type::pftTimestamp, 0},
                                             {QStringLiteral("Notes"), Type::pftMemo, 20},
                                             {QStringLiteral("Code"), Type::pftBytes, 3}};
        const QDateTime stamp(QDate(1999, 12, 31), QTime(23, 59, 58));
        // The last argument lists the rows to mark as deleted, counted from zero. {1} is the
        // second of three, so the reader has to step from the first row to the third. That deleted
        // row also shows that the writer takes a row with fewer values than columns.
        WriteParadoxTable(Path(QStringLiteral("people.db")),
                          columns,
                          {{QStringLiteral("Jürgen Müller-Åström"),
                            QDate(1970, 2, 28),
                            12,
                            123456,
                            9.5,
                            -0.25,
                            true,
                            QTime(8, 30),
                            stamp,
                            longMemo,
                            QByteArray("\x00\x01\xff", 3)},
                           {QStringLiteral("deleted")},
                           {QStringLiteral("Zoë"),
                            QVariant(),
                            QVariant(),
                            QVariant(),
                            QVariant(),
                            QVariant(),
                            false,
                            QVariant(),
                            QVariant(),
                            AnsiToString(packed),
                            QVariant()}},
                          {1});

        TParadoxTable table(FDir.path(), QStringLiteral("people"), Decode);
        ASSERT_EQ(table.Fields().size(), columns.size());
        EXPECT_EQ(table.Fields().at(9).Type, Type::pftMemo);
        // Fields count from zero, so the tenth column has index 9, and the name is found although
        // its case differs.
        EXPECT_EQ(table.FieldIndex(QStringLiteral("NOTES")), 9);
        // Three rows were written, but the deleted one does not count.
        EXPECT_EQ(table.RecordCount(), 2);

        ASSERT_TRUE(table.Next());
        EXPECT_EQ(table.Value(QStringLiteral("name")).toString(), QStringLiteral("Jürgen Müller-Åström"));
        EXPECT_EQ(table.Value(1).toDate(), QDate(1970, 2, 28));
        EXPECT_EQ(table.Value(2).toInt(), 12);
        EXPECT_EQ(table.Value(3).toInt(), 123456);
        EXPECT_DOUBLE_EQ(table.Value(4).toDouble(), 9.5);
        EXPECT_DOUBLE_EQ(table.Value(5).toDouble(), -0.25);
        EXPECT_TRUE(table.Value(6).toBool());
        EXPECT_EQ(table.Value(7).toTime(), QTime(8, 30));
        EXPECT_EQ(table.Value(8).toDateTime(), stamp);
        EXPECT_EQ(table.Value(9).toString(), longMemo);
        // The length is given because the first byte is zero, which would otherwise end the
        // literal at once.
        EXPECT_EQ(table.Value(10).toByteArray(), QByteArray("\x00\x01\xff", 3));

        ASSERT_TRUE(table.Next());
        EXPECT_EQ(table.Value(0).toString(), QStringLiteral("Zoë"));
        // These are the columns left without a value in this row; 0, 6 and 9 have one. An empty
        // field must give an invalid QVariant, so that a caller can tell it from a stored 0 or an
        // empty date.
        for (const int empty : {1, 2, 3, 4, 5, 7, 8, 10}) {
            SCOPED_TRACE(empty);
            EXPECT_FALSE(table.Value(empty).isValid());
        }
        EXPECT_FALSE(table.Value(6).toBool());
        // Compares bytes instead of text: the way through Decode and back must lose none of the
        // 255 values, including those that stand for no printable character.
        EXPECT_EQ(StringToAnsi(table.Value(9).toString()), packed);
        EXPECT_FALSE(table.Next());
    }

    TEST_F(TParadoxTableTest, FindsTablesAndMemoFilesWithoutRegardToCase)
    {
        WriteParadoxTable(
            Path(QStringLiteral("ADMIN.DB")),
            {{QStringLiteral("UserName"), Type::pftAlpha, 20}, {QStringLiteral("Notes"), Type::pftMemo, 11}},
            {{QStringLiteral("ann"), QString(300, u'n')}});
        // The writer named the memo file after the table. After the rename the two names differ in
        // case, so the reader cannot simply swap the extension on a file system that minds case.
        ASSERT_TRUE(QFile::rename(Path(QStringLiteral("ADMIN.mb")), Path(QStringLiteral("Admin.MB"))));
        EXPECT_TRUE(TParadoxTable::Exists(FDir.path(), QStringLiteral("admin")));
        // The result carries the name as it stands on the disk, not as it was asked for. The calls
        // around it show that a table may be named with or without its extension.
        EXPECT_EQ(TParadoxTable::FindFile(FDir.path(), QStringLiteral("admin.db")), Path(QStringLiteral("ADMIN.DB")));
        TParadoxTable table(FDir.path(), QStringLiteral("admin.db"), Decode);
        ASSERT_TRUE(table.Next());
        EXPECT_EQ(table.Value(QStringLiteral("USERNAME")).toString(), QStringLiteral("ann"));
        // The 300 characters exceed the 11 given for the column, so the text comes back whole only
        // if the renamed memo file was found.
        EXPECT_EQ(table.Value(QStringLiteral("notes")).toString(), QString(300, u'n'));
    }

    TEST_F(TParadoxTableTest, ErrorsNameTheFile)
    {
        // Gives the error's text, or an empty string if the table opened. An empty string does not
        // contain the path, so an unexpected success fails the check as well.
        const auto message = [&](const QString& name) {
            try {
                TParadoxTable table(FDir.path(), name, Decode);
            } catch (const EParadoxError& e) {
                return e.Message();
            }
            return QString();
        };
        EXPECT_TRUE(message(QStringLiteral("missing")).contains(Path(QStringLiteral("missing.db"))));
        QFile damaged(Path(QStringLiteral("damaged.db")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(100, '\x11'));
        // QFile buffers what is written. Closing it puts the bytes into the file before the reader
        // opens it by name.
        damaged.close();
        EXPECT_TRUE(message(QStringLiteral("damaged")).contains(Path(QStringLiteral("damaged.db"))));

        WriteParadoxTable(
            Path(QStringLiteral("one.db")), {{QStringLiteral("A"), Type::pftAlpha, 5}}, {{QStringLiteral("x")}});
        TParadoxTable table(FDir.path(), QStringLiteral("one"), Decode);
        EXPECT_THROW(table.Value(0), EParadoxError); // no current row yet
        ASSERT_TRUE(table.Next());
        // There is a current row now, so this error comes from the unknown column name.
        EXPECT_THROW(table.Value(QStringLiteral("B")), EParadoxError);
    }

    TEST_F(TParadoxTableTest, AnEmptyTableAndOneOfDeletedRowsOpen)
    {
        const QList<TParadoxColumn> columns {{QStringLiteral("A"), Type::pftAlpha, 5}};
        // One table has no rows at all and the other has three that are all deleted. To the reader
        // both must look the same: a count of 0 and no first row.
        WriteParadoxTable(Path(QStringLiteral("empty.db")), columns, {});
        WriteParadoxTable(Path(QStringLiteral("gone.db")),
                          columns,
                          {{QStringLiteral("x")}, {QStringLiteral("y")}, {QStringLiteral("z")}},
                          {0, 1, 2});
        for (const QString& name : {QStringLiteral("empty"), QStringLiteral("gone")}) {
            SCOPED_TRACE(name.toStdString());
            TParadoxTable table(FDir.path(), name, Decode);
            EXPECT_EQ(table.RecordCount(), 0);
            EXPECT_FALSE(table.Next());
        }
    }

    // A damaged copy of a sound table: how the copy differs from it.
    struct TDamage
    {
        const char* Name;
        // Changes the bytes in place, so it must be given a copy and not the original.
        std::function<void(QByteArray& bytes)> Apply;
    };

    // Writes the low byte first: 999 is 0x03e7 and becomes e7 03. A place that does not fit into
    // the bytes is left alone instead of written past the end.
    void PutShort(QByteArray& bytes, qsizetype at, quint16 value)
    {
        if (at + 2 <= bytes.size()) {
            qToLittleEndian(value, bytes.data() + at);
        }
    }

    // The four-byte form, for the row count. It is signed so that a negative count can be written:
    // -5 becomes fb ff ff ff.
    void PutLong(QByteArray& bytes, qsizetype at, qint32 value)
    {
        if (at + 4 <= bytes.size()) {
            qToLittleEndian(value, bytes.data() + at);
        }
    }

    // Gives 0 if the place lies outside the bytes. The checks on the header size and block count
    // stop the test in that case.
    quint16 GetShort(const QByteArray& bytes, qsizetype at)
    {
        return at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
    }

    // Counts the process's open descriptors through Linux's /proc. The listing may itself hold one
    // while it runs, so the number is of use only when compared with another from this function.
    int OpenFiles()
    {
        return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    }

    // Places in the header of a table of this version: header size, blocks, rows, fields and the field list.
    constexpr qsizetype RecordSizeAt = 0x00;
    constexpr qsizetype HeaderSizeAt = 0x02;
    constexpr qsizetype FileTypeAt = 0x04;
    // Four bytes wide, unlike the sizes and counts around it, so it is written with PutLong.
    constexpr qsizetype RecordCountAt = 0x06;
    constexpr qsizetype FileBlocksAt = 0x0c;
    constexpr qsizetype FirstBlockAt = 0x0e;
    constexpr qsizetype FieldCountAt = 0x21;
    constexpr qsizetype EncryptionAt = 0x25;
    // Two bytes for each field, the type and then the size. In the table below the second field,
    // Number, therefore has its type at + 2 and its size at + 3.
    constexpr qsizetype FieldListAt = 0x78;

    TEST_F(TParadoxTableTest, DamagedHeadersRaiseAnErrorNamingTheFileAndReleaseIt)
    {
        QList<QVariantList> rows;
        // With 120 rows the table fills several blocks, which the damage to the block numbers
        // needs. Every third row has a long note.
        for (int i = 0; i < 120; ++i) {
            rows.append({QStringLiteral("row %1").arg(i), i, QString(i % 3 == 0 ? 300 : 5, u'm')});
        }
        const QString sound = Path(QStringLiteral("sound.db"));
        WriteParadoxTable(sound,
                          {{QStringLiteral("Name"), Type::pftAlpha, 30},
                           {QStringLiteral("Number"), Type::pftLong, 0},
                           {QStringLiteral("Notes"), Type::pftMemo, 20}},
                          rows);
        QFile file(sound);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        file.close();
        const int headerSize = GetShort(original, HeaderSizeAt);
        const int blocks = GetShort(original, FileBlocksAt);
        // The cuts at 0x50 and 0x180 rely on this size to fall inside the header, and the last two
        // kinds of damage write at its end, where the first block begins.
        ASSERT_EQ(headerSize, 2048);
        ASSERT_GT(blocks, 2);
        {
            // Shows that the original opens, so that a refusal below is due to the damage. The
            // block closes the table again before the open files are counted.
            TParadoxTable table(FDir.path(), QStringLiteral("sound"), Decode);
            EXPECT_EQ(table.RecordCount(), 120);
        }

        // Some values are chosen for their size. 51193 is negative when read as a signed 16-bit
        // number (-14343), 999 is merely too large. A record size of 40 is less than the 30 + 4 +
        // 20 = 54 bytes of the three fields. Blocks count from 1, so blocks + 1 is the first
        // number past the end, and a 1 written as the first block's link to the next leads the
        // chain back to its start.
        const QList<TDamage> damages {
            {"empty", [](QByteArray& b) { b.clear(); }},
            {"eight bytes", [](QByteArray& b) { b.truncate(8); }},
            {"cut in the fixed header", [](QByteArray& b) { b.truncate(0x50); }},
            {"cut after the field names", [](QByteArray& b) { b.truncate(0x180); }},
            {"cut at the end of the header", [&](QByteArray& b) { b.truncate(headerSize - 1); }},
            {"cut inside the blocks", [&](QByteArray& b) { b.truncate(b.size() - 100); }},
            {"no fields", [](QByteArray& b) { PutShort(b, FieldCountAt, 0); }},
            {"999 fields", [](QByteArray& b) { PutShort(b, FieldCountAt, 999); }},
            {"51193 fields", [](QByteArray& b) { PutShort(b, FieldCountAt, 51193); }},
            {"negative rows", [](QByteArray& b) { PutLong(b, RecordCountAt, -5); }},
            {"one row more", [](QByteArray& b) { PutLong(b, RecordCountAt, 121); }},
            {"zero record size", [](QByteArray& b) { PutShort(b, RecordSizeAt, 0); }},
            {"record smaller than its fields", [](QByteArray& b) { PutShort(b, RecordSizeAt, 40); }},
            {"record larger than a block", [](QByteArray& b) { PutShort(b, RecordSizeAt, 0xff00); }},
            {"header size zero", [](QByteArray& b) { PutShort(b, HeaderSizeAt, 0); }},
            {"header larger than the file", [](QByteArray& b) { PutShort(b, HeaderSizeAt, 0x7f00); }},
            {"an index file", [](QByteArray& b) { b[FileTypeAt] = 1; }},
            {"a damaged password key", [](QByteArray& b) { b[EncryptionAt] = char(0x40); }},
            {"a long field two bytes wide", [](QByteArray& b) { b[FieldListAt + 3] = 2; }},
            {"an unknown field type", [](QByteArray& b) { b[FieldListAt + 2] = char(0x42); }},
            {"more blocks than the file holds", [&](QByteArray& b) { PutShort(b, FileBlocksAt, quint16(blocks + 1)); }},
            {"first block past the last", [&](QByteArray& b) { PutShort(b, FirstBlockAt, quint16(blocks + 1)); }},
            {"a block chain in a loop", [&](QByteArray& b) { PutShort(b, headerSize, 1); }},
            {"a block claiming more rows than fit", [&](QByteArray& b) { PutShort(b, headerSize + 4, 0x7000); }},
        };
        const int openBefore = OpenFiles();
        for (const TDamage& damage : damages) {
            SCOPED_TRACE(damage.Name);
            // Starts again from the original, so that each entry is tested by itself.
            QByteArray bytes = original;
            damage.Apply(bytes);
            const QString name = Path(QStringLiteral("damaged.db"));
            QFile copy(name);
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly | QIODevice::Truncate));
            copy.write(bytes);
            copy.close();
            try {
                // No row is read here: the constructor alone has to find the damage, even where it
                // lies in the blocks and not in the header.
                TParadoxTable table(FDir.path(), QStringLiteral("damaged"), Decode);
                ADD_FAILURE() << "opened";
            } catch (const EParadoxError& e) {
                EXPECT_TRUE(e.Message().contains(name)) << e.Message().toStdString();
                // The message must end in exactly one full stop, which catches a stop added to a
                // text that already had one.
                EXPECT_TRUE(e.Message().endsWith(u'.') && !e.Message().endsWith(QStringLiteral("..")))
                    << e.Message().toStdString();
            }
        }
        // An object whose constructor throws gets no destructor call, so a file handle that
        // outlives the failed opening would show here as a higher count.
        EXPECT_EQ(OpenFiles(), openBefore);
    }
} // namespace
