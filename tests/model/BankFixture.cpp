/*
 * Sets up and takes down the surroundings of the bank tests and offers short helpers that write
 * rows to the bank database. SetUpDatabase() builds on the connected session of the base class,
 * then fixes the user, the clock and the prompt, creates the bank tables and prepares an
 * examination. The Add helpers run through BankExec(), apart from the one that takes a connection,
 * and bind their values as parameters. Rows belong together by bank, question number and version,
 * so a test has to pass the same three to each helper.
 */
#include "tests/model/BankFixture.h"

#include "platform/sql/SqlExec.h"
#include "foundation/Clock.h"
#include "data/SqlUtilities.h"
#include "data/dmOSCEADOData.h"
#include "tests/model/ModelDatabaseFixture.h"

QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts) {
        list << QString::fromLatin1(text);
    }
    return list;
}

void TBankTest::SetUpDatabase()
{
    // The base class has to run first, as the lines below use its FGlobals.
    TModelSessionTest::SetUpDatabase();
    // A value here counts as a failed connection. The assertion leaves only this method, so FExam
    // and the bank database would then stay empty.
    ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
    FGlobals->User().fUserName = QStringLiteral("ann");
    // A fixed time makes stored and compared dates the same on every run.
    TClock::SetSource([] { return QDateTime(QDate(2026, 3, 14), QTime(9, 5, 30)); });
    FPromptScope = std::make_unique<TPromptScope>(FPrompt);
    FBankDatabase = std::make_unique<TestSupport::TTestDatabase>(Kind());
    ExecuteSQLResource(BankDb(), QStringLiteral("CREATETABLES"));
    FExam = std::make_unique<TOSCE>(FGlobals.get());
    FExam->fExamNo = ExamNo;
    FExam->fStyle = osOSCE;
}

void TBankTest::TearDown()
{
    // The examination was given a plain pointer to FGlobals, so it goes before the base class is
    // torn down. The clock source is cleared as well, or the fixed time would carry over to later
    // tests.
    FExam.reset();
    FBankDatabase.reset();
    FPromptScope.reset();
    TClock::SetSource({});
    TModelSessionTest::TearDown();
}

QSqlDatabase& TBankTest::BankDb()
{
    return FBankDatabase->Db();
}

QSqlDatabase TBankTest::MainDb()
{
    // The false keeps Qt from opening the connection: the caller gets a handle to it in its
    // present state.
    return QSqlDatabase::database(TdmOSCEADOData::dbOSCEMain(), false);
}

void TBankTest::BankExec(const QString& sql, const QVariantList& values)
{
    ExecSql(BankDb(), sql, values);
}

QVariant TBankTest::BankScalar(const QString& sql, const QVariantList& values)
{
    return SqlScalar(BankDb(), sql, values);
}

int TBankTest::BankCount(const QString& table, const QString& condition, const QVariantList& values)
{
    // Table and condition become part of the SQL text and only the values are bound. The condition
    // cannot be empty, since WHERE is always written.
    return BankScalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition), values).toInt();
}

void TBankTest::AddBank(const QString& name, QVariant correct, QVariant incorrect, QVariant voidScore)
{
    // The name serves as both file name and bank name.
    BankExec(QStringLiteral("INSERT INTO banks (filename, name, correct, incorrect, void) VALUES (?, ?, ?, ?, ?)"),
             {name, name, correct, incorrect, voidScore});
}

void TBankTest::AddBank(QSqlDatabase& db, const QString& name)
{
    // Sets only the item score, to 1; the other two scores are left to the table's defaults.
    ExecSql(db, QStringLiteral("INSERT INTO banks (filename, name, correct) VALUES (?, ?, 1)"), {name, name});
}

void TBankTest::AddQuestion(const QString& bank, int number, int version, int style, const QString& title)
{
    BankExec(QStringLiteral("INSERT INTO qn (bank, number, version, style, title, status, qntime, skill) "
                            "VALUES (?, ?, ?, ?, ?, 2, 420, 'Palpation')"),
             {bank, number, version, style, title});
}

void TBankTest::AddQuestionRow(const QString& table,
                               const QString& bank,
                               int number,
                               int version,
                               int language,
                               const QString& text,
                               const QVariant& maxScore,
                               const QVariant& passMark)
{
    // The "em" table is written without maximum score and pass mark, and values passed for them
    // are ignored. For it the statement has five placeholders, for other tables seven.
    const bool scored = table != QStringLiteral("em");
    QString sql = QStringLiteral("INSERT INTO %1 (bank, qnnumber, version, language, text, itemstyle, itemsep%2) "
                                 "VALUES (?, ?, ?, ?, ?, 2, ')'%3)")
                      .arg(table,
                           scored ? QStringLiteral(", maxscore, passmark") : QString(),
                           scored ? QStringLiteral(", ?, ?") : QString());
    // The order must match the placeholders, with the two scores last.
    QVariantList values {bank, number, version, language, TestRtf(text)};
    if (scored) {
        values << maxScore << passMark;
    }
    BankExec(sql, values);
}

void TBankTest::AddEssayItem(const QString& bank,
                             int number,
                             int version,
                             int language,
                             int itemNo,
                             const QVariant& score)
{
    BankExec(QStringLiteral("INSERT INTO essayit (bank, qnnumber, version, language, itemnumber, text, score) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {bank, number, version, language, itemNo, TestRtf(QStringLiteral("Part %1").arg(itemNo)), score});
}

// The helper AddExamQuestion() files its rows under BankExamNo, so an examination meant to own
// them has to be added here with that number.
void TBankTest::AddBankExam(int examNo, int style, int status)
{
    BankExec(QStringLiteral("INSERT INTO exams (examno, version, examname, style, status, examduration, "
                            "qnduration, createdby, examdate, keepold, startqn, qnnostyle, qnsep, "
                            "itemnostyle, itemsep, feedback) "
                            "VALUES (?, 2, 'Spring finals', ?, ?, 180, 9, 'bob', ?, 'T', 4, 2, ')', 3, ':', 'T')"),
             {examNo, style, status, QDateTime(QDate(2026, 4, 20), QTime(0, 0))});
}

void TBankTest::AddExamQuestion(int examQnNo, const QString& bank, int number, int version, const QString& testQn)
{
    BankExec(QStringLiteral("INSERT INTO examqn (examno, examqnno, bankname, bankqnno, version, testqn) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {BankExamNo, examQnNo, bank, number, version, testQn});
}

// Writes one row to each of four tables: the question, its OSCE text, one item and one response.
// All use language 0, and item and response are numbered 0, so the rows find each other. The title
// "Knee" gives the texts "Knee task" and "Knee item"; maximum score and pass mark stay null.
void TBankTest::AddOsceQuestion(const QString& bank, int number, int version, const QString& title)
{
    AddQuestion(bank, number, version, qsOSCE, title);
    AddQuestionRow(QStringLiteral("osce"), bank, number, version, 0, title + QStringLiteral(" task"));
    BankExec(QStringLiteral("INSERT INTO osceit (bank, qnnumber, version, language, itemnumber, text) "
                            "VALUES (?, ?, ?, 0, 0, ?)"),
             {bank, number, version, TestRtf(title + QStringLiteral(" item"))});
    BankExec(QStringLiteral("INSERT INTO osceresp (bank, qnnumber, version, language, itemnumber, responseno, "
                            "scorelist) VALUES (?, ?, ?, 0, 0, 0, '0,1')"),
             {bank, number, version});
}
