/*
 * Checks the audit log on each database dialect: writing entries, showing them for one examination
 * or for all, and archiving old ones to a text file. Entries of a chosen age are inserted directly
 * by the fixture, while the audit classes write theirs with the current time. Archiving has to
 * write the file before it deletes the rows, and the later tests break one step at a time (the
 * delete, the file, the read) and then look at both the table and the file to see what was kept.
 */
#include <optional>

#include <gtest/gtest.h>

#include <QFile>

#include "foundation/AnsiCodec.h"
#include "foundation/Exceptions.h"
#include "data/ExamAudit.h"
#include "tests/data/UsersFixture.h"
#include "tests/support/ReadCut.h"

namespace
{
    // The audit lines shown and those archived have the same layout, tab-separated with the
    // comment third, so Comments serves both.
    class TAuditTest : public TUsersTest
    {
    protected:
        // An entry dated months back from now (negative: ahead).
        void AddEntry(const QString& comment, int monthsAgo, const QVariant& examNo = QVariant())
        {
            // The age is subtracted from now, so 6 gives a date half a year back. Without an
            // examination number, NULL is stored.
            Exec(QStringLiteral("INSERT INTO audit (datetime, username, comment, examno) VALUES (?, 'old', ?, ?)"),
                 {Dialect().DateTimeValue(QDateTime::currentDateTime().addMonths(-monthsAgo)), comment, examNo});
        }

        QStringList Comments(const QStringList& lines)
        {
            QStringList comments;
            for (const QString& line : lines) {
                // Takes all from the third field on: "date, tab, zoe, tab, first" gives "first",
                // and a tab inside a comment would be kept.
                comments.append(line.section(u'\t', 2));
            }
            return comments;
        }

        int Rows()
        {
            return Scalar(QStringLiteral("SELECT COUNT(*) FROM audit")).toInt();
        }

        QStringList FileLines(const QString& name)
        {
            QFile file(name);
            // A file that does not open fails the test without ending it, and the result is then
            // an empty list. The empty piece after the last line feed is skipped.
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return AnsiToString(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        }
    };

    TEST_P(TAuditTest, WithoutAnExaminationWritesAndShowsEveryEntryNewestFirst)
    {
        TExamAudit audit(Db());
        audit.SetUser(QStringLiteral("zoe"));
        EXPECT_EQ(audit.GetCaption(), QStringLiteral("Audit Log"));
        EXPECT_EQ(audit.GetFieldList(), QStringLiteral("datetime, username, comment"));
        AddEntry(QStringLiteral("exam 3 entry"), 0, 3);
        audit.Write(QStringLiteral("first"));
        // Put into the statement as plain text, the quote in O'Neil would end the literal early
        // and the rest would be read as SQL.
        audit.Write(QStringLiteral("O'Neil's exam; DROP TABLE audit; --"));
        EXPECT_EQ(Rows(), 3);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM audit WHERE examno IS NULL")).toInt(), 2);
        // Sorted by id downwards, so the value read is the comment of the later of zoe's two
        // entries.
        EXPECT_EQ(
            Scalar(QStringLiteral("SELECT comment FROM audit WHERE username = 'zoe' ORDER BY id DESC")).toString(),
            QStringLiteral("O'Neil's exam; DROP TABLE audit; --"))
            << "a text with a quote is stored unchanged";
        const QStringList lines = audit.ViewLines();
        EXPECT_EQ(Comments(lines),
                  QStringList({QStringLiteral("O'Neil's exam; DROP TABLE audit; --"),
                               QStringLiteral("first"),
                               QStringLiteral("exam 3 entry")}));
        EXPECT_EQ(lines.front().section(u'\t', 1, 1), QStringLiteral("zoe"));
    }

    TEST_P(TAuditTest, WithAnExaminationWritesItsNumberAndShowsOnlyItsEntries)
    {
        TExamAudit audit(Db());
        audit.SetUser(QStringLiteral("zoe"));
        audit.SetExamNo(12);
        EXPECT_EQ(audit.GetCaption(), QStringLiteral("Audit Log, Exam: 12"));
        EXPECT_EQ(audit.GetFieldList(), QStringLiteral("datetime, username, comment, examno"));
        // An entry of another examination, dated now, so only the number can keep it out of the
        // list.
        AddEntry(QStringLiteral("other exam"), 0, 7);
        AddEntry(QStringLiteral("older of 12"), 2, 12);
        audit.Write(QStringLiteral("newest of 12"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT examno FROM audit WHERE comment = 'newest of 12'")).toInt(), 12);
        EXPECT_EQ(Comments(audit.ViewLines()),
                  QStringList({QStringLiteral("newest of 12"), QStringLiteral("older of 12")}));
    }

    TEST_P(TAuditTest, WithoutAConnectionWritesNothingAndCountingRaises)
    {
        // An audit made without a connection drops what is written and shows no lines, but
        // ArchiveCount raises, so a caller does not take "unknown" for zero. The row count below
        // goes through the fixture's own connection.
        TAudit audit;
        EXPECT_NO_THROW(audit.Write(QStringLiteral("lost")));
        EXPECT_TRUE(audit.ViewLines().isEmpty());
        EXPECT_THROW(audit.ArchiveCount(3), EDatabaseError);
        EXPECT_EQ(Rows(), 0);
    }

    TEST_P(TAuditTest, ArchiveWritesTheOldEntriesToTheFileThenDeletesThem)
    {
        AddEntry(QStringLiteral("oldest"), 6);
        AddEntry(QStringLiteral("old"), 4);
        AddEntry(QStringLiteral("new"), 1);
        TAudit audit(Db());
        // Of the ages 6, 4 and 1 months, two lie beyond a limit of 3 and none beyond 12.
        EXPECT_EQ(audit.ArchiveCount(3), 2);
        EXPECT_EQ(audit.ArchiveCount(12), 0);
        const QString name = Database().TempPath() + QStringLiteral("/archive.txt");
        EXPECT_EQ(audit.Archive(3, name), 2);
        // The file runs from the oldest entry to the newest, the opposite of the order ViewLines
        // gives.
        EXPECT_EQ(Comments(FileLines(name)), QStringList({QStringLiteral("oldest"), QStringLiteral("old")}));
        EXPECT_EQ(Rows(), 1);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT comment FROM audit")).toString(), QStringLiteral("new"));
        EXPECT_EQ(audit.ArchiveCount(3), 0);
    }

    TEST_P(TAuditTest, AFailedDeleteKeepsEveryRow)
    {
        AddEntry(QStringLiteral("oldest"), 6);
        AddEntry(QStringLiteral("stuck"), 5);
        AddEntry(QStringLiteral("new"), 1);
        // The trigger refuses to delete one row only, so the row called oldest may already be gone
        // when the delete fails. SQLite raises from the trigger itself; PostgreSQL needs a
        // function for it.
        if (Kind() == TSqlDialectKind::skSQLite) {
            Exec(QStringLiteral("CREATE TRIGGER keep_stuck BEFORE DELETE ON audit WHEN OLD.comment = 'stuck' "
                                "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
        } else {
            Exec(QStringLiteral("CREATE FUNCTION keep_stuck() RETURNS trigger AS $$ BEGIN "
                                "IF OLD.comment = 'stuck' THEN RAISE EXCEPTION 'kept'; END IF; RETURN OLD; END $$ "
                                "LANGUAGE plpgsql"));
            Exec(QStringLiteral("CREATE TRIGGER keep_stuck BEFORE DELETE ON audit FOR EACH ROW "
                                "EXECUTE FUNCTION keep_stuck()"));
        }
        TAudit audit(Db());
        const QString name = Database().TempPath() + QStringLiteral("/archive.txt");
        EXPECT_THROW(audit.Archive(3, name), EDatabaseError);
        EXPECT_EQ(Rows(), 3) << "the rows deleted before the failure are back";
        // The file was complete before the delete began, so it stays with both entries although
        // their rows are kept.
        EXPECT_EQ(Comments(FileLines(name)), QStringList({QStringLiteral("oldest"), QStringLiteral("stuck")}));
        TAudit other(Db());
        // After an error PostgreSQL refuses further statements until the transaction is rolled
        // back, so this write succeeds only if the archive has ended its transaction.
        other.Write(QStringLiteral("the connection is usable again"));
        EXPECT_EQ(Rows(), 4);
    }

    TEST_P(TAuditTest, AFileThatCannotBeWrittenDeletesNothing)
    {
        AddEntry(QStringLiteral("oldest"), 6);
        TAudit audit(Db());
        // The folder does not exist, so opening the file fails and the delete must not be reached.
        EXPECT_THROW(audit.Archive(3, Database().TempPath() + QStringLiteral("/missing/folder/archive.txt")), ETwError);
        EXPECT_EQ(Rows(), 1);
    }

    // The archive's read of the entries cut short part-way (on PostgreSQL its statement cancelled by the server, on
    // SQLite a damaged page): the archive raises, the file of that name stays as it was and no entry is deleted.
    TEST_P(TAuditTest, AnArchiveWhoseReadIsCutShortKeepsTheFileAndEveryEntry)
    {
        const bool postgres = Kind() == TSqlDialectKind::skPostgreSQL;
        // More entries than the connection's buffers hold, so that the server is still sending when it is cut.
        const int entries = postgres ? 100000 : 20000;
        // The recursive query counts from 1 to the first bound value and yields one row for each
        // number. Every comment is 24 characters repeated three times, so 100000 rows carry about
        // 7 MB of text.
        Exec(QStringLiteral("INSERT INTO audit (datetime, username, comment) WITH RECURSIVE s(n) AS (SELECT 1 UNION "
                            "ALL SELECT n + 1 FROM s WHERE n < ?) SELECT ?, 'old', ? FROM s"),
             {entries,
              Dialect().DateTimeValue(QDateTime::currentDateTime().addMonths(-6)),
              QStringLiteral("an entry of some length ").repeated(3)});
        const QString name = Database().TempPath() + QStringLiteral("/archive.txt");
        QFile earlier(name);
        // Gives the archive a file to replace, whose content shows afterwards whether it was
        // touched.
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier archive\n");
        earlier.close();
        // Filled on PostgreSQL only; on SQLite it stays empty and the table is damaged instead,
        // which has to follow the insert because the page must exist first.
        std::optional<TestSupport::TLongReadCutter> cutter;
        if (postgres) {
            cutter.emplace(Database().Params(), TestSupport::scCancel);
        } else {
            ASSERT_TRUE(TestSupport::DamageMiddleLeafPage(Db(), QStringLiteral("audit")));
        }
        TAudit audit(Db());
        EXPECT_THROW(audit.Archive(3, name), EDatabaseError);
        // The rows are counted on PostgreSQL alone, since on SQLite the count itself would have to
        // read the damaged table.
        if (cutter) {
            EXPECT_TRUE(cutter->Finish()) << "the read was not long enough to be cut";
            EXPECT_EQ(Rows(), entries);
        }
        EXPECT_EQ(FileLines(name), QStringList {QStringLiteral("an earlier archive")});
    }

    // Parameterised tests do not run until they are instantiated, here with the dialects.
    VT_INSTANTIATE_DIALECT_TESTS(TAuditTest);
} // namespace
