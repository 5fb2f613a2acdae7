/*
 * Checks that TSpreadsheetReader gives the same cells from comma-separated text, .xlsx and .xls,
 * and that damaged input is refused with a telling message. ListCells holds the expected texts,
 * WriteCsv and WriteXlsx put that same list into a temporary folder, and ExpectList opens a file
 * and compares cell by cell. A change to the list therefore has to be made in the expectation, in
 * both writers and in the .xls fixture alike. RewriteXlsx derives variants from a good workbook by
 * changing one part of its zip archive.
 */
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "platform/spreadsheet/SpreadsheetReader.h"
#include "foundation/AnsiCodec.h"

namespace
{
    // The list every format holds: a header row, whole and decimal numbers, dates, a number kept as text with its
    // zeros, an apostrophe text, a cell with a comma, one with a line break, and a column beyond Z (AB).
    struct TCellCase
    {
        int Row;
        int Column;
        QString Text;
    };

    // Expected dates are built with the system locale at run time, since a fixed text would match
    // under one locale and fail under another.
    QString ShortDate(const QDate& date)
    {
        return QLocale::system().toString(date, QLocale::ShortFormat);
    }

    QString ShortMoment(const QDateTime& moment)
    {
        return QLocale::system().toString(moment, QLocale::ShortFormat);
    }

    QList<TCellCase> ListCells()
    {
        // Positions are row, then column, both from 0, so {0, 27} is cell AB1. The last two
        // entries hold nothing: {1, 26} is a gap left of a filled cell, {3, 0} lies below the last
        // row. Both must read as empty text and raise no error.
        return {{0, 0, u"Number"_qs},
                {0, 5, u"Note"_qs},
                {1, 0, u"7"_qs},
                {2, 0, u"12"_qs},
                {1, 1, u"Ann O'Neil"_qs},
                {2, 1, u"Bo, Lee"_qs},
                {1, 2, ShortDate(QDate(2024, 3, 5))},
                {2, 2, ShortMoment(QDateTime(QDate(2024, 3, 6), QTime(14, 30)))},
                {1, 3, QLocale::system().toString(2.5, 'g', 15)},
                {2, 3, u"10"_qs},
                {1, 4, u"007"_qs},
                {2, 4, u"0123"_qs},
                {1, 5, u"'0123"_qs},
                {2, 5, u"line one\nline two"_qs},
                {0, 27, u"Far"_qs},
                {1, 27, u"beyond Z"_qs},
                {1, 26, QString()},
                {3, 0, QString()}};
    }

    class SpreadsheetReader : public ::testing::Test
    {
    protected:
        QString PathOf(const QString& name) const
        {
            return FDir.filePath(name);
        }

        // Replaces a file of the same name, which the loops below rely on when they write one name
        // again and again. The file is closed on return, so its bytes are on disk before a reader
        // opens it. A failed open ends only this helper, not the calling test.
        void Write(const QString& name, const QByteArray& bytes) const
        {
            QFile file(PathOf(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }

        QString WriteCsv() const
        {
            // The text starts with the UTF-8 mark, so cell (0, 0) equals "Number" only if the
            // reader strips it.
            QByteArray csv = "\xEF\xBB\xBFNumber,Name,Date,Score,Code,Note";
            // Note is column 5, and 22 commas lead on to column 5 + 22 = 27, which is AB. Row 1
            // uses the same count; row 2 ends at column 5, so the rows differ in length.
            csv += QByteArray(22, ',') + "Far\r\n";
            csv += "7,Ann O'Neil," + ShortDate(QDate(2024, 3, 5)).toUtf8() + ","
                   + QLocale::system().toString(2.5, 'g', 15).toUtf8() + ",007,'0123";
            csv += QByteArray(22, ',') + "beyond Z\r\n";
            // The quotes are needed: the name holds a comma, the note holds a line break, and the
            // short date and time of some locales has a comma between its two halves.
            csv += "12,\"Bo, Lee\",\"" + ShortMoment(QDateTime(QDate(2024, 3, 6), QTime(14, 30))).toUtf8()
                   + "\",10,0123,\"line one\nline two\"\r\n";
            Write(u"list.csv"_qs, csv);
            return PathOf(u"list.csv"_qs);
        }

        QString WriteXlsx() const
        {
            const QString path = PathOf(u"list.xlsx"_qs);
            // Held in a variable so that the pointer given to workbook_new stays valid for the
            // rest of the function.
            const QByteArray file = QFile::encodeName(path);
            lxw_workbook* book = workbook_new(file.constData());
            lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
            lxw_format* date = workbook_add_format(book);
            // A workbook stores a date as a plain number; only the cell's number format marks it
            // as a date. Without this format the reader would have no sign that cell (1, 2) is
            // one.
            format_set_num_format(date, "dd/mm/yyyy");
            lxw_format* moment = workbook_add_format(book);
            format_set_num_format(moment, "dd/mm/yyyy hh:mm");
            const char* titles[] = {"Number", "Name", "Date", "Score", "Code", "Note"};
            for (int column = 0; column < 6; ++column) {
                worksheet_write_string(sheet, 0, lxw_col_t(column), titles[column], nullptr);
            }
            worksheet_write_number(sheet, 1, 0, 7, nullptr);
            worksheet_write_number(sheet, 2, 0, 12, nullptr);
            worksheet_write_string(sheet, 1, 1, "Ann O'Neil", nullptr);
            worksheet_write_string(sheet, 2, 1, "Bo, Lee", nullptr);
            lxw_datetime first = {2024, 3, 5, 0, 0, 0};
            lxw_datetime second = {2024, 3, 6, 14, 30, 0};
            worksheet_write_datetime(sheet, 1, 2, &first, date);
            worksheet_write_datetime(sheet, 2, 2, &second, moment);
            worksheet_write_number(sheet, 1, 3, 2.5, nullptr);
            worksheet_write_number(sheet, 2, 3, 10, nullptr);
            // Written as strings, because a number cell would lose the leading zeros and read as
            // 7.
            worksheet_write_string(sheet, 1, 4, "007", nullptr);
            worksheet_write_string(sheet, 2, 4, "0123", nullptr);
            worksheet_write_string(sheet, 1, 5, "'0123", nullptr);
            worksheet_write_string(sheet, 2, 5, "line one\nline two", nullptr);
            worksheet_write_string(sheet, 0, 27, "Far", nullptr);
            worksheet_write_string(sheet, 1, 27, "beyond Z", nullptr);
            // Closing is what writes the file and frees the book, so the path is of no use before
            // it. EXPECT is used because ASSERT cannot stand in a function that returns a value.
            EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
            return path;
        }

        // A copy of the workbook with one part left out or replaced.
        QString RewriteXlsx(const QString& source, const QString& name, const char* part, const QByteArray* bytes)
        {
            // QFile::copy does not overwrite, so the name must be new in the folder; the source
            // workbook stays as it was and can serve for several variants.
            const QString path = PathOf(name);
            QFile::copy(source, path);
            int error = 0;
            zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
            EXPECT_NE(archive, nullptr);
            const zip_int64_t index = zip_name_locate(archive, part, 0);
            EXPECT_GE(index, 0);
            if (bytes == nullptr) {
                zip_delete(archive, zip_uint64_t(index));
            } else {
                // libzip does not copy the buffer and reads it only in zip_close. The list keeps
                // the bytes alive until then, and the 0 at the end of zip_source_buffer tells
                // libzip not to free them.
                FKeep << *bytes;
                zip_source_t* data =
                    zip_source_buffer(archive, FKeep.last().constData(), zip_uint64_t(bytes->size()), 0);
                zip_file_replace(archive, zip_uint64_t(index), data, 0);
            }
            // Deletions and replacements are only noted until the archive is closed; this call
            // writes them to the copy.
            EXPECT_EQ(zip_close(archive), 0);
            return path;
        }

        static QString Fixture(const char* name)
        {
            return QDir(QStringLiteral(VT_SPREADSHEET_FIXTURES)).filePath(QString::fromLatin1(name));
        }

        // GoogleTest builds a new fixture object for each test, so each has a folder of its own,
        // removed with the object.
        QTemporaryDir FDir;
        QList<QByteArray> FKeep;
    };

    // A mismatch is reported by file and cell name: row 1, column 27 prints as AB2, because names
    // count rows from 1. The row count must be 3 although one cell holds a line break, so rows are
    // counted and not lines.
    void ExpectList(const QString& path)
    {
        TSpreadsheetReader reader;
        reader.Open(path, AnsiToString);
        for (const TCellCase& cell : ListCells()) {
            EXPECT_EQ(reader.CellText(cell.Row, cell.Column), cell.Text)
                << path.toStdString() << " " << TSpreadsheetReader::ColumnName(cell.Column).toStdString()
                << cell.Row + 1;
        }
        EXPECT_EQ(reader.RowCount(), 3);
    }
} // namespace

TEST_F(SpreadsheetReader, TheSameListReadsAlikeFromEveryFormat)
{
    ExpectList(WriteCsv());
    ExpectList(WriteXlsx());
    // A copy, so that the fixture is never written.
    const QString xls = PathOf(u"list.xls"_qs);
    ASSERT_TRUE(QFile::copy(Fixture("list.xls"), xls));
    ExpectList(xls);
}

TEST_F(SpreadsheetReader, WorkbookCellsKeepTheirKind)
{
    TSpreadsheetReader reader;
    reader.Open(WriteXlsx(), AnsiToString);
    // Cell gives the typed value where CellText gives display text. A date without a time comes
    // back as midnight.
    EXPECT_EQ(reader.Cell(1, 2).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(reader.Cell(1, 3).toDouble(), 2.5);
    // "007" must stay a string; turned into a number it would lose its zeros.
    EXPECT_EQ(reader.Cell(1, 4).typeId(), QMetaType::QString);
}

TEST_F(SpreadsheetReader, CommaSeparatedTextInTheLegacyCodePage)
{
    // The byte E9 followed by a comma is not valid UTF-8, so the text can only come out right
    // through the code page function given to Open. The doubled quotes stand for one quote each,
    // and the two rows end differently, in CR LF and in LF alone.
    Write(u"legacy.csv"_qs, QByteArray("Caf\xE9,\"say \"\"hi\"\"\"\r\n,second\n"));
    TSpreadsheetReader reader;
    reader.Open(PathOf(u"legacy.csv"_qs), AnsiToString);
    EXPECT_EQ(reader.CellText(0, 0), u"Café"_qs);
    EXPECT_EQ(reader.CellText(0, 1), u"say \"hi\""_qs);
    EXPECT_EQ(reader.CellText(1, 0), QString());
    EXPECT_EQ(reader.CellText(1, 1), u"second"_qs);
    // The line end after the last row does not start a third one.
    EXPECT_EQ(reader.RowCount(), 2);
}

// A byte-order mark is the file's mark, never part of the first cell: the encoding it names is read, and a mark
// written twice (one tool's after another's) goes as well. A mark inside the text is the text's own.
TEST_F(SpreadsheetReader, AByteOrderMarkIsTheFilesMarkNeverTheFirstCells)
{
    // The zeros of 0007 show that cells stay text, and the mark before Bo is the one that must
    // survive.
    const QString text = u"0007,Ann\r\n0008,\uFEFFBo\r\n"_qs;
    const QByteArray utf8 = text.toUtf8();
    QByteArray utf16le("\xFF\xFE");
    QByteArray utf16be("\xFE\xFF");
    // Each UTF-16 unit is split by hand, so the result does not depend on the byte order of the
    // machine: "0" (0x0030) becomes 30 00 in the little-endian file and 00 30 in the big-endian
    // one.
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        utf16le.append(low).append(high);
        utf16be.append(high).append(low);
    }
    const std::pair<const char*, QByteArray> files[] = {{"UTF-8", "\xEF\xBB\xBF" + utf8},
                                                        {"UTF-8 marked twice", "\xEF\xBB\xBF\xEF\xBB\xBF" + utf8},
                                                        {"UTF-16LE", utf16le},
                                                        {"UTF-16BE", utf16be}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        Write(u"marked.csv"_qs, bytes);
        TSpreadsheetReader reader;
        reader.Open(PathOf(u"marked.csv"_qs), AnsiToString);
        EXPECT_EQ(reader.CellText(0, 0), u"0007"_qs);
        EXPECT_EQ(reader.CellText(0, 1), u"Ann"_qs);
        EXPECT_EQ(reader.CellText(1, 1), u"\uFEFFBo"_qs);
        EXPECT_EQ(reader.RowCount(), 2);
    }
}

TEST_F(SpreadsheetReader, ColumnNamesRunFromAToYZAndBeyond)
{
    EXPECT_EQ(TSpreadsheetReader::ColumnName(0), u"A"_qs);
    EXPECT_EQ(TSpreadsheetReader::ColumnName(25), u"Z"_qs);
    EXPECT_EQ(TSpreadsheetReader::ColumnName(27), u"AB"_qs);
    // Letters have no zero digit, so the first letter is one less than in plain base 26: 675 = 25
    // * 26 + 25 gives Y (24) and Z (25).
    EXPECT_EQ(TSpreadsheetReader::ColumnName(675), u"YZ"_qs);
}

// The shared texts and the styles are optional parts: a workbook whose texts are all inline has no shared texts, one
// written without formats has no styles. Either reads; its numbers stay numbers.
TEST_F(SpreadsheetReader, WorkbooksWithoutTheOptionalPartsRead)
{
    const QString good = WriteXlsx();
    TSpreadsheetReader noStyles;
    // Without styles a date cannot be told from a number, so only a text and a plain number are
    // checked here.
    noStyles.Open(RewriteXlsx(good, u"nostyles.xlsx"_qs, "xl/styles.xml", nullptr), AnsiToString);
    EXPECT_EQ(noStyles.CellText(1, 1), u"Ann O'Neil"_qs);
    EXPECT_EQ(noStyles.Cell(1, 0).toDouble(), 7.0);
    EXPECT_EQ(noStyles.RowCount(), 3);

    const QByteArray inlineSheet = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                                   "spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
                                   "<is><t>Number</t></is></c></row><row r=\"2\"><c r=\"A2\"><v>7</v></c></row>"
                                   "</sheetData></worksheet>";
    // Done in two steps: the sheet is first replaced by one with inline texts, and only then is
    // the shared text part removed. In the other order the cells would still point into a part
    // that is gone.
    const QString withInline = RewriteXlsx(good, u"inline.xlsx"_qs, "xl/worksheets/sheet1.xml", &inlineSheet);
    TSpreadsheetReader noSharedTexts;
    noSharedTexts.Open(RewriteXlsx(withInline, u"noshared.xlsx"_qs, "xl/sharedStrings.xml", nullptr), AnsiToString);
    EXPECT_EQ(noSharedTexts.CellText(0, 0), u"Number"_qs);
    EXPECT_EQ(noSharedTexts.CellText(1, 0), u"7"_qs);
    EXPECT_EQ(noSharedTexts.RowCount(), 2);
}

TEST_F(SpreadsheetReader, DamagedFilesSayWhyAndLeaveNothing)
{
    const QString good = WriteXlsx();
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    // A zip archive keeps its directory at the end, so the first half alone has none.
    Write(u"cut.xlsx"_qs, whole.left(whole.size() / 2));
    Write(u"empty.xlsx"_qs, QByteArray());
    Write(u"text.xls"_qs, QByteArray("Number,Name\r\n7,Ann\r\n"));
    Write(u"open.csv"_qs, QByteArray("7,\"Ann\r\n8,Bo\r\n"));
    Write(u"after.csv"_qs, QByteArray("7,\"Ann\"x,Bo\r\n"));
    // The cell asks for shared text 99, but WriteXlsx stores far fewer texts, so the index points
    // past their end.
    const QByteArray badIndex = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                                "spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>99</v></c>"
                                "</row></sheetData></worksheet>";
    const QByteArray brokenXml = "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\">";

    // Reason is a piece of the expected message, not the whole of it, so the wording around it may
    // change. The workbook variants are made while this array is filled, each under its own name.
    const struct
    {
        QString Path;
        const char* Reason;
    } cases[] = {
        {PathOf(u"cut.xlsx"_qs), "cannot be opened"},
        {PathOf(u"empty.xlsx"_qs), "cannot be opened"},
        {RewriteXlsx(good, u"noworkbook.xlsx"_qs, "xl/workbook.xml", nullptr), "no part \"xl/workbook.xml\""},
        {RewriteXlsx(good, u"badindex.xlsx"_qs, "xl/worksheets/sheet1.xml", &badIndex), "shared text 99"},
        {RewriteXlsx(good, u"broken.xlsx"_qs, "xl/worksheets/sheet1.xml", &brokenXml), "is damaged"},
        {PathOf(u"text.xls"_qs), "not a workbook"},
        {PathOf(u"open.csv"_qs), "not closed"},
        {PathOf(u"after.csv"_qs), "follows a closing quote"},
        {PathOf(u"missing.csv"_qs), "does not exist"},
        {PathOf(u"list.txt"_qs), "not workbooks"},
    };

    for (const auto& test : cases) {
        // Puts list.txt in place, so that the last case is refused for its kind and not because
        // the file is missing.
        Write(u"list.txt"_qs, "7");
        TSpreadsheetReader reader;
        try {
            reader.Open(test.Path, AnsiToString);
            ADD_FAILURE() << test.Path.toStdString() << " opened";
        } catch (const ESpreadsheetError& error) {
            EXPECT_TRUE(error.Message().contains(QString::fromLatin1(test.Reason)))
                << test.Path.toStdString() << ": " << error.Message().toStdString();
        }
        // A failed Open must leave the reader empty, with no rows read before the damage was met.
        EXPECT_EQ(reader.RowCount(), 0);
    }
}
