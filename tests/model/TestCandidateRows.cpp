/*
 * Runs the candidate object against real rows in each dialect: making a new row, numbering it,
 * saving, loading, finding and marking as printed. Rows go in through direct SQL, and the tests
 * open a table bound to examination 5, so rows of examination 6 are bystanders that must neither
 * affect a number nor be changed. A new person is started with CreateNew, completed, and written
 * by SaveToFile, which settles the final reference. The last test leans on that by letting two
 * threads add people at once.
 */
#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/sql/SqlDialect.h"
#include "data/DatasetRoutines.h"
#include "data/twExamTable.h"
#include "data/twQuery.h"
#include "model/Candidate.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    class CandidateRows : public TModelDatabaseTest
    {
    protected:
        // The extra fields are added to a member list, so candidates built from it within a test
        // agree on their names and order.
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();
            FFields.AddField(QStringLiteral("Gender"));
            FFields.AddField(QStringLiteral("Year"));
        }

        // A person row of examination 5 (or another).
        void AddPerson(const QString& table, int ref, const QString& name, const QString& centre, int examNo = 5)
        {
            Exec(QStringLiteral("INSERT INTO %1 (examno, candref, candno, candname, centre) VALUES (?, ?, ?, ?, ?)")
                     .arg(table),
                 {examNo, ref, QStringLiteral("N%1").arg(ref), name, centre});
        }

        // The table is tied to examination 5 when it is made, before its name is set and it is
        // opened.
        std::unique_ptr<TtwExamTable> ExamTable(const QString& table)
        {
            auto exam = std::make_unique<TtwExamTable>(5);
            exam->SetTableName(table);
            exam->Open();
            return exam;
        }

        TExtraFields FFields;
    };
} // namespace

TEST_P(CandidateRows, CreateNewOnAnEmptyTableLeavesEveryMarkNull)
{
    auto table = ExamTable(QStringLiteral("cands"));
    TCandidate candidate(&FFields);
    // With no row to copy marks from, the columns must stay null and not become empty texts. The
    // reference is one above the largest, and with no rows that is 1.
    candidate.CreateNew(table.get(), 5);
    EXPECT_EQ(table->State(), dsInsert) << "left for the caller to complete";
    EXPECT_EQ(candidate.fCandRef, 1);
    EXPECT_EQ(candidate.fExamNo, 5);
    for (const char* column : {"candname", "centre", "examday", "session", "circuit", "startstn"}) {
        EXPECT_TRUE(table->FieldByName(QLatin1String(column)).IsNull()) << column;
    }
    candidate.fCandName = QStringLiteral("Ann");
    // Completes and posts the insert that CreateNew left open, which is why the query after it
    // finds the row.
    candidate.SaveToFile(table.get());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT candref FROM cands WHERE candname = 'Ann'")).toInt(), 1);
}

TEST_P(CandidateRows, CreateNewKeepsTheNotUsedMarksOfThePatternRow)
{
    // Row 3 carries the mark in centre and circuit and -1 as its start station. Its examday
    // differs by a capital letter and its session is an ordinary value, so neither may be carried
    // over to a new row.
    Exec(
        QStringLiteral("INSERT INTO examiners (examno, candref, candname, centre, examday, session, circuit, startstn) "
                       "VALUES (5, 3, 'Dr Who', '(not used)', '(Not used)', 'AM', '(not used)', -1)"));
    AddPerson(QStringLiteral("examiners"), 4, QStringLiteral("Dr No"), QStringLiteral("North"));
    auto table = ExamTable(QStringLiteral("examiners"));
    table->SetIndexFieldNames(QStringLiteral("candref"));
    TCandidate examiner;
    for (const bool markedPattern : {true, false}) {
        SCOPED_TRACE(markedPattern);
        // CreateNew takes its pattern from the row the table stands on, so the search has to come
        // first.
        ASSERT_TRUE(examiner.FindCandRef(table.get(), markedPattern ? 3 : 4));
        examiner.CreateNew(table.get(), 5);
        // References 3 and 4 exist, so the first pass draws 5. That row is posted, and the second
        // pass then draws 6.
        EXPECT_EQ(examiner.fCandRef, markedPattern ? 5 : 6);
        EXPECT_EQ(table->FieldByName(QStringLiteral("centre")).AsString(),
                  markedPattern ? QStringLiteral("(not used)") : QString());
        EXPECT_EQ(table->FieldByName(QStringLiteral("circuit")).AsString(),
                  markedPattern ? QStringLiteral("(not used)") : QString());
        EXPECT_TRUE(table->FieldByName(QStringLiteral("examday")).IsNull()) << "the mark is exact";
        EXPECT_TRUE(table->FieldByName(QStringLiteral("session")).IsNull());
        EXPECT_TRUE(table->FieldByName(QStringLiteral("candname")).IsNull());
        // The mark for a start station is -1 and is copied as such. Without it the object holds 0
        // and the column stays null.
        EXPECT_EQ(examiner.fStartStn, markedPattern ? -1 : 0);
        EXPECT_EQ(table->FieldByName(QStringLiteral("startstn")).IsNull(), !markedPattern);
        EXPECT_FALSE(examiner.fPrinted);
        // Ends the insert, so that the next pass can search the table and counts this row when it
        // numbers its own.
        table->Post();
    }
}

TEST_P(CandidateRows, NextReferenceIsTheLargestOfTheExaminationWhateverTheOrderAndFilter)
{
    // Sorted by name and filtered to North, the table shows 41 and then 7. The largest of the
    // examination, 50, is hidden by the filter, and 90 belongs to examination 6, so the next
    // reference has to be 51.
    AddPerson(QStringLiteral("cands"), 41, QStringLiteral("Ann"), QStringLiteral("North"));
    AddPerson(QStringLiteral("cands"), 7, QStringLiteral("Zoe"), QStringLiteral("North"));
    AddPerson(QStringLiteral("cands"), 50, QStringLiteral("Bob"), QStringLiteral("South"));
    AddPerson(QStringLiteral("cands"), 90, QStringLiteral("Cat"), QStringLiteral("North"), 6);
    auto table = ExamTable(QStringLiteral("cands"));
    table->SetIndexFieldNames(QStringLiteral("candname"));
    table->SetFilter(QStringLiteral("centre='North'"));
    table->SetFiltered(true);
    ASSERT_EQ(table->RecordCount(), 2);

    TCandidate candidate;
    EXPECT_EQ(candidate.GetNextCandRef(table.get()), 51) << "not the last shown row's 7 + 1";
    EXPECT_EQ(candidate.GetNextCandRef(nullptr), 0);

    table->Append();
    table->FieldByName(QStringLiteral("examno")).SetAsInteger(5);
    candidate.fExamNo = 5;
    candidate.fCandName = QStringLiteral("Dan");
    // The candidate has no reference yet, so saving draws one and writes it to both the object and
    // the row.
    candidate.SaveToFile(table.get());
    EXPECT_EQ(candidate.fCandRef, 51);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT candref FROM cands WHERE candname = 'Dan'")).toInt(), 51);

    TtwQuery query;
    // Sorted by name the last row is Zoe with 7, so 52 can only come from looking at all the rows,
    // where the largest is now 51.
    query.SQL() << QStringLiteral("SELECT * FROM cands WHERE examno = 5 ORDER BY candname");
    query.Open();
    EXPECT_EQ(candidate.GetNextCandRef(&query), 52) << "a dataset without a table: the largest of its rows";
    EXPECT_TRUE(candidate.TableName().isEmpty());
}

TEST_P(CandidateRows, MarkAsPrintedNeedsATableName)
{
    AddPerson(QStringLiteral("cands"), 1, QStringLiteral("Ann"), QString());
    // Has the same reference in another examination, to show that marking goes by both numbers.
    AddPerson(QStringLiteral("cands"), 1, QStringLiteral("Ann again"), QString(), 6);
    TCandidate candidate;
    candidate.fExamNo = 5;
    candidate.fCandRef = 1;

    TtwQuery query;
    query.SQL() << QStringLiteral("SELECT * FROM cands");
    query.Open();
    // A query has no table name to update, so the call fails and leaves both the flag and the rows
    // alone.
    EXPECT_FALSE(candidate.MarkAsPrinted(&query));
    EXPECT_FALSE(candidate.fPrinted);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cands WHERE printed = 1")).toInt(), 0);

    auto table = ExamTable(QStringLiteral("cands"));
    EXPECT_TRUE(candidate.MarkAsPrinted(table.get()));
    EXPECT_TRUE(candidate.fPrinted);
    EXPECT_EQ(candidate.TableName(), QStringLiteral("cands"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cands WHERE printed = 1 AND examno = 5")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cands WHERE printed = 1")).toInt(), 1);

    // No row has reference 9, so nothing is updated. The flag stays true from the earlier success,
    // because a failed call doesn't clear it.
    candidate.fCandRef = 9;
    EXPECT_FALSE(candidate.MarkAsPrinted(table.get())) << "no row changed";
    EXPECT_TRUE(candidate.fPrinted);
}

TEST_P(CandidateRows, RowRoundTripsWithItsExtraFieldsAndLooksUpNumbersByTheNumberRule)
{
    auto table = ExamTable(QStringLiteral("cands"));
    TCandidate candidate(&FFields);
    candidate.fExamNo = 5;
    candidate.fCandRef = 8;
    candidate.fCandNo = QStringLiteral("A1");
    candidate.fCandName = QStringLiteral("Ann Lee");
    candidate.fCentre = QStringLiteral("North");
    candidate.fDate = QStringLiteral("Monday");
    candidate.fSession = QStringLiteral("AM");
    candidate.fCircuit = QStringLiteral("Blue");
    candidate.fStartStn = 4;
    candidate.fPrinted = true;
    candidate.fExtraFields.Items(0)->fValue = QStringLiteral("F");
    candidate.fExtraFields.Items(1)->fValue = QStringLiteral("3");
    table->Append();
    candidate.SaveToFile(table.get());
    // The extra fields share one column, as name=value lines that each end in a carriage return
    // and line feed.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT extrafields FROM cands")).toString(),
              QStringLiteral("Gender=F\r\nYear=3\r\n"));

    TCandidate read(&FFields);
    // The blank before the number and the case of its letter are ignored, but the added zero in
    // A01 makes another number.
    EXPECT_EQ(read.CandRefsOfNumber(table.get(), QStringLiteral(" a1")), QList<int> {8});
    // The last argument names a reference to leave out, so a person being edited doesn't clash
    // with their own number.
    EXPECT_TRUE(read.CandRefsOfNumber(table.get(), QStringLiteral("A1"), 8).isEmpty()) << "the row itself left out";
    EXPECT_TRUE(read.CandRefsOfNumber(table.get(), QStringLiteral("A01")).isEmpty());
    ASSERT_TRUE(read.FindCandRef(table.get(), 8));
    ASSERT_TRUE(read.LoadFromFile(table.get()));
    // The text form covers most of the fields in one comparison; the reference, the flag and an
    // extra value are then checked singly.
    EXPECT_EQ(read.WriteToString(), candidate.WriteToString());
    EXPECT_EQ(read.fCandRef, 8);
    EXPECT_TRUE(read.fPrinted);
    EXPECT_EQ(read.fExtraFields.Items(1)->fValue, QStringLiteral("3"));
    EXPECT_FALSE(read.LoadFromFile(nullptr));
    EXPECT_FALSE(read.FindCandRef(nullptr, 8));
}

TEST_P(CandidateRows, TwoPeopleAddingAtOnceNeverGetTheSameReference)
{
    // Converted data may repeat a reference; a new row still gets one of its own.
    AddPerson(QStringLiteral("cands"), 3, QStringLiteral("Old"), QString());
    // Both old rows have reference 3 and a candidate number starting with N, so the counts by P at
    // the end leave them out.
    AddPerson(QStringLiteral("cands"), 3, QStringLiteral("Old again"), QString());
    constexpr int People = 2;
    constexpr int Rounds = 40;
    // Copied before the threads start, so they don't call into the fixture for it.
    const TSqlConnectionParams params = Database().Params();
    std::mutex making;
    std::atomic<int> failures {0};
    std::vector<std::thread> people;
    for (int person = 0; person < People; ++person) {
        // The person number is captured by value, because the loop goes on changing its variable
        // while the threads run.
        people.emplace_back([&, person] {
            // Each person has a connection and a candidate list of their own, as two programs would.
            const QString connection = QStringLiteral("race%1").arg(person);
            // An exception that left the thread function would end the whole program, so it is
            // turned into a test failure here.
            try {
                OpenSqlConnection(params, connection);
                std::unique_ptr<TtwExamTable> table;
                {
                    // The main connection name is shared by the threads, and the table has to be
                    // made while it names this thread's connection. Without the lock the other
                    // thread could change it in between, and both tables might end up on one
                    // connection. The earlier name is put back before the lock is released.
                    const std::lock_guard lock(making);
                    const QString main = MainConnectionName();
                    SetMainConnectionName(connection);
                    table = std::make_unique<TtwExamTable>(5);
                    SetMainConnectionName(main);
                }
                table->SetTableName(QStringLiteral("cands"));
                table->Open();
                for (int round = 0; round < Rounds; ++round) {
                    // The editor shows the reference drawn when the row was made; another may take it meanwhile.
                    TCandidate candidate;
                    // Both threads may draw the same reference here. Nothing is stored until
                    // SaveToFile, which must then give the later one another reference.
                    candidate.CreateNew(table.get(), 5);
                    candidate.fExamNo = 5;
                    candidate.fCandNo = QStringLiteral("P%1-%2").arg(person).arg(round);
                    candidate.SaveToFile(table.get());
                }
                // The table has to go before its connection is closed below. If something throws,
                // leaving the try block releases it.
                table.reset();
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                ++failures;
            }
            CloseSqlConnection(connection);
        });
    }
    for (std::thread& person : people) {
        // The counts below are complete only once both threads have ended.
        person.join();
    }
    ASSERT_EQ(failures, 0);
    // Two people with 40 rounds each make 80 rows, and 80 distinct references among them mean that
    // none was given twice.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM cands WHERE examno = 5 AND candno LIKE 'P%'")).toInt(),
              People * Rounds);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(DISTINCT candref) FROM cands WHERE examno = 5 AND candno LIKE 'P%'"))
                  .toInt(),
              People * Rounds);
    // The largest old reference is 3, so the first new one has to be 4.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MIN(candref) FROM cands WHERE examno = 5 AND candno LIKE 'P%'")).toInt(),
              4);
}

VT_INSTANTIATE_DIALECT_TESTS(CandidateRows);
