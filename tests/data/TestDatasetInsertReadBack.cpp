#include <gtest/gtest.h>

#include "data/twTable.h"
#include "tests/data/DatasetFixture.h"

namespace
{
    // Rows written whole can be appended without reading back what the database stored: the row keeps the values
    // sent and learns only what finds it again, the key the database drew or its hidden identity.
    class TDatasetInsertReadBack : public TDatasetTest
    {
    protected:
        void SetUpDatabase() override
        {
            TDatasetTest::SetUpDatabase();
            const QString text = Dialect().TextColumnType();
            Exec(QStringLiteral("CREATE TABLE notes (id %1, examno INTEGER NOT NULL, note %2 DEFAULT 'none')")
                     .arg(Dialect().IdentityColumnType(), text));
            Exec(QStringLiteral("CREATE TABLE tally (examno INTEGER NOT NULL, note %1 DEFAULT 'none')").arg(text));
        }

        QVariant NoteOf(const QString& table, int examNo)
        {
            return Scalar(QStringLiteral("SELECT note FROM %1 WHERE examno = ?").arg(table), {examNo});
        }

        void AppendExam(TtwTable& table, int examNo)
        {
            table.Append();
            table.FieldByName(QStringLiteral("examno")).SetAsInteger(examNo);
            table.Post();
        }
    };

    TEST_P(TDatasetInsertReadBack, AppendsKeepTheValuesSentAndStillFindTheirRows)
    {
        // A table whose key the database draws, and one without a key, written by its hidden row identity.
        for (const QString& name : {QStringLiteral("notes"), QStringLiteral("tally")}) {
            SCOPED_TRACE(name.toStdString());
            Exec(QStringLiteral("INSERT INTO %1 (examno) VALUES (1)").arg(name));
            TtwTable table;
            table.SetTableName(name);
            table.SetReadsBackInserts(false);
            table.Open();
            AppendExam(table, 2);
            AppendExam(table, 3);
            EXPECT_TRUE(table.FieldByName(QStringLiteral("note")).IsNull()) << "the default is not read back";
            EXPECT_EQ(NoteOf(name, 3).toString(), QStringLiteral("none"));
            if (name == QStringLiteral("notes")) {
                EXPECT_EQ(table.FieldByName(QStringLiteral("id")).AsInteger(),
                          Scalar(QStringLiteral("SELECT id FROM notes WHERE examno = 3")).toInt())
                    << "the key the database drew comes back";
            }

            // A later edit and a delete reach the rows appended, and only them.
            ASSERT_TRUE(table.Locate(QStringLiteral("examno"), 2));
            table.Edit();
            table.FieldByName(QStringLiteral("note")).SetAsString(QStringLiteral("two"));
            table.Post();
            EXPECT_EQ(NoteOf(name, 2).toString(), QStringLiteral("two"));
            EXPECT_EQ(NoteOf(name, 1).toString(), QStringLiteral("none"));
            EXPECT_EQ(NoteOf(name, 3).toString(), QStringLiteral("none"));
            ASSERT_TRUE(table.Locate(QStringLiteral("examno"), 3));
            table.Delete();
            EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)).toInt(), 2);
            EXPECT_TRUE(NoteOf(name, 3).isNull());

            // The setting outlives a reopen; switched back on, a new row shows what the database stored.
            table.Close();
            table.Open();
            AppendExam(table, 4);
            EXPECT_TRUE(table.FieldByName(QStringLiteral("note")).IsNull());
            table.SetReadsBackInserts(true);
            AppendExam(table, 5);
            EXPECT_EQ(table.FieldByName(QStringLiteral("note")).AsString(), QStringLiteral("none"));
        }
    }

    TEST_P(TDatasetInsertReadBack, AppendsReadBackUnlessAsked)
    {
        TtwTable table;
        table.SetTableName(QStringLiteral("notes"));
        table.Open();
        AppendExam(table, 1);
        EXPECT_EQ(table.FieldByName(QStringLiteral("note")).AsString(), QStringLiteral("none"));
        EXPECT_GT(table.FieldByName(QStringLiteral("id")).AsInteger(), 0);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TDatasetInsertReadBack);
} // namespace
