#pragma once

#include <initializer_list>
#include <memory>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "model/OSCE.h"
#include "model/ScriptedPrompt.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/support/TestDatabase.h"

// A list of texts written as Latin-1 literals.
QStringList Texts(std::initializer_list<const char*> texts);

// The connected session over an examination database, and a bank database of the same dialect beside it holding
// the program's schema. The user is "ann", the clock stands at 14 March 2026 09:05, boxes go to a scripted prompt,
// and the examination (number 3, style osOSCE, not stored) is there for stations to belong to.
class TBankTest : public TModelSessionTest
{
protected:
    static constexpr int ExamNo = 3;
    static constexpr int BankExamNo = 40;

    void SetUpDatabase() override;
    void TearDown() override;

    QSqlDatabase& BankDb();
    // The examination database's main connection, which may serve as a bank too.
    QSqlDatabase MainDb();
    void BankExec(const QString& sql, const QVariantList& values = {});
    QVariant BankScalar(const QString& sql, const QVariantList& values = {});
    int BankCount(const QString& table, const QString& condition, const QVariantList& values = {});

    // A banks row with the three scores a bank keeps its defaults in: correct (item score), incorrect (maximum)
    // and void (pass mark). On the bank database unless another is given.
    void AddBank(const QString& name, QVariant correct = 1, QVariant incorrect = 0, QVariant voidScore = 0);
    void AddBank(QSqlDatabase& db, const QString& name);
    void AddQuestion(const QString& bank, int number, int version, int style, const QString& title = QString());
    // A row of a style's question table.
    void AddQuestionRow(const QString& table,
                        const QString& bank,
                        int number,
                        int version,
                        int language,
                        const QString& text,
                        const QVariant& maxScore = QVariant(),
                        const QVariant& passMark = QVariant());
    void AddEssayItem(const QString& bank, int number, int version, int language, int itemNo, const QVariant& score);
    // A bank examination "Spring finals" of the style and status, dated 20 April 2026.
    void AddBankExam(int examNo, int style, int status);
    // A question of the bank examination BankExamNo.
    void AddExamQuestion(int examQnNo, const QString& bank, int number, int version, const QString& testQn = {});
    // An OSCE-style question with one item of one response.
    void AddOsceQuestion(const QString& bank, int number, int version, const QString& title);

    std::unique_ptr<TestSupport::TTestDatabase> FBankDatabase;
    TScriptedPrompt FPrompt;
    std::unique_ptr<TPromptScope> FPromptScope;
    std::unique_ptr<TOSCE> FExam;
};
