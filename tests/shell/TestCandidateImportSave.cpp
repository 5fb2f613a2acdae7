/*
 * Checks how a list that has been read is stored in the candidates table, against each database
 * dialect the fixture runs on. Read opens the list, creates the store for examination 5 and lets
 * the importer ask that store which numbers are on file. Save then hands the people read to the
 * same store together with FOptions, which Read has filled, so a Read must come before each Save.
 * The tests compare table rows and audit entries afterwards, also when a save is cancelled, fails
 * or meets changes made by another user.
 */
#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/spreadsheet/SpreadsheetReader.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/AnsiCodec.h"
#include "data/DatasetRoutines.h"
#include "data/ExamAudit.h"
#include "data/twExamTable.h"
#include "model/Candidate.h"
#include "model/ExamSettings.h"
#include "shell/CandidateImport.h"
#include "shell/CandidateImportSave.h"
#include "tests/model/ModelDatabaseFixture.h"
#include "tests/model/PersonNumberCases.h"

namespace
{
    // Examination 5 holds A1 (reference 3, printed) and A2 (reference 7); examination 6 holds B1. Lists are read
    // from comma-separated files as the import reads them, then saved.
    class CandidateImportSave : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            // The base set-up has to come first, since the rows below go into the tables of its
            // database.
            TModelDatabaseTest::SetUpDatabase();
            AddRow(5, 3, u"A1"_qs, u"Ann"_qs, true);
            AddRow(5, 7, u"A2"_qs, u"Bob"_qs, false);
            AddRow(6, 1, u"B1"_qs, u"Zed"_qs, false);
        }

        void AddRow(int examNo, int ref, const QString& number, const QString& name, bool printed)
        {
            // Centre, day, session, circuit and start station are the same in every row, so a
            // changed value shows what a save wrote or reset.
            Exec(u"INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, circuit, startstn, "
                 "printed) VALUES (?, ?, ?, ?, 'North', 'Monday', 'AM', 'Blue', 2, ?)"_qs,
                 {examNo, ref, number, name, printed ? 1 : 0});
        }

        // Reads the list (number, name, centre) against the examination's rows; the errors found.
        QStringList Read(const QByteArray& csv, bool merge, bool written = false, bool headerRow = true)
        {
            const QString path = QDir(FDir.path()).filePath(u"list.csv"_qs);
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(csv);
            file.close();
            FSheet.Open(path, AnsiToString);
            // Created before the importer runs, because both callbacks below reach the store
            // through FStore.
            FStore = std::make_unique<TCandidateImportSave>(Db().connectionName(), u"cands"_qs, 5);
            TImportColumns columns;
            columns.CandNo = 0;
            columns.CandName = 1;
            columns.Centre = 2;
            // Numbers have to arrive as written, so that the tests see the matching rule and not
            // the padding.
            columns.PadNumber = false;
            columns.HeaderRow = headerRow;
            FImport = std::make_unique<TCandidateImport>(FSheet, columns, TExtraFields(), false, TExamSettings());
            // Has to be set before ReadRows, which collects the numbers that differ from one on
            // file only in zeros.
            FImport->SetZerosApart([this](const QString& number) { return FStore->ZerosApart(number); });
            // The lookup gives the number of rows holding a number, so that a merge can tell one
            // match from two. Merging, or importing into a written examination, lets a listed
            // person take the row on file.
            FImport->ReadRows(
                5, [this](const QString& number) { return FStore->RowsOnFile(number); }, merge || written);
            // LastCandRef is not touched here: a test sets it after Read, and its value lasts into
            // later reads.
            FOptions.Merge = merge;
            FOptions.Written = written;
            FOptions.Label = u"Candidate"_qs;
            FOptions.ExamLabel = u"Exam"_qs;
            return FImport->Errors();
        }

        // Saves with the audit on; the last reference given, or -1 when cancelled.
        int Save(int cancelAt = -1)
        {
            TExamAudit audit(Db());
            audit.SetUser(u"ann"_qs);
            audit.SetExamNo(5);
            const std::optional<int> last = FStore->Save(
                FImport->People(),
                FOptions,
                [this, cancelAt](int saved, const QString& number) {
                    FStatus << number;
                    // Asked before each row with the count saved so far, starting at 0. A cancelAt
                    // of 2 therefore stops before the third row, and -1 never matches. FStatus
                    // keeps growing over several saves.
                    return saved != cancelAt;
                },
                &audit);
            // An empty result means the save was cancelled.
            return last.value_or(-1);
        }

        // The audit entries stored for examination 5, oldest first.
        QStringList AuditLines()
        {
            QStringList lines;
            QSqlQuery query = ExecSql(Db(), u"SELECT comment, username FROM audit WHERE examno = 5 ORDER BY id"_qs);
            while (query.next()) {
                // Each entry has to carry the user set in Save.
                EXPECT_EQ(query.value(1).toString(), u"ann"_qs);
                lines << query.value(0).toString();
            }
            return lines;
        }

        // Examination 5's rows by reference: "ref number name centre printed".
        QStringList Rows()
        {
            QStringList rows;
            QSqlQuery query =
                ExecSql(Db(),
                        u"SELECT candref, candno, candname, centre, printed, examday, startstn FROM cands "
                        "WHERE examno = 5 ORDER BY candref"_qs);
            while (query.next()) {
                // The text ends with the examination day and the start station. An empty column
                // leaves two blanks side by side.
                rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                            .arg(query.value(0).toInt())
                            .arg(query.value(1).toString(),
                                 query.value(2).toString(),
                                 query.value(3).toString(),
                                 query.value(4).toBool() ? u"printed"_qs : u"-"_qs,
                                 query.value(5).toString())
                            .arg(query.value(6).toInt());
            }
            return rows;
        }

        QTemporaryDir FDir;
        TSpreadsheetReader FSheet;
        std::unique_ptr<TCandidateImportSave> FStore;
        std::unique_ptr<TCandidateImport> FImport;
        TImportSaveOptions FOptions;
        QStringList FStatus;
    };
} // namespace

TEST_P(CandidateImportSave, MergeUpdatesRowsInPlaceAndNewRowsTakeReferencesAboveBoth)
{
    EXPECT_TRUE(Read("No,Name,Centre\na1,Ann Lee,South\nA9,Cy,East\nA8,Di,West\n", true).isEmpty());
    EXPECT_TRUE(FStore->HasRows());
    EXPECT_EQ(FStore->CountPrinted(), 1);
    EXPECT_FALSE(FStore->OnFile(u"B1"_qs)) << "another examination's number";
    // New references start above the larger of this value and the highest one stored: 10 beats 7,
    // so A9 gets 11 and A8 gets 12, in list order.
    FOptions.LastCandRef = 10;
    EXPECT_EQ(Save(), 12);
    // Details the list has no column for are overwritten in a merged row: Monday becomes "(not
    // used)" and station 2 becomes -1. A2 is not in the list and keeps everything.
    EXPECT_EQ(Rows(),
              (QStringList {u"3 A1 Ann Lee South printed (not used) -1"_qs,
                            u"7 A2 Bob North - Monday 2"_qs,
                            u"11 A9 Cy East - (not used) -1"_qs,
                            u"12 A8 Di West - (not used) -1"_qs}))
        << "a number on file ignoring case keeps its spelling, reference and printed mark";
    // Progress reports the number as the list spells it, a1, although the row keeps A1.
    EXPECT_EQ(FStatus, (QStringList {u"a1"_qs, u"A9"_qs, u"A8"_qs}));
    const QStringList audit = AuditLines();
    // One entry opens the import, one follows for each of the three rows, and one closes it.
    ASSERT_EQ(audit.size(), 5);
    EXPECT_EQ(audit.first(), u"Start importing Candidate list into Exam 5."_qs);
    EXPECT_EQ(audit.at(1), u" 5,\"3\",\"A1\",\"Ann Lee\",\"South\",\"printed\""_qs);
    EXPECT_TRUE(audit.at(2).startsWith(u" 5,\"11\",\"A9\",\"Cy\",\"East\""_qs)) << audit.at(2).toStdString();
    EXPECT_EQ(audit.last(), u"Finished importing Candidate list into Exam 5."_qs);

    // Nobody new: the last reference given stays the larger of the stored and the session's.
    EXPECT_TRUE(Read("No,Name,Centre\nA2,Bob,Down\n", true).isEmpty());
    FOptions.LastCandRef = 4;
    // The highest stored reference is now 12, which beats 4.
    EXPECT_EQ(Save(), 12);
}

TEST_P(CandidateImportSave, AppendRefusesNumbersOnFileUnlessTheExaminationIsWritten)
{
    // Neither merging nor written, so A2 is reported as already on file.
    EXPECT_EQ(Read("No,Name,Centre\nA2,Bob,South\nA3,Cy,East\n", false),
              QStringList {u"Candidate A2 - Candidate already on file"_qs});
    EXPECT_TRUE(Read("No,Name,Centre\nA2,Bob,South\nA3,Cy,East\n", false, true).isEmpty());
    Save();
    // A2 keeps reference 7, and A3 takes the next one, 8. A1 is not in the list and keeps its
    // details.
    EXPECT_EQ(Rows(),
              (QStringList {u"3 A1 Ann North printed Monday 2"_qs,
                            u"7 A2 Bob South - (not used) -1"_qs,
                            u"8 A3 Cy East - (not used) -1"_qs}))
        << "appending to a written examination updates the row on file and resets nothing";
}

TEST_P(CandidateImportSave, AWrittenMergeWithNothingPrintedEmptiesTheExamDetailsOfEveryRow)
{
    // Takes away the only printed mark, and gives A1 a circuit and a start station that already
    // read as not used.
    Exec(u"UPDATE cands SET printed = 0, circuit = '(not used)', startstn = -1 WHERE candno = 'A1'"_qs);
    EXPECT_TRUE(Read("No,Name,Centre\nA2,Bob,South\n", true, true).isEmpty());
    Save();
    // A1 is not in the list, yet its centre and day are emptied, hence the double blanks. Its
    // circuit and start station stay "(not used)" and -1.
    EXPECT_EQ(Rows(), (QStringList {u"3 A1 Ann  -  -1"_qs, u"7 A2 Bob South - (not used) -1"_qs}));
    EXPECT_EQ(Scalar(u"SELECT circuit FROM cands WHERE candno = 'A1'"_qs).toString(), u"(not used)"_qs);
    EXPECT_EQ(Scalar(u"SELECT session FROM cands WHERE candno = 'A1'"_qs).toString(), QString());
    EXPECT_EQ(Scalar(u"SELECT examday FROM cands WHERE candno = 'B1'"_qs).toString(), u"Monday"_qs)
        << "another examination's rows stay";

    // A printed row keeps everyone's details.
    Exec(u"UPDATE cands SET printed = 1, examday = 'Friday' WHERE candno = 'A1'"_qs);
    // A1 is marked printed again by now, and one printed row is enough to hold back the reset for
    // the whole examination.
    EXPECT_TRUE(Read("No,Name,Centre\nA2,Bob,East\n", true, true).isEmpty());
    Save();
    EXPECT_EQ(Scalar(u"SELECT examday FROM cands WHERE candno = 'A1'"_qs).toString(), u"Friday"_qs);
}

TEST_P(CandidateImportSave, AFailureOrCancelMidSaveLeavesTheTableAndTheAuditLogAsTheyWere)
{
    // With nothing printed, the written merge also resets rows outside the list, so an undo has to
    // bring back more than the listed rows.
    Exec(u"UPDATE cands SET printed = 0"_qs);
    const QStringList unprinted = Rows();
    EXPECT_TRUE(Read("No,Name,Centre\nA1,Ann,South\nA9,Cy,East\nA8,Di,West\n", true, true).isEmpty());
    EXPECT_EQ(Save(2), -1);
    EXPECT_EQ(FStatus, (QStringList {u"A1"_qs, u"A9"_qs, u"A8"_qs})) << "asked before each row, stopped before A8";
    EXPECT_EQ(Rows(), unprinted) << "the written reset and the rows before the cancel are undone";
    EXPECT_TRUE(AuditLines().isEmpty());

    // An entry the log refuses takes the rows with it.
    RefuseInserts(u"audit"_qs, u"NEW.comment LIKE 'Finished%'"_qs);
    EXPECT_TRUE(Read("No,Name,Centre\nA1,Ann,South\nA9,Cy,East\n", true, true).isEmpty());
    // The closing entry is refused only after all rows have been written, so the rows have to be
    // rolled back with it.
    EXPECT_ANY_THROW(Save());
    EXPECT_EQ(Rows(), unprinted);
    EXPECT_TRUE(AuditLines().isEmpty());

    // A8 is third in the list: A1 has been updated and A9 inserted by the time this insert is
    // refused.
    RefuseInserts(u"cands"_qs, u"NEW.candno = 'A8'"_qs);
    EXPECT_TRUE(Read("No,Name,Centre\nA1,Ann,South\nA9,Cy,East\nA8,Di,West\n", true, true).isEmpty());
    EXPECT_ANY_THROW(Save());
    EXPECT_EQ(Rows(), unprinted) << "the written reset and the rows before the failure are undone";
    EXPECT_TRUE(AuditLines().isEmpty()) << "the entries go with the rows";
}

TEST_P(CandidateImportSave, ANumberAddedByAnotherUserSinceTheCheckStopsAnAppend)
{
    EXPECT_TRUE(Read("No,Name,Centre\nA5,Eve,South\nA6,Fay,East\n", false).isEmpty());
    // Added between the check in Read and the save, so only a second check within Save can find
    // it. The other spelling, a6, still counts as the same number.
    AddRow(5, 8, u"a6"_qs, u"Other"_qs, false);
    try {
        Save();
        ADD_FAILURE() << "saved a number now on file";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Candidate A6 - Candidate already on file");
    }
    // A1, A2 and the other user's a6 remain. A5 comes before A6 in the list and is not left behind
    // either.
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM cands WHERE examno = 5"_qs).toInt(), 3);
}

// A number of the list holding an invisible character is refused with its row named. A number is on file when the
// number rule finds it there, blanks an older version stored around the row's number, accents composed or not and
// fullwidth digits included: appending refuses it with the import's wording, merging takes that row and stores its
// number without the blanks, in normal form C. A number zeros apart from one on file is listed before anything is
// stored. Another number is added as it reads, without blanks, in normal form C.
TEST_P(CandidateImportSave, NumbersOnFileAreFoundByTheNumberRule)
{
    for (const TPersonNumberCase& c : PersonNumberCases) {
        SCOPED_TRACE(c.Name);
        // Removes what the previous case added, leaving A1 and A2 with references 3 and 7.
        Exec(u"DELETE FROM cands WHERE examno = 5 AND candref > 7"_qs);
        AddRow(5, 9, c.OnFile.toString(), u"Zoe"_qs, false);
        const QString given = c.Given.toString();
        // The form expected in messages and in the table: blanks at the ends removed, accents
        // composed.
        const QString stored = given.trimmed().normalized(QString::NormalizationForm_C);
        const QByteArray csv = "No,Name,Centre\n" + given.toUtf8() + ",Yan,South\n";
        if (c.Invisible) {
            for (const bool merge : {false, true}) {
                const QStringList errors = Read(csv, merge);
                ASSERT_EQ(errors.size(), 1);
                // The header is row 1, so the only data row is 2.
                EXPECT_TRUE(errors.first().startsWith(u"Row 2 - Candidate number holds an invisible character (U+"_qs))
                    << errors.first().toStdString();
            }
            // A refused number leaves nothing to save or look up.
            continue;
        }
        const QStringList onFile {u"Candidate "_qs + stored + u" - Candidate already on file"_qs};
        EXPECT_EQ(Read(csv, false), c.Same ? onFile : QStringList());
        EXPECT_EQ(FImport->ZerosApart(),
                  c.ZerosApart ? QStringList {u"Row 2: "_qs + stored + u" ("_qs + c.OnFile.toString() + u" on file)"_qs}
                               : QStringList());
        if (!c.Same) {
            Save();
            EXPECT_EQ(Scalar(u"SELECT candno FROM cands WHERE candname = 'Yan'"_qs).toString(), stored);
            continue;
        }
        EXPECT_TRUE(Read(csv, true).isEmpty());
        Save();
        // A1, A2 and the merged row: the listed person has not become a fourth.
        EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM cands WHERE examno = 5"_qs).toInt(), 3);
        EXPECT_EQ(Scalar(u"SELECT candname FROM cands WHERE candref = 9"_qs).toString(), u"Yan"_qs);
        // The number comes from the row on file, not from the list. Merging only trims and
        // composes it.
        EXPECT_EQ(Scalar(u"SELECT candno FROM cands WHERE candref = 9"_qs).toString(),
                  c.OnFile.toString().trimmed().normalized(QString::NormalizationForm_C));
    }
}

// An older database may hold one number twice: merging a list's row onto it is refused with the number named, when
// the list is read and when the rows read again under the lock show it, and nothing is changed.
TEST_P(CandidateImportSave, AMergedNumberOnFileTwiceIsRefused)
{
    // The number is A1 in fullwidth characters, which the number rule treats as equal to A1.
    AddRow(5, 9, u"\uFF21\uFF11"_qs, u"Twin"_qs, false);
    EXPECT_EQ(Read("No,Name,Centre\nA1,Ann,South\n", true),
              QStringList {u"Candidate A1 - Candidate number A1 on file more than once"_qs});

    Exec(u"DELETE FROM cands WHERE candref = 9"_qs);
    EXPECT_TRUE(Read("No,Name,Centre\nA9,Cy,West\nA1,Ann,South\n", true).isEmpty());
    // Becomes a second A1 after the list was read without errors, so only the check within Save
    // can notice it.
    AddRow(5, 9, u"a1 "_qs, u"Twin"_qs, false);
    try {
        Save();
        ADD_FAILURE() << "merged onto one of two rows";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Candidate A1 - Candidate number A1 on file more than once");
    }
    // The two fixture rows and the twin. A9 stands before A1 in the list but has not been added.
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM cands WHERE examno = 5"_qs).toInt(), 3);
    EXPECT_EQ(Scalar(u"SELECT centre FROM cands WHERE candref = 3"_qs).toString(), u"North"_qs);
}

// A number of blanks is an empty one: the list ends there. A byte-order mark at the start of the file, written once
// or twice, is no part of the first number.
TEST_P(CandidateImportSave, BlanksAndAByteOrderMarkAreNoNumber)
{
    EXPECT_TRUE(Read("No,Name,Centre\nA5,Eve,South\n   ,Blank,East\nA6,Fay,North\n", false).isEmpty());
    EXPECT_EQ(FImport->People().Count(), 1);
    EXPECT_EQ(FImport->ListEnd().Row, 3);
    // Only A6 counts: the row of blanks is the stop itself, although it holds a name and a centre.
    EXPECT_EQ(FImport->ListEnd().RowsBelow, 1);

    for (const QByteArray& mark : {QByteArray("\xEF\xBB\xBF"), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF")}) {
        // Read without a header row, so the mark stands directly before the number. Finding A2 on
        // file shows that it was removed before the lookup.
        EXPECT_EQ(Read(mark + "A2,Bob,South\n", false, false, false),
                  QStringList {u"Candidate A2 - Candidate already on file"_qs});
        EXPECT_TRUE(Read(mark + "A8,Bo,South\n", false, false, false).isEmpty());
        EXPECT_EQ(FImport->People().Objects(0)->fCandNo, u"A8"_qs);
    }
}

TEST_P(CandidateImportSave, AnImportAndAnotherUsersAdditionsNeverShareAReference)
{
    QByteArray csv = "No,Name,Centre\n";
    constexpr int Imported = 150;
    for (int i = 0; i < Imported; ++i) {
        csv += QStringLiteral("I%1,Name %1,North\n").arg(i).toUtf8();
    }
    EXPECT_TRUE(Read(csv, true).isEmpty());
    // Fetched before the thread starts, so the thread needs nothing from the fixture's connection.
    const TSqlConnectionParams params = Database().Params();
    std::atomic<bool> importing {true};
    std::atomic<int> added {0};
    std::thread other([&] {
        const QString connection = QStringLiteral("otheruser");
        // An exception leaving a thread function would end the whole test program, so it is turned
        // into a failure here.
        try {
            // The thread opens a connection of its own, because Qt allows a connection to be used
            // only in the thread that created it.
            OpenSqlConnection(params, connection);
            TtwExamTable table(dtADO, 5);
            table.SetDatabaseName(connection);
            table.SetTableName(u"cands"_qs);
            table.Open();
            // Runs as long as the import does, but for at least five rounds, so there are
            // additions even if the save finishes first.
            for (int round = 0; importing || round < 5; ++round) {
                TCandidate person;
                person.CreateNew(&table, 5);
                person.fExamNo = 5;
                person.fCandNo = QStringLiteral("O%1").arg(round);
                person.SaveToFile(&table);
                ++added;
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // The table is declared inside the try block and is gone by now, so nothing uses the
        // connection when it closes.
        CloseSqlConnection(connection);
    });
    Save();
    // Ends the other thread's loop. The join that follows makes the count in added final before it
    // is compared.
    importing = false;
    other.join();
    EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM cands WHERE examno = 5"_qs).toInt(), 2 + Imported + added);
    // As many distinct references as rows means that no two rows share one.
    EXPECT_EQ(Scalar(u"SELECT COUNT(DISTINCT candref) FROM cands WHERE examno = 5"_qs).toInt(), 2 + Imported + added);
}

VT_INSTANTIATE_DIALECT_TESTS(CandidateImportSave);
