/*
 * Checks which questions the bank query returns for a bank and a set of styles, and in what order.
 * The fixture fills two banks with a few questions, and a helper runs the query and collects the
 * numbers as they come, so each comparison covers both the choice of rows and their order.
 */
#include <gtest/gtest.h>

#include "data/twQuery.h"
#include "model/BankQuestionQuery.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    // Bank O'Neil: active questions 3 (OSCE) and 1 (essay), an inactive 2; bank B2: an active 1.
    class BankQuestionQuery : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();
            // The doubled quote puts O'Neil in the table, a name that would break a query pasting
            // it in unquoted.
            Exec(QStringLiteral("INSERT INTO banks (filename, name) VALUES ('O''Neil', 'One'), ('B2', 'Two')"));

            const struct
            {
                const char* Bank;
                int Number;
                int Style;
                // Status 2 is the active one here; the row with 1 must never turn up in a result.
                int Status;
            } rows[] = {
                {"O'Neil", 3, qsOSCE, 2}, {"O'Neil", 1, qsEssay, 2}, {"O'Neil", 2, qsOSCE, 1}, {"B2", 1, qsOSCE, 2}};

            for (const auto& row : rows) {
                Exec(QStringLiteral(
                         "INSERT INTO qn (bank, number, version, style, title, status) VALUES (?, ?, 1, ?, ?, ?)"),
                     {QString::fromLatin1(row.Bank),
                      row.Number,
                      row.Style,
                      QStringLiteral("Q%1").arg(row.Number),
                      row.Status});
            }
        }

        QList<int> Numbers(const QString& bank, TQuestionStyles styles)
        {
            TtwQuery query;
            query.SetDatabaseName(Db().connectionName());
            SetBankQuestionQuery(query, bank, styles);
            query.Open();
            QList<int> numbers;
            // The numbers are not sorted here: O'Neil's 3 is inserted before 1, so getting 1, 3
            // shows that the query orders them.
            for (; !query.Eof(); query.Next()) {
                numbers << query.FieldByName(QStringLiteral("number")).AsInteger();
            }
            return numbers;
        }
    };
} // namespace

TEST_P(BankQuestionQuery, ActiveQuestionsOfOneBankByStyle)
{
    // An empty style set means no limit on style, so both the essay and the OSCE question come
    // back.
    EXPECT_EQ(Numbers(QStringLiteral("O'Neil"), {}), (QList<int> {1, 3}));
    EXPECT_EQ(Numbers(QStringLiteral("O'Neil"), TQuestionStyles {qsOSCE}), (QList<int> {3}));
    EXPECT_EQ(Numbers(QStringLiteral("O'Neil"), TQuestionStyles {qsOSCE, qsEssay}), (QList<int> {1, 3}));
    EXPECT_TRUE(Numbers(QStringLiteral("Empty"), {}).isEmpty());
    // The bank name has to be matched as plain text; were it read as SQL, the OR would let in
    // other rows.
    EXPECT_TRUE(Numbers(QStringLiteral("O' OR 1=1 --"), {}).isEmpty());
}

VT_INSTANTIATE_DIALECT_TESTS(BankQuestionQuery);
