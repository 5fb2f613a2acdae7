/*
 * Runs the statistics export on the shared examination and checks its CSV file, line by line and
 * for a few exact bytes. Options are set by caption: objects decide which lines and identifying
 * columns appear, figures decide which statistics follow. The export takes these options, the
 * client definition and the examination style from shared state at the time of the run, so the
 * tests change them between runs. Its single output file is written under the same name each time,
 * and a test that expects no file has to remove the old one first.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "platform/sql/SqlExec.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "reporting/StationStatsExport.h"
#include "reporting/StatsExportOptions.h"
#include "tests/reporting/PythonCsv.h"
#include "tests/reporting/StationScoresExam.h"

// The statistics export over the station scores examination, its stations renumbered 10, 20, 30 (and the rest
// station 40) so that positions and numbers differ: the columns present for each choice, the lines in order with the
// examination's last, a written examination's one station, the file read back by Python's csv module.
namespace
{
    class StationStatsExport : public TStationScoresExamTest
    {
    protected:
        void SetUpDatabase() override
        {
            TStationScoresExamTest::SetUpDatabase();
            // The four tables are renumbered together because their rows refer to a station by
            // this number; leaving one out would part its rows from their station. A table name
            // cannot be bound as a parameter, so it is put into the text.
            for (const char* table : {"osce", "osceit", "osceresp", "candresps"}) {
                ExecSql(Db(), QStringLiteral("UPDATE %1 SET qnnumber = qnnumber * 10").arg(QLatin1String(table)));
            }
        }

        // Only switches options on; the tests switch them off one by one where a later run must
        // not have them.
        void Choose(const QStringList& keys)
        {
            for (const QString& key : keys) {
                Option(TStatsExportOptions::Section(), key, true);
            }
        }

        // Runs the export; whether it wrote its file.
        bool Export()
        {
            TStationStatsExport exporter(&FOSCE, nullptr, *FGlobals);
            exporter.SetExportFileName(File());
            exporter.Execute();
            return exporter.Written();
        }

        // The one place that names the file, shared by the export helper and the readers.
        QString File() const
        {
            return FDir.filePath(QStringLiteral("Exam Statistics.csv"));
        }

        QByteArray Bytes() const
        {
            QFile file(File());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return file.readAll();
        }

        // Formats an expected value as the file does, so the tests do not fix the number of
        // decimals.
        QString Figure(float value) const
        {
            return FGlobals->ExamSettings().Print(value, ppAnalysis, {});
        }

        // The captions serve as option keys and are indexed by the so and sf constants. They come
        // from default settings because member initialisers run when the fixture is constructed,
        // before the database is set up.
        const QStringList AllObjects = TStatsExportOptions::ObjectCaptions(TExamSettings());
        const QStringList AllFigures = TStatsExportOptions::FigureCaptions(TExamSettings());
    };
} // namespace

TEST_P(StationStatsExport, EveryObjectAndStatisticWithTheExaminationLast)
{
    Choose(AllObjects + AllFigures + QStringList {QStringLiteral("Field Names")});
    ASSERT_TRUE(Export());
    const QList<QByteArray> lines = Bytes().split('\n');
    // Four identifying columns and then the six statistics. The carriage return remains from
    // splitting at the line feed.
    EXPECT_EQ(lines.first(),
              "\"Station Number\",\"Sheet Type\",\"Question Number\",\"Response Number\",\"Number of Candidates\","
              "\"Number of Candidates who Passed\",\"Mean Score\",\"Facility\",\"Standard Deviation\","
              "\"Correlation Coefficient\"\r");
    const QStringList rows = PythonCsvRows(File());
    // The heading, three lines for each of three stations (total, question, response) and the
    // examination make 11.
    ASSERT_GE(rows.size(), 11) << rows.join(u'\n').toStdString();
    // Station 10 at position 1: Ann 2 and Bob 1, both counted; its item and response on the examiner's sheet.
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("1|Total|0|0|2|"))) << rows[1].toStdString();
    // The mean of 2 and 1. The bars on both sides make sure that the whole cell matches, not a
    // part of a longer figure.
    EXPECT_TRUE(rows[1].contains(u'|' + Figure(1.5F) + u'|')) << rows[1].toStdString();
    // Zeros fill the identifying columns that do not apply: a question line has response 0, a
    // station total has 0 in both, and the examination also has station 0.
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("1|Examiner|1|0|2|"))) << rows[2].toStdString();
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("1|Examiner|1|1|2|"))) << rows[3].toStdString();
    EXPECT_FALSE(rows.join(u'\n').contains(QStringLiteral("10|"))) << "positions, not numbers";
    EXPECT_TRUE(rows.filter(QRegularExpression(QStringLiteral("^3\\|Total\\|0\\|0\\|"))).size() == 1);
    EXPECT_TRUE(rows.filter(QRegularExpression(QStringLiteral("^4\\|"))).isEmpty()) << "the rest station is not scored";
    // The examination: Ann 5 and Bob 4.
    EXPECT_TRUE(rows.last().startsWith(QStringLiteral("0|Total|0|0|2|"))) << rows.last().toStdString();
    // The mean of the totals 5 and 4.
    EXPECT_TRUE(rows.last().contains(u'|' + Figure(4.5F) + u'|')) << rows.last().toStdString();
    // Only the sheet type is quoted among the values.
    EXPECT_TRUE(Bytes().contains("\r\n1,\"Total\",0,0,2,"));
    EXPECT_EQ(FWindows.AskedToOpen, QStringList {File()});
}

TEST_P(StationStatsExport, ColumnsFollowTheObjectsChosen)
{
    struct TCase
    {
        QStringList Objects;
        bool ExaminerSheet;
        QString Header;
        QString FirstRow;
    };

    const QString exam = AllObjects[soExam];
    const QString station = AllObjects[soStation];
    const QString question = AllObjects[soQuestion];
    const QString response = AllObjects[soResponse];
    // The identifying columns follow the object: none for the examination, the station for a
    // station, then question and response numbers. The sheet type needs the examiner sheet to be
    // on, and even then the examination alone does not show it.
    const QList<TCase> cases = {
        {{exam}, true, QStringLiteral("Number of Candidates"), QStringLiteral("2")},
        {{station}, false, QStringLiteral("Station Number|Number of Candidates"), QStringLiteral("1|2")},
        {{station},
         true,
         QStringLiteral("Station Number|Sheet Type|Number of Candidates"),
         QStringLiteral("1|Total|2")},
        {{question},
         false,
         QStringLiteral("Station Number|Question Number|Number of Candidates"),
         QStringLiteral("1|1|2")},
        {{response},
         true,
         QStringLiteral("Station Number|Sheet Type|Question Number|Response Number|Number of Candidates"),
         QStringLiteral("1|Examiner|1|1|2")},
    };
    for (const TCase& test : cases) {
        // Clears the objects and figures of the previous case, which would otherwise add columns
        // and lines. "Field Names" is not among them and stays on.
        for (const QString& key : AllObjects + AllFigures) {
            Option(TStatsExportOptions::Section(), key, false);
        }
        Choose(test.Objects + QStringList {AllFigures[sfCandidates], QStringLiteral("Field Names")});
        FOSCE.fClientDef->fExaminerSheet = test.ExaminerSheet;
        ASSERT_TRUE(Export());
        const QStringList rows = PythonCsvRows(File());
        // Guards the two indexes below: the heading and the first line of values.
        ASSERT_GE(rows.size(), 2) << test.Header.toStdString();
        EXPECT_EQ(rows[0], test.Header);
        EXPECT_EQ(rows[1], test.FirstRow) << test.Header.toStdString();
    }
}

TEST_P(StationStatsExport, NothingChosenGivesAtMostTheHeader)
{
    // No statistic: the identifying columns alone.
    Choose({AllObjects[soStation], QStringLiteral("Field Names")});
    ASSERT_TRUE(Export());
    QStringList rows = PythonCsvRows(File());
    // The heading and one line for each of the three scored stations.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], QStringLiteral("Station Number|Sheet Type"));
    EXPECT_EQ(rows[1], QStringLiteral("1|Total"));

    // No object: the header only, and without it an empty file.
    Option(TStatsExportOptions::Section(), AllObjects[soStation], false);
    Choose({AllFigures[sfMean]});
    ASSERT_TRUE(Export());
    EXPECT_EQ(Bytes(), QByteArray("\"Mean Score\"\r\n"));
    Option(TStatsExportOptions::Section(), QStringLiteral("Field Names"), false);
    // An empty file still counts as written here, unlike the score export, which refuses to write
    // without a column.
    ASSERT_TRUE(Export());
    EXPECT_TRUE(Bytes().isEmpty());
}

TEST_P(StationStatsExport, AWrittenExaminationsChosenStationHasNoExaminationLine)
{
    FOSCE.fStyle = osWritten;
    Choose({AllObjects[soExam], AllObjects[soStation], AllFigures[sfCandidates]});
    // The choice is the station number 20, while the file shows the position 2.
    FWindows.StationChoice = 20;
    ASSERT_TRUE(Export());
    EXPECT_EQ(FWindows.StationTitles, QStringList {QStringLiteral("Print Export Statistics")});
    // One line without a heading, although the examination object is chosen as well.
    EXPECT_EQ(PythonCsvRows(File()), QStringList {QStringLiteral("2|Total|2")});

    // Cancel writes nothing.
    QFile::remove(File());
    // No choice stands for cancelling. The old file was removed above, so the check below cannot
    // find the one from the first run.
    FWindows.StationChoice.reset();
    EXPECT_FALSE(Export());
    EXPECT_FALSE(QFile::exists(File()));
}

TEST_P(StationStatsExport, AFileThatCannotBeCreatedIsNotReportedAsWritten)
{
    Choose({AllObjects[soStation], AllFigures[sfCandidates]});
    // A plain file where the path needs a folder, so the target cannot be created.
    QFile blocker(FDir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The Export helper is bypassed because it always writes to the usual file name.
    TStationStatsExport exporter(&FOSCE, nullptr, *FGlobals);
    exporter.SetExportFileName(FDir.filePath(QStringLiteral("blocker/Stats.csv")));
    // This fixture installs no prompt of its own. The scope has to exist before the run to catch
    // the message, and being declared second it ends before the prompt it refers to.
    TScriptedPrompt prompt;
    const TPromptScope scope(prompt);
    exporter.Execute();
    EXPECT_FALSE(exporter.Written());
    EXPECT_TRUE(FWindows.AskedToOpen.isEmpty());
    EXPECT_TRUE(prompt.LastText().startsWith(QStringLiteral("Error creating"))) << prompt.LastText().toStdString();
}

VT_INSTANTIATE_DIALECT_TESTS(StationStatsExport);
