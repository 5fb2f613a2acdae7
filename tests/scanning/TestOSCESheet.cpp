/*
 * Feeds made-up scanned pages to a sheet and checks what becomes of them, on each SQL dialect the
 * tests are instantiated for. A page is a byte string; Accept passes it to the sheet, and the
 * outcome is read back as rows in candresps, lines in the scan log, audit entries and questions
 * put to a scripted prompt. Answers have to be queued before the page that needs them. The exam's
 * settings and tables and the sheet's options carry over from one page to the next within a test.
 * A test that changes the candidates by SQL usually closes their table and builds a new sheet, so
 * that the rows are read afresh.
 */
#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/twTable.h"
#include "model/ExtraField.h"
#include "model/ExtraFields.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "scanning/OSCESheet.h"
#include "scanning/RespList.h"
#include "tests/model/PersonNumberCases.h"
#include "tests/scanning/AcceptanceExam.h"
#include "tests/support/DialectTest.h"

namespace
{
    // IdRow(1, 0, 1, 1) marks page 1, station 1 and candidate reference 1. IdRow(0, 0, 0, 0)
    // identifies nothing, so the page has to come from SetPage and the candidate and station from
    // the number fields.
    QByteArray IdRow(int page, int person, int station, int candRef)
    {
        return TAcceptanceExam::IdRow(page, person, station, candRef);
    }

    // Joins the parts of a page in the order of the parameters. The fields have fixed widths: four
    // characters for the candidate number, two for the station, two for the specials and twelve
    // for the grid, with blanks where nothing is marked.
    QByteArray
    Document(const QByteArray& id, const char* candNo, const char* station, const char* specials, const char* grid)
    {
        return TAcceptanceExam::Document(id, candNo, station, specials, grid);
    }

    // Gives each test its own exam, sheet and scripted prompt, with short helpers for sending a
    // page and reading the results.
    class OSCESheetAcceptance : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            // The exam comes first because NewSheet builds the sheet from it, and the prompt is in
            // place before any sheet could ask a question.
            Exam = std::make_unique<TAcceptanceExam>(Db());
            SetModelPrompt(&FPrompt);
            NewSheet();
        }

        void TearDown() override
        {
            // The sheet goes first because it was built from the exam and may have been given the
            // address of FExaminers. The table is closed and the exam dropped before the base
            // class takes the database down.
            FSheet.reset();
            FExaminers.Close();
            SetModelPrompt(nullptr);
            Exam.reset();
            TDialectTest::TearDown();
        }

        // Replaces the current sheet. The page number and the examiner table have to be set again
        // on the new one, as the tests do after calling this.
        void NewSheet()
        {
            FSheet = Exam->NewSheet(Database().TempPath());
        }

        bool Accept(const QByteArray& document)
        {
            // Gives each byte of the page the same density, 10, so that the result depends on the
            // characters alone.
            QByteArray densities(document.size(), char(10));
            return FSheet->AcceptDocument(document, densities);
        }

        // Counts the stored responses that meet an SQL condition; the default condition holds for
        // each row, so Rows() counts them all.
        int Rows(const QString& condition = QStringLiteral("1 = 1"))
        {
            return Exam->Rows(condition);
        }

        // Items are numbered from 1. Item 0 holds the results for the station as a whole: response
        // 1 is the grade and response 2 the special mark.
        QVariant Value(const QString& column, int item, int response)
        {
            return Exam->Value(column, item, response);
        }

        QStringList Audit()
        {
            return Exam->Audit();
        }

        // Two-digit examiner numbers read between the candidate and station numbers, and three examiners: 01 at
        // the candidate's centre and session, 02 at another centre and session, 03 at the candidate's but
        // starting at station 2.
        void UseExaminers()
        {
            // Must agree with MarkedBy, which puts two characters for the examiner between the
            // candidate and station numbers; otherwise the fields after it would be read from the
            // wrong place.
            Exam->Def.fExaminerNoLength = 2;
            Exam->Session().ExamSettings().ReadExaminerNo = true;
            ExecSql(Db(), QStringLiteral("UPDATE cands SET centre = 'North', session = 'AM' WHERE candref = 1"));
            const QString insert = QStringLiteral(
                "INSERT INTO examiners (examno, candref, candno, candname, centre, session, startstn, printed) "
                "VALUES (5, ?, ?, ?, ?, ?, ?, 0)");
            // The values after the SQL are the reference, number, name, centre, session and
            // starting station. The reference, not the number, is what ends up in examinerno.
            ExecSql(Db(),
                    insert,
                    {1, QStringLiteral("01"), QStringLiteral("Ann"), QStringLiteral("North"), QStringLiteral("AM"), 0});
            ExecSql(Db(),
                    insert,
                    {2, QStringLiteral("02"), QStringLiteral("Bob"), QStringLiteral("South"), QStringLiteral("PM"), 0});
            ExecSql(Db(),
                    insert,
                    {3, QStringLiteral("03"), QStringLiteral("Cy"), QStringLiteral("North"), QStringLiteral("AM"), 2});
            // Opened after the three inserts so that it holds them. A test that changes the
            // examiners later has to call Refresh.
            FExaminers.SetDatabaseName(Db().connectionName());
            FExaminers.SetTableName(QStringLiteral("examiners"));
            FExaminers.SetFilter(QStringLiteral("examno='5'"));
            FExaminers.SetFiltered(true);
            FExaminers.Open();
            // The candidates are read afresh with their centre and session.
            Exam->Cands.Close();
            NewSheet();
            // Has to follow NewSheet, since the table is given to one particular sheet and a sheet
            // built later would not have it.
            FSheet->SetExaminerTable(&FExaminers);
        }

        // A page of station 1 for candidate 0007 marked by the examiner of that number.
        static QByteArray MarkedBy(const char* examiner, const char* grid = " B AB  P    ")
        {
            // The candidate and station fields are left blank because the identification row
            // already gives reference 1 and station 1.
            return IdRow(1, 0, 1, 1) + QByteArray("    ") + QByteArray(examiner) + QByteArray("  ") + QByteArray(" S")
                   + QByteArray(grid);
        }

        QList<TPromptMessage> Questions() const
        {
            return FPrompt.Messages();
        }

        // Answers the questions from a queue and records each message, so a test can check both
        // the wording and how many were asked.
        TScriptedPrompt FPrompt;
        std::unique_ptr<TAcceptanceExam> Exam;
        std::unique_ptr<TOSCESheet> FSheet;
        // Declared after FSheet and so destroyed before it, while the sheet may still have its
        // address. TearDown therefore drops the sheet explicitly.
        TtwTable FExaminers;
    };

    TEST_P(OSCESheetAcceptance, MarkedSheetStoresOneRowPerResponse)
    {
        // The number fields disagree with the marks: the marks win.
        ASSERT_TRUE(Accept(Document(IdRow(1, 0, 1, 1), "9999", "02", " S", " B AB  P    ")));
        // Two responses of item 1, the grade and the special make four rows, the number the other
        // tests expect of a sheet stored whole.
        EXPECT_EQ(Rows(), 4);
        EXPECT_EQ(
            Rows(QStringLiteral("examno = 5 AND candref = 1 AND qnnumber = 1 AND sheettype = 0 AND examinerno = 0")),
            4);
        // The grid reads in groups of three characters. " B " gives b for response 1, "AB " gives
        // x,y for response 2, and " P " gives the grade Pass.
        EXPECT_EQ(Value(QStringLiteral("responses"), 1, 1).toString(), QStringLiteral("##*B*"));
        EXPECT_EQ(Value(QStringLiteral("score"), 1, 1).toDouble(), 1.0);
        EXPECT_EQ(Value(QStringLiteral("text"), 1, 1).toString(), QStringLiteral("b"));
        EXPECT_EQ(Value(QStringLiteral("text"), 1, 2).toString(), QStringLiteral("x,y"));
        EXPECT_EQ(Value(QStringLiteral("score"), 1, 2).toDouble(), 2.0);
        // The grade in the grid's third row, the special in the second special box.
        EXPECT_EQ(Value(QStringLiteral("text"), 0, 1).toString(), QStringLiteral("Pass"));
        EXPECT_EQ(Value(QStringLiteral("score"), 0, 1).toDouble(), 2.0);
        EXPECT_EQ(Value(QStringLiteral("score"), 0, 2).toDouble(), 1.5);
        EXPECT_EQ(Value(QStringLiteral("scanned"), 0, 2).toInt(), 1);
        ASSERT_EQ(FSheet->ScanLog().size(), 1);
        EXPECT_TRUE(FSheet->ScanLog().first().endsWith(
            QStringLiteral("Candidate No. 0007, Station No. 1, Sheet No. 1 - Sheet Accepted.")));
        // A sheet accepted without any question or warning leaves no audit entry.
        EXPECT_TRUE(Audit().isEmpty());
    }

    TEST_P(OSCESheetAcceptance, UnknownCandidateIsCreatedOnlyWithScanCandidates)
    {
        // The identification row of the next page is blank, so the page number has to be supplied
        // here.
        FSheet->SetPage(1);
        EXPECT_FALSE(Accept(Document(IdRow(0, 0, 0, 0), "0042", "01", " S", " B AB  P    ")));
        EXPECT_EQ(Rows(), 0);
        EXPECT_TRUE(FSheet->ScanLog().first().contains(QStringLiteral("Candidate number 0042 not found on file. ")));
        // Changed on the exam while the sheet is in use: the same sheet must take it into account
        // for the next page.
        Exam->OSCE.fScanCandidates = true;
        ASSERT_TRUE(Accept(Document(IdRow(0, 0, 0, 0), "0042", "01", " S", " B AB  P    ")));
        // The exam starts with one candidate, reference 1, so the new one gets 2. Its name is
        // simply the number that was read.
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT candname FROM cands WHERE candref = 2")).toString(),
                  QStringLiteral("0042"));
        EXPECT_EQ(Rows(QStringLiteral("candref = 2")), 4);
    }

    // A candidate a filter keeps from the scan's table is on file all the same: the sheet is refused with its log
    // line, never filed under a second candidate of the number.
    TEST_P(OSCESheetAcceptance, ANumberHiddenByAFilterIsNeverAddedAgain)
    {
        // With adding switched on, a lookup that trusted the filtered table would see no 0007 and
        // create a second one.
        Exam->OSCE.fScanCandidates = true;
        Exam->Cands.SetFilter(QStringLiteral("candno = 'none'"));
        ASSERT_EQ(Exam->Cands.RecordCount(), 0);
        FSheet->SetPage(1);
        EXPECT_FALSE(Accept(Document(IdRow(0, 0, 0, 0), "0007", "01", " S", " B AB  P    ")));
        EXPECT_EQ(Rows(), 0);
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM cands WHERE candno = '0007'")).toInt(), 1);
        ASSERT_FALSE(FSheet->ScanLog().isEmpty());
        EXPECT_TRUE(FSheet->ScanLog().last().contains(
            QStringLiteral("Candidate number 0007 is on file but hidden by a filter. ")))
            << FSheet->ScanLog().last().toStdString();
    }

    // Another user may add a candidate while this one's list is open: the sheet is stored against that candidate,
    // who is on file, rather than refused.
    TEST_P(OSCESheetAcceptance, ACandidateAddedSinceTheListWasReadIsFound)
    {
        FSheet->SetPage(1);
        // The list has to be open before the insert below, or it would simply be read with the new
        // row in it and the test would prove nothing.
        ASSERT_TRUE(Exam->Cands.Active());
        // Inserted by plain SQL, so the open table does not hear of it. Adding candidates is not
        // switched on here, so acceptance means the row was found and not created.
        ExecSql(Db(),
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, printed) "
                               "VALUES (5, 2, '0042', 'Late', 0)"));
        ASSERT_TRUE(Accept(Document(IdRow(0, 0, 0, 0), "0042", "01", " S", " B AB  P    ")))
            << FSheet->ScanLog().join(u'\n').toStdString();
        EXPECT_EQ(Rows(QStringLiteral("candref = 2")), 4);
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM cands WHERE candno = '0042'")).toInt(), 1);
    }

    // An older database may hold one number twice: the sheet is refused with its log line naming the number, and
    // nothing is filed under either row.
    TEST_P(OSCESheetAcceptance, ANumberOnFileTwiceRefusesTheSheet)
    {
        ExecSql(Db(),
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, printed) "
                               "VALUES (5, 2, '0007', 'Twin', 0)"));
        // Drops the rows read before the insert, so that the new sheet sees both candidates
        // numbered 0007.
        Exam->Cands.Close();
        NewSheet();
        FSheet->SetPage(1);
        EXPECT_FALSE(Accept(Document(IdRow(0, 0, 0, 0), "0007", "01", " S", " B AB  P    ")));
        EXPECT_EQ(Rows(), 0);
        ASSERT_EQ(FSheet->ScanLog().size(), 1);
        EXPECT_TRUE(
            FSheet->ScanLog().first().contains(QStringLiteral("Candidate number 0007 on file more than once. ")))
            << FSheet->ScanLog().first().toStdString();
        EXPECT_TRUE(FSheet->ScanLog().first().endsWith(QStringLiteral("Sheet Rejected.")));

        // Examiners alike.
        ExecSql(Db(), QStringLiteral("UPDATE cands SET candno = '0008' WHERE candref = 2"));
        // The twin was renumbered to 0008 just above, so the candidate is unique again and a
        // refusal can only come from the examiners.
        UseExaminers();
        ExecSql(Db(),
                QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname, startstn, printed) "
                               "VALUES (5, 4, '01', 'Ann again', 0, 0)"));
        FExaminers.Refresh();
        // Counts the question about keeping scores from several examiners as already asked, so
        // that it cannot come up in this test.
        Exam->Session().ExamSettings().MultipleExaminerAsked = true;
        EXPECT_FALSE(Accept(MarkedBy("01")));
        EXPECT_EQ(Rows(), 0);
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("Examiner number 01 on file more than once. ")))
            << FSheet->ScanLog().last().toStdString();
    }

    // A sheet is filed under the one row whose number is its number by the number rule, whatever blanks, accents,
    // fullwidth digits or invisible characters an older version stored; a second such row refuses the sheet with its
    // log line naming the number. Each case's given number is on file, the sheet's boxes hold the case's other
    // number as a sheet can carry it.
    TEST_P(OSCESheetAcceptance, NumbersAreFoundByTheNumberRule)
    {
        for (const TPersonNumberCase& c : PersonNumberCases) {
            SCOPED_TRACE(c.Name);
            // Works out the plain text a sheet could carry for the stored number. Compatibility
            // normalisation turns a fullwidth 7 into an ordinary 7, outer blanks are trimmed, and
            // format and control characters such as a zero-width space are left out.
            QString read;
            for (const QChar ch : c.OnFile.toString().normalized(QString::NormalizationForm_KC).trimmed()) {
                if (ch.category() != QChar::Other_Format && ch.category() != QChar::Other_Control) {
                    read += ch;
                }
            }
            // Clears what the previous case stored, the twin included, so that the row counts
            // below belong to this case alone.
            ExecSql(Db(), QStringLiteral("DELETE FROM candresps"));
            ExecSql(Db(), QStringLiteral("DELETE FROM cands WHERE candref > 1"));
            ExecSql(Db(), QStringLiteral("UPDATE cands SET candno = ? WHERE candref = 1"), {c.Given.toString()});
            Exam->Cands.Close();
            NewSheet();
            FSheet->SetPage(1);
            // Pads the number to the four characters of the candidate field, so that the station
            // digits after it stay in position: "7" becomes "7" and three blanks.
            const QByteArray marks = read.leftJustified(4, u' ').toLatin1();
            const QByteArray sheet = Document(IdRow(0, 0, 0, 0), marks.constData(), "01", " S", " B AB  P    ");
            // When the two numbers are the same by the rule, the four rows go to candidate 1.
            // Otherwise nobody on file matches and the sheet is refused.
            EXPECT_EQ(Accept(sheet), c.Same) << FSheet->ScanLog().last().toStdString();
            EXPECT_EQ(Rows(QStringLiteral("candref = 1")), c.Same ? 4 : 0);
            if (!c.Same) {
                EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("Candidate number ") + read
                                                              + QStringLiteral(" not found on file. ")))
                    << FSheet->ScanLog().last().toStdString();
            }

            // The sheet's own number on file too, as an older version stored it.
            ExecSql(Db(), QStringLiteral("DELETE FROM candresps"));
            // Now the sheet's number is on file as candidate 2 as well. If it also equals
            // candidate 1's number there are two matches and the sheet is refused; if not,
            // candidate 2 is the single match and gets the rows.
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, printed) "
                                   "VALUES (5, 2, ?, 'Twin', 0)"),
                    {c.OnFile.toString()});
            Exam->Cands.Close();
            NewSheet();
            FSheet->SetPage(1);
            if (c.Same) {
                EXPECT_FALSE(Accept(sheet));
                EXPECT_EQ(Rows(), 0);
                EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("Candidate number ") + read
                                                              + QStringLiteral(" on file more than once. ")))
                    << FSheet->ScanLog().last().toStdString();
            } else {
                EXPECT_TRUE(Accept(sheet)) << FSheet->ScanLog().last().toStdString();
                EXPECT_EQ(Rows(QStringLiteral("candref = 2")), 4);
            }
        }
    }

    TEST_P(OSCESheetAcceptance, ExaminerNumbersAreFoundByTheNumberRule)
    {
        UseExaminers();
        Exam->Session().ExamSettings().MultipleExaminerAsked = true;
        // The leading blank makes the stored text differ from the "01" on the sheet, so a plain
        // text comparison would miss this examiner.
        ExecSql(Db(), QStringLiteral("UPDATE examiners SET candno = ' 01' WHERE candref = 1"));
        FExaminers.Refresh();
        ASSERT_TRUE(Accept(MarkedBy("01"))) << FSheet->ScanLog().last().toStdString();
        EXPECT_EQ(Rows(QStringLiteral("examinerno = 1")), 4);

        // Empties the responses so that a refusal shows as no rows. The second examiner's trailing
        // blank then makes two different texts that count as one number.
        ExecSql(Db(), QStringLiteral("DELETE FROM candresps"));
        ExecSql(Db(),
                QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname, startstn, printed) "
                               "VALUES (5, 4, '01 ', 'Ann again', 0, 0)"));
        FExaminers.Refresh();
        EXPECT_FALSE(Accept(MarkedBy("01")));
        EXPECT_EQ(Rows(), 0);
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("Examiner number 01 on file more than once. ")))
            << FSheet->ScanLog().last().toStdString();
    }

    TEST_P(OSCESheetAcceptance, StationOutOfRangeOrNotScannedIsRejected)
    {
        FSheet->SetPage(1);
        // A numeric station is reported as its value, 7 and not 07, while text that is no number
        // is quoted as it was read.
        EXPECT_FALSE(Accept(Document(IdRow(0, 0, 0, 0), "0007", "07", " S", " B AB  P    ")));
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("Station number 7 out of range. ")));
        EXPECT_FALSE(Accept(Document(IdRow(0, 0, 0, 0), "0007", "xx", " S", " B AB  P    ")));
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("Station Number 'xx' invalid")));
        EXPECT_EQ(Rows(), 0);
    }

    TEST_P(OSCESheetAcceptance, SheetAlreadyReadIsOverwrittenOrSkipped)
    {
        // The two pages differ only in the first answer, B against C, so the text stored for item
        // 1 tells which of them is in the table.
        const QByteArray first = Document(IdRow(1, 0, 1, 1), "    ", "  ", " S", " B AB  P    ");
        const QByteArray second = Document(IdRow(1, 0, 1, 1), "    ", "  ", " S", "  CAB  P    ");
        ASSERT_TRUE(Accept(first));
        // No, and the box closed without an answer (Escape, the close button), keep the stored sheet alike.
        for (const TYesNoToAll answer : {ynNo, ynNone}) {
            // One answer is queued for each round because the page that follows uses it up.
            FPrompt.AddYesNoToAllAnswers({answer});
            EXPECT_FALSE(Accept(second)) << answer;
            EXPECT_EQ(Value(QStringLiteral("text"), 1, 1).toString(), QStringLiteral("b")) << answer;
            EXPECT_TRUE(FSheet->ScanLog().last().endsWith(QStringLiteral("Sheet No. 1 -  - Sheet Rejected.")));
            EXPECT_TRUE(Audit().last().startsWith(QStringLiteral("Scanning: ")));
            EXPECT_TRUE(Audit().last().endsWith(QStringLiteral("Sheet already read.  in Exam 5 (Skipped)")));
        }
        EXPECT_EQ(Audit().size(), 2);
        // With this option the stored sheet is replaced without a question, which is why the
        // prompt count must not change below.
        FSheet->ScanOptions().Include(soAutoOverwrite);
        const int asked = FPrompt.Count();
        ASSERT_TRUE(Accept(second));
        EXPECT_EQ(FPrompt.Count(), asked);
        // Still four rows: the old set was replaced and not added to.
        EXPECT_EQ(Rows(), 4);
        EXPECT_EQ(Value(QStringLiteral("text"), 1, 1).toString(), QStringLiteral("c"));
    }

    TEST_P(OSCESheetAcceptance, ReviewStopKeepsOrRejectsTheSheet)
    {
        // Makes a page with more than one mark for a single answer stop for review before it is
        // stored.
        FSheet->ScanOptions().Include(soStopOnMulti);
        int reviews = 0;
        TOSCESheet::SetReviewHandler([&reviews](const TSheetReview& review) {
            ++reviews;
            // The grid's first group, " BC", has two marks where one is expected, and the text
            // shows this as ">". The handler edits the item in place, and these edits are what
            // gets stored.
            TCandRespItem& item = (*review.List)[0].CandRespList[0];
            EXPECT_EQ(item.Text, QStringLiteral(">"));
            item.Text = QStringLiteral("b");
            item.Score = 1;
            // The operator keeps the sheet on the first review and rejects it on the second.
            return reviews == 1;
        });
        const QByteArray ambiguous = Document(IdRow(1, 0, 1, 1), "    ", "  ", " S", " BCAB  P    ");
        ASSERT_TRUE(Accept(ambiguous));
        EXPECT_EQ(Value(QStringLiteral("text"), 1, 1).toString(), QStringLiteral("b"));
        // The recorded marks still show both B and C; the operator's correction changes the text
        // but not the record of what was on the paper.
        EXPECT_EQ(Value(QStringLiteral("responses"), 1, 1).toString(), QStringLiteral("#>*BC"));
        // Lets the same page be read again without the question about a sheet already read, so
        // that the review decides the outcome.
        FSheet->ScanOptions().Include(soAutoOverwrite);
        EXPECT_FALSE(Accept(ambiguous));
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("Sheet rejected by operator. ")));
        EXPECT_EQ(reviews, 2);
    }

    TEST_P(OSCESheetAcceptance, FailedWriteStoresNothingAndTheNextSheetGoesIn)
    {
        Exam->OSCE.fScanCandidates = true;
        FSheet->SetPage(1);
        // The trigger refuses just the grade's row, item 0 response 1. The sheet's other rows and
        // the new candidate are acceptable by themselves, so the checks below show whether the
        // whole write is undone together.
        if (Kind() == TSqlDialectKind::skSQLite) {
            ExecSql(Db(),
                    QStringLiteral("CREATE TRIGGER vt_refuse BEFORE INSERT ON candresps WHEN NEW.itemnumber = 0 "
                                   "AND NEW.responseno = 1 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        } else {
            // PostgreSQL needs a separate function for the trigger to call, while SQLite takes the
            // trigger's body inline.
            ExecSql(Db(),
                    QStringLiteral("CREATE FUNCTION vt_refuse() RETURNS trigger AS $$ BEGIN IF NEW.itemnumber = 0 "
                                   "AND NEW.responseno = 1 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
                                   "LANGUAGE plpgsql"));
            ExecSql(Db(),
                    QStringLiteral("CREATE TRIGGER vt_refuse BEFORE INSERT ON candresps FOR EACH ROW "
                                   "EXECUTE FUNCTION vt_refuse()"));
        }
        // Answers the error box that the failed write brings up.
        FPrompt.AddAnswers({pbOK});
        EXPECT_FALSE(Accept(Document(IdRow(0, 0, 0, 0), "0042", "01", " S", " B AB  P    ")));
        EXPECT_EQ(Rows(), 0);
        // Candidate 0042 was to be added along with the sheet, so a count of one shows that the
        // addition was undone too.
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 1);
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("An Error occurred during data transfer")));
        ASSERT_EQ(Audit().size(), 1);
        EXPECT_TRUE(Audit().first().endsWith(QStringLiteral("(Rejected)")));
        // PostgreSQL requires the table's name when a trigger is dropped, and SQLite's syntax has
        // no place for it.
        ExecSql(Db(),
                QStringLiteral("DROP TRIGGER vt_refuse")
                    + (Kind() == TSqlDialectKind::skSQLite ? QString() : QStringLiteral(" ON candresps")));
        ASSERT_TRUE(Accept(Document(IdRow(0, 0, 0, 0), "0007", "01", " S", " B AB  P    ")));
        EXPECT_EQ(Rows(QStringLiteral("candref = 1")), 4);
    }

    // A new candidate's sheet whose write loses the session after the candidate's row went in, so that the candidates
    // cannot be read again either: the sheet is refused, and once connected the candidates are read again, so that a
    // sheet naming the reference the lost candidate had is refused too, never stored for a candidate not on file.
    TEST_P(OSCESheetAcceptance, AWriteWhoseSessionEndsKeepsNoCandidateThatIsNotOnFile)
    {
        if (Kind() != TSqlDialectKind::skPostgreSQL) {
            GTEST_SKIP() << "a session ended part-way through a write is PostgreSQL's";
        }
        // Needed so that the write begins by adding candidate 0042, giving the ended session an
        // uncommitted candidate to lose.
        Exam->OSCE.fScanCandidates = true;
        FSheet->SetPage(1);
        // The function ends the very server session that is running the insert, so the connection
        // is gone in the middle of the transaction.
        ExecSql(Db(),
                QStringLiteral("CREATE FUNCTION vt_end() RETURNS trigger AS $$ BEGIN "
                               "PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$ LANGUAGE plpgsql"));
        ExecSql(
            Db(),
            QStringLiteral("CREATE TRIGGER vt_end BEFORE INSERT ON candresps FOR EACH ROW EXECUTE FUNCTION vt_end()"));
        FPrompt.AddAnswers({pbOK});
        EXPECT_FALSE(Accept(Document(IdRow(0, 0, 0, 0), "0042", "01", " S", " B AB  P    ")));
        ASSERT_FALSE(FSheet->ScanLog().isEmpty());
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("An Error occurred during data transfer")));

        // The connection object still refers to the ended session, so it has to be closed and
        // opened again before any further SQL.
        Db().close();
        ASSERT_TRUE(Db().open());
        // Has to go before the next page, or any insert into candresps would end the new session
        // as well.
        ExecSql(Db(), QStringLiteral("DROP TRIGGER vt_end ON candresps"));
        // The server discards an unfinished transaction when its session ends, so the original
        // candidate is the only one left.
        ASSERT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 1);
        // Reference 2 is what candidate 0042 would have had. If the sheet still trusted its
        // earlier list of candidates it would store rows for someone who is not on file.
        EXPECT_FALSE(Accept(Document(IdRow(1, 0, 1, 2), "    ", "01", " S", " B AB  P    ")));
        EXPECT_EQ(Rows(), 0);
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("reference number 2 not found on file")))
            << FSheet->ScanLog().last().toStdString();
        ASSERT_TRUE(Accept(Document(IdRow(1, 0, 1, 1), "    ", "01", " S", " B AB  P    ")));
        EXPECT_EQ(Rows(QStringLiteral("candref = 1")), 4);
    }

    TEST_P(OSCESheetAcceptance, IdentificationFieldOfAnotherLengthRaises)
    {
        // The declared length and the row are both cut to 31, so they agree with each other and it
        // is the length itself that raises. The error leaves Accept as an exception and not as a
        // rejected sheet.
        Exam->Def.fSheetIDLength = 31;
        EXPECT_THROW(Accept(Document(IdRow(1, 0, 1, 1).left(31), "    ", "  ", " S", " B AB  P    ")), EConvertError);
        EXPECT_EQ(Rows(), 0);
    }

    TEST_P(OSCESheetAcceptance, ExaminerAllocationIsCheckedUpToTheFirstCheckThatFails)
    {
        UseExaminers();
        // One set of scores per station: a later sheet replaces the earlier without asking.
        Exam->Session().ExamSettings().MultipleExaminerAsked = true;
        FSheet->ScanOptions().Include(soAutoOverwrite);
        // At the candidate's centre and session: no question, the rows carry the examiner's reference.
        ASSERT_TRUE(Accept(MarkedBy("01")));
        EXPECT_EQ(Rows(QStringLiteral("examinerno = 1")), 4);
        EXPECT_EQ(FPrompt.Count(), 0);

        // Another centre and another session: only the centre is asked about; No rejects the sheet.
        FPrompt.AddYesNoToAllAnswers({ynNoToAll});
        // This single answer serves both pages of examiner 02: it is given once here and
        // remembered for the second.
        EXPECT_FALSE(Accept(MarkedBy("02")));
        ASSERT_EQ(FPrompt.Count(), 1);
        EXPECT_EQ(FPrompt.LastText(),
                  QStringLiteral("Examiner number 02 is not allocated to this centre.\n\rAccept sheet anyway?"));
        // The warning reaches the audit trail.
        ASSERT_FALSE(Audit().isEmpty());
        EXPECT_TRUE(Audit().last().contains(QStringLiteral("Examiner number 02 not allocated to this centre. ")))
            << Audit().last().toStdString();
        EXPECT_TRUE(FSheet->ScanLog().last().endsWith(QStringLiteral("Sheet Rejected.")));
        EXPECT_EQ(Rows(QStringLiteral("examinerno = 2")), 0);
        // The answer for all holds for the run: the next such sheet is rejected without a question.
        EXPECT_FALSE(Accept(MarkedBy("02")));
        EXPECT_EQ(FPrompt.Count(), 1);

        // Starting at another station: asked about the station; Yes stores the sheet.
        FPrompt.AddYesNoToAllAnswers({ynYes});
        // Examiner 03 shares the candidate's centre and session, so those checks pass, but starts
        // at station 2 while the page is for station 1. Examiner 01, with starting station 0,
        // raised no such question.
        ASSERT_TRUE(Accept(MarkedBy("03")));
        EXPECT_EQ(FPrompt.LastText(),
                  QStringLiteral("Examiner number 03 is not allocated to this Station.\n\rAccept sheet anyway?"));
        EXPECT_EQ(Rows(QStringLiteral("examinerno = 3")), 4);
        // The total is four as well, so examiner 03's rows took the place of those stored for
        // examiner 01.
        EXPECT_EQ(Rows(), 4);

        // A number the examiners lack rejects the sheet.
        EXPECT_FALSE(Accept(MarkedBy("09")));
        // No answer is queued, because an unknown number is refused outright and not put to the
        // operator.
        EXPECT_TRUE(FSheet->ScanLog().last().contains(QStringLiteral("Examiner number 09 not found on file. ")));
    }

    TEST_P(OSCESheetAcceptance, AnExaminerNumberMarkedIsRecordedOnceAsked)
    {
        UseExaminers();
        // Only the reading is switched off. The field is still two characters wide, so the sheet
        // can notice that something is marked in it.
        Exam->Session().ExamSettings().ReadExaminerNo = false;
        FPrompt.AddYesNoToAllAnswers({ynYes});
        ASSERT_TRUE(Accept(MarkedBy("01")));
        EXPECT_EQ(FPrompt.LastText(),
                  QStringLiteral("Examiner number marked on this sheet.\r\nDo you want to record this number and all "
                                 "subsequent numbers?"));
        // Yes turns the setting on for the sheets to come and also applies to the page being read,
        // whose rows carry examiner 1.
        EXPECT_TRUE(Exam->Session().ExamSettings().ReadExaminerNo);
        EXPECT_EQ(Rows(QStringLiteral("examinerno = 1")), 4);
    }

    TEST_P(OSCESheetAcceptance, AnotherExaminersSheetIsKeptAsASecondSetWhenTheOperatorSaysSo)
    {
        UseExaminers();
        ASSERT_TRUE(Accept(MarkedBy("01")));
        // The same station read again, marked by examiner 03 (who is asked about first for the station).
        FPrompt.AddYesNoToAllAnswers({ynYesToAll, ynYes});
        // The two answers are used in order: the first settles the station question for the run,
        // the second agrees to keep scores from different examiners.
        ASSERT_TRUE(Accept(MarkedBy("03", " BC AB  P   ")));
        ASSERT_EQ(FPrompt.Count(), 2);
        EXPECT_TRUE(FPrompt.LastText().endsWith(
            QStringLiteral("\r\nalready scanned, but for a different Examiner.\r\nDo you want to save scores from "
                           "different Examiners?")));
        // The first setting holds the decision and the second that it was asked. With only the
        // second set, as in the allocation test, a later examiner's sheet replaces the earlier
        // one.
        EXPECT_TRUE(Exam->Session().ExamSettings().MultipleExaminers);
        EXPECT_TRUE(Exam->Session().ExamSettings().MultipleExaminerAsked);
        // Both sets are kept, each under its examiner.
        EXPECT_EQ(Rows(QStringLiteral("examinerno = 1")), 4);
        EXPECT_EQ(Rows(QStringLiteral("examinerno = 3")), 4);
    }

    TEST_P(OSCESheetAcceptance, ExtraFieldsWithMissingOrMultipleMarksAreAskedFor)
    {
        TExtraField& room = Exam->Def.ExtraFields().AddField(QStringLiteral("room"));
        room.fDescription = QStringLiteral("Room");
        // The extra fields come straight after the ordinary page: in "12A" the room takes the
        // first two characters, at 53, and the form the third, at 55.
        room.fBufferPos = 53;
        room.fBufferLength = 2;
        room.fMinLength = 2;
        room.fValidation = fvMissing;
        TExtraField& form = Exam->Def.ExtraFields().AddField(QStringLiteral("form"));
        form.fDescription = QStringLiteral("Form");
        form.fBufferPos = 55;
        form.fBufferLength = 1;
        form.fValidation = fvMulti;
        // Built again after the fields are defined, so that the sheet starts out with them.
        NewSheet();
        FSheet->ScanOptions().Include(soAutoOverwrite);
        const QByteArray page = Document(IdRow(1, 0, 1, 1), "    ", "  ", " S", " B AB  P    ");
        // Reads the extra fields from one row, the first response of item 1. They are stored as
        // name=value lines, each ended by CR LF.
        const auto stored = [this] {
            return SqlScalar(Db(),
                             QStringLiteral("SELECT extrafields FROM candresps WHERE itemnumber = 1 AND "
                                            "responseno = 1"))
                .toString();
        };

        // Both read whole: nothing asked.
        ASSERT_TRUE(Accept(page + "12A"));
        EXPECT_EQ(FPrompt.Count(), 0);
        EXPECT_EQ(stored(), QStringLiteral("room=12\r\nform=A\r\n"));

        // A room too short is asked for and the entry stored.
        FPrompt.AddInputAnswers({QStringLiteral("13")});
        // "1 " holds one digit where fMinLength asks for two, so the operator is asked. The entry
        // 13 replaces the room alone; the form read from the page stays A.
        ASSERT_TRUE(Accept(page + "1 A"));
        EXPECT_EQ(FPrompt.Messages().last().Title, QStringLiteral("Error in Room"));
        EXPECT_EQ(stored(), QStringLiteral("room=13\r\nform=A\r\n"));

        // A form marked twice is asked for; Cancel rejects the sheet and keeps the rows stored.
        FPrompt.AddInputAnswers({std::nullopt});
        // The missing answer stands for Cancel, and ">" is the character for a double mark. Room
        // 14 was read properly but must not be stored either, since the whole sheet is rejected.
        EXPECT_FALSE(Accept(page + "14>"));
        EXPECT_EQ(FPrompt.Messages().last().Title, QStringLiteral("Error in Form"));
        EXPECT_EQ(stored(), QStringLiteral("room=13\r\nform=A\r\n"));
    }

    // A TEST_P body is only a pattern; this line supplies the dialects that each test above is run
    // with.
    VT_INSTANTIATE_DIALECT_TESTS(OSCESheetAcceptance);
} // namespace
