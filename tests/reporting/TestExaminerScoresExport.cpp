/*
 * Runs the examiner score export and the custom export over a small examination in a database and
 * checks the CSV files they write. The fixture adds a second examiner's mark to the base
 * examination and installs a scripted prompt that records what would be shown. A test stores its
 * options, runs an exporter through Export or Custom, then reads the file parsed with Rows or raw
 * with Bytes. Recorded statuses, prompts and offers to open tell how the run was reported.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/sql/SqlExec.h"
#include "model/ClientDef.h"
#include "model/ExtraFields.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "reporting/CustomExport.h"
#include "reporting/ExaminerScoresExport.h"
#include "reporting/StationScoresExport.h"
#include "tests/reporting/PythonCsv.h"
#include "tests/reporting/StationScoresExam.h"

// The examiners' score export and the custom export over the station scores examination (Ann 2, 0, 3 and Bob 1, 2,
// 1 from examiner E11), where Bob is marked at station 2 by a second examiner, E12, too: the columns made as the
// candidates are walked, both modes, short names holding a comma, an examiner the examination does not know, the
// custom layout for "TELVARO" only; the files read back by Python's csv module.
namespace
{
    class ExaminerScoresExport : public TStationScoresExamTest
    {
    protected:
        void SetUpDatabase() override
        {
            TStationScoresExamTest::SetUpDatabase();
            FOSCE.fName = QStringLiteral("Finals");
            TExtraField& group = FOSCE.fClientDef->ExtraFields().AddField(QStringLiteral("grp"));
            group.fDescription = QStringLiteral("Group");
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname) VALUES "
                                   "(5, 11, 'E11', 'Eve'), (5, 12, 'E12', 'Ed')"));
            // Bob's second mark at station 2: candref 12, shown as E12, scores one response 1. Bob
            // now has four responses against Ann's three, and so needs columns her row does not
            // have.
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                   "itemnumber, responseno, score, responses, scanned) "
                                   "VALUES (5, 3, 2, 1, 12, 1, 1, 1, 'A', 1)"));
            FGlobals->UpdateExamRecords();
            // With -1 the exports cover the three stations; an empty choice stands for Cancel,
            // which the failure test uses.
            FWindows.StationChoice = -1;
            FPrompt.emplace();
            // The scope is built on the prompt, so it is made second here and must be released
            // first in TearDown.
            FScope.emplace(*FPrompt);
        }

        void TearDown() override
        {
            FScope.reset();
            FPrompt.reset();
            TStationScoresExamTest::TearDown();
        }

        // The examiner exports read these options from the section of the station scores export,
        // so a choice has to be stored there to reach them.
        void Choose(const QString& key, bool value = true)
        {
            Option(TStationScoresExport::Section(), key, value);
        }

        // Runs the export into the file (relative names in the temporary folder); whether it was written.
        bool Export(TExaminerScoresExport& exporter, const QString& fileName = QStringLiteral("Examiners.csv"))
        {
            // Sorting by number puts Ann (N1) before Bob (N2). The expected headers depend on it,
            // because columns are added in the order the candidates first need them.
            exporter.SetSortOrder(cstNumber);
            exporter.SetExportFileName(FDir.filePath(fileName));
            exporter.Execute();
            return exporter.Written();
        }

        bool Export(bool stationScores)
        {
            TExaminerScoresExport exporter(&FOSCE, nullptr, *FGlobals);
            exporter.SetExportStationScores(stationScores);
            return Export(exporter);
        }

        bool Custom(const QString& name)
        {
            TCustomExport exporter(&FOSCE, nullptr, *FGlobals);
            exporter.SetCustomName(name);
            return Export(exporter);
        }

        // The unparsed file, for what a CSV reader hides: quotes, line ends and an empty first
        // line.
        QByteArray Bytes() const
        {
            QFile file(FDir.filePath(QStringLiteral("Examiners.csv")));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return file.readAll();
        }

        QStringList Rows() const
        {
            return PythonCsvRows(FDir.filePath(QStringLiteral("Examiners.csv")));
        }

        // Expected scores are printed through the examination's own settings, so no number of
        // decimals is fixed here. Response scores keep their trailing zeroes; Raw below drops them
        // for station scores.
        QString Score(float value) const
        {
            return FGlobals->ExamSettings().Print(value, ppStatsRaw, {poTrailingZeroes});
        }

        QString Raw(float value) const
        {
            return FGlobals->ExamSettings().Print(value, ppStatsRaw, {});
        }

        std::optional<TScriptedPrompt> FPrompt;
        std::optional<TPromptScope> FScope;
    };
} // namespace

// Ann sets eight columns: her number, three pairs of examiner and score, and the exam score. Bob
// fills the same eight and needs one more pair for E12, which lands after the exam score and makes
// ten.
TEST_P(ExaminerScoresExport, ResponseScoresWithColumnsFirstUsedByLaterCandidates)
{
    Choose(QStringLiteral("Field Names"));
    ASSERT_TRUE(Export(false));
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 3) << rows.join(u'\n').toStdString();
    // Each score follows the number of its examiner; E12 appears with Bob, after the columns Ann set.
    EXPECT_EQ(rows[0],
              QStringLiteral("Candidate Number|Examiner 1|Station 1, Question 1, Response 1 Score|Examiner 1|"
                             "Station 2, Question 1, Response 1 Score|Examiner 1|"
                             "Station 3, Question 1, Response 1 Score|Exam Score|Examiner 2|"
                             "Station 2, Question 1, Response 1 Score"));
    // Ann's exam score is 2 + 0 + 3 = 5. Her row ends there with eight cells, hence seven commas,
    // and is not padded to the width of the header.
    EXPECT_EQ(rows[1], QStringLiteral("N1|E11|%1|E11|%2|E11|%3|%4").arg(Score(2), Score(0), Score(3), Score(5)));
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("N2|E11|%1|E11|").arg(Score(1)))) << rows[2].toStdString();
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral("|E12|%1").arg(Score(1)))) << rows[2].toStdString();
    // The header is the first line, written last; the line of Ann ends at her last column.
    EXPECT_EQ(Bytes().split('\n')[1].count(','), 7);
    EXPECT_EQ(
        FMainWindow.Statuses.filter(QStringLiteral("Export File")),
        QStringList {QStringLiteral("Export File %1 Created").arg(FDir.filePath(QStringLiteral("Examiners.csv")))});
    EXPECT_EQ(FWindows.AskedToOpen, QStringList {FDir.filePath(QStringLiteral("Examiners.csv"))});
    EXPECT_EQ(FWindows.StationTitles, QStringList {QStringLiteral("Export Examiner Scores")});
}

// Ann has 13 cells, so 12 bars between them; Bob has 15 with the extra Station 2 and Examiner 2
// pair, so 14 bars. The P/F column appears once, after the first station, and is empty in Ann's
// row.
TEST_P(ExaminerScoresExport, StationScoresWithOneEmptyPassColumnAndShortNamesHoldingCommas)
{
    Choose(QStringLiteral("Field Names"));
    ASSERT_TRUE(Export(true));
    QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(
        rows[0],
        QStringLiteral("Candidate Number|Station 1|Examiner 1|Station 1, Final|P/F|Station 2|Examiner 1|"
                       "Station 2, Final|Station 3|Examiner 1|Station 3, Final|Raw Total|%|Station 2|Examiner 2"));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("N1|%1||%1||").arg(Raw(2)))) << rows[1].toStdString();
    EXPECT_EQ(rows[1].count(u'|'), 12);
    EXPECT_EQ(rows[2].count(u'|'), 14);

    Choose(QStringLiteral("Short Names"));
    ASSERT_TRUE(Export(true));
    // Checked raw, because S1,Final holds a comma and stays one cell only through its quotes,
    // which parsing removes.
    const QByteArray header = Bytes().split('\n').first();
    EXPECT_TRUE(header.startsWith("\"CandNo\",\"S1\",\"Ex1\",\"S1,Final\",\"P/F\",\"S2\"")) << header.toStdString();
    rows = Rows();
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("|Raw|%|S2|Ex2"))) << rows[0].toStdString();
}

TEST_P(ExaminerScoresExport, AnUnknownExaminerIsWrittenAs000AndWithoutNamesNoHeader)
{
    // The response still names examiner 12 while the examiner's row is gone, so the number cannot
    // be looked up. The score is exported all the same.
    ExecSql(Db(), QStringLiteral("DELETE FROM examiners WHERE candref = 12"));
    ASSERT_TRUE(Export(false));
    const QStringList rows = Rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("N1|E11|")));
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral("|000|%1").arg(Score(1)))) << rows[1].toStdString();
}

TEST_P(ExaminerScoresExport, AFileThatCannotBeCreatedShowsNoSuccess)
{
    // A plain file standing where the path needs a folder makes the creation fail without touching
    // permissions.
    QFile blocker(FDir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TExaminerScoresExport exporter(&FOSCE, nullptr, *FGlobals);
    EXPECT_FALSE(Export(exporter, QStringLiteral("blocker/Examiners.csv")));
    TCustomExport custom(&FOSCE, nullptr, *FGlobals);
    custom.SetCustomName(QStringLiteral("TELVARO"));
    EXPECT_FALSE(Export(custom, QStringLiteral("blocker/Custom.csv")));
    EXPECT_TRUE(FMainWindow.Statuses.filter(QStringLiteral("Export File")).isEmpty());
    EXPECT_TRUE(FWindows.AskedToOpen.isEmpty());
    EXPECT_EQ(FPrompt->Count(), 2);
    EXPECT_TRUE(FPrompt->LastText().startsWith(QStringLiteral("Error creating"))) << FPrompt->LastText().toStdString();

    // Cancel at the station choice writes nothing.
    FWindows.StationChoice.reset();
    EXPECT_FALSE(Export(false));
    // The failed runs above used other file names, so a file here could come only from the
    // cancelled run.
    EXPECT_FALSE(QFile::exists(FDir.filePath(QStringLiteral("Examiners.csv"))));
}

TEST_P(ExaminerScoresExport, TheCustomLayoutLineByResponseWithTheScoreTruncated)
{
    // 2.75 tells truncation from rounding: Ann's first row expects 2, where rounding would give 3.
    ExecSql(Db(), QStringLiteral("UPDATE candresps SET score = 2.75 WHERE candref = 2 AND qnnumber = 1"));
    ExecSql(Db(), QStringLiteral("UPDATE cands SET extrafields = 'grp=G1', examday = 'Mon' WHERE examno = 5"));
    Choose(QStringLiteral("Field Names"));
    ASSERT_TRUE(Custom(QStringLiteral("TELVARO")));
    QStringList rows = Rows();
    // One line per response, three for Ann and four for Bob, plus the header makes eight.
    ASSERT_EQ(rows.size(), 8) << rows.join(u'\n').toStdString();
    EXPECT_EQ(rows[0],
              QStringLiteral("Station|Date|Exam|Candidate No.|Group|Examiner No.|Question Text|Response/Score"));
    EXPECT_EQ(rows[1], QStringLiteral("Station 1|Mon|Finals|N1|Ann|E11||2"));
    // Text cells are quoted even when empty, while the score is a bare number.
    EXPECT_TRUE(Bytes().contains("\"Station 1\",\"Mon\",\"Finals\",\"N1\",\"Ann\",\"E11\",\"\",2\r\n"));
    EXPECT_EQ(rows.last(), QStringLiteral("Station 3|Mon|Finals|N2|Bob|E11||1"));
    EXPECT_EQ(FPrompt->LastText(),
              QStringLiteral("Export File '%1' created").arg(FDir.filePath(QStringLiteral("Examiners.csv"))));
    EXPECT_TRUE(FWindows.AskedToOpen.isEmpty()) << "no offer to open";

    // Short names cut the labels; without names the file begins with an empty line.
    Choose(QStringLiteral("Short Names"));
    ASSERT_TRUE(Custom(QStringLiteral("TELVARO")));
    // Labels keep their first eight characters: Candidate No. becomes Candidat, while Station,
    // with seven, is unchanged.
    EXPECT_EQ(Rows().first(), QStringLiteral("Station|Date|Exam|Candidat|Group|Examiner|Question|Response"));
    Choose(QStringLiteral("Field Names"), false);
    ASSERT_TRUE(Custom(QStringLiteral("TELVARO")));
    EXPECT_TRUE(Bytes().startsWith("\r\n\"Station 1\","));
}

// The name has to match exactly: another case, a trailing space and an empty name are each
// refused. The refusal is silent, whereas a file that cannot be created brings up a prompt.
TEST_P(ExaminerScoresExport, OnlyTheCustomReportTelvaroHasALayout)
{
    for (const QString& name : {QStringLiteral("Telvaro"), QStringLiteral("TELVARO "), QString()}) {
        EXPECT_FALSE(Custom(name)) << name.toStdString();
    }
    EXPECT_FALSE(QFile::exists(FDir.filePath(QStringLiteral("Examiners.csv"))));
    EXPECT_TRUE(FMainWindow.Statuses.filter(QStringLiteral("Export File")).isEmpty());
    EXPECT_EQ(FPrompt->Count(), 0);
}

VT_INSTANTIATE_DIALECT_TESTS(ExaminerScoresExport);
