/*
 * Writes rows into an osceresp table, has LoadResponseDefinition turn them into a
 * TScoreResponseDef and compares the fields. AddRow stores through the test's own connection,
 * while Load reads through a TtwQuery that is given no connection; the fixture therefore makes the
 * test database the main connection before a test runs and sets the default name again afterwards.
 * The cases cover a full row, a row of nulls, and text with and without a sound compressed form.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/sql/SqlExec.h"
#include "foundation/RichTextValue.h"
#include "data/DatasetRoutines.h"
#include "data/twQuery.h"
#include "reporting/ScoreDefinitionReader.h"
#include "tests/support/DialectTest.h"

namespace
{
    const QByteArray RichText = QByteArrayLiteral("{\\rtf1\\ansi Palpates the abdomen\\par}");

    // The stored, compressed form: "TWV1" followed by the zlib stream.
    QByteArray Compressed(const QByteArray& bytes)
    {
        // qCompress puts the uncompressed length in four bytes before the zlib stream; the stored
        // form has the header there instead, so these four are dropped.
        return QByteArray(TRichTextValue::Header) + qCompress(bytes).mid(4);
    }

    class ResponseScoresLoad : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            SetMainConnectionName(Db().connectionName());
            const QString text = Dialect().TextColumnType();
            ExecSql(
                Db(),
                QStringLiteral("CREATE TABLE osceresp (id %1, examno INTEGER, qnnumber INTEGER, itemnumber INTEGER, "
                               "responseno INTEGER, text %2, scorelist %3, textlist %3, esspos %3, essneg %3, "
                               "initialscore DOUBLE PRECISION, threshold DOUBLE PRECISION, kind SMALLINT, "
                               "scoring INTEGER)")
                    .arg(Dialect().IdentityColumnType(), Dialect().BlobColumnType(), text));
        }

        void TearDown() override
        {
            // The name is set back before the base class tears down, so that nothing later looks
            // up this test's connection as the main one.
            SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
            TDialectTest::TearDown();
        }

        void AddRow(int responseNo, const QVariantList& values)
        {
            // Ten placeholders: the response number, then nine values in the order text,
            // scorelist, textlist, esspos, essneg, initialscore, threshold, kind, scoring. A list
            // of another length does not fit the statement.
            QVariantList row {responseNo};
            row.append(values);
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO osceresp (examno, qnnumber, itemnumber, responseno, text, scorelist, "
                                   "textlist, esspos, essneg, initialscore, threshold, kind, scoring) "
                                   "VALUES (1, 3, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    row);
        }

        // Loads the row of that response number into a response definition.
        void Load(int responseNo, TScoreResponseDef& response)
        {
            TtwQuery query;
            query.SQL() << QStringLiteral("SELECT * FROM osceresp WHERE responseno = ?");
            query.Params() << responseNo;
            query.Open();
            // A failed ASSERT leaves only Load, not the calling test, whose later checks then see
            // the response unchanged.
            ASSERT_FALSE(query.Eof());
            LoadResponseDefinition(query, response);
        }
    };

    const QVariant Null;
} // namespace

TEST_P(ResponseScoresLoad, ReadsTheDefinitionOfTheResponse)
{
    // 0.5 and 1.25 are exact in binary, so the float fields can be compared with EXPECT_EQ. The
    // quotes around Very good must be gone after loading.
    AddRow(2,
           {Compressed(RichText),
            QStringLiteral("0,1,2"),
            QStringLiteral("Poor,\"Very good\",Excellent"),
            QStringLiteral("Y"),
            QStringLiteral("y"),
            0.5,
            1.25,
            1,
            1});
    TScoreResponseDef response;
    Load(2, response);
    EXPECT_EQ(response.ResponseNo, 2);
    EXPECT_EQ(response.InitialScore, 0.5f);
    EXPECT_EQ(response.Threshold, 1.25f);
    EXPECT_EQ(response.ScoreList, (QStringList {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(response.TextList,
              (QStringList {QStringLiteral("Poor"), QStringLiteral("Very good"), QStringLiteral("Excellent")}));
    EXPECT_TRUE(response.EssPos);
    EXPECT_FALSE(response.EssNeg) << "only an exact Y sets an essential flag";
    EXPECT_TRUE(response.IsGrade);
    EXPECT_EQ(response.Scoring, orsDisabled);
    EXPECT_EQ(response.Description, RichText);
}

TEST_P(ResponseScoresLoad, NullColumnsGiveAnEmptyScoringNormalResponse)
{
    AddRow(0, {Null, Null, Null, Null, Null, Null, Null, Null, Null});
    TScoreResponseDef response;
    // An old value shows that a null column clears the list rather than leaving it as it was.
    response.ScoreList = QStringList {QStringLiteral("old")};
    Load(0, response);
    EXPECT_EQ(response.InitialScore, 0);
    EXPECT_EQ(response.Threshold, 0);
    EXPECT_TRUE(response.ScoreList.isEmpty());
    EXPECT_TRUE(response.TextList.isEmpty());
    EXPECT_FALSE(response.EssPos);
    EXPECT_FALSE(response.IsGrade);
    EXPECT_EQ(response.Scoring, orsNormal);
    EXPECT_TRUE(response.Description.isEmpty());
}

TEST_P(ResponseScoresLoad, PlainTextIsTakenAsItIsAndADamagedOneIsRefused)
{
    AddRow(0, {RichText, Null, Null, Null, Null, Null, Null, 0, 0});
    // This begins with the header but no zlib stream follows, so it counts as damaged; the row
    // above has no header and passes unchanged.
    AddRow(1, {QByteArrayLiteral("TWV1 not a zlib stream"), Null, Null, Null, Null, Null, Null, 0, 0});
    TScoreResponseDef plain;
    Load(0, plain);
    EXPECT_EQ(plain.Description, RichText);
    TScoreResponseDef damaged;
    EXPECT_THROW(Load(1, damaged), ECompressedValueError);
}

VT_INSTANTIATE_DIALECT_TESTS(ResponseScoresLoad);
