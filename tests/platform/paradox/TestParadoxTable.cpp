#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/paradox/ParadoxError.h"
#include "platform/paradox/ParadoxTable.h"
#include "foundation/AnsiCodec.h"
#include "tests/support/ParadoxWriter.h"

namespace
{
    using TestSupport::TParadoxColumn;
    using TestSupport::WriteParadoxTable;
    using Type = TParadoxFieldType;

    QString Decode(QByteArrayView bytes)
    {
        return AnsiToString(bytes);
    }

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
        for (int i = 1; i < 256; ++i) {
            packed.append(char(i));
        }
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
        EXPECT_EQ(table.FieldIndex(QStringLiteral("NOTES")), 9);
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
        EXPECT_EQ(table.Value(10).toByteArray(), QByteArray("\x00\x01\xff", 3));

        ASSERT_TRUE(table.Next());
        EXPECT_EQ(table.Value(0).toString(), QStringLiteral("Zoë"));
        for (const int empty : {1, 2, 3, 4, 5, 7, 8, 10}) {
            SCOPED_TRACE(empty);
            EXPECT_FALSE(table.Value(empty).isValid());
        }
        EXPECT_FALSE(table.Value(6).toBool());
        EXPECT_EQ(StringToAnsi(table.Value(9).toString()), packed);
        EXPECT_FALSE(table.Next());
    }

    TEST_F(TParadoxTableTest, FindsTablesAndMemoFilesWithoutRegardToCase)
    {
        WriteParadoxTable(
            Path(QStringLiteral("ADMIN.DB")),
            {{QStringLiteral("UserName"), Type::pftAlpha, 20}, {QStringLiteral("Notes"), Type::pftMemo, 11}},
            {{QStringLiteral("ann"), QString(300, u'n')}});
        ASSERT_TRUE(QFile::rename(Path(QStringLiteral("ADMIN.mb")), Path(QStringLiteral("Admin.MB"))));
        EXPECT_TRUE(TParadoxTable::Exists(FDir.path(), QStringLiteral("admin")));
        EXPECT_EQ(TParadoxTable::FindFile(FDir.path(), QStringLiteral("admin.db")), Path(QStringLiteral("ADMIN.DB")));
        TParadoxTable table(FDir.path(), QStringLiteral("admin.db"), Decode);
        ASSERT_TRUE(table.Next());
        EXPECT_EQ(table.Value(QStringLiteral("USERNAME")).toString(), QStringLiteral("ann"));
        EXPECT_EQ(table.Value(QStringLiteral("notes")).toString(), QString(300, u'n'));
    }

    TEST_F(TParadoxTableTest, ErrorsNameTheFile)
    {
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
        damaged.close();
        EXPECT_TRUE(message(QStringLiteral("damaged")).contains(Path(QStringLiteral("damaged.db"))));

        WriteParadoxTable(
            Path(QStringLiteral("one.db")), {{QStringLiteral("A"), Type::pftAlpha, 5}}, {{QStringLiteral("x")}});
        TParadoxTable table(FDir.path(), QStringLiteral("one"), Decode);
        EXPECT_THROW(table.Value(0), EParadoxError); // no current row yet
        ASSERT_TRUE(table.Next());
        EXPECT_THROW(table.Value(QStringLiteral("B")), EParadoxError);
    }
} // namespace
