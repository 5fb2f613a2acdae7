#include <gtest/gtest.h>

#include <QtNumeric>

#include "platform/sql/SqlExec.h"
#include "data/DatasetRoutines.h"
#include "model/ExtraFields.h"
#include "model/MainWindowPort.h"
#include "reporting/ReportInteraction.h"
#include "reporting/ScoreInput.h"
#include "reporting/ScoreMarkReader.h"
#include "RecordingReportWindows.h"
#include "tests/support/DialectTest.h"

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
    TProgress progress;
    EXPECT_EQ(Read(1, nullptr, &progress).size(), 8);
    EXPECT_EQ(progress.Max, 8);
    EXPECT_EQ(progress.Values, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    QStringList expected;
    for (const int percent : {12, 25, 38, 50, 62, 75, 88, 100}) {
        expected << QStringLiteral("Calculating Station Scores (%1%). Please Wait...").arg(percent);
    }
    EXPECT_EQ(FStatusBar.Statuses, expected);
}

VT_INSTANTIATE_DIALECT_TESTS(ScoreMarkReader);
