#include <tuple>

#include <gtest/gtest.h>

#include <QSqlError>
#include <QtNumeric>

#include "platform/base/TwError.h"
#include "platform/sql/SqlExec.h"
#include "data/DatasetRoutines.h"
#include "data/twQuery.h"
#include "model/ExtraFields.h"
#include "model/MainWindowPort.h"
#include "reporting/ReportInteraction.h"
#include "reporting/ScoreInput.h"
#include "reporting/ScoreMarkReader.h"
#include "RecordingReportWindows.h"
#include "tests/support/DialectTest.h"
#include "tests/support/PaceClock.h"
#include "tests/support/ReadCut.h"

namespace
{
    class TProgress final : public IReportProgress
    {
    public:
        void SetText(const QString&) override {}

        void SetMaxValue(int value) override
        {
            Max = value;
        }

        void SetValue(int value) override
        {
            Values << value;
        }

        int Max = -1;
        QList<int> Values;
    };

    class ScoreMarkReader : public TestSupport::TDialectTest
    {
    protected:
        void SetUpDatabase() override
        {
            SetMainConnectionName(Db().connectionName());
            const QString text = Dialect().TextColumnType();
            ExecSql(Db(),
                    QStringLiteral("CREATE TABLE candresps (id %1, examno INTEGER NOT NULL, version INTEGER, candref "
                                   "INTEGER NOT NULL, qnnumber INTEGER, sheettype INTEGER, examinerno INTEGER, "
                                   "itemnumber INTEGER, responseno INTEGER, scanned SMALLINT NOT NULL, responses %2, "
                                   "score DOUBLE PRECISION, grade %2, text %2, extrafields %2)")
                        .arg(Dialect().IdentityColumnType(), text));
            SetMainWindowPort(&FStatusBar);
        }

        void TearDown() override
        {
            SetMainWindowPort(nullptr);
            SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
            TDialectTest::TearDown();
        }

        // examno, candref, station, person, examiner, item, response, score, grade, extra fields
        void AddRow(const QVariantList& values)
        {
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                   "itemnumber, responseno, score, grade, extrafields, scanned, responses, text) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 'AB', 'note')"),
                    values);
        }

        QList<TScoreMark> Read(int examNo, const TExtraFields* extraFields, TProgress* progress = nullptr)
        {
            QList<TScoreMark> marks;
            ReadScoreMarks(
                examNo, extraFields, QStringLiteral("Calculating Station Scores"), progress, [&](const TScoreMark& m) {
                    marks << m;
                });
            return marks;
        }

        TRecordingMainWindow FStatusBar;
    };

    const QVariant Null;

    QString Key(const TScoreMark& m)
    {
        return QStringLiteral("%1/%2/%3/%4/%5/%6")
            .arg(m.CandRef)
            .arg(m.StationNo)
            .arg(m.PersonType)
            .arg(m.ExaminerNo)
            .arg(m.ItemNumber)
            .arg(m.ResponseNo);
    }
} // namespace

TEST_P(ScoreMarkReader, RowsOfTheExaminationComeInTheCalculationsOrder)
{
    // Stored out of order, with another examination's rows between.
    AddRow({1, 20, 3, 0, 0, 1, 1, 1.5, QStringLiteral("F"), Null});
    AddRow({1, 10, 4, 0, 0, 1, 1, 2, QStringLiteral("T"), Null});
    AddRow({2, 10, 3, 0, 0, 1, 1, 9, QStringLiteral("T"), Null});
    AddRow({1, 10, 3, 1, 7, 2, 1, 1, QStringLiteral("y"), Null});
    AddRow({1, 10, 3, 1, 5, 2, 2, Null, QStringLiteral(""), Null});
    AddRow({1, 10, 3, 0, 0, 0, 1, -1, Null, Null});
    AddRow({1, 10, 3, 1, 5, 2, 1, 0.25, QStringLiteral("n"), Null});

    const QList<TScoreMark> marks = Read(1, nullptr);
    QStringList keys;
    for (const TScoreMark& m : marks) {
        keys << Key(m);
    }
    EXPECT_EQ(keys,
              QStringList({QStringLiteral("10/3/0/0/0/1"),
                           QStringLiteral("10/3/1/5/2/1"),
                           QStringLiteral("10/3/1/5/2/2"),
                           QStringLiteral("10/3/1/7/2/1"),
                           QStringLiteral("10/4/0/0/1/1"),
                           QStringLiteral("20/3/0/0/1/1")}));
    ASSERT_EQ(marks.size(), 6);
    // Scores (a missing one reads 0), grade letters, the texts of the row.
    EXPECT_FLOAT_EQ(marks[0].Score, -1);
    EXPECT_FLOAT_EQ(marks[1].Score, 0.25f);
    EXPECT_FLOAT_EQ(marks[2].Score, 0);
    const QList<bool> grades {false, false, false, true, true, false};
    for (int i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].Grade, grades[i]) << i;
        EXPECT_EQ(marks[i].Responses, QStringLiteral("AB"));
        EXPECT_EQ(marks[i].Text, QStringLiteral("note"));
        EXPECT_TRUE(marks[i].ExtraValues.isEmpty());
    }
    EXPECT_TRUE(Read(3, nullptr).isEmpty());
}

TEST_P(ScoreMarkReader, ExtraFieldValuesComeInTheSheetsOrder)
{
    AddRow({1, 10, 3, 0, 0, 1, 1, 1, Null, QStringLiteral("Room=B2\nDesk=14")});
    AddRow({1, 11, 3, 0, 0, 1, 1, 1, Null, QStringLiteral("Desk=3")});
    TExtraFields fields;
    fields.AddField(QStringLiteral("Desk"));
    fields.AddField(QStringLiteral("Room"));
    const QList<TScoreMark> marks = Read(1, &fields);
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].ExtraValues, QStringList({QStringLiteral("14"), QStringLiteral("B2")}));
    // Each row replaces the values of the one before.
    EXPECT_EQ(marks[1].ExtraValues, QStringList({QStringLiteral("3"), QString()}));
}

TEST_P(ScoreMarkReader, ProgressFollowsTheRowsAndTheStatusRoundsHalvesToEven)
{
    for (int candRef = 1; candRef <= 8; ++candRef) {
        AddRow({1, candRef, 3, 0, 0, 1, 1, 1, Null, Null});
    }
    const auto statusText = [](int percent) {
        return QStringLiteral("Calculating Station Scores (%1%). Please Wait...").arg(percent);
    };
    {
        // Every figure shown, as on a slow machine.
        const TestSupport::TPaceClock clock(TestSupport::TPaceClock::pcTicking);
        TProgress progress;
        EXPECT_EQ(Read(1, nullptr, &progress).size(), 8);
        EXPECT_EQ(progress.Max, 8);
        EXPECT_EQ(progress.Values, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8}));
        QStringList expected;
        for (const int percent : {12, 25, 38, 50, 62, 75, 88, 100}) {
            expected << statusText(percent);
        }
        EXPECT_EQ(FStatusBar.Statuses, expected);
    }
    // Rows faster than the pace: the status bar shows the first figure and the last.
    FStatusBar.Statuses.clear();
    const TestSupport::TPaceClock clock;
    EXPECT_EQ(Read(1, nullptr).size(), 8);
    EXPECT_EQ(FStatusBar.Statuses, QStringList({statusText(12), statusText(100)}));
}

// The bar's maximum counts the rows of the examination read alone, whichever side of it other examinations' rows
// lie; with none, all the table's rows.
TEST_P(ScoreMarkReader, ProgressMaximumCountsTheExaminationsRowsOnly)
{
    struct TCase
    {
        QList<int> Examinations; // one row each
        int Read;
        int Max;
    };
    const QList<TCase> cases {{{2, 2, 2}, 2, 3},
                              {{1, 2, 2, 3, 3, 3}, 2, 2},
                              {{2, 2, 3}, 2, 2},
                              {{1, 2, 2}, 2, 2},
                              {{1, 1}, 2, 0}};
    for (int i = 0; i < cases.size(); ++i) {
        const TCase& c = cases[i];
        ExecSql(Db(), QStringLiteral("DELETE FROM candresps"));
        int candRef = 0;
        for (const int examNo : c.Examinations) {
            AddRow({examNo, ++candRef, 3, 0, 0, 1, 1, 1, Null, Null});
        }
        TProgress progress;
        EXPECT_EQ(Read(c.Read, nullptr, &progress).size(), c.Max) << "case " << i;
        EXPECT_EQ(progress.Max, c.Max) << "case " << i;
    }
}

namespace
{
    // That many rows of examination 1, each a different candidate, station and item, in the reader's order.
    void AddRows(QSqlDatabase& db, int count)
    {
        ExecSql(db,
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                               "responseno, scanned, score, responses) "
                               "SELECT 1, i / 100 + 1, i % 100 / 10 + 1, 0, 100, i % 10 + 1, 1, 1, 0.5, 'A' FROM n")
                    .arg(count));
    }
} // namespace

// Many more rows than the reader hands over at a time: every one comes, once, in order.
TEST_P(ScoreMarkReader, ManyRowsComeOnceEachInOrder)
{
    AddRows(Db(), 5000);
    TProgress progress;
    const QList<TScoreMark> marks = Read(1, nullptr, &progress);
    ASSERT_EQ(marks.size(), 5000);
    const auto key = [](const TScoreMark& m) { return std::tuple(m.CandRef, m.StationNo, m.ItemNumber); };
    for (qsizetype i = 1; i < marks.size(); ++i) {
        ASSERT_LT(key(marks[i - 1]), key(marks[i])) << i;
    }
    EXPECT_EQ(marks.last().Responses, QStringLiteral("A"));
    EXPECT_FLOAT_EQ(marks.last().Score, 0.5f);
    EXPECT_EQ(progress.Values.last(), 5000);
}

// An error of the calculation stops the reading and reaches the caller; no mark comes after it.
TEST_P(ScoreMarkReader, AnErrorOfTheCalculationReachesTheCaller)
{
    AddRows(Db(), 5000);
    int taken = 0;
    try {
        ReadScoreMarks(1, nullptr, QStringLiteral("Calculating Station Scores"), nullptr, [&](const TScoreMark&) {
            if (++taken == 1500) {
                throw ETwError(QStringLiteral("Too many marks"));
            }
        });
        FAIL() << "the error was lost";
    } catch (const ETwError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Too many marks"));
    }
    EXPECT_EQ(taken, 1500);
    // The connection serves the next read.
    EXPECT_EQ(Read(1, nullptr).size(), 5000);
}

// The score run cut short part-way, on the program's connection (a transaction open) and on the reader's own: by the
// server (its statement cancelled, its session ended from another session) or by a damaged page of a SQLite file.
// The run raises rather than hand on the marks read so far as all of them, and the program's connection can be made
// again and reads every mark.
TEST_P(ScoreMarkReader, ARunCutShortRaisesAndTheConnectionCanBeMadeAgain)
{
    const bool postgres = Kind() == TSqlDialectKind::skPostgreSQL;
    const int total = postgres ? 100000 : 20000;
    // The rows are read in the index's order, in which they were written: a damaged page is met part-way.
    ExecSql(Db(),
            QStringLiteral("CREATE INDEX candresps_order ON candresps (examno, candref, qnnumber, sheettype, "
                           "examinerno, itemnumber, responseno)"));
    AddRows(Db(), total);

    struct TCase
    {
        bool InTransaction;
        TestSupport::TSessionCut Cut;
    };

    QList<TCase> cases;
    if (postgres) {
        // The driver sends a statement with values as a prepared one, whose rows the server sends from a store it
        // fills first: a cancel does not stop that, and the rows come whole. Ending the session stops it.
        cases.append({true, TestSupport::scTerminate});
        cases.append({false, TestSupport::scCancel});
        cases.append({false, TestSupport::scTerminate});
    } else {
        ASSERT_TRUE(TestSupport::DamageMiddleLeafPage(Db(), QStringLiteral("candresps")));
        cases.append({true, TestSupport::scCancel});
        cases.append({false, TestSupport::scCancel});
    }
    QSqlDatabase other = Database().OpenConnection();
    for (const TCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2")
                         .arg(c.InTransaction ? QStringLiteral("program's connection") : QStringLiteral("own"),
                              TestSupport::SessionCutName(c.Cut))
                         .toStdString());
        if (c.InTransaction) {
            ASSERT_TRUE(Db().transaction());
        }
        int taken = 0;
        bool raised = false;
        try {
            ReadScoreMarks(1, nullptr, QStringLiteral("Calculating Station Scores"), nullptr, [&](const TScoreMark&) {
                if (++taken == 1 && postgres) {
                    EXPECT_GE(TestSupport::CutOtherSessions(other, c.Cut), 1);
                }
            });
        } catch (const ETwError& error) {
            raised = true;
            EXPECT_FALSE(error.Message().isEmpty());
        }
        EXPECT_TRUE(raised) << taken << " of " << total << " marks passed for all of them";
        EXPECT_LT(taken, total);
        if (c.InTransaction) {
            Db().rollback();
        }
        if (!postgres) {
            continue;
        }
        if (c.Cut == TestSupport::scTerminate) {
            Db().close();
            ASSERT_TRUE(Db().open()) << Db().lastError().text().toStdString();
        }
        EXPECT_EQ(Read(1, nullptr).size(), total);
    }
}

// Rows of a save not yet committed are read as well: the score run sees what its own connection sees.
TEST_P(ScoreMarkReader, RowsOfATransactionStillOpenAreRead)
{
    AddRows(Db(), 3000);
    ASSERT_TRUE(Db().transaction());
    AddRow({1, 9999, 1, 0, 0, 1, 1, 4, Null, Null});
    const QList<TScoreMark> marks = Read(1, nullptr);
    ASSERT_TRUE(Db().rollback());
    ASSERT_EQ(marks.size(), 3001);
    EXPECT_EQ(marks.last().CandRef, 9999);
}

// A sheet's extra field values stay with its own rows across the hand-overs of a long read.
TEST_P(ScoreMarkReader, ExtraFieldValuesFollowTheirRowsThroughALongRead)
{
    AddRows(Db(), 5000);
    ExecSql(Db(), QStringLiteral("UPDATE candresps SET extrafields = 'Desk=' || CAST(candref AS VARCHAR(10))"));
    TExtraFields fields;
    fields.AddField(QStringLiteral("Desk"));
    const QList<TScoreMark> marks = Read(1, &fields);
    ASSERT_EQ(marks.size(), 5000);
    for (const TScoreMark& mark : marks) {
        ASSERT_EQ(mark.ExtraValues, QStringList({QString::number(mark.CandRef)})) << Key(mark).toStdString();
    }
}

// Texts of every length, plain and not, each row's own: they come with their rows across many hand-overs.
TEST_P(ScoreMarkReader, TextsOfEveryLengthFollowTheirRowsThroughALongRead)
{
    AddRows(Db(), 5000);
    ExecSql(Db(),
            QStringLiteral("UPDATE candresps SET text = CASE WHEN itemnumber % 3 = 0 THEN '' ELSE "
                           "SUBSTR('Zoë Ångström, Łódź; ', 1, itemnumber * 2) || CAST(candref AS VARCHAR(10)) END, "
                           "responses = SUBSTR('ABCDEFGHIJ', 1, qnnumber % 4)"));
    const QList<TScoreMark> marks = Read(1, nullptr);
    ASSERT_EQ(marks.size(), 5000);
    const QString letters = QStringLiteral("Zoë Ångström, Łódź; ");
    for (const TScoreMark& mark : marks) {
        const QString text =
            mark.ItemNumber % 3 == 0 ? QString() : letters.left(mark.ItemNumber * 2) + QString::number(mark.CandRef);
        ASSERT_EQ(mark.Text, text) << Key(mark).toStdString();
        ASSERT_EQ(mark.Responses, QStringLiteral("ABCDEFGHIJ").left(mark.StationNo % 4)) << Key(mark).toStdString();
    }
}

// Values stored as another kind than the column's read as the field routines read them: a fraction in a number
// column rounds half to even.
TEST_P(ScoreMarkReader, ValuesOfAnotherKindReadAsTheFieldsReadThem)
{
    if (Kind() != TSqlDialectKind::skSQLite) {
        GTEST_SKIP() << "only SQLite keeps a value of another kind than its column's";
    }
    ExecSql(Db(),
            QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                           "responseno, scanned, score, grade, responses) "
                           "VALUES (1, 10, 3, 0, 0, 2.5, 3.5, 1, 2, 1, 7)"));
    const QList<TScoreMark> marks = Read(1, nullptr);
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].ItemNumber, 2);
    EXPECT_EQ(marks[0].ResponseNo, 4);
    EXPECT_FLOAT_EQ(marks[0].Score, 2);
    EXPECT_FALSE(marks[0].Grade);
    EXPECT_EQ(marks[0].Responses, QStringLiteral("7"));
}

// Texts stored by hand as bytes that are not plain UTF-8 read in the score run as the datasets read them, so that
// results and exports of a row agree: on SQLite its own reading (a stray 0x80 as U+0080). PostgreSQL refuses bytes
// that are not UTF-8; the noncharacters it stores read alike too.
TEST_P(ScoreMarkReader, TextsStoredAsAnyBytesReadAsTheDatasetsReadThem)
{
    const bool sqlite = Kind() == TSqlDialectKind::skSQLite;

    const struct
    {
        QByteArray Bytes;
        bool Utf8;
    } stored[] = {
        {"A\x80z", false},           // a continuation byte without a lead
        {"\xE2\x82", false},         // a sequence cut short
        {"\xC0\x80", false},         // an overlong form
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // beyond U+10FFFF
        {"A\xEF\xBF\xBEz", true},    // the noncharacters U+FFFE and U+FFFF
        {"\xEF\xBF\xBF", true},
        {"\xC2\x80 \xF0\x9F\x98\x80", true}, // U+0080 and a character beyond the first plane
    };

    int candRef = 0;
    for (const auto& text : stored) {
        if (!text.Utf8 && !sqlite) {
            continue;
        }
        ++candRef;
        const QString value = sqlite ? QStringLiteral("CAST(? AS TEXT)") : QStringLiteral("convert_from(?, 'UTF8')");
        ExecSql(Db(),
                QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, itemnumber, "
                               "responseno, scanned, score, text, responses, extrafields) "
                               "VALUES (1, ?, 1, 0, 0, 1, 1, 1, 2, %1, %1, %1)")
                    .arg(value),
                {candRef, text.Bytes, text.Bytes, QByteArray("Desk=") + text.Bytes});
    }
    TExtraFields fields;
    fields.AddField(QStringLiteral("Desk"));
    const QList<TScoreMark> marks = Read(1, &fields);
    ASSERT_EQ(marks.size(), candRef);

    TtwQuery dataset;
    dataset.SQL() << QStringLiteral("SELECT text, responses, extrafields FROM candresps ORDER BY candref");
    dataset.Open();
    TExtraFields values;
    values.AddField(QStringLiteral("Desk"));
    int i = 0;
    for (dataset.First(); !dataset.Eof(); dataset.Next(), ++i) {
        const QString text = dataset.FieldByName(QStringLiteral("text")).AsString();
        EXPECT_EQ(marks[i].Text, text) << i;
        EXPECT_EQ(marks[i].Responses, dataset.FieldByName(QStringLiteral("responses")).AsString()) << i;
        values.LoadFromText(dataset.FieldByName(QStringLiteral("extrafields")).AsString());
        EXPECT_EQ(marks[i].ExtraValues, QStringList {values.Items(0)->fValue}) << i;
        if (sqlite && i == 0) {
            EXPECT_EQ(text, QStringLiteral("A\u0080z"));
        }
    }
    EXPECT_EQ(i, candRef);
}

VT_INSTANTIATE_DIALECT_TESTS(ScoreMarkReader);
