/*
 * Writes two small Paradox tables into a temporary folder and reads them through the dataset
 * classes with type dtBDE, where the folder's path serves as the database name. The first test
 * covers reading, ordering and locating rows and the refusal of changes. The second covers
 * examination table names and the refusal of filters and SQL.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/Exceptions.h"
#include "data/twExamTable.h"
#include "data/twQuery.h"
#include "data/twTable.h"
#include "tests/support/ParadoxWriter.h"

namespace
{
    using TestSupport::TParadoxColumn;
    using Type = TParadoxFieldType;

    // Legacy tables of a Paradox folder, read through the dataset interface.
    class TLegacyTableTest : public ::testing::Test
    {
    protected:
        // Zoë is written before ann, so that index order differs from file order, and ann has no
        // date or memo. The memo of 200 characters is far longer than its column's size of 12, so
        // it must be read beyond that size.
        void SetUp() override
        {
            TestSupport::WriteParadoxTable(FDir.filePath(QStringLiteral("ADMIN.DB")),
                                           {{QStringLiteral("UserName"), Type::pftAlpha, 20},
                                            {QStringLiteral("Level"), Type::pftShort, 0},
                                            {QStringLiteral("ExpiryDate"), Type::pftDate, 0},
                                            {QStringLiteral("Notes"), Type::pftMemo, 12}},
                                           {{QStringLiteral("zoë"), 2, QDate(2001, 5, 6), QString(200, u'z')},
                                            {QStringLiteral("ann"), 4, QVariant(), QVariant()}});
            TestSupport::WriteParadoxTable(FDir.filePath(QStringLiteral("12osce.db")),
                                           {{QStringLiteral("QnNumber"), Type::pftLong, 0}},
                                           {{1}, {2}});
        }

        QTemporaryDir FDir;
    };

    TEST_F(TLegacyTableTest, ReadsRowsByFieldNameAndLocates)
    {
        TtwTable table(dtBDE);
        table.SetDatabaseName(FDir.path());
        // Finds ADMIN.DB: the name is given in other letters and without its extension.
        table.SetTableName(QStringLiteral("admin"));
        table.SetIndexFieldNames(QStringLiteral("username"));
        table.Open();
        ASSERT_EQ(table.RecordCount(), 2);
        EXPECT_EQ(table.FieldByName(QStringLiteral("username")).AsString(), QStringLiteral("ann"));
        EXPECT_TRUE(table.FieldByName(QStringLiteral("ExpiryDate")).IsNull());
        // Matching ZOË with zoë needs case folding beyond ASCII.
        ASSERT_TRUE(table.Locate(QStringLiteral("username"), QStringLiteral("ZOË"), loCaseInsensitive));
        EXPECT_EQ(table.FieldByName(QStringLiteral("level")).AsInteger(), 2);
        EXPECT_EQ(table.FieldByName(QStringLiteral("expirydate")).AsDateTime(),
                  QDateTime(QDate(2001, 5, 6), QTime(0, 0)));
        EXPECT_EQ(table.FieldByName(QStringLiteral("notes")).AsString(), QString(200, u'z'));
        EXPECT_FALSE(table.CanModify());
        // Changes raise an error instead of being ignored, and the refresh afterwards still finds
        // both rows.
        EXPECT_THROW(table.Edit(), EDatabaseError);
        EXPECT_THROW(table.EmptyTable(), EDatabaseError);
        table.Refresh();
        EXPECT_EQ(table.RecordCount(), 2);
    }

    TEST_F(TLegacyTableTest, ExaminationTablesKeepTheirWholeNameAndStatementsAreRefused)
    {
        // The file holds no examno column, just QnNumber: the examination is known from the name
        // alone.
        TtwExamTable exam(dtBDE, 0);
        exam.SetDatabaseName(FDir.path());
        exam.SetTableName(QStringLiteral("12osce"));
        exam.Open();
        EXPECT_EQ(exam.RecordCount(), 2);
        EXPECT_EQ(exam.ExamNo(), 12);

        TtwTable filtered(dtBDE);
        filtered.SetDatabaseName(FDir.path());
        filtered.SetTableName(QStringLiteral("admin"));
        filtered.SetFilter(QStringLiteral("level=4"));
        // The setters accept the filter, and the refusal comes when the table is opened.
        filtered.SetFiltered(true);
        EXPECT_THROW(filtered.Open(), EDatabaseError);

        TtwQuery query(dtBDE);
        query.SetDatabaseName(FDir.path());
        // The table named here exists, so it is the statement itself that is refused, by Open()
        // and ExecSQL() alike.
        query.SQL() << QStringLiteral("SELECT * FROM admin");
        EXPECT_THROW(query.Open(), EDatabaseError);
        EXPECT_THROW(query.ExecSQL(), EDatabaseError);
    }
} // namespace
