/*
 * Checks how TCustomOSCE loads an examination from the current row of a Paradox table, above all
 * where its data folder comes from. WriteExams writes EXAMS.DB and opens it; each test then hands
 * the open table to a TCustomOSCE, and moving the table's cursor selects the next examination.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/twTable.h"
#include "model/CustomOSCE.h"
#include "tests/support/ParadoxWriter.h"

namespace
{
    using TestSupport::TParadoxColumn;
    using Type = TParadoxFieldType;

    // Examinations kept in a legacy Paradox folder: each row may name the folder of its own data.
    class TLegacyExamRowTest : public ::testing::Test
    {
    protected:
        void WriteExams(const QList<TParadoxColumn>& columns, const QList<QVariantList>& rows)
        {
            TestSupport::WriteParadoxTable(FDir.filePath(QStringLiteral("EXAMS.DB")), columns, rows);
            FTable.SetDatabaseName(FDir.path());
            FTable.SetTableName(QStringLiteral("exams"));
            FTable.SetIndexFieldNames(QStringLiteral("examno"));
            FTable.Open();
        }

        // Declared before FTable and so destroyed after it: the table object is gone before its
        // folder is deleted.
        QTemporaryDir FDir;
        TtwTable FTable {dtBDE};
    };

    TEST_F(TLegacyExamRowTest, TheFolderComesFromTheRowElseFromTheTableWithOneTrailingSeparator)
    {
        WriteExams(
            {{QStringLiteral("ExamNo"), Type::pftLong, 0},
             {QStringLiteral("Style"), Type::pftShort, 0},
             {QStringLiteral("Directory"), Type::pftAlpha, 60}},
            {{1, 2, QStringLiteral("/srv/osce/one")}, {2, 2, QVariant()}, {3, 1, QStringLiteral("C:\\OSCE\\THREE\\")}});

        // Row 1 gains a separator, row 2 is null and takes the table's folder, and row 3 keeps the
        // backslash it already ends in.
        const struct
        {
            int ExamNo;
            QString Directory;
            TOSCEStyle Style;
        } cases[] = {
            {1, QStringLiteral("/srv/osce/one/"), osOSCE},
            {2, FDir.path() + QLatin1Char('/'), osOSCE},
            {3, QStringLiteral("C:\\OSCE\\THREE\\"), osEssay},
        };

        TCustomOSCE exam(&FTable);
        ASSERT_EQ(exam.DatabaseType(), dtParadox);
        FTable.First();
        for (const auto& expected : cases) {
            SCOPED_TRACE(expected.ExamNo);
            ASSERT_TRUE(exam.LoadFromFile());
            EXPECT_EQ(exam.fExamNo, expected.ExamNo);
            EXPECT_EQ(exam.fFileName, QString::number(expected.ExamNo));
            EXPECT_EQ(exam.fStyle, expected.Style);
            EXPECT_EQ(exam.Directory(), expected.Directory);
            // LoadFromFile reads the row the table stands on and does not advance, so the loop has
            // to.
            FTable.Next();
        }
    }

    TEST_F(TLegacyExamRowTest, ARowWithoutAFolderColumnCannotBeLoaded)
    {
        WriteExams({{QStringLiteral("ExamNo"), Type::pftLong, 0}, {QStringLiteral("Style"), Type::pftShort, 0}},
                   {{4, 1}});
        TCustomOSCE exam(&FTable);
        // A missing column is a failed load, unlike the null value in row 2 above, which falls
        // back to the table's folder.
        EXPECT_FALSE(exam.LoadFromFile());
    }
} // namespace
