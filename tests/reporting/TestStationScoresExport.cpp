/*
 * Runs the score export on a prepared examination and compares what reaches the disk, the prompt
 * and the recorded window calls. The fixture extends the shared examination in memory and in SQL,
 * refreshes the globals and then installs a scripted prompt that catches messages. A test turns
 * options on by caption, calls the export helper and reads the file back as raw bytes or as rows
 * parsed by Python. Options outlive a run, so a test that exports several times must switch off
 * what the next run should not have.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "model/ClientDef.h"
#include "model/ExtraFields.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "reporting/StationScoresExport.h"
#include "tests/reporting/PythonCsv.h"
#include "tests/reporting/StationScoresExam.h"

// The score export over the small examination of the station scores report, with a client extra field, a sheet
// extra field and a candidate name outside ASCII: the exact bytes of the files, read back by Python's csv module
// in the ANSI code page; the names of per-station files; the column warning; a file that cannot be created.
namespace
{
    // The two extra fields reach the file differently: grp belongs to the client and gives one
    // column per candidate, Room belongs to the sheet and gives one column per station.
    class StationScoresExport : public TStationScoresExamTest
    {
    protected:
        // The base call comes first because the statements below change definitions and rows of
        // examination 5 that must already be there. Name and description of each extra field
        // differ on purpose: the name is the key in the stored text, as in grp=G1, while the
        // description is the option to choose and the long heading.
        void SetUpDatabase() override
        {
            TStationScoresExamTest::SetUpDatabase();
            TExtraField& group = FOSCE.fClientDef->ExtraFields().AddField(QStringLiteral("grp"));
            group.fDescription = QStringLiteral("Group");
            TExtraField& room = FOSCE.fSheetDef->ExtraFields().AddField(QStringLiteral("Room"));
            room.fDescription = QStringLiteral("Room Used");
            // No candidate is singled out, so the absent N0 gets the group as well and shows G1 in
            // its otherwise empty row.
            ExecSql(Db(), QStringLiteral("UPDATE cands SET extrafields = 'grp=G1' WHERE examno = 5"));
            // One name covers two rules of the file: the letter outside ASCII must become a single
            // ANSI byte, and the inner quotes must be doubled. It is bound as a parameter, so it
            // needs no escaping in the SQL.
            ExecSql(Db(),
                    QStringLiteral("UPDATE cands SET candname = ? WHERE examno = 5 AND candref = 2"),
                    {QStringLiteral("Zo\u00eb \"Z\"")});
            ExecSql(Db(), QStringLiteral("UPDATE candresps SET extrafields = 'Room=B2' WHERE examno = 5"));
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname) VALUES "
                                   "(5, 11, 'E11', 'Eve')"));
            // Has to follow the direct SQL above, so that it works on the changed rows.
            FGlobals->UpdateExamRecords();
            // The prompt comes before the scope, which is built on a reference to it.
            FPrompt.emplace();
            FScope.emplace(*FPrompt);
        }

        void TearDown() override
        {
            // The scope goes first because it refers to the prompt; the other order would leave it
            // with a dangling reference for a moment.
            FScope.reset();
            FPrompt.reset();
            TStationScoresExamTest::TearDown();
        }

        // Only switches options on. Whatever an earlier call chose stays chosen, so a loop over
        // cases must clear its options itself.
        void Choose(const QStringList& keys)
        {
            for (const QString& key : keys) {
                Option(TStationScoresExport::Section(), key, true);
            }
        }

        // Runs the export into the file (relative names in the temporary folder); whether it was written.
        bool Export(const QString& fileName = QStringLiteral("Exam1 Scores.csv"))
        {
            // Each run gets a new exporter, so the result of Written() cannot come from an earlier
            // run. Sorting by number fixes the row order as N0, N1, N2, which the tests index by
            // position.
            TStationScoresExport exporter(&FOSCE, nullptr, *FGlobals);
            exporter.SetSortOrder(cstNumber);
            exporter.SetExportFileName(QDir::isAbsolutePath(fileName) ? fileName : FDir.filePath(fileName));
            exporter.Execute();
            return exporter.Written();
        }

        QByteArray Bytes(const QString& fileName = QStringLiteral("Exam1 Scores.csv")) const
        {
            QFile file(FDir.filePath(fileName));
            // A fatal assertion cannot be used in a function that returns a value. If the file
            // does not open, the failure is recorded and the empty result makes the caller's
            // comparison fail too.
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
            return file.readAll();
        }

        // The rows as Python's csv module reads the file in the ANSI code page: the fields joined by "|".
        QStringList PythonRows(const QString& fileName = QStringLiteral("Exam1 Scores.csv")) const
        {
            return PythonCsvRows(FDir.filePath(fileName));
        }

        // Counts by kind and by text, so that another warning of the same run is not taken for the
        // one about columns. Each match adds true, that is 1.
        int Warnings() const
        {
            int count = 0;
            for (const TPromptMessage& message : FPrompt->Messages()) {
                count += message.Kind == pkWarning && message.Text.contains(QStringLiteral("more than 256 columns"));
            }
            return count;
        }

        // Declared before the scope so that, even without the resets in TearDown, members are
        // destroyed in the order the scope needs.
        std::optional<TScriptedPrompt> FPrompt;
        std::optional<TPromptScope> FScope;
    };
} // namespace

TEST_P(StationScoresExport, EveryColumnKindUnderLongNames)
{
    // Without "Short Names" the headings are the long, quoted ones. "Absentees" is what brings N0
    // into the file.
    Choose({QStringLiteral("Candidate Number"),
            QStringLiteral("Candidate Name"),
            QStringLiteral("Group"),
            QStringLiteral("Room Used"),
            QStringLiteral("Examiner Number"),
            QStringLiteral("Question Scores"),
            QStringLiteral("Question Grades"),
            QStringLiteral("Response Scores"),
            QStringLiteral("Response Text"),
            QStringLiteral("Station Scores"),
            QStringLiteral("Overall Station Grades"),
            QStringLiteral("Individual Station Grades"),
            QStringLiteral("Exam Score"),
            QStringLiteral("Exam Grade"),
            QStringLiteral("Count of Correct and Incorrect Responses"),
            QStringLiteral("Count of Passed and Failed Stations"),
            QStringLiteral("Field Names"),
            QStringLiteral("Absentees")});
    ASSERT_TRUE(Export());
    QByteArray header = "\"Candidate Number\",\"Candidate Name\",\"Group\"";
    // Eight columns per station, in the order the export writes them: the sheet's extra field, the
    // examiner, score and grade of the question, score and text of the response, then score and
    // grade of the station.
    for (const char* n : {"1", "2", "3"}) {
        const QByteArray station = QByteArray("Station ") + n;
        header += ",\"" + station + " Room Used\",\"" + station + " Examiner\",\"" + station
                  + ", Examiner Question 1 Score\",\"" + station + ", Examiner Question 1 Grade\",\"" + station
                  + ", Examiner Question 1, Response 1 Score\",\"" + station
                  + ", Examiner Question 1, Response 1 Text\",\"" + station + " Score\",\"" + station + " Grade\"";
    }
    header += ",\"Exam Score\",\"Exam Grade\",\"Correct\",\"Incorrect\",\"Stations Passed\",\"Stations Failed\"";
    // The absent candidate: the details, every station column empty, "Absent" as the grade. Ann passed stations 1
    // and 3 as the score calculation decides (a station without a pass mark is passed above 0), Bob 2 and 3.
    const QByteArray expected = header + "\r\n" + "\"N0\",\"Absent\",\"G1\"" + QByteArray(",\"\"").repeated(24)
                                + ",\"\",\"Absent\",\"\",\"\",\"\",\"\"\r\n"
                                + "\"N1\",\"Zo\xEB \"\"Z\"\"\",\"G1\","
                                  "\"B2\",\"E11\",\"2.00\",\"\",\"2.00\",\"\",\"2.00\",\"0.00\","
                                  "\"B2\",\"E11\",\"0.00\",\"\",\"0.00\",\"\",\"0.00\",\"0.00\","
                                  "\"B2\",\"E11\",\"3.00\",\"\",\"3.00\",\"\",\"3.00\",\"0.00\","
                                  "\"5.00\",\"\",\"0\",\"0\",\"2\",\"1\"\r\n"
                                  "\"N2\",\"Bob\",\"G1\","
                                  "\"B2\",\"E11\",\"1.00\",\"\",\"1.00\",\"\",\"1.00\",\"0.00\","
                                  "\"B2\",\"E11\",\"2.00\",\"\",\"2.00\",\"\",\"2.00\",\"0.00\","
                                  "\"B2\",\"E11\",\"1.00\",\"\",\"1.00\",\"\",\"1.00\",\"0.00\","
                                  "\"4.00\",\"\",\"0\",\"0\",\"2\",\"1\"\r\n";
    // Comparing bytes pins what a CSV reader would hide: quotes around each field, doubled inner
    // quotes, the single byte EB and CRLF line ends. The examination scores are the sums of the
    // stations, 2 + 0 + 3 = 5.00 for N1 and 1 + 2 + 1 = 4.00 for N2.
    EXPECT_EQ(Bytes(), expected);
    const QStringList rows = PythonRows();
    // The heading, the absent candidate and the two present ones.
    ASSERT_EQ(rows.size(), 4);
    for (const QString& row : rows) {
        // 3 details, 3 stations of 8 columns and 6 totals make 33 columns, hence 32 separators.
        // The count works because no field of this examination contains the separator itself.
        EXPECT_EQ(row.count(u'|'), 32) << row.toStdString();
    }
    // Row 0 is the heading and row 1 the absent N0, so N1 is at index 2.
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("N1|Zo\u00eb \"Z\"|G1|B2|E11|2.00|")));
    EXPECT_EQ(FMainWindow.Statuses.filter(QStringLiteral("Export File")),
              QStringList {
                  QStringLiteral("Export File '%1' created").arg(FDir.filePath(QStringLiteral("Exam1 Scores.csv")))});
    EXPECT_EQ(FWindows.AskedToOpen, QStringList {FDir.filePath(QStringLiteral("Exam1 Scores.csv"))});
}

TEST_P(StationScoresExport, ShortNamesAreBareAndTheTwoScoreTotalsShareOne)
{
    Choose({QStringLiteral("Candidate Number"),
            QStringLiteral("Group"),
            QStringLiteral("Room Used"),
            QStringLiteral("Examiner Number"),
            QStringLiteral("Question Scores"),
            QStringLiteral("Response Scores"),
            QStringLiteral("Response Text"),
            QStringLiteral("Station Scores"),
            QStringLiteral("Overall Station Grades"),
            QStringLiteral("Exam Score"),
            QStringLiteral("Exam Raw Score"),
            QStringLiteral("Exam Percentage Score"),
            QStringLiteral("Capped Exam Raw Score"),
            QStringLiteral("Capped Exam Percentage Score"),
            QStringLiteral("Exam Grade"),
            QStringLiteral("Count of Correct and Incorrect Responses"),
            QStringLiteral("Count of Passed and Failed Stations"),
            QStringLiteral("Field Names"),
            QStringLiteral("Short Names")});
    ASSERT_TRUE(Export());
    // Splitting at the line feed leaves the carriage return on each line, which is why the
    // expected heading ends in one.
    const QList<QByteArray> lines = Bytes().split('\n');
    // Short headings have no quotes. The client's field appears under its name grp, not its
    // description Group.
    QByteArray expected = "CandNo,grp";
    for (const char* station : {"1", "2", "3"}) {
        // The sheet's field is cut to "Room U", the first six characters of "Room Used". Score and
        // text of a response share the heading ExQ1R1, so these headings are not unique and a
        // column has to be found by position.
        expected += QByteArray(",S") + station + "Room U,S" + station + "Exmnr,S" + station + "ExQ1Sc,S" + station
                    + "ExQ1R1,S" + station + "ExQ1R1,S" + station + "Sc,S" + station + "Gr";
    }
    // "Exam Score" and "Exam Raw Score" both come out as Score; the percentage and the capped
    // totals keep headings of their own.
    expected += ",Score,Score,% Score,C. Score,C. % Score,Grade,Corr,Incorr,Passed,Failed\r";
    EXPECT_EQ(lines.first(), expected);
    const QStringList rows = PythonRows();
    // The heading and two candidates: "Absentees" is not chosen, so N0 is left out.
    ASSERT_EQ(rows.size(), 3);
    for (const QString& row : rows) {
        // Compares each row with the heading, so a column with a heading but no value, or the
        // reverse, shows up here.
        EXPECT_EQ(row.count(u'|'), rows.first().count(u'|')) << row.toStdString();
    }
}

TEST_P(StationScoresExport, RestStationsWhenChosenHoldRest)
{
    Choose({QStringLiteral("Candidate Number"),
            QStringLiteral("Station Scores"),
            QStringLiteral("Overall Station Grades"),
            QStringLiteral("Rest Stations")});
    ASSERT_TRUE(Export());
    // Score and grade for each of the three scored stations, then the same two columns for the
    // rest station, both filled with the word instead of a figure.
    const QString n1 = QStringLiteral("\"N1\",\"%1\",\"%2\",\"%3\",\"%4\",\"%5\",\"%6\",\"Rest\",\"Rest\"\r\n");
    // "Field Names" is not chosen, so the first line is already N1. The split removes the line
    // feed, and it is added back for the comparison.
    EXPECT_EQ(QString::fromLatin1(Bytes()).split(u'\n').first() + u'\n',
              n1.arg(QStringLiteral("2.00"),
                     QStringLiteral("0.00"),
                     QStringLiteral("0.00"),
                     QStringLiteral("0.00"),
                     QStringLiteral("3.00"),
                     QStringLiteral("0.00")));
}

TEST_P(StationScoresExport, ATestStationLeftOutOfTheTotalsIsNeitherPassedNorFailed)
{
    // Station 3 is a test station: Ann passes station 1 (2 at pass mark 2) and fails station 2 (0 without a pass
    // mark), Bob the other way round; neither is told of a third.
    ExecSql(Db(), QStringLiteral("UPDATE osce SET marker = 'T' WHERE examno = 5 AND qnnumber = 3"));
    Choose({QStringLiteral("Candidate Number"), QStringLiteral("Count of Passed and Failed Stations")});
    ASSERT_TRUE(Export());
    // Keeps the rows of the two present candidates whatever else the file holds.
    const QStringList rows = PythonRows().filter(QRegularExpression(QStringLiteral("^N[12]\\|")));
    // The 3 points of N1 at station 3 would otherwise count as a pass: with the station scored,
    // the same candidate has 2 passed and 1 failed.
    EXPECT_EQ(rows, (QStringList {QStringLiteral("N1|1|1"), QStringLiteral("N2|1|1")}));
}

TEST_P(StationScoresExport, SeparateFilesNameTheStationBeforeTheFirstDotOfTheFileName)
{
    Choose({QStringLiteral("Candidate Number"), QStringLiteral("Station Scores"), QStringLiteral("Separate Files")});
    // The folder has a dot of its own, which a search over the whole path would find before the
    // one in the file name.
    ASSERT_TRUE(Export(QStringLiteral("my.folder/Exam1 Scores.csv")));
    for (int position = 1; position <= 3; ++position) {
        const QString name = QStringLiteral("my.folder/Exam1 ScoresStation%1.csv").arg(position);
        EXPECT_TRUE(QFile::exists(FDir.filePath(name))) << name.toStdString();
        // The candidate number and the score of that one station, so a single separator. The other
        // stations must not leave columns in this file.
        EXPECT_EQ(PythonRows(name).first().count(u'|'), 1);
    }
    // The name that would result if the station were inserted at the dot of the folder.
    EXPECT_FALSE(QDir(FDir.path()).exists(QStringLiteral("myStation1.folder")));
    // Each station's file is offered for opening, not just the first or the last.
    EXPECT_EQ(FWindows.AskedToOpen.size(), 3);
}

TEST(StationScoresExportNames, TheStationGoesBeforeTheFirstDotOfTheFileName)
{
    // Both kinds of slash end the folder part, so the dots in a.b and v1.2 are passed over.
    // Exam1.Scores.csv is split at its first dot, not at the extension. A file name without a dot
    // gets the station at its front, so scores turns into Case3scores.
    const struct
    {
        QString Name;
        QString Expected;
    } cases[] = {
        {QStringLiteral("Exam1 Scores.csv"), QStringLiteral("Exam1 ScoresCase3.csv")},
        {QStringLiteral("/tmp/a.b/Exam1.Scores.csv"), QStringLiteral("/tmp/a.b/Exam1Case3.Scores.csv")},
        {QStringLiteral("%ExportDir%\\v1.2\\scores"), QStringLiteral("%ExportDir%\\v1.2\\Case3scores")},
        {QStringLiteral("scores"), QStringLiteral("Case3scores")},
    };

    for (const auto& row : cases) {
        EXPECT_EQ(TStationScoresExport::StationFileName(row.Name, QStringLiteral("Case"), 3), row.Expected)
            << row.Name.toStdString();
    }
}

TEST_P(StationScoresExport, MoreThan256ColumnsWarnOnlyForTheFileOfAllStations)
{
    // The candidate number and 255 extra fields make 256 columns, the examination score one more.
    for (int index = 1; index <= 255; ++index) {
        // The candidates have no values for these fields, but a chosen column counts even when its
        // cells are empty. The option is looked up by the description, as with the other extra
        // fields.
        TExtraField& field = FOSCE.fClientDef->ExtraFields().AddField(QStringLiteral("x%1").arg(index));
        field.fDescription = QStringLiteral("Extra %1").arg(index);
        Option(TStationScoresExport::Section(), field.fDescription, true);
    }
    Choose({QStringLiteral("Candidate Number")});

    // 256 columns are still accepted in silence and 257 warn once. The heading line makes no
    // difference to the count, and files per station do not warn even though each has 257 columns.
    const struct
    {
        const char* Name;
        QStringList Keys;
        int Columns;
        int Warnings;
    } cases[] = {
        {"256 columns", {QStringLiteral("Field Names")}, 256, 0},
        {"257 columns", {QStringLiteral("Field Names"), QStringLiteral("Exam Score")}, 257, 1},
        {"257 without a header line", {QStringLiteral("Exam Score")}, 257, 1},
        {"257 in each file of a station", {QStringLiteral("Exam Score"), QStringLiteral("Separate Files")}, 257, 0},
    };

    for (const auto& row : cases) {
        // Sets each of the three options on or off, because the choices of the previous case are
        // still in force.
        for (const QString& key :
             {QStringLiteral("Field Names"), QStringLiteral("Exam Score"), QStringLiteral("Separate Files")}) {
            Option(TStationScoresExport::Section(), key, row.Keys.contains(key));
        }
        // Drops the messages of the previous case, so that the count below belongs to this run.
        FPrompt->Clear();
        ASSERT_TRUE(Export()) << row.Name;
        EXPECT_EQ(Warnings(), row.Warnings) << row.Name;
        // With separate files the first station's file is measured in place of the common one.
        const QString file = row.Keys.contains(QStringLiteral("Separate Files"))
                                 ? QStringLiteral("Exam1 ScoresStation1.csv")
                                 : QStringLiteral("Exam1 Scores.csv");
        EXPECT_EQ(PythonRows(file).first().count(u'|') + 1, row.Columns) << row.Name;
    }
}

TEST_P(StationScoresExport, AFileThatCannotBeCreatedShowsTheErrorAndNothingElse)
{
    Choose({QStringLiteral("Candidate Number"), QStringLiteral("Station Scores")});
    // An ordinary file takes the name that the target path needs as a folder. The export then
    // fails whatever rights the account running the tests has, which a read-only folder would not
    // ensure.
    QFile blocker(FDir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = FDir.filePath(QStringLiteral("blocker/Exam1 Scores.csv"));
    EXPECT_FALSE(Export(target));
    // Fatal, because the next line takes the first message of the list.
    ASSERT_EQ(FPrompt->Count(), 1);
    EXPECT_EQ(FPrompt->Messages().first().Kind, pkError);
    // Only the beginning is compared, up to the advice that follows the file name.
    EXPECT_TRUE(FPrompt->LastText().startsWith(QStringLiteral("Error creating '%1'. \r\nPlease check").arg(target)))
        << FPrompt->LastText().toStdString();
    EXPECT_TRUE(FMainWindow.Statuses.filter(QStringLiteral("Export File")).isEmpty()) << "no status";
    EXPECT_TRUE(FWindows.AskedToOpen.isEmpty()) << "no offer to open it";
}

TEST_P(StationScoresExport, NoColumnChosenWritesNothingAndSaysSo)
{
    // The empty choice has to come first, since options add up from one pass to the next. The
    // second pass shows that a heading line alone does not count as a column.
    for (const QStringList& keys : {QStringList(), QStringList {QStringLiteral("Field Names")}}) {
        Choose(keys);
        FPrompt->Clear();
        EXPECT_FALSE(Export());
        // The name is the one Export uses by default; not even an empty file may be left under it.
        EXPECT_FALSE(QFile::exists(FDir.filePath(QStringLiteral("Exam1 Scores.csv"))));
        ASSERT_EQ(FPrompt->Count(), 1);
        EXPECT_EQ(FPrompt->Messages().first().Kind, pkWarning);
        EXPECT_EQ(FPrompt->LastText(),
                  QStringLiteral("No columns have been chosen for the export: no file was written."));
        EXPECT_TRUE(FWindows.AskedToOpen.isEmpty()) << "not called complete";
    }
}

// The TEST_P bodies above do not run without this instantiation. The plain TEST for the file names
// needs no database and stands outside it.
VT_INSTANTIATE_DIALECT_TESTS(StationScoresExport);
