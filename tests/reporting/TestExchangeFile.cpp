/*
 * Checks that a dataset survives the way into an exchange file and back. The file is UTF-16 with a
 * byte order mark: a line of column titles, then one line per row, with U+0013 between values and
 * CR LF at the end of each line. Tests fill the xchg table, open a query on it and export to
 * FPath, then compare the bytes or import them again. The import hands each cell to a callback,
 * which here records it, raises an error or asks to stop.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "platform/sql/SqlExec.h"
#include "foundation/AnsiCodec.h"
#include "foundation/InOutError.h"
#include "foundation/RichTextValue.h"
#include "data/twQuery.h"
#include "reporting/ExchangeFile.h"
#include "tests/support/DialectTest.h"

using namespace Qt::StringLiterals;

namespace
{
    // A copy of what the import callback saw, kept so that whole lists can be compared afterwards.
    // Row counts data lines from 0, without the title line, and Position counts values within the
    // line from 0.
    struct TCellSeen
    {
        int Row;
        QString Value;
        QString Column;
        int Position;

        bool operator==(const TCellSeen&) const = default;
    };

    // GoogleTest finds this function by its argument type and uses it to print cells when a
    // comparison fails.
    void PrintTo(const TCellSeen& cell, std::ostream* os)
    {
        *os << cell.Row << ":" << cell.Position << " " << cell.Column.toStdString() << "=" << cell.Value.toStdString();
    }

    // Builds the expected file: the mark FF FE, then the string's code units as they lie in
    // memory, two bytes each. The result matches the mark on a little-endian machine.
    QByteArray Utf16File(const QString& text)
    {
        QByteArray bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return bytes;
    }

    // A table of one text column and one number column on a fresh database of each dialect.
    class TExchangeFileTest : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            ExecSql(Db(),
                    u"CREATE TABLE xchg (n INTEGER, t %1, f %2, r %3)"_s.arg(
                        Dialect().TextColumnType(),
                        Kind() == TSqlDialectKind::skPostgreSQL ? u"double precision"_s : u"FLOAT"_s,
                        Dialect().BlobColumnType()));
            FPath = FDir.filePath(u"rows.csv"_s);
        }

        void Insert(int n, const QVariant& text, const QVariant& number = {}, const QVariant& bytes = {})
        {
            ExecSql(Db(), u"INSERT INTO xchg (n, t, f, r) VALUES (?, ?, ?, ?)"_s, {n, text, number, bytes});
        }

        // Rows come out in the order of n, so the numbers given to Insert decide the order of
        // lines in the file.
        std::unique_ptr<TtwQuery> Open(const QString& columns)
        {
            auto query = std::make_unique<TtwQuery>();
            query->SetDatabaseName(Db().connectionName());
            query->SQL() << u"SELECT %1 FROM xchg ORDER BY n"_s.arg(columns);
            query->Open();
            return query;
        }

        QByteArray FileBytes() const
        {
            QFile file(FPath);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }

        // The QFile closes at the end of this function, so the bytes are on disk before an import
        // opens the same path.
        void WriteFile(const QByteArray& bytes)
        {
            QFile file(FPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }

        QList<TCellSeen> ReadBack(TtwDataset& dataset, int* count = nullptr)
        {
            QList<TCellSeen> cells;
            const int read =
                ImportFileToDataSet(dataset, FPath, [&cells](TtwDataset&, const TExchangeCell& cell, bool&) {
                    cells.append({cell.Row, cell.Value, cell.Column, cell.Position});
                });
            if (count != nullptr) {
                *count = read;
            }
            return cells;
        }

        QTemporaryDir FDir;
        QString FPath;
    };

    TEST_P(TExchangeFileTest, ValuesComeBackAsTheyWereExceptAfterANul)
    {
        const QStringList texts {u"plain"_s,
                                 u"two\r\nlines"_s,
                                 u"lone\rcr and lone\nlf"_s,
                                 u"say \"hi\""_s,
                                 u"a\u0013b"_s,
                                 u"\"quoted\""_s,
                                 u"commas, tabs\tand ; stay"_s,
                                 QString(),
                                 u"café"_s};
        for (qsizetype i = 0; i < texts.size(); ++i) {
            Insert(int(i), texts.at(i).isNull() ? QVariant() : QVariant(texts.at(i)));
        }
        auto query = Open(u"n, t"_s);
        // The cursor starts on the last row, so the export has to go back for the earlier rows and
        // then restore the position, which the RecNo check below confirms.
        query->Last();
        int progressCalls = 0;
        EXPECT_EQ(ExportDataSetToFile(*query,
                                      FPath,
                                      [&](TtwDataset&, int done, int total) {
                                          ++progressCalls;
                                          EXPECT_EQ(done, progressCalls);
                                          EXPECT_EQ(total, texts.size());
                                      }),
                  texts.size());
        EXPECT_EQ(progressCalls, texts.size());
        EXPECT_EQ(query->RecNo(), query->RecordCount()) << "the cursor stays where it was";

        const QByteArray bytes = FileBytes();
        ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        // A CR inside a value is written as U+0011 and an LF as U+0012, so a CR LF in the file can
        // only be the end of a line.
        EXPECT_TRUE(text.startsWith(u"n\u0013t\r\n0\u0013plain\r\n1\u0013two\u0011\u0012lines\r\n"_s))
            << text.toStdString();
        // A value holding a quote or the separator is put in quotes, with its inner quotes
        // doubled: say "hi" becomes "say ""hi""".
        EXPECT_TRUE(text.contains(u"\r\n3\u0013\"say \"\"hi\"\"\"\r\n4\u0013\"a\u0013b\"\r\n"_s));
        EXPECT_TRUE(text.endsWith(u"\r\n7\u0013\r\n8\u0013café\r\n"_s));

        int count = 0;
        const QList<TCellSeen> cells = ReadBack(*query, &count);
        EXPECT_EQ(count, texts.size());
        QList<TCellSeen> expected;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            expected.append({int(i), QString::number(i), u"n"_s, 0});
            // A NULL is written as nothing and read back as empty text.
            expected.append({int(i), texts.at(i).isNull() ? QString(u""_s) : texts.at(i), u"t"_s, 1});
        }
        EXPECT_EQ(cells, expected);
    }

    // With a single column, a NULL would leave a line with nothing on it, and the import passes
    // over blank lines. The export writes two quotes instead, so the value returns as row 1 and y
    // stays row 2.
    TEST_P(TExchangeFileTest, ALineOfOneEmptyValueIsNotTakenForABlankLine)
    {
        Insert(1, u"x"_s);
        Insert(2, QVariant());
        Insert(3, u"y"_s);
        auto query = Open(u"t"_s);
        ASSERT_EQ(ExportDataSetToFile(*query, FPath), 3);
        EXPECT_EQ(FileBytes(), Utf16File(u"t\r\nx\r\n\"\"\r\ny\r\n"_s));
        EXPECT_EQ(ReadBack(*query),
                  (QList<TCellSeen> {{0, u"x"_s, u"t"_s, 0}, {1, u""_s, u"t"_s, 0}, {2, u"y"_s, u"t"_s, 0}}));
    }

    TEST_P(TExchangeFileTest, HiddenFieldsAreLeftOutAndTitlesNameTheColumns)
    {
        Insert(1, u"x"_s, 2.5);
        auto query = Open(u"n, t, f"_s);
        query->FieldByName(u"n"_s).SetVisible(false);
        query->FieldByName(u"t"_s).SetDisplayLabel(u"Name \"full\""_s);
        ASSERT_EQ(ExportDataSetToFile(*query, FPath), 1);
        EXPECT_EQ(FileBytes(), Utf16File(u"\"Name \"\"full\"\"\"\u0013f\r\nx\u00132.5\r\n"_s));
    }

    // An empty dataset returns 0 before the file is touched: no title line is written and an
    // existing file keeps its content.
    TEST_P(TExchangeFileTest, NoRowsWriteNoFileAndLeaveAnOldOneAlone)
    {
        auto query = Open(u"n, t"_s);
        EXPECT_EQ(ExportDataSetToFile(*query, FPath), 0);
        EXPECT_FALSE(QFile::exists(FPath));
        WriteFile("old");
        EXPECT_EQ(ExportDataSetToFile(*query, FPath), 0);
        EXPECT_EQ(FileBytes(), QByteArray("old"));
    }

    TEST_P(TExchangeFileTest, NumbersAndRichTextReadTheSameUnderAnyLocale)
    {
        const QByteArray rtf = "{\\rtf1\\ansi caf\\'e9\r\n" + QByteArray("\\par text ").repeated(200) + "}";
        TPictureSizePolicy compress;
        compress.Action = 1;
        compress.SizeLimit = 0;
        const QByteArray stored = TRichTextValue::Compress(rtf, compress);
        // Makes sure the first row really holds compressed bytes; otherwise both rows would store
        // plain text and the expansion would go untested.
        ASSERT_TRUE(TRichTextValue::IsCompressed(stored));
        Insert(1, u"x"_s, 1234.5678, stored);
        Insert(2, u"y"_s, 0.1, rtf);
        const QLocale saved;
        // German uses a decimal comma, so a number formatted by the default locale would come out
        // as 1234,5678.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auto query = Open(u"f, r"_s);
        ASSERT_EQ(ExportDataSetToFile(*query, FPath), 2);
        QLocale::setDefault(saved);
        const QString expanded = AnsiToString(rtf).replace(u'\r', u'\u0011').replace(u'\n', u'\u0012');
        // Both rows expect the same text after the number, since the compressed value has to
        // expand to what the plain one holds.
        EXPECT_EQ(FileBytes(), Utf16File(u"f\u0013r\r\n1234.5678\u0013%1\r\n0.1\u0013%1\r\n"_s.arg(expanded)));
    }

    TEST_P(TExchangeFileTest, BlankLinesCountAndExtraValuesHaveNoName)
    {
        // Four data lines follow the titles. The empty one and the one of spaces produce no cells
        // but keep their numbers, so the last line is row 3, the total is 4 and the result is 2.
        // Its third value lies beyond the two titles and gets an empty column name.
        WriteFile(Utf16File(u"a\u0013b\r\n1\u00132\r\n\r\n   \r\n3\u00134\u00135\r\n"_s));
        auto query = Open(u"n"_s);
        QList<int> progress;
        QList<TCellSeen> cells;
        EXPECT_EQ(ImportFileToDataSet(
                      *query,
                      FPath,
                      [&cells](TtwDataset&, const TExchangeCell& cell, bool&) {
                          cells.append({cell.Row, cell.Value, cell.Column, cell.Position});
                      },
                      [&progress](TtwDataset&, int row, int total) {
                          EXPECT_EQ(total, 4);
                          progress.append(row);
                      }),
                  2);
        EXPECT_EQ(cells,
                  (QList<TCellSeen> {{0, u"1"_s, u"a"_s, 0},
                                     {0, u"2"_s, u"b"_s, 1},
                                     {3, u"3"_s, u"a"_s, 0},
                                     {3, u"4"_s, u"b"_s, 1},
                                     {3, u"5"_s, u""_s, 2}}));
        EXPECT_EQ(progress, (QList<int> {0, 3}));
    }

    TEST_P(TExchangeFileTest, AFileWithoutAByteOrderMarkIsReadInTheAnsiCodePage)
    {
        // In Windows-1252 the byte E9 is é and 80 is the euro sign; neither would be valid here as
        // UTF-8.
        WriteFile(QByteArray("name\r\ncaf\xE9 \x80\r\n"));
        auto query = Open(u"n"_s);
        EXPECT_EQ(ReadBack(*query), (QList<TCellSeen> {{0, u"café €"_s, u"name"_s, 0}}));
        WriteFile(QByteArray());
        int count = -1;
        EXPECT_TRUE(ReadBack(*query, &count).isEmpty());
        EXPECT_EQ(count, 0);
    }

    TEST_P(TExchangeFileTest, HandlerFailuresAreWrappedAndAbortStops)
    {
        WriteFile(Utf16File(u"a\u0013b\r\n1\u00132\r\n3\u0013\"x\u0013y\"\r\n5\u00136\r\n"_s));
        auto query = Open(u"n"_s);
        // Raises the given error at one chosen cell and returns the message that leaves the
        // import. If nothing is thrown, the text "no error" makes the comparison fail.
        const auto failAt = [&](int row, int position, auto raise) {
            try {
                ImportFileToDataSet(*query, FPath, [&](TtwDataset&, const TExchangeCell& cell, bool&) {
                    if (cell.Row == row && cell.Position == position) {
                        raise();
                    }
                });
            } catch (const ECSVImportError& e) {
                return e.Message();
            }
            return u"no error"_s;
        };
        EXPECT_EQ(failAt(1, 1, [] { throw ECSVImportPlainError(u"Sheet definition \"S\" not found."_s); }),
                  u"Sheet definition \"S\" not found."_s);
        // The message counts rows from 1 but columns from 0, so row 1, position 1 reads as row 2,
        // column 1. The plain error above passes through without this wrapping.
        EXPECT_EQ(failAt(1, 1, [] { throw EConvertError(u"Not a number."_s); }),
                  u"Error importing \"x\u0013y\" (row 2, column 1 - b): Not a number."_s);
        EXPECT_EQ(failAt(0, 0, [] { throw ECSVImportError(u"Only one."_s); }),
                  u"Error importing \"1\" (row 1, column 0 - a): Only one."_s);
        EXPECT_EQ(failAt(2, 0, [] { throw std::runtime_error("bad"); }),
                  u"Error importing \"5\" (row 3, column 0 - a): bad"_s);

        QList<int> rows;
        EXPECT_EQ(ImportFileToDataSet(*query,
                                      FPath,
                                      [&rows](TtwDataset&, const TExchangeCell& cell, bool& abort) {
                                          rows.append(cell.Row);
                                          // Abort is set at the first cell of row 1. The rest of
                                          // that row and the whole of row 2 are not delivered, and
                                          // the result counts only the finished row 0.
                                          abort = cell.Row == 1;
                                      }),
                  1);
        EXPECT_EQ(rows, (QList<int> {0, 0, 1}));
    }

    TEST_P(TExchangeFileTest, AFileCutShortIsRefusedBeforeItsLastLine)
    {
        const QByteArray whole = Utf16File(u"a\u0013b\r\n1\u0013\"2\u00133\"\r\n"_s);
        auto query = Open(u"n"_s);
        // One byte leaves half a code unit, four remove the final CR LF, six also take the closing
        // quote, and twelve leave the last value with just its opening quote. Each has to be
        // refused, or a truncated value could pass for a whole one.
        for (const int cut : {1, 4, 6, 12}) {
            WriteFile(whole.left(whole.size() - cut));
            EXPECT_THROW(ReadBack(*query), ECSVImportError) << cut;
        }
        EXPECT_THROW(ImportFileToDataSet(*query, FDir.filePath(u"missing.csv"_s), {}), EInOutError);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TExchangeFileTest);
} // namespace
