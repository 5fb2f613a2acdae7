/*
 * Exports the examination's statistics to a binary file and checks the file by decoding it again.
 * Export runs the exporter on FFile, Decoded passes the same path to a Python script that unpacks
 * the records and prints one line for each, and the tests compare these lines with figures
 * computed from the marks. Messages go to a scripted prompt, whose recorded texts and prepared
 * answers the failure tests use. Those tests also check that an earlier file keeps its content
 * byte for byte.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "platform/sql/SqlExec.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/OSCEStationValues.h"
#include "model/ScriptedPrompt.h"
#include "reporting/ScoreSelection.h"
#include "reporting/StatsExportBN.h"
#include "tests/reporting/AnalysisReportFixture.h"
#include "tests/support/EventWait.h"

// The statistics file for the bank product over a client with examiner and role-player sheets (station 1: two
// examiner questions, station 2: a role-player question) and four candidates, and a test station 3. The file is
// decoded by a short Python struct reader, independently of the writer, into one line per record; the figures are
// worked out here from the marks.
namespace
{
    // Must give the same text as the function f in the Python script: four decimals, and "nan" for
    // a missing value. NaN is handled apart because its printed form may carry a sign.
    QString F(double value)
    {
        return std::isnan(value) ? QStringLiteral("nan") : QString::asprintf("%.4f", value);
    }

    // Walks the records in the order the bank product reads them; fails on a short or overlong file.
    const char* const Reader = R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
at = 0
def take(fmt):
    global at
    size = struct.calcsize(fmt)
    if at + size > len(data):
        sys.exit('short file at %d' % at)
    values = struct.unpack_from(fmt, data, at)
    at += size
    return values
def f(x):
    return 'nan' if x != x else '%.4f' % x
def figures(v):
    return 'cands=%d passed=%d mean=%s sd=%s' % (v[0], v[1], f(v[2]), f(v[3]))
sig, one = take('<8sB256x')
print('H', sig.decode(), one)
number, date, name, cands, stations, again, test = take('<i11p256piii?256x')
print('E', number, date.decode('cp1252'), name.decode('cp1252'), cands, stations, again, int(test))
for s in range(stations):
    st, bank, bn, two, count, zero, mean, sd = take('<H8siBiiff256x')
    print('S', st, bank.rstrip(b'\0').decode('cp1252'), bn, two, count, zero, f(mean), f(sd))
    st2, persons, cands, passed, fac, corr = take('<Hiiiff256x')
    print('T', st2, persons, cands, passed)
    sheets = []
    if persons > 0:
        for p in range(persons + 1):
            st3, person, shown = take('<Hhi256x')
            print('P', st3, person, shown)
            sheets.append(shown)
    else:
        sheets.append(count)
    for shown in sheets:
        for q in range(shown):
            v = take('<Hiiiiffff256x')
            print('Q', v[0], v[1], v[2], figures(v[3:]))
            for r in range(v[2]):
                w = take('<Hiiiiffff256x')
                print('R', w[0], w[1], w[2], figures(w[3:]))
if at != len(data):
    sys.exit('%d bytes left over' % (len(data) - at))
)";

    class StatsExportBN : public TAnalysisReportTest
    {
    protected:
        // Bank name and number are set before SaveStations so that they are stored with station 1.
        // The scripted prompt is put in place last, when the data is ready.
        void SetUpDatabase() override
        {
            TAnalysisReportTest::SetUpDatabase();
            FOSCE.fName = QStringLiteral("Finals");
            FOSCE.fExamDate = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
            TOSCEStation& first = AddMarkedStations();
            first.Values().fBNBankName = QStringLiteral("GEN");
            first.Values().fBNBankNumber = 41;
            AddTestStation();
            SaveStations();
            AddMarkedCandidates(true);
            ResponsesWritten();
            FFile = FDir.filePath(QStringLiteral("Finals Statistics.exp"));
            FScope.emplace(FPrompt);
        }

        void TearDown() override
        {
            // Ends the prompt's scope before the base class takes down the rest of the fixture.
            FScope.reset();
            TAnalysisReportTest::TearDown();
        }

        // The result is the exporter's own report of success, read after Execute, so a test can
        // tell a cancelled or failed run from a finished one.
        bool Export()
        {
            TStatsExportBN exporter(&FOSCE, nullptr, *FGlobals);
            exporter.SetExportFileName(FFile);
            exporter.Execute();
            return exporter.Written();
        }

        // The script leaves through sys.exit with a message when the file is too short or has
        // bytes left over. Python turns that into a non-zero exit code and prints the message to
        // standard error, which is shown on failure.
        QStringList Decoded() const
        {
            QProcess python;
            python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(Reader), FFile});
            EXPECT_TRUE(python.waitForFinished(TestSupport::EventWaitMs));
            EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
            return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        }

        static QString Line(const QStringList& lines, const QString& start)
        {
            for (const QString& line : lines) {
                if (line.startsWith(start)) {
                    return line;
                }
            }
            // An empty string when no line starts that way, so a missing record fails the
            // comparison in the test.
            return QString();
        }

        // Read by both Export and Decoded, so a test that changes it redirects the two together.
        QString FFile;
        TScriptedPrompt FPrompt;
        // Declared after the prompt it refers to, since members are destroyed in reverse order and
        // the scope must not outlive the prompt.
        std::optional<TPromptScope> FScope;
    };
} // namespace

TEST_P(StatsExportBN, RecordsInTheOrderTheBankProductReadsThem)
{
    ASSERT_TRUE(Export());
    EXPECT_EQ(FPrompt.LastText(), QStringLiteral("Export File '%1' created").arg(FFile));
    const QStringList lines = Decoded();
    QStringList kinds;
    for (const QString& line : lines) {
        // Keeps the letter at the start of each line, so the whole record order can be compared as
        // one string.
        kinds << line.left(line.indexOf(u' '));
    }
    // Station 1: the candidate's and the examiner's person records; station 2 also the role player's. The test
    // station is left out.
    EXPECT_EQ(kinds.join(QString()), QStringLiteral("HESTPPQRQRSTPPPQR")) << lines.join(u'\n').toStdString();
    const QDate date(2024, 3, 5);
    // The third character of the date format, the slash in dd/MM/yyyy for example. Taking it from
    // the locale lets the test pass under different regional settings.
    const QString separator = TGlobals::DateFormatOf(QLocale()).mid(2, 1);
    EXPECT_EQ(lines.value(0), QStringLiteral("H HVtoZYRB 1"));
    // After the name come four candidates, the station count twice and the flag for test stations,
    // here 2, 2 and 0 because station 3 is left out.
    EXPECT_EQ(
        lines.value(1),
        QStringLiteral("E 5 %1 Finals 4 2 2 0").arg(date.toString(QStringLiteral("dd%1MM%1yyyy").arg(separator))));

    std::vector<double> station1;
    for (std::size_t c = 0; c < 4; ++c) {
        station1.push_back(MarksQ1[c] + MarksQ2[c]);
    }
    EXPECT_EQ(Line(lines, QStringLiteral("S 1 ")),
              QStringLiteral("S 1 GEN 41 2 1 0 %1 %2").arg(F(Mean(station1)), F(StdDev(station1))));
    EXPECT_TRUE(Line(lines, QStringLiteral("T 1 ")).startsWith(QStringLiteral("T 1 1 4 ")));
    // Each record's head, and the mean and standard deviation at its end.
    const auto head = [&lines](int at) { return lines.value(at).section(u' ', 0, 4); };
    const auto spread = [&lines](int at) { return lines.value(at).section(u' ', 6); };
    EXPECT_EQ(lines.mid(4, 2), (QStringList {QStringLiteral("P 1 0 0"), QStringLiteral("P 1 1 2")}));
    const QString q1 = QStringLiteral("mean=%1 sd=%2").arg(F(Mean(MarksQ1)), F(StdDev(MarksQ1)));
    const QString q2 = QStringLiteral("mean=%1 sd=%2").arg(F(Mean(MarksQ2)), F(StdDev(MarksQ2)));
    EXPECT_EQ((QStringList {head(6), spread(6), head(7), spread(7), head(8), spread(8), head(9), spread(9)}),
              (QStringList {QStringLiteral("Q 1 1 1 cands=4"),
                            q1,
                            QStringLiteral("R 1 1 1 cands=4"),
                            q1,
                            QStringLiteral("Q 1 2 1 cands=4"),
                            q2,
                            QStringLiteral("R 1 2 1 cands=4"),
                            q2}));
    // A station without a bank question: no name, the number -1 it keeps.
    EXPECT_EQ(Line(lines, QStringLiteral("S 2 ")),
              QStringLiteral("S 2  -1 2 2 0 %1 %2").arg(F(Mean(MarksRolePlay)), F(StdDev(MarksRolePlay))));
    EXPECT_EQ(lines.mid(12, 3),
              (QStringList {QStringLiteral("P 2 0 0"), QStringLiteral("P 2 1 0"), QStringLiteral("P 2 2 1")}));
}

TEST_P(StatsExportBN, TestStationsWhenIncludedAndTheUsersStyleKept)
{
    // Stores a selection that differs from what the export works with, so that an export which
    // saved its own settings over it would show at the end.
    TScoreSelection own;
    own.fScoreAxis = saPercent;
    own.fIncludeTest = true;
    own.fCardinal = true;
    own.SaveToUser(*FGlobals);
    // Replaces the 5 that the header showed in the test above.
    FOSCE.fBNExamNo = 900;
    ASSERT_TRUE(Export());
    const QStringList lines = Decoded();
    EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("E 900 "))) << lines.value(1).toStdString();
    // Three stations, counted twice, and the flag for test stations now set.
    EXPECT_TRUE(lines.value(1).endsWith(QStringLiteral(" 3 3 1"))) << lines.value(1).toStdString();
    // Raw scores of the test station, whatever the user's axis.
    EXPECT_EQ(Line(lines, QStringLiteral("S 3 ")), QStringLiteral("S 3  -1 2 1 0 1.0000 0.0000"));

    // Loaded into a fresh object, so these values come from the user's stored settings and not
    // from the object saved before.
    TScoreSelection stored;
    stored.LoadFromUser(*FGlobals);
    EXPECT_EQ(stored.fScoreAxis, saPercent);
    EXPECT_TRUE(stored.fIncludeTest);
    EXPECT_TRUE(stored.fCardinal);
}

TEST_P(StatsExportBN, AFailedRunLeavesTheEarlierFileAndReportsNoSuccess)
{
    ASSERT_TRUE(Export());
    // Bound to the first path, so it keeps naming the earlier file while FFile is pointed
    // elsewhere below.
    QFile earlier(FFile);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();

    // A file that cannot be created: the error box naming it, nothing written.
    FPrompt.Clear();
    const QString written = FFile;
    // The folder does not exist, so the file cannot be created.
    FFile = FDir.filePath(QStringLiteral("missing/folder/x.exp"));
    // The answer is queued before the run, because the error box asks its question while Export is
    // still executing.
    FPrompt.AddAnswers({pbNo});
    EXPECT_FALSE(Export());
    EXPECT_TRUE(FPrompt.LastText().startsWith(QStringLiteral("Error creating '%1'.").arg(FFile)))
        << FPrompt.LastText().toStdString();
    EXPECT_FALSE(QFile::exists(FFile));

    // A station number the file cannot hold.
    FPrompt.Clear();
    FFile = written;
    // The number is changed in all four tables together, so that the station still matches its
    // items and marks. The station field is an unsigned 16-bit number, which ends at 65535, so
    // 70000 does not fit.
    for (const char* table : {"osce", "osceit", "osceresp", "candresps"}) {
        ExecSql(Db(),
                QStringLiteral("UPDATE %1 SET qnnumber = 70000 WHERE examno = ? AND qnnumber = 2")
                    .arg(QLatin1String(table)),
                {ExamNo});
    }
    FPrompt.AddAnswers({pbNo});
    EXPECT_FALSE(Export());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    // The same bytes as before, although this run was given the path of the earlier file and
    // failed after it had been started.
    EXPECT_EQ(earlier.readAll(), before);
    // One message in all, the error: a success message in addition would raise the count to 2.
    ASSERT_EQ(FPrompt.Count(), 1);
    EXPECT_EQ(FPrompt.Messages().first().Kind, pkError);
    EXPECT_FALSE(FPrompt.LastText().contains(QStringLiteral("created")));
}

TEST_P(StatsExportBN, CancelAtTheScoringStyleWritesNothing)
{
    // Acts as a user who cancels the scoring dialog. This is no error, so besides the missing file
    // the test expects that no message was shown at all.
    FWindows.ConfirmScoring = false;
    EXPECT_FALSE(Export());
    EXPECT_FALSE(QFile::exists(FFile));
    EXPECT_EQ(FPrompt.Count(), 0);
}

VT_INSTANTIATE_DIALECT_TESTS(StatsExportBN);
