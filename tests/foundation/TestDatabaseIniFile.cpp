/*
 * Tests a settings store that loads the rows of one root into memory, answers reads from there and
 * writes its changes back on UpdateFile. Triggers on the table count written rows, which tells a
 * save that wrote nothing from one that wrote the same values again. A second store on the same
 * root, or a direct query, shows what really reached the table. Other tests put a template store
 * behind an examination store, let two stores share a root, and break the connection or the data
 * during use.
 */
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include <QScopeGuard>

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlScript.h"
#include "foundation/DatabaseIniFile.h"
#include "foundation/Exceptions.h"
#include "tests/support/DialectTest.h"
#include "tests/support/ReadCut.h"

namespace
{
    const QString Section = QStringLiteral("Config");

    // The settings table as the schema creates it, and a counter of the rows written to it.
    class TDatabaseIniFileTest : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            const QString text = Dialect().TextColumnType();
            ExecSql(Db(),
                    QStringLiteral(
                        "CREATE TABLE userconfig (configroot %1, configsection %1, configkey %1, configvalue %1)")
                        .arg(text));
            // Allows one row per root, section and key, so inserting a key that the table already
            // holds would fail.
            ExecSql(Db(),
                    QStringLiteral(
                        "CREATE UNIQUE INDEX userconfig_key ON userconfig (configroot, configsection, configkey)"));
            // SQLite needs a trigger for each kind of change, while PostgreSQL takes one trigger
            // for all three. Both fire per row, so the counter gives rows and not statements.
            ExecuteSqlScript(
                Db(),
                Kind() == TSqlDialectKind::skSQLite
                    ? QStringLiteral(
                        "CREATE TABLE writes (n INTEGER); INSERT INTO writes VALUES (0);"
                        "CREATE TRIGGER w_i AFTER INSERT ON userconfig BEGIN UPDATE writes SET n = n + 1; END;"
                        "CREATE TRIGGER w_u AFTER UPDATE ON userconfig BEGIN UPDATE writes SET n = n + 1; END;"
                        "CREATE TRIGGER w_d AFTER DELETE ON userconfig BEGIN UPDATE writes SET n = n + 1; END;")
                    : QStringLiteral("CREATE TABLE writes (n INTEGER); INSERT INTO writes VALUES (0);"
                                     "CREATE FUNCTION count_write() RETURNS trigger AS $$ BEGIN "
                                     "UPDATE writes SET n = n + 1; RETURN NULL; END; $$ LANGUAGE plpgsql;"
                                     "CREATE TRIGGER w AFTER INSERT OR UPDATE OR DELETE ON userconfig "
                                     "FOR EACH ROW EXECUTE FUNCTION count_write();"));
        }

        // Goes straight to the table, past any store. The triggers count these rows too.
        void AddRow(const QString& root, const QString& section, const QString& key, const QString& value)
        {
            ExecSql(
                Db(),
                QStringLiteral(
                    "INSERT INTO userconfig (configroot, configsection, configkey, configvalue) VALUES (?, ?, ?, ?)"),
                {root, section, key, value});
        }

        // The rows written since the last call.
        int Writes()
        {
            // Reading also sets the counter back to zero, so a call whose result is ignored
            // discards the writes made while preparing a test.
            const int n = SqlScalar(Db(), QStringLiteral("SELECT n FROM writes")).toInt();
            ExecSql(Db(), QStringLiteral("UPDATE writes SET n = 0"));
            return n;
        }

        QVariant TableValue(const QString& root, const QString& section, const QString& key)
        {
            // The result is an invalid QVariant when there is no such row, which is how the tests
            // recognise a deleted key.
            return SqlScalar(
                Db(),
                QStringLiteral(
                    "SELECT configvalue FROM userconfig WHERE configroot = ? AND configsection = ? AND configkey = ?"),
                {root, section, key});
        }

        // The examination store of examination 5 over the template store, as the session sets them up.
        static void OpenExamWithTemplate(TDatabaseIniFile& exam, TDatabaseIniFile& templ)
        {
            // The examination's root is set last, when its template is already loaded and in
            // place. The examination keeps a pointer to the template, so callers declare the
            // template first and it is destroyed last.
            templ.SetRoot(QStringLiteral("exam0"));
            exam.SetTemplate(&templ);
            exam.SetTemplateReadOnly(true);
            exam.SetRoot(QStringLiteral("exam5"));
        }

        // Counts the rows of all roots together.
        int RowCount()
        {
            return SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM userconfig")).toInt();
        }
    };

    TEST_P(TDatabaseIniFileTest, LoadsARootWithoutRegardToCase)
    {
        AddRow(QStringLiteral("exam5"), QStringLiteral("Config"), QStringLiteral("Title"), QStringLiteral("Finals"));
        AddRow(QStringLiteral("Exam5"), QStringLiteral("config"), QStringLiteral("Pass"), QStringLiteral("50"));
        AddRow(QStringLiteral("exam5"), QStringLiteral("Form Main"), QStringLiteral("Left"), QStringLiteral("10"));
        AddRow(QStringLiteral("exam6"), QStringLiteral("Config"), QStringLiteral("Title"), QStringLiteral("Other"));

        TDatabaseIniFile ini(Db());
        EXPECT_FALSE(ini.RootPresent());
        ini.SetRoot(QStringLiteral("EXAM5"));
        EXPECT_EQ(ini.ReadString(QStringLiteral("CONFIG"), QStringLiteral("title"), QString()),
                  QStringLiteral("Finals"));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("Pass"), 0), 50);
        // "Config" and "config" are one section, which with "Form Main" makes two.
        EXPECT_EQ(ini.ReadSections().size(), 2);
        // The loaded key has the spelling that was asked for, not the one in the table.
        EXPECT_EQ(ini.LoadedKey(), QStringLiteral("EXAM5"));
        EXPECT_TRUE(ini.RootPresent());

        // A root without rows gives an empty store and keeps the last loaded root; the table answers RootPresent.
        ini.SetRoot(QStringLiteral("exam7"));
        EXPECT_TRUE(ini.ReadSections().isEmpty());
        EXPECT_EQ(ini.LoadedKey(), QStringLiteral("EXAM5"));
        EXPECT_FALSE(ini.RootPresent());
        AddRow(QStringLiteral("exam7"), QStringLiteral("Config"), QStringLiteral("Title"), QStringLiteral("New"));
        EXPECT_TRUE(ini.RootPresent());

        // The same root does not reload; ChangeRoot with refresh does.
        EXPECT_FALSE(ini.ChangeRoot(QStringLiteral("exam7"), false));
        EXPECT_EQ(ini.ReadString(Section, QStringLiteral("Title"), QString()), QString());
        EXPECT_TRUE(ini.ChangeRoot(QStringLiteral("exam7"), true));
        EXPECT_EQ(ini.ReadString(Section, QStringLiteral("Title"), QString()), QStringLiteral("New"));

        TDatabaseIniFile forms(Db());
        // The filter is a pattern in which % stands for any text, and it ignores case, as "form%"
        // finds "Form Main". It is set before the root so that it applies to the load.
        forms.SetSectionFilter(QStringLiteral("form%"));
        forms.SetRoot(QStringLiteral("exam5"));
        EXPECT_EQ(forms.ReadSections(), QStringList {QStringLiteral("Form Main")});
    }

    TEST_P(TDatabaseIniFileTest, WritesOnlyTheKeysThatChanged)
    {
        AddRow(QStringLiteral("app"), Section, QStringLiteral("A"), QStringLiteral("1"));
        AddRow(QStringLiteral("app"), Section, QStringLiteral("B"), QStringLiteral("2"));
        AddRow(QStringLiteral("app"), Section, QStringLiteral("C"), QStringLiteral("3"));
        // Discards the three rows just added, so the counts below belong to the store alone.
        Writes();
        TDatabaseIniFile ini(Db());
        ini.SetRoot(QStringLiteral("app"));

        // Writing the value a key already has must not mark it as changed.
        ini.WriteString(Section, QStringLiteral("A"), QStringLiteral("1"));
        ini.UpdateFile();
        EXPECT_EQ(Writes(), 0);

        // "b" addresses the stored key "B": its row is updated and keeps its spelling, as the
        // query below finds it under "B".
        ini.WriteString(Section, QStringLiteral("b"), QStringLiteral("20"));
        ini.WriteString(QStringLiteral("New"), QStringLiteral("D"), QStringLiteral("4"));
        ini.DeleteKey(Section, QStringLiteral("C"));
        ini.UpdateFile();
        // One update for B, one insert for D and one delete for C. Three rows remain, since one
        // went and one came.
        EXPECT_EQ(Writes(), 3);
        EXPECT_EQ(TableValue(QStringLiteral("app"), Section, QStringLiteral("B")).toString(), QStringLiteral("20"));
        EXPECT_EQ(TableValue(QStringLiteral("app"), QStringLiteral("New"), QStringLiteral("D")).toString(),
                  QStringLiteral("4"));
        EXPECT_FALSE(TableValue(QStringLiteral("app"), Section, QStringLiteral("C")).isValid());
        EXPECT_EQ(RowCount(), 3);

        // Nothing changed since: nothing is written, and the deleted key is not deleted again.
        ini.UpdateFile();
        EXPECT_EQ(Writes(), 0);
        // An emptied value removes the row and is not written back as an empty row.
        ini.WriteString(Section, QStringLiteral("A"), QString());
        ini.UpdateFile();
        // The one write is the deletion of the row.
        EXPECT_EQ(Writes(), 1);
        EXPECT_FALSE(TableValue(QStringLiteral("app"), Section, QStringLiteral("A")).isValid());
    }

    TEST_P(TDatabaseIniFileTest, ValuesSurviveUnchanged)
    {
        // Values that would suffer if they passed through INI text or were pasted into an SQL
        // statement: line breaks, quotes, brackets, equals signs, outer blanks and characters
        // outside ASCII.
        const QStringList values = {QStringLiteral("two\r\nlines"),
                                    QStringLiteral("last\n"),
                                    QStringLiteral("O'Brien; DROP TABLE userconfig; --"),
                                    QStringLiteral("[Not a section]"),
                                    QStringLiteral("a=b"),
                                    QStringLiteral("  spaced  "),
                                    QStringLiteral("Grüße ✓")};
        TDatabaseIniFile ini(Db());
        // The root and the section contain apostrophes as well, since they take part in the
        // queries just like the values.
        ini.SetRoot(QStringLiteral("odd 'root'"));
        for (int i = 0; i < values.size(); ++i) {
            ini.WriteString(QStringLiteral("Sec'tion"), QStringLiteral("Key%1").arg(i), values.at(i));
        }
        ini.UpdateFile();

        TDatabaseIniFile reread(Db());
        reread.SetRoot(QStringLiteral("odd 'root'"));
        for (int i = 0; i < values.size(); ++i) {
            EXPECT_EQ(reread.ReadString(QStringLiteral("Sec'tion"), QStringLiteral("Key%1").arg(i), QString()),
                      values.at(i));
        }
        // One row per value also shows that the DROP TABLE text was stored as plain data.
        EXPECT_EQ(RowCount(), values.size());
    }

    TEST_P(TDatabaseIniFileTest, NumbersUseTheFixedFormatAndNan)
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        TDatabaseIniFile ini(Db());
        ini.SetRoot(QStringLiteral("exam0"));
        ini.WriteFloat(QStringLiteral("Template"), QStringLiteral("Facility Low"), nan);
        ini.WriteFloatNaN(QStringLiteral("Template"), QStringLiteral("Facility High"), 0.85);
        // Ten significant digits, so a format with fewer would lose some. The fraction is one
        // eighth, which a double holds exactly, so the comparison below can be exact.
        ini.WriteFloat(QStringLiteral("Template"), QStringLiteral("Big"), 1234567.125);
        ini.WriteString(QStringLiteral("Template"), QStringLiteral("Bad"), QStringLiteral("1,5"));
        ini.UpdateFile();
        EXPECT_EQ(
            TableValue(QStringLiteral("exam0"), QStringLiteral("Template"), QStringLiteral("Facility Low")).toString(),
            QStringLiteral("NAN"));
        EXPECT_EQ(
            TableValue(QStringLiteral("exam0"), QStringLiteral("Template"), QStringLiteral("Facility High")).toString(),
            QStringLiteral("0.85"));

        // Loads the keys again, so the reads below go through the stored text and not the values
        // left in memory.
        ini.Refresh();
        EXPECT_TRUE(std::isnan(ini.ReadFloatNaN(QStringLiteral("Template"), QStringLiteral("Facility Low"), nan)));
        // ReadFloat treats a stored NAN like a missing value and returns the default; only
        // ReadFloatNaN hands the NaN on.
        EXPECT_EQ(ini.ReadFloat(QStringLiteral("Template"), QStringLiteral("Facility Low"), 2.5), 2.5);
        EXPECT_EQ(ini.ReadFloat(QStringLiteral("Template"), QStringLiteral("Facility High"), 0), 0.85);
        EXPECT_EQ(ini.ReadFloat(QStringLiteral("Template"), QStringLiteral("Big"), 0), 1234567.125);
        // A decimal comma is not accepted in any locale, so the default comes back.
        EXPECT_EQ(ini.ReadFloat(QStringLiteral("Template"), QStringLiteral("Bad"), -1), -1);
        EXPECT_EQ(ini.ReadFloat(QStringLiteral("Template"), QStringLiteral("Missing"), 7), 7);
    }

    TEST_P(TDatabaseIniFileTest, TheTemplateAnswersWhatTheStoreLacks)
    {
        AddRow(QStringLiteral("exam0"), Section, QStringLiteral("Title"), QStringLiteral("Template title"));
        AddRow(QStringLiteral("exam0"), Section, QStringLiteral("Pass"), QStringLiteral("50"));
        AddRow(QStringLiteral("exam5"), Section, QStringLiteral("Pass"), QStringLiteral("60"));
        TDatabaseIniFile templ(Db());
        TDatabaseIniFile exam(Db());
        OpenExamWithTemplate(exam, templ);

        // The examination's own 60 wins over the template's 50. LoadedFromTemplate speaks of the
        // latest read, so it has to be asked before the next one.
        EXPECT_EQ(exam.ReadString(Section, QStringLiteral("Pass"), QString()), QStringLiteral("60"));
        EXPECT_FALSE(exam.LoadedFromTemplate());
        EXPECT_FALSE(exam.EqualTemplate(Section, QStringLiteral("Pass")));
        EXPECT_EQ(exam.ReadString(Section, QStringLiteral("Title"), QString()), QStringLiteral("Template title"));
        EXPECT_TRUE(exam.LoadedFromTemplate());
        EXPECT_TRUE(exam.IsTemplate(Section, QStringLiteral("Title")));
        EXPECT_TRUE(exam.EqualTemplate(Section, QStringLiteral("Title")));

        // While forced, the template's 50 is returned although the examination still holds 60.
        exam.SetForceTemplate(true);
        EXPECT_EQ(exam.ReadString(Section, QStringLiteral("Pass"), QString()), QStringLiteral("50"));
        exam.SetForceTemplate(false);

        // A read-only template: keys equal to it stay stored, and the template is never written.
        exam.WriteString(Section, QStringLiteral("Pass"), QStringLiteral("50"));
        exam.UpdateFile();
        EXPECT_EQ(TableValue(QStringLiteral("exam5"), Section, QStringLiteral("Pass")).toString(),
                  QStringLiteral("50"));

        // Writing through to the template.
        exam.SetUpdateTemplate(true);
        // The write reaches the template's memory at once; the template reads it back without a
        // save in between.
        exam.WriteString(Section, QStringLiteral("Venue"), QStringLiteral("Hall"));
        EXPECT_EQ(templ.ReadString(Section, QStringLiteral("Venue"), QString()), QStringLiteral("Hall"));
        exam.SetUpdateTemplate(false);

        // A thinned store drops the keys the template gives anyway, from memory and from the table.
        exam.SetTemplateReadOnly(false);
        exam.UpdateFile();
        EXPECT_FALSE(exam.ValueExists(Section, QStringLiteral("Pass")));
        EXPECT_FALSE(exam.ValueExists(Section, QStringLiteral("Venue")));
        EXPECT_FALSE(TableValue(QStringLiteral("exam5"), Section, QStringLiteral("Pass")).isValid());
        EXPECT_EQ(exam.ReadString(Section, QStringLiteral("Pass"), QString()), QStringLiteral("50"));
    }

    TEST_P(TDatabaseIniFileTest, AKeyDeletedFromAnExaminationStaysDeletedThoughTheTemplateHoldsIt)
    {
        AddRow(QStringLiteral("exam0"), Section, QStringLiteral("Pass"), QStringLiteral("50"));
        AddRow(QStringLiteral("exam5"), Section, QStringLiteral("Pass"), QStringLiteral("60"));
        TDatabaseIniFile templ(Db());
        TDatabaseIniFile exam(Db());
        OpenExamWithTemplate(exam, templ);

        exam.DeleteKey(Section, QStringLiteral("Pass"));
        exam.UpdateFile();
        EXPECT_FALSE(TableValue(QStringLiteral("exam5"), Section, QStringLiteral("Pass")).isValid());
        // After a reload the template's 50 answers in place of the deleted 60, and the template's
        // own row is untouched.
        exam.Refresh();
        EXPECT_EQ(exam.ReadString(Section, QStringLiteral("Pass"), QString()), QStringLiteral("50"));
        EXPECT_EQ(TableValue(QStringLiteral("exam0"), Section, QStringLiteral("Pass")).toString(),
                  QStringLiteral("50"));
    }

    TEST_P(TDatabaseIniFileTest, TwoStoresOnOneRootKeepEachOthersChanges)
    {
        AddRow(QStringLiteral("app"), Section, QStringLiteral("A"), QStringLiteral("1"));
        AddRow(QStringLiteral("app"), Section, QStringLiteral("B"), QStringLiteral("2"));
        // A connection of its own for the second store, so the two meet only in the table.
        QSqlDatabase other = Database().OpenConnection();
        TDatabaseIniFile first(Db());
        TDatabaseIniFile second(other);
        // Both stores load before either saves, so each holds an outdated copy of what the other
        // changes. If the second save wrote its whole memory, A would go back to "1".
        first.SetRoot(QStringLiteral("app"));
        second.SetRoot(QStringLiteral("app"));

        first.WriteString(Section, QStringLiteral("A"), QStringLiteral("first"));
        second.WriteString(Section, QStringLiteral("B"), QStringLiteral("second"));
        // Both save the same new key: one row, the last writer's value.
        first.WriteString(Section, QStringLiteral("New"), QStringLiteral("from first"));
        // "New" and "NEW" are the same key, so the second save must update the first one's row
        // instead of adding another. With A and B that leaves three rows.
        second.WriteString(Section, QStringLiteral("NEW"), QStringLiteral("from second"));
        first.UpdateFile();
        second.UpdateFile();

        TDatabaseIniFile reread(Db());
        reread.SetRoot(QStringLiteral("app"));
        EXPECT_EQ(reread.ReadString(Section, QStringLiteral("A"), QString()), QStringLiteral("first"));
        EXPECT_EQ(reread.ReadString(Section, QStringLiteral("B"), QString()), QStringLiteral("second"));
        EXPECT_EQ(reread.ReadString(Section, QStringLiteral("New"), QString()), QStringLiteral("from second"));
        EXPECT_EQ(RowCount(), 3);
    }

    TEST_P(TDatabaseIniFileTest, AFailedSaveStoresNothingAndIsTriedAgain)
    {
        // Refuses only the value "boom", so the key A of the same save could be stored by itself.
        ExecuteSqlScript(
            Db(),
            Kind() == TSqlDialectKind::skSQLite
                ? QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON userconfig WHEN NEW.configvalue = 'boom' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                : QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN "
                                 "IF NEW.configvalue = 'boom' THEN RAISE EXCEPTION 'refused'; END IF; "
                                 "RETURN NEW; END; $$ LANGUAGE plpgsql;"
                                 "CREATE TRIGGER refuse BEFORE INSERT ON userconfig "
                                 "FOR EACH ROW EXECUTE FUNCTION refuse();"));
        TDatabaseIniFile ini(Db());
        ini.SetRoot(QStringLiteral("app"));
        ini.WriteString(Section, QStringLiteral("A"), QStringLiteral("1"));
        ini.WriteString(Section, QStringLiteral("B"), QStringLiteral("boom"));
        EXPECT_THROW(ini.UpdateFile(), EDatabaseError);
        // The row for A must be gone as well: a save takes effect as a whole or not at all.
        EXPECT_EQ(RowCount(), 0);

        // Only B is written again. That A reaches the table too shows that the failed save kept
        // its changes pending.
        ini.WriteString(Section, QStringLiteral("B"), QStringLiteral("2"));
        ini.UpdateFile();
        EXPECT_EQ(TableValue(QStringLiteral("app"), Section, QStringLiteral("A")).toString(), QStringLiteral("1"));
        EXPECT_EQ(TableValue(QStringLiteral("app"), Section, QStringLiteral("B")).toString(), QStringLiteral("2"));
    }

    TEST_P(TDatabaseIniFileTest, LinesAreNumberedKeys)
    {
        TDatabaseIniFile ini(Db());
        ini.SetRoot(QStringLiteral("app"));
        ini.WriteString(QStringLiteral("Notes"), QStringLiteral("Line1"), QStringLiteral("one"));
        // There is no second line, to see what becomes of a gap.
        ini.WriteString(QStringLiteral("Notes"), QStringLiteral("Line3"), QStringLiteral("three"));
        QStringList lines {QStringLiteral("old")};
        // Numbering starts at 1, and the result is the highest number found, 3, with an empty
        // entry for the gap. The old contents of the list are replaced.
        EXPECT_EQ(ini.ReadLines(QStringLiteral("Notes"), QStringLiteral("Line"), lines, 10), 3);
        EXPECT_EQ(lines, (QStringList {QStringLiteral("one"), QString(), QStringLiteral("three")}));
        QStringList untouched {QStringLiteral("kept")};
        // When no key matches, the result is 0 and the list keeps its contents.
        EXPECT_EQ(ini.ReadLines(QStringLiteral("Notes"), QStringLiteral("Other"), untouched, 10), 0);
        EXPECT_EQ(untouched, QStringList {QStringLiteral("kept")});

        for (int n = 1; n <= 5; ++n) {
            ini.WriteString(QStringLiteral("List"), QStringLiteral("Item%1").arg(n), QStringLiteral("x"));
        }
        // The limit of 5 covers more numbers than there are lines, so Item3 to Item5 are deleted
        // and no leftovers of the longer list remain.
        ini.WriteLines(QStringLiteral("List"), QStringLiteral("Item"), {QStringLiteral("a"), QStringLiteral("b")}, 5);
        EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("List")),
                  (QStringList {QStringLiteral("Item1=a"), QStringLiteral("Item2=b")}));
    }

    TEST_P(TDatabaseIniFileTest, CopiesAnExaminationsSettings)
    {
        AddRow(QStringLiteral("exam5"), Section, QStringLiteral("Title"), QStringLiteral("Finals"));
        AddRow(
            QStringLiteral("exam5"), QStringLiteral("Topics"), QStringLiteral("Topic1"), QStringLiteral("Cardiology"));
        TDatabaseIniFile source(Db());
        source.SetRoot(QStringLiteral("exam5"));
        TDatabaseIniFile copy(Db());
        copy.SetRoot(QStringLiteral("exam6"));
        // The copy exists only in memory until UpdateFile stores it under the new root.
        copy.CopyKeysFrom(source);
        copy.UpdateFile();

        TDatabaseIniFile reread(Db());
        reread.SetRoot(QStringLiteral("exam6"));
        EXPECT_EQ(reread.GetStrings(), source.GetStrings());
        // Two rows of the source plus two of the copy.
        EXPECT_EQ(RowCount(), 4);
    }

    TEST_P(TDatabaseIniFileTest, WithoutItsConnectionTheStoreWorksInMemory)
    {
        AddRow(QStringLiteral("app"), Section, QStringLiteral("A"), QStringLiteral("1"));
        const QString name = QStringLiteral("gone_later");
        {
            QSqlDatabase db = SqlDialect(Kind()).Open(Database().Params(), name);
            TDatabaseIniFile ini(db);
            // The test's own handle is dropped first, as Qt expects no QSqlDatabase object to
            // refer to a connection that is being removed.
            db = QSqlDatabase();
            // The root is loaded while the connection still exists, so there is something in
            // memory to work with afterwards.
            ini.SetRoot(QStringLiteral("app"));
            CloseSqlConnection(name);

            // The row is still in the table, but without a connection the store cannot see it and
            // answers no.
            EXPECT_FALSE(ini.RootPresent());
            ini.WriteString(Section, QStringLiteral("A"), QStringLiteral("2"));
            EXPECT_NO_THROW(ini.UpdateFile());
            EXPECT_EQ(ini.ReadString(Section, QStringLiteral("A"), QString()), QStringLiteral("2"));
            // A reload that cannot reach the table keeps the keys in memory, including the changed
            // value.
            ini.Refresh();
            EXPECT_EQ(ini.ReadString(Section, QStringLiteral("A"), QString()), QStringLiteral("2"));
        }
        // Read over the fixture's own connection: the change made without a connection never
        // reached the table.
        EXPECT_EQ(TableValue(QStringLiteral("app"), Section, QStringLiteral("A")).toString(), QStringLiteral("1"));

        // With a working connection, a missing table is an error and is not passed over like a
        // missing connection.
        TDatabaseIniFile broken(Db(), QStringLiteral("nosuchtable"));
        EXPECT_THROW(broken.SetRoot(QStringLiteral("app")), EDatabaseError);
    }

    // A store whose connection was lost (its session ended) says so when it has something to store: dropping the
    // changes unsaid would pass for a save. With nothing to store it says nothing.
    TEST_P(TDatabaseIniFileTest, ALostConnectionIsSaidWhenThereIsSomethingToStore)
    {
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            GTEST_SKIP() << "a SQLite database has no server to lose";
        }
        const QString name = QStringLiteral("lost_later");
        QSqlDatabase db = SqlDialect(Kind()).Open(Database().Params(), name);
        // Runs on each way out, including an early return from ASSERT_TRUE. The store is declared
        // later and so is destroyed before the connection is closed.
        const auto close = qScopeGuard([&db, &name] {
            db = QSqlDatabase();
            CloseSqlConnection(name);
        });
        TDatabaseIniFile ini(db);
        ini.SetRoot(QStringLiteral("app"));
        // The session is ended from the fixture's connection, which stays usable for the final
        // check.
        ASSERT_TRUE(TestSupport::CutSessionOf(db, Db(), TestSupport::scTerminate));
        // Running a statement lets this side find out that its session is gone.
        EXPECT_THROW(SqlScalar(db, QStringLiteral("SELECT 1")), ESqlError);
        EXPECT_NO_THROW(ini.UpdateFile());
        ini.WriteString(Section, QStringLiteral("A"), QStringLiteral("2"));
        EXPECT_THROW(ini.UpdateFile(), EConnectionLost);
        EXPECT_FALSE(TableValue(QStringLiteral("app"), Section, QStringLiteral("A")).isValid());
    }

    // A reload cut short part-way (on PostgreSQL its session ended from another session, on SQLite a damaged page)
    // raises and keeps no part of the keys: a later save, the connection made again, deletes none of the keys it did
    // not read.
    TEST_P(TDatabaseIniFileTest, AReloadCutShortKeepsNoPartAndASaveDeletesNothing)
    {
        const bool postgres = Kind() == TSqlDialectKind::skPostgreSQL;
        // More keys than the connection's buffers hold, so that the server is still sending when it is cut.
        const int keys = postgres ? 100000 : 20000;
        // Each value is 23 characters repeated three times, 69 in all, so 100000 keys carry about
        // 6.9 million characters in their values alone.
        ExecSql(Db(),
                QStringLiteral("INSERT INTO userconfig (configroot, configsection, configkey, configvalue) WITH "
                               "RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
                               "SELECT 'app', 'Config', 'Key' || n, ? FROM s"),
                {keys, QStringLiteral("a value of some length ").repeated(3)});
        TDatabaseIniFile ini(Db());
        ini.SetRoot(QStringLiteral("app"));
        // A complete load comes first, so the store holds all keys when the reload fails; only
        // then can the test show that none of them linger.
        ASSERT_EQ(ini.ReadSection(Section).size(), keys);
        Writes();
        // Stays empty on SQLite, where a damaged page cuts the read short and no second session is
        // involved.
        std::optional<TestSupport::TLongReadCutter> cutter;
        if (postgres) {
            // Has to be in place before Refresh starts, because it acts while the read is running.
            cutter.emplace(Database().Params(), TestSupport::scTerminate);
        } else {
            ASSERT_TRUE(TestSupport::DamageMiddleLeafPage(Db(), QStringLiteral("userconfig")));
        }
        EXPECT_THROW(ini.Refresh(), EDatabaseError);
        if (cutter) {
            EXPECT_TRUE(cutter->Finish()) << "the read was not long enough to be cut";
            // The fixture's own session was the one that was ended, so it is opened anew before
            // anything else can use it.
            Db().close();
            ASSERT_TRUE(Db().open());
        }
        EXPECT_TRUE(ini.ReadSections().isEmpty());
        // The store is empty while the table is full. A save that took missing keys for deleted
        // ones would now wipe the root, so no write at all may be counted.
        ini.UpdateFile();
        EXPECT_EQ(Writes(), 0);
        // Rows are counted on PostgreSQL only, since on SQLite a read of the damaged table could
        // itself fail.
        if (postgres) {
            EXPECT_EQ(RowCount(), keys);
        }
    }

    // Gives the TEST_P cases above the dialects to run with; they have no parameter of their own.
    VT_INSTANTIATE_DIALECT_TESTS(TDatabaseIniFileTest);
} // namespace
