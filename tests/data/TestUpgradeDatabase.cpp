/*
 * Puts databases into a chosen state, runs UpgradeDatabaseIfNeeded on them and checks the version
 * rows, the data and what the user would have seen. Many tests install the current schema, undo
 * part of it by hand, delete the matching version rows and expect the upgrade to restore both,
 * with InstalledRows as the yardstick. The fixture's FInteraction answers the log-on and records
 * dialogs, warnings, texts and positions; it keeps them from one call to the next, so tests with
 * several runs clear what they check again. Two scripts are also run directly by name, and the
 * last test checks the progress arithmetic without a database.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "foundation/VersionTable.h"
#include "data/Lock.h"
#include "data/SchemaDefinition.h"
#include "data/SqlUtilities.h"
#include "data/StationNumberIndex.h"
#include "tests/data/UpgradeFixture.h"

namespace
{
    // Serves both as the module name of the product's own version row and as the application name
    // expected in the dialog.
    const QString Product = QString::fromUtf8(VersionTable::ProductName);
    // The last step of the program's step scripts.
    constexpr int LatestStep = 45;
    // Used both to delete the version row of this step and to build the name of its script, so the
    // two cannot drift apart.
    constexpr int ScoreIndexStep = 44;

    // The version rows a database holds once the current schema is installed.
    QList<QPair<QString, int>> InstalledRows()
    {
        // The result is compared with VersionRows() as a list, so the order counts as well as the
        // content: DB 3 to DB 45, then the product's row, 44 rows in all.
        QList<QPair<QString, int>> rows;
        // Starting at 3 also means that a leftover silent-upgrade request, which is the row DB 2,
        // makes the comparison fail.
        for (int step = 3; step <= LatestStep; ++step) {
            rows.append({QStringLiteral("DB"), step});
        }
        rows.append({Product, 1});
        return rows;
    }

    // Adds nothing to the fixture; a class of its own gives these tests their own suite name and
    // their own instantiation.
    class TUpgradeDatabaseTest : public TUpgradeTest
    {
    };

    TEST_P(TUpgradeDatabaseTest, EmptyDatabaseIsInstalledWithoutLogOn)
    {
        // Starts as false, so that a true afterwards can only come from the call.
        bool isNew = false;
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), 0, &isNew, {}, {}, &FInteraction));
        EXPECT_TRUE(isNew);
        EXPECT_EQ(FInteraction.DialogCount, 1);
        // An empty database is a first installation: UpgradeMode is off and MajorUpgrade on, the
        // reverse of what an installed database with missing steps gets further below.
        EXPECT_FALSE(FInteraction.Setup.UpgradeMode);
        EXPECT_TRUE(FInteraction.Setup.MajorUpgrade);
        EXPECT_EQ(FInteraction.Setup.ApplicationName, Product);
        // An empty database holds no account yet that anyone could log on with.
        EXPECT_EQ(FInteraction.LoginCount, 0);
        EXPECT_TRUE(FInteraction.Warnings.isEmpty()) << qPrintable(FInteraction.Warnings.join(u'\n'));

        EXPECT_EQ(VersionRows(), InstalledRows());
        // 45 - 21 = 24 rows carry a text in installed. The next check finds the same number among
        // versions above 21, so these are exactly steps 22 to 45, and the product's row has none.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM version WHERE installed IS NOT NULL")), LatestStep - 21);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM version WHERE version > 21 AND installed = ?"),
                        {QStringLiteral("%1 (%2)").arg(Product, QLatin1String(VersionTable::FileVersion))}),
                  LatestStep - 21);
        // Together with the next check this makes Administrator the only account, and one with
        // full rights.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM admin")), 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM admin WHERE username = 'Administrator' AND level = 4 "
                                       "AND backup = 1 AND edituser = 1 AND master = 1 AND expirycycle = 30")),
                  1);

        EXPECT_EQ(FInteraction.Texts.first(), QStringLiteral("Creating tables..."));
        EXPECT_TRUE(FInteraction.Texts.contains(QStringLiteral("Upgrading database to version 7")));
        EXPECT_TRUE(FInteraction.Texts.contains(QStringLiteral("Upgrading database to version %1").arg(LatestStep)));
        // 36 missing steps: the bar still moves on with each of them.
        EXPECT_TRUE(std::is_sorted(FInteraction.Positions.begin(), FInteraction.Positions.end()));
        // Looks at the last position but one, so that a bar which stands still and jumps only at
        // the very end would not pass.
        EXPECT_GT(FInteraction.Positions.at(FInteraction.Positions.size() - 2), 80);
        EXPECT_TRUE(FInteraction.Finished);
    }

    TEST_P(TUpgradeDatabaseTest, UpToDateDatabaseWritesNothing)
    {
        Install();
        // Marks every version row, so that a step that ran again and rewrote its row would give
        // itself away.
        Exec(QStringLiteral("UPDATE version SET installed = 'marker'"));
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), 0, nullptr, {}, {}, &FInteraction));
        EXPECT_EQ(FInteraction.DialogCount, 0);
        EXPECT_EQ(FInteraction.LoginCount, 0);
        EXPECT_EQ(VersionRows(), InstalledRows());
        // A row with NULL in installed would not match this condition; the list comparison above
        // is what catches an added row of that sort.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM version WHERE installed <> 'marker'")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM admin")), 1);
    }

    // Each refusal: a warning when interactive; when silent, no message, failure reported, nothing written.
    TEST_P(TUpgradeDatabaseTest, RefusedDatabasesAreLeftAlone)
    {
        // The first two cases start from an installed schema with one version row too many, the
        // other two from tables that have nothing to do with the program.
        const QStringList cases {QStringLiteral("NewerSchema"),
                                 QStringLiteral("OtherProduct"),
                                 QStringLiteral("ForeignTables"),
                                 QStringLiteral("AdminBesidePeople")};
        for (const QString& name : cases) {
            SCOPED_TRACE(name.toStdString());
            // Each case gets a database of its own, since it leaves tables and rows behind.
            // FInteraction is shared by all of them.
            TestSupport::TTestDatabase database(Kind());
            QSqlDatabase& db = database.Db();
            QString expected;
            if (name == QLatin1String("NewerSchema") || name == QLatin1String("OtherProduct")) {
                // Installed silently, so that DialogCount is still 0 when it is checked below.
                ASSERT_TRUE(UpgradeDatabaseIfNeeded(db, ufSilent, nullptr, {}, {}, &FInteraction));
                if (name == QLatin1String("NewerSchema")) {
                    // Step 46, one above the latest, stands for a schema that this program does
                    // not know yet.
                    ExecSql(
                        db, QStringLiteral("INSERT INTO version (module, version) VALUES ('DB', ?)"), {LatestStep + 1});
                    expected = QStringLiteral("Selected database is used by a more recent version of %1 than %2. "
                                              "Please upgrade before connecting to it.")
                                   .arg(Product, QLatin1String(VersionTable::FileVersion));
                } else {
                    ExecSql(db, QStringLiteral("INSERT INTO version (module, version) VALUES ('OtherProduct', 1)"));
                    expected = QStringLiteral("Selected database cannot be used because it is used by another %1 "
                                              "product (OtherProduct).")
                                   .arg(QLatin1String(VersionTable::CompanyName));
                }
            } else {
                ExecSql(db, QStringLiteral("CREATE TABLE people (id INTEGER)"));
                if (name == QLatin1String("AdminBesidePeople")) {
                    // A table called admin is not enough to make the database count as one of the
                    // program's own.
                    ExecSql(db, QStringLiteral("CREATE TABLE admin (username VARCHAR(20))"));
                }
                expected = QStringLiteral("\"%1\" database cannot be selected because it is in use by another "
                                          "product(s).")
                               .arg(GetCurrentDatabase(db));
            }
            // Both counts are taken before the marker table and the request row are added, which
            // is why the checks below expect exactly one more of each.
            const int tables = GetUserTables(db);
            const int versionRows = TableExists(db, QStringLiteral("version"))
                                        ? SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM version")).toInt()
                                        : 0;
            // Changes the table count by one in a known way; an installation that went ahead would
            // change it by more.
            ExecSql(db, QStringLiteral("CREATE TABLE marker (id INTEGER)"));
            if (TableExists(db, QStringLiteral("version"))) {
                // A silent-upgrade request in a refused database is not acted on and stays.
                ExecSql(db, QStringLiteral("INSERT INTO version (module, version) VALUES ('DB', 2)"));
            }

            // Drops what the preparation or the case before may have left, because the list is
            // compared as a whole.
            FInteraction.Warnings.clear();
            EXPECT_FALSE(UpgradeDatabaseIfNeeded(db, 0, nullptr, {}, {}, &FInteraction));
            if (TableExists(db, QStringLiteral("version"))) {
                // The request made the run silent.
                EXPECT_TRUE(FInteraction.Warnings.isEmpty());
                EXPECT_EQ(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM version")).toInt(), versionRows + 1);
                // With the request gone, the second call is interactive and must now give the
                // warning. A database without a version table cannot hold a request, so there the
                // first call has already given it.
                ExecSql(db, QStringLiteral("DELETE FROM version WHERE module = 'DB' AND version = 2"));
                EXPECT_FALSE(UpgradeDatabaseIfNeeded(db, 0, nullptr, {}, {}, &FInteraction));
            }
            // Compares the whole list, so a second warning would fail as well as a wrong one.
            EXPECT_EQ(FInteraction.Warnings, QStringList {expected});
            EXPECT_EQ(FInteraction.DialogCount, 0);

            FInteraction.Warnings.clear();
            // Now silent through the flag instead of the request row, with the same refusal and no
            // message.
            EXPECT_FALSE(UpgradeDatabaseIfNeeded(db, ufSilent, nullptr, {}, {}, &FInteraction));
            EXPECT_TRUE(FInteraction.Warnings.isEmpty());
            EXPECT_EQ(GetUserTables(db), tables + 1);
        }
    }

    TEST_P(TUpgradeDatabaseTest, OlderTablesGetTheirMissingColumnsAndKeepTheirRows)
    {
        Install();
        // The audit log as it was before steps 35 and 36, and sheets before step 39.
        Exec(QStringLiteral("DROP TABLE audit"));
        // Has neither id nor examno nor bankname, so the steps have to add all three to a table
        // that already holds rows.
        Exec(QStringLiteral("CREATE TABLE audit (datetime TIMESTAMP, username TEXT, comment TEXT)"));
        Exec(QStringLiteral("INSERT INTO audit (username, comment) VALUES ('ann', 'first'), ('bob', 'second')"));
        Exec(QStringLiteral("DROP TABLE sheets"));
        Exec(QStringLiteral("CREATE TABLE sheets (id INTEGER NOT NULL PRIMARY KEY, filetype SMALLINT NOT NULL, "
                            "filename VARCHAR(100) NOT NULL)"));
        Exec(QStringLiteral("INSERT INTO sheets (id, filetype, filename) VALUES (1, 1, 'Plain A4 Paper')"));
        // Takes away the whole range 35 to 39, so the steps in between run again too, on tables
        // that partly have their current shape already.
        DeleteVersionRows(35, 39);

        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent, nullptr, {}, {}, &FInteraction));
        EXPECT_EQ(VersionRows(), InstalledRows());
        // The two old rows must have received an id, while the other new columns stay NULL because
        // nothing is known for them.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM audit WHERE examno IS NULL AND bankname IS NULL "
                                       "AND id IS NOT NULL")),
                  2);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT id) FROM audit")), 2);
        // Gives no id, so the database has to supply one. COUNT(DISTINCT id) skips NULL and counts
        // equal values once, so 3 means the new id is present and differs from the two given to
        // the old rows.
        Exec(QStringLiteral("INSERT INTO audit (username, comment, examno) VALUES ('cy', 'third', 12)"));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT id) FROM audit")), 3);
        EXPECT_TRUE(Dialect().IndexExists(Db(), QStringLiteral("idx_audit_examno")));
        // The sum is NULL as soon as one of the columns is NULL, so it also shows that the
        // existing row received the defaults: 5 + 5 + 5 + 16 = 31.
        EXPECT_EQ(Count(QStringLiteral("SELECT respoffsetx + respoffsety + trackspi + markwidth FROM sheets "
                                       "WHERE id = 1")),
                  5 + 5 + 5 + 16);
        // Compares with the schema definition, so a column that is declared there but added by no
        // step is noticed.
        EXPECT_EQ(Dialect().TableColumns(Db(), QStringLiteral("sheets")).size(),
                  qsizetype(Schema::FindTable(QStringLiteral("sheets"))->Columns.size()));
    }

    TEST_P(TUpgradeDatabaseTest, SilentRequestUpgradesWithoutDialogAndIsRemoved)
    {
        Install();
        DeleteVersionRows(30, LatestStep);
        // The row DB 2 is the request. It turns this run silent although the flags passed are 0.
        AddVersionRow(QStringLiteral("DB"), 2);
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), 0, nullptr, {}, {}, &FInteraction));
        EXPECT_EQ(FInteraction.DialogCount, 0);
        EXPECT_EQ(FInteraction.LoginCount, 0);
        EXPECT_TRUE(FInteraction.Warnings.isEmpty());
        // InstalledRows has no DB 2, so equality proves both that steps 30 to 45 were made up for
        // and that the request was removed.
        EXPECT_EQ(VersionRows(), InstalledRows());
    }

    TEST_P(TUpgradeDatabaseTest, ExistingDatabaseNeedsAnAdministrator)
    {
        Install();
        // Leaves steps 43, 44 and 45 missing.
        DeleteVersionRows(LatestStep - 2, LatestStep);
        // Plays a user who does not get through the log-on.
        FInteraction.LoginAnswer = false;
        EXPECT_FALSE(UpgradeDatabaseIfNeeded(Db(), 0, nullptr, {}, {}, &FInteraction));
        EXPECT_EQ(FInteraction.DialogCount, 1);
        EXPECT_TRUE(FInteraction.Setup.UpgradeMode);
        EXPECT_FALSE(FInteraction.Setup.MajorUpgrade);
        EXPECT_EQ(FInteraction.LoginCount, 1);
        // The first missing step must not have run, as the log-on comes before any change.
        EXPECT_FALSE(HasVersion(LatestStep - 2));

        FInteraction.LoginAnswer = true;
        // Clears what the refused run may have reported, so that the positions below belong to the
        // successful one.
        FInteraction.Positions.clear();
        EXPECT_TRUE(UpgradeDatabaseIfNeeded(Db(), 0, nullptr, {}, {}, &FInteraction));
        EXPECT_EQ(VersionRows(), InstalledRows());
        // Three missing steps: 60, 70, 80.
        EXPECT_TRUE(FInteraction.Positions.contains(70));
        EXPECT_TRUE(FInteraction.Positions.contains(80));
    }

    TEST_P(TUpgradeDatabaseTest, FailingStepKeepsEarlierStepsAndRunsAgain)
    {
        Install();
        DeleteVersionRows(20, LatestStep);
        // Step 25 drops a table of that name; a view in its place makes it fail.
        Exec(QStringLiteral("CREATE VIEW examsubtest AS SELECT 1 AS examno"));
        // No particular type is asked for, since the error comes out of the database while the
        // step runs.
        EXPECT_ANY_THROW(UpgradeDatabaseIfNeeded(Db(), ufSilent, nullptr, {}, {}, &FInteraction));
        // Every step records itself as soon as it is done, so the failure of step 25 does not take
        // back 20 to 24.
        for (int step = 20; step <= 24; ++step) {
            EXPECT_TRUE(HasVersion(step)) << step;
        }
        // Nothing after the failed step may be recorded either; later steps may build on what it
        // did.
        for (int step = 25; step <= LatestStep; ++step) {
            EXPECT_FALSE(HasVersion(step)) << step;
        }

        Exec(QStringLiteral("DROP VIEW examsubtest"));
        // The second run picks up at step 25, the first one without a version row, and goes
        // through to the end.
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent, nullptr, {}, {}, &FInteraction));
        EXPECT_EQ(VersionRows(), InstalledRows());
    }

    // Two stations of one examination never share a number and language and version; bank questions (examno
    // below 1) are keyed by their bank, so equal numbers there stay allowed.
    TEST_P(TUpgradeDatabaseTest, StationNumbersAreUniqueWithinAnExamination)
    {
        Install();
        const QString insert =
            QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language) VALUES (?, ?, ?, ?)");
        // From here each row differs from the first in exactly one part of the key: version, then
        // language, then examination. The last two rows are equal to each other but have examno 0,
        // so they are both accepted.
        Exec(insert, {3, 5, 1, 0});
        Exec(insert, {3, 5, 2, 0});
        Exec(insert, {3, 5, 1, 1});
        Exec(insert, {4, 5, 1, 0});
        Exec(insert, {0, 5, 1, 0});
        Exec(insert, {0, 5, 1, 0});
        // Repeats the very first row, this time within a real examination, and must be refused.
        EXPECT_THROW(Exec(insert, {3, 5, 1, 0}), ETwError);
        // The six accepted rows; the refused insert has left nothing behind.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM osce")), 6);
    }

    // Converted data holding duplicates: the step names them and keeps every row; the index follows at the first
    // connection after they have been renumbered.
    TEST_P(TUpgradeDatabaseTest, DuplicateStationNumbersAreReportedKeptAndIndexedOnceResolved)
    {
        Install();
        DeleteVersionRows(StationNumberIndexStep, StationNumberIndexStep);
        // The installed index has to go first, or the second insert of station 5 below would be
        // refused.
        Exec(QStringLiteral("DROP INDEX uq_osce_examcopy"));
        const QString insert =
            QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title) VALUES (?, ?, 1, 0, ?)");
        Exec(insert, {3, 5, QStringLiteral("first")});
        Exec(insert, {3, 5, QStringLiteral("second")});
        Exec(insert, {3, 6, QStringLiteral("third")});

        // Duplicates are reported but are no failure: the call still returns true.
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), 0, nullptr, {}, {}, &FInteraction));
        // The step counts as done even though its index could not be created, so a later run
        // cannot rely on a missing version row to try again.
        EXPECT_TRUE(HasVersion(StationNumberIndexStep));
        ASSERT_EQ(FInteraction.Warnings.size(), 1);
        EXPECT_TRUE(FInteraction.Warnings.first().contains(
            QStringLiteral("Examination 3, station 5 (language 0, version 1): 2 stations")))
            << qPrintable(FInteraction.Warnings.first());
        // Station 6 occurs once and has no place in the message.
        EXPECT_FALSE(FInteraction.Warnings.first().contains(QStringLiteral("station 6")));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = 3")), 3);
        const bool indexed = SqlDialectOf(Db()).IndexExists(Db(), QStringLiteral("uq_osce_examcopy"));
        EXPECT_FALSE(indexed);

        // Gives the second row a free number, so that the examination now has stations 5, 6 and 7,
        // once each.
        Exec(QStringLiteral("UPDATE osce SET qnnumber = 7 WHERE title = 'second'"));
        FInteraction.Warnings.clear();
        // No step is missing any more. That the index appears all the same shows that the upgrade
        // looks for it on every connection, not only when its step runs.
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), 0, nullptr, {}, {}, &FInteraction));
        EXPECT_TRUE(FInteraction.Warnings.isEmpty());
        EXPECT_TRUE(SqlDialectOf(Db()).IndexExists(Db(), QStringLiteral("uq_osce_examcopy")));
        // Station 6 already exists in the same language and version, so the refusal shows that the
        // new index really enforces uniqueness.
        EXPECT_THROW(Exec(insert, {3, 6, QStringLiteral("again")}), ETwError);
    }

    // More duplicates than a box names: the warning names the first few and how many in all, and its details list
    // every one.
    TEST_P(TUpgradeDatabaseTest, ManyDuplicateStationNumbersAreCountedAndListedInTheDetails)
    {
        Install();
        DeleteVersionRows(StationNumberIndexStep, StationNumberIndexStep);
        Exec(QStringLiteral("DROP INDEX uq_osce_examcopy"));
        const QString insert =
            QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title) VALUES (3, ?, 1, 0, 'x')");
        // Seven stations, each entered twice, make seven duplicates and 14 rows.
        for (int number = 1; number <= 7; ++number) {
            Exec(insert, {number});
            Exec(insert, {number});
        }
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), 0, nullptr, {}, {}, &FInteraction));
        // The interaction records the text of the box as the first entry and its details as the
        // last.
        ASSERT_EQ(FInteraction.Warnings.size(), 2);
        const QString text = FInteraction.Warnings.first();
        // The box names five, so two of the seven are left over.
        EXPECT_TRUE(text.contains(QStringLiteral("... and 2 more, 7 in all: Show Details lists every one.")))
            << qPrintable(text);
        // Station 6 is the first one beyond the limit. The blank after the number matches how an
        // entry goes on, with the language in brackets.
        EXPECT_FALSE(text.contains(QStringLiteral("station 6 ")));
        // The closing sentence belongs to the message as a whole and must not be repeated for each
        // station.
        EXPECT_EQ(text.count(QStringLiteral("The stations have been kept.")), 1);
        const QStringList details = FInteraction.Warnings.last().split(u'\n');
        // One line for each duplicate, without a heading or an empty line at the end.
        ASSERT_EQ(details.size(), 7);
        EXPECT_EQ(details.last(), QStringLiteral("Examination 3, station 7 (language 0, version 1): 2 stations"));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = 3")), 14);
    }

    // A database of the step before gains the index that the score run reads the marks by, keeping its marks; the
    // step's script creates it on its own as well.
    TEST_P(TUpgradeDatabaseTest, ScoreReadIndexComesWithTheUpgrade)
    {
        Install();
        const QString index = QStringLiteral("idx_candresps_score");
        // A mark that has to survive the upgrade; it is counted again by its score afterwards.
        Exec(QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                            "responseno, scanned, score) VALUES (1, 10, 2, 0, 5, 1, 1, 1, 0.5)"));
        // Dropping the index and deleting the version row together give the state before the step;
        // with the row still there, the step would not count as missing.
        Exec(QStringLiteral("DROP INDEX ") + index);
        DeleteVersionRows(ScoreIndexStep, ScoreIndexStep);
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), 0, nullptr, {}, {}, &FInteraction));
        EXPECT_TRUE(HasVersion(ScoreIndexStep));
        EXPECT_TRUE(SqlDialectOf(Db()).IndexExists(Db(), index));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM candresps WHERE score = 0.5")), 1);

        Exec(QStringLiteral("DROP INDEX ") + index);
        // The step number is padded to four digits, so 44 gives the script name DB0044. The
        // version row exists by now, so this run shows what the script does without the upgrade
        // around it.
        ExecuteSQLResource(Db(), QStringLiteral("DB%1").arg(ScoreIndexStep, 4, 10, QLatin1Char('0')));
        EXPECT_TRUE(SqlDialectOf(Db()).IndexExists(Db(), index));
    }

    // A locks table from before lock rows carried the key of their taking gains the column; a lock held then stays
    // (without a key: only Remove Locks takes it away) and refuses others as before.
    TEST_P(TUpgradeDatabaseTest, LockRowsGainTheKeyOfTheirTakingAndKeepTheLocksHeld)
    {
        Install();
        // Rebuilt by hand without lockkey, since the installed table already has the column.
        Exec(QStringLiteral("DROP TABLE locks"));
        Exec(QStringLiteral("CREATE TABLE locks (type VARCHAR(64) NOT NULL, object VARCHAR(64) NOT NULL, lockedby "
                            "VARCHAR(20) NOT NULL, lockedon TIMESTAMP NOT NULL, PRIMARY KEY (type, object))"));
        // A lock that ann holds at the moment of the upgrade.
        Exec(QStringLiteral("INSERT INTO locks (type, object, lockedby, lockedon) VALUES ('osce', '7_1', 'ann', "
                            "'2026-01-02 03:04:05')"));
        DeleteVersionRows(LatestStep, LatestStep);
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent, nullptr, {}, {}, &FInteraction));
        EXPECT_EQ(VersionRows(), InstalledRows());
        EXPECT_TRUE(Dialect().ColumnExists(Db(), QStringLiteral("locks"), QStringLiteral("lockkey")));
        // The row must keep its holder and get NULL as its key, not an invented value.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM locks WHERE lockedby = 'ann' AND lockkey IS NULL")), 1);
        // Goes in as the one who asks for the lock and comes back as the one who holds it: bob is
        // refused and reads ann.
        QString holder = QStringLiteral("bob");
        QDateTime since;
        EXPECT_FALSE(GetLock(Db(), QStringLiteral("osce"), QStringLiteral("7_1"), holder, since));
        EXPECT_EQ(holder, QStringLiteral("ann"));
    }

    TEST_P(TUpgradeDatabaseTest, ForcedRerunTurnsLegacyMissingValuesIntoNulls)
    {
        Install();
        // Only the two low limits in the section Template hold one of the old numbers for a
        // missing value. The 0.8 is a real value, and the row in the section Other shows that the
        // conversion is bound to the section and not to the key alone.
        Exec(QStringLiteral("INSERT INTO userconfig (configroot, configsection, configkey, configvalue) VALUES "
                            "('App', 'Template', 'Facility Low', '-99900'), "
                            "('App', 'Template', 'Facility High', '0.8'), "
                            "('App', 'Template', 'Point Biserial Low', '-99800'), "
                            "('App', 'Other', 'Facility Low', '-99900')"));
        // Mixes two missing values with a real maxscore of 5 in one row, so that a conversion of
        // whole rows would be noticed.
        Exec(QStringLiteral("INSERT INTO osceit (examno, qnnumber, version, language, itemnumber, score, maxscore, "
                            "passmark) VALUES (1, 1, -1, 0, 0, -999, 5, -998)"));
        Exec(QStringLiteral("INSERT INTO banks (filename, name) VALUES ('CARDIO', 'Cardiology')"));
        // The mean of -998.5 is no whole number and must still count as missing, so a comparison
        // with -999 and -998 alone would not do.
        Exec(QStringLiteral("INSERT INTO oscest (bank, qnnumber, version, testno, mean, stddev) "
                            "VALUES ('CARDIO', 1, -1, 7, -998.5, 1.5)"));

        // Nothing is missing after Install, so without ufForceRerun no step would touch these
        // rows.
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent | ufForceRerun, nullptr, {}, {}, &FInteraction));
        // Counted over the whole table: the two rows in Template and no others.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM userconfig WHERE configvalue = 'NAN'")), 2);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM userconfig WHERE configkey = 'Facility High' "
                                       "AND configvalue = '0.8'")),
                  1);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM userconfig WHERE configsection = 'Other' "
                                       "AND configvalue = '-99900'")),
                  1);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM osceit WHERE score IS NULL AND passmark IS NULL "
                                       "AND maxscore = 5")),
                  1);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM oscest WHERE mean IS NULL AND stddev = 1.5")), 1);
        // Running the steps again must neither double a version row nor lose one.
        EXPECT_EQ(VersionRows(), InstalledRows());
    }

    TEST_P(TUpgradeDatabaseTest, ForcedRerunGivesAdministratorsTheBackupPrivilege)
    {
        Install();
        // Takes the privilege away from the installed Administrator too, so that every 1 found
        // later comes from the rerun.
        Exec(QStringLiteral("UPDATE admin SET backup = 0"));
        // Levels on both sides of the limit: 2 and 3 must stay without the privilege, 5 must gain
        // it.
        Exec(QStringLiteral("INSERT INTO admin (username, level, backup) VALUES ('author', 2, 0), ('super', 3, NULL), "
                            "('boss', 5, NULL)"));
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent | ufForceRerun, nullptr, {}, {}, &FInteraction));
        // Administrator at level 4 and boss at level 5.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM admin WHERE backup = 1")), 2);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM admin WHERE backup = 1 AND level >= 4")), 2);
        // The step must leave accounts below level 4 alone, not turn their NULL into 0.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM admin WHERE username = 'super' AND backup IS NULL")), 1);
    }

    TEST_P(TUpgradeDatabaseTest, BankImportThresholdsMoveToTheirLiveKeys)
    {
        Install();
        DeleteVersionRows(30, 30);
        // Four cases in one go: an old value with a live one already present, an old value that is
        // no number, a live value without an old one, and a live key that has to be created.
        Exec(QStringLiteral("INSERT INTO userconfig (configroot, configsection, configkey, configvalue) VALUES "
                            "('ZYRB', 'Import', 'FacilityLow', '350'), ('ZYRB', 'Import', 'Live Facility Low', '0.1'), "
                            "('ZYRB', 'Import', 'Biserial', 'n/a'), ('ZYRB', 'Import', 'Live Facility High', '0.9')"));
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent, nullptr, {}, {}, &FInteraction));
        // Reads one value by its key, bound as a parameter; a key that does not exist gives an
        // empty string.
        const auto value = [&](const char* key) {
            return SqlScalar(
                       Db(),
                       QStringLiteral("SELECT configvalue FROM userconfig WHERE configroot = 'ZYRB' AND configkey = ?"),
                       {QLatin1String(key)})
                .toString();
        };
        // The old value is in thousandths: 350 becomes 0.35, and it replaces the 0.1 that was
        // there.
        EXPECT_EQ(value("Live Facility Low"), QStringLiteral("0.35"));
        // Text that is no number cannot be divided and is carried over as it stands.
        EXPECT_EQ(value("Live Biserial"), QStringLiteral("n/a"));
        EXPECT_EQ(value("Live Facility High"), QStringLiteral("0.9"));
        // A move and not a copy: the old keys must be gone, or they could overwrite the live ones
        // again on a forced rerun.
        EXPECT_EQ(
            Count(QStringLiteral("SELECT COUNT(*) FROM userconfig WHERE configkey IN ('FacilityLow', 'Biserial')")), 0);
    }

    TEST_P(TUpgradeDatabaseTest, ExamQuestionNumbersStartEachVersionBlock)
    {
        Install();
        DeleteVersionRows(40, 40);
        // Examination 5 has two blocks that both start too high, at 10005 and at 3. Examination 6
        // starts correctly at 20001 but has a gap after it.
        Exec(QStringLiteral("INSERT INTO examqn (examno, examqnno, title) VALUES (5, 10005, 'a'), (5, 10007, 'b'), "
                            "(5, 3, 'c'), (5, 4, 'd'), (6, 20001, 'e'), (6, 20004, 'f')"));
        ASSERT_TRUE(UpgradeDatabaseIfNeeded(Db(), ufSilent, nullptr, {}, {}, &FInteraction));
        // Finds the rows by title, because the number is what the step changes.
        const auto number = [&](const char* title) {
            return Count(QStringLiteral("SELECT examqnno FROM examqn WHERE title = ?"), {QLatin1String(title)});
        };
        // Each block moves as a whole so that it starts at 1. Here everything goes down by 4, so
        // 10005 becomes 10001 and 10007 becomes 10003, with the gap kept.
        EXPECT_EQ(number("a"), 10001);
        EXPECT_EQ(number("b"), 10003);
        // The lower block of the same examination moves by its own distance of 2.
        EXPECT_EQ(number("c"), 1);
        EXPECT_EQ(number("d"), 2);
        EXPECT_EQ(number("e"), 20001);
        // The block already starts at 20001, so it moves by 0 and the gap up to 20004 is not
        // closed.
        EXPECT_EQ(number("f"), 20004);
    }

    TEST_P(TUpgradeDatabaseTest, CategoryViewsFollowActiveCategories)
    {
        Install();
        // A chain in which 4 hangs below 3, 3 below 2 and 2 below 1; only 3 has status 0.
        Exec(QStringLiteral("INSERT INTO cat (bank, catnumber, parent, status) VALUES ('B', 1, 0, 1), ('B', 2, 1, 1), "
                            "('B', 3, 2, 0), ('B', 4, 3, 1)"));
        Exec(QStringLiteral("INSERT INTO qncat (bank, qnnumber, qnversion, catnumber) VALUES ('B', 10, -1, 2)"));
        // The question was put into category 2 alone, but the view also counts it under the
        // parent, category 1.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM v_qncat WHERE qnnumber = 10")), 2);
        // The distance is the number of levels between the question's own category and the one
        // listed, so the parent is 1 away.
        EXPECT_EQ(Count(QStringLiteral("SELECT distance FROM v_qncat WHERE qnnumber = 10 AND catnumber = 1")), 1);
        // Category 3 is inactive: it and what hangs below it are no descendants of 1.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM v_cat WHERE catnumber = 1")), 2);
        EXPECT_EQ(Count(QStringLiteral("SELECT distance FROM v_cat WHERE catnumber = 1 AND descendant = 2")), 1);
    }

    TEST_P(TUpgradeDatabaseTest, RemovingDeletedExamsKeepsTheOthers)
    {
        Install();
        // Status 4 marks examination 1 as deleted; examination 2 is the one that must survive.
        Exec(QStringLiteral("INSERT INTO exams (examno, version, examname, status) VALUES (1, -1, 'Gone', 4), "
                            "(2, -1, 'Kept', 1)"));
        // Both examinations get the same rows and differ only in examno, so whatever the script
        // deletes must follow from the status in exams.
        for (int exam = 1; exam <= 2; ++exam) {
            const QVariantList no {exam};
            Exec(QStringLiteral("INSERT INTO audit (examno, comment) VALUES (?, 'x')"), no);
            Exec(QStringLiteral("INSERT INTO examiners (examno, candref) VALUES (?, 1)"), no);
            Exec(QStringLiteral("INSERT INTO cands (examno, candref) VALUES (?, 1)"), no);
            Exec(QStringLiteral("INSERT INTO candresps (examno, candref, scanned) VALUES (?, 1, 0)"), no);
            Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language) VALUES (?, 1, -1, 0)"), no);
            Exec(QStringLiteral("INSERT INTO osceit (examno, qnnumber, version, language, itemnumber) "
                                "VALUES (?, 1, -1, 0, 0)"),
                 no);
            Exec(QStringLiteral("INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, responseno) "
                                "VALUES (?, 1, -1, 0, 0, 0)"),
                 no);
        }
        // This script is no upgrade step; it is run by its own name and leaves the version rows
        // out of it.
        ExecuteSQLResource(Db(), QStringLiteral("VTREMOVEDELETEDEXAMS"));
        // Covers every table filled above, plus exams itself. An orphaned row in one of them would
        // show up as a count of 1.
        for (const char* table : {"audit", "examiners", "candresps", "cands", "osceresp", "osceit", "osce", "exams"}) {
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE examno = 1").arg(QLatin1String(table))), 0)
                << table;
            // Exactly one row each, so a delete that forgets its condition on the examination
            // fails here.
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE examno = 2").arg(QLatin1String(table))), 1)
                << table;
        }
    }

    VT_INSTANTIATE_DIALECT_TESTS(TUpgradeDatabaseTest);

    TEST(UpgradeProgress, AdvancesWithEveryMissingStep)
    {
        // Steps share the stretch that begins at 60. Two steps move it by 15 each; seven move it
        // by 4, as 30 / 7 is cut to a whole number, giving 60 + 4 = 64 and 60 + 6 * 4 = 84.
        EXPECT_EQ(TUpgradeDatabase::StepProgress(0, 2), 60);
        EXPECT_EQ(TUpgradeDatabase::StepProgress(1, 2), 75);
        EXPECT_EQ(TUpgradeDatabase::StepProgress(1, 7), 64);
        EXPECT_EQ(TUpgradeDatabase::StepProgress(6, 7), 84);
        // With more than 30 steps a whole-number width would be 0, as in 30 / 36, and the bar
        // would stand still at 60. These counts lie just above that limit and far beyond it.
        for (const int count : {31, 36, 100}) {
            SCOPED_TRACE(count);
            for (int i = 1; i < count; ++i) {
                // Equal neighbours are allowed, because 100 steps cannot all have a position of
                // their own within 30 points; going back is not.
                EXPECT_GE(TUpgradeDatabase::StepProgress(i, count), TUpgradeDatabase::StepProgress(i - 1, count));
            }
            // The last step must come close to the end of the stretch without reaching 90, so only
            // 86 to 89 will do.
            EXPECT_GT(TUpgradeDatabase::StepProgress(count - 1, count), 85) << count;
            EXPECT_LT(TUpgradeDatabase::StepProgress(count - 1, count), 90) << count;
        }
    }
} // namespace
