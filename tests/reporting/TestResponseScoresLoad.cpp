#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/sql/SqlExec.h"
#include "foundation/RichTextValue.h"
#include "data/DatasetRoutines.h"
#include "data/twQuery.h"
#include "reporting/ResponseScores.h"
#include "tests/support/DialectTest.h"

namespace
{
    const QByteArray RichText = QByteArrayLiteral("{\\rtf1\\ansi Palpates the abdomen\\par}");

    // The stored, compressed form: "TWV1" followed by the zlib stream.
    QByteArray Compressed(const QByteArray& bytes)
    {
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
            SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
            TDialectTest::TearDown();
        }

        void AddRow(int responseNo, const QVariantList& values)
        {
            QVariantList row {responseNo};
            row.append(values);
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO osceresp (examno, qnnumber, itemnumber, responseno, text, scorelist, "
                                   "textlist, esspos, essneg, initialscore, threshold, kind, scoring) "
                                   "VALUES (1, 3, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    row);
        }

        // Loads the row of that response number into a new response.
        void Load(int responseNo, TResponseScores& response)
        {
            TtwQuery query;
            query.SQL() << QStringLiteral("SELECT * FROM osceresp WHERE responseno = ?");
            query.Params() << responseNo;
            query.Open();
            ASSERT_FALSE(query.Eof());
            response.LoadFromDataSet(query);
        }
    };

    const QVariant Null;
} // namespace

TEST_P(ResponseScoresLoad, ReadsTheDefinitionOfTheResponse)
{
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
    TResponseScores response;
    Load(2, response);
    EXPECT_EQ(response.fResponseNo, 2);
    EXPECT_EQ(response.fInitialScore, 0.5f);
    EXPECT_EQ(response.fThreshold, 1.25f);
    EXPECT_EQ(response.fScoreList, (QStringList {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(response.fTextList,
              (QStringList {QStringLiteral("Poor"), QStringLiteral("Very good"), QStringLiteral("Excellent")}));
    EXPECT_TRUE(response.fEssPos);
    EXPECT_FALSE(response.fEssNeg) << "only an exact Y sets an essential flag";
    EXPECT_TRUE(response.fIsGrade);
    EXPECT_EQ(response.fScoring, orsDisabled);
    EXPECT_FALSE(response.ScoringEnabled());
    EXPECT_EQ(response.fDescription, RichText);
}

TEST_P(ResponseScoresLoad, NullColumnsGiveAnEmptyScoringNormalResponse)
{
    AddRow(0, {Null, Null, Null, Null, Null, Null, Null, Null, Null});
    TResponseScores response;
    response.fScoreList = QStringList {QStringLiteral("old")};
    Load(0, response);
    EXPECT_EQ(response.fInitialScore, 0);
    EXPECT_EQ(response.fThreshold, 0);
    EXPECT_TRUE(response.fScoreList.isEmpty());
    EXPECT_TRUE(response.fTextList.isEmpty());
    EXPECT_FALSE(response.fEssPos);
    EXPECT_FALSE(response.fIsGrade);
    EXPECT_TRUE(response.ScoringEnabled());
    EXPECT_TRUE(response.fDescription.isEmpty());
}

TEST_P(ResponseScoresLoad, PlainTextIsTakenAsItIsAndADamagedOneIsRefused)
{
    AddRow(0, {RichText, Null, Null, Null, Null, Null, Null, 0, 0});
    AddRow(1, {QByteArrayLiteral("TWV1 not a zlib stream"), Null, Null, Null, Null, Null, Null, 0, 0});
    TResponseScores plain;
    Load(0, plain);
    EXPECT_EQ(plain.fDescription, RichText);
    TResponseScores damaged;
    EXPECT_THROW(Load(1, damaged), ECompressedValueError);
}

VT_INSTANTIATE_DIALECT_TESTS(ResponseScoresLoad);
