/*
 * Checks how the import turns the rows of a comma-separated list into people, error lines and a
 * list end. Load writes the list to a temporary folder and opens it in FSheet. Read then builds a
 * new importer over that sheet and runs it, so one Load can serve several Reads with other columns
 * or modes. Numbers and Person look at the result of the latest Read, and FStations and
 * FExtraFields have to be filled before it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "platform/spreadsheet/SpreadsheetReader.h"
#include "foundation/AnsiCodec.h"
#include "model/ExamSettings.h"
#include "shell/CandidateImport.h"

namespace
{
    // A list written as a comma-separated file and read as the import reads it.
    class CandidateImport : public ::testing::Test
    {
    protected:
        void Load(const QByteArray& csv)
        {
            // Each Load overwrites the same file. A failed assertion here only leaves Load, so the
            // test itself runs on with whatever FSheet held before.
            const QString path = QDir(FDir.path()).filePath(QStringLiteral("list.csv"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(csv);
            // Closing flushes the text to disk before the sheet opens the file by its path.
            file.close();
            FSheet.Open(path, AnsiToString);
        }

        // Reads the rows; onFile names the numbers already on file.
        TCandidateImport& Read(const TImportColumns& columns,
                               bool examiners = false,
                               const QStringList& onFile = {},
                               bool takeFileRow = false)
        {
            // A new importer for each read keeps errors and people of an earlier read out of the
            // result.
            FImport = std::make_unique<TCandidateImport>(FSheet, columns, FExtraFields, examiners, FTerms);
            // The stations have to be known before ReadRows, which checks start stations against
            // them.
            FImport->SetStations(FStations);
            FImport->ReadRows(
                5, [onFile](const QString& number) { return onFile.contains(number); }, takeFileRow);
            return *FImport;
        }

        QStringList Numbers() const
        {
            QStringList numbers;
            for (int i = 0; i < FImport->People().Count(); ++i) {
                numbers << FImport->People().Objects(i)->fCandNo;
            }
            return numbers;
        }

        TCandidate& Person(int index) const
        {
            // The reference points into the current importer's list, so take it again after every
            // Read.
            return *FImport->People().Objects(index);
        }

        QTemporaryDir FDir;
        TSpreadsheetReader FSheet;
        TExamSettings FTerms;
        TExtraFields FExtraFields;
        QList<TImportStation> FStations;
        // Declared last and so destroyed first, while the sheet, extra fields and settings handed
        // to it still exist.
        std::unique_ptr<TCandidateImport> FImport;
    };

    TImportColumns NumberAndName()
    {
        // Columns count from 0. Padding stays at its default, which is on for candidate numbers
        // and off for centres.
        TImportColumns columns;
        columns.CandNo = 0;
        columns.CandName = 1;
        return columns;
    }
} // namespace

TEST_F(CandidateImport, DigitsArePaddedToTheLongestAndApostrophesGoAfterwards)
{
    const struct
    {
        // In the first list the longest number, 123, has three digits, so 7 becomes 007. A12 in
        // the second is not all digits, which switches padding off for the whole list. The
        // apostrophe in the third does the same because it is removed only after that decision: 5
        // stays 5 beside 0123.
        const char* Csv;
        QStringList Numbers;
    } cases[] = {
        {"No,Name\n7,A\n12,B\n123,C\n", {u"007"_qs, u"012"_qs, u"123"_qs}},
        {"No,Name\n7,A\nA12,B\n", {u"7"_qs, u"A12"_qs}},
        {"No,Name\n'0123,A\n5,B\n", {u"0123"_qs, u"5"_qs}},
    };

    for (const auto& test : cases) {
        Load(test.Csv);
        EXPECT_TRUE(Read(NumberAndName()).Errors().isEmpty()) << test.Csv;
        EXPECT_EQ(Numbers(), test.Numbers) << test.Csv;
    }
    // Centres are padded only when asked; unused columns hold "(not used)" and no start station.
    Load("No,Name,Centre\n1,A,7\n2,B,12\n");
    TImportColumns columns = NumberAndName();
    columns.PadNumber = false;
    columns.Centre = 2;
    Read(columns);
    EXPECT_EQ(Person(0).fCentre, u"7"_qs);
    // The longest centre is 12, so 7 gains one zero.
    columns.PadCentre = true;
    Read(columns);
    EXPECT_EQ(Person(0).fCandNo, u"1"_qs);
    EXPECT_EQ(Person(0).fCentre, u"07"_qs);
    EXPECT_EQ(Person(0).fSession, u"(not used)"_qs);
    EXPECT_EQ(Person(0).fDate, u"(not used)"_qs);
    EXPECT_EQ(Person(0).fStartStn, -1);
}

TEST_F(CandidateImport, TheListEndsAtTheFirstEmptyNumberAndTheFirstRowMayBeData)
{
    Load("No,Name\nN1,A\n,gap\nN3,C\n");
    Read(NumberAndName());
    EXPECT_EQ(Numbers(), QStringList {u"N1"_qs});
    TImportColumns columns = NumberAndName();
    // Without a header row the heading text "No" counts as the first number, and the list still
    // ends at the empty number in row 3.
    columns.HeaderRow = false;
    Read(columns);
    EXPECT_EQ(Numbers(), (QStringList {u"No"_qs, u"N1"_qs}));
}

// Progress hears of every row read, from the first data row; its stop ends the reading there.
TEST_F(CandidateImport, ProgressHearsEveryRowAndStopsTheReading)
{
    Load("No,Name\nN1,A\nN2,B\nN3,C\nN4,D\n");
    // Built directly because Read passes no progress callback on.
    FImport = std::make_unique<TCandidateImport>(FSheet, NumberAndName(), FExtraFields, false, FTerms);
    QList<int> rows;
    EXPECT_TRUE(FImport->ReadRows(5, {}, false, [&rows](int row) {
        rows << row;
        return true;
    }));
    // Rows are numbered as in the file: the header is row 1, so the first data row is 2.
    EXPECT_EQ(rows, (QList<int> {2, 3, 4, 5}));
    rows.clear();
    // A second run on the same importer starts its people afresh. The callback refuses at row 3,
    // yet N2 from that row is kept: the stop takes effect after the row, and ReadRows returns
    // false.
    EXPECT_FALSE(FImport->ReadRows(5, {}, false, [&rows](int row) {
        rows << row;
        return row < 3;
    }));
    EXPECT_EQ(rows, (QList<int> {2, 3}));
    EXPECT_EQ(Numbers(), (QStringList {u"N1"_qs, u"N2"_qs}));
}

// Where the list stopped and how many rows below the stop still hold something in a column the import reads.
TEST_F(CandidateImport, TheListEndTellsTheRowsBelowTheFirstEmptyNumber)
{
    const struct
    {
        // A list without a gap ends one past its last row: two people below a header give row 4.
        // The stopping row is not counted even when it holds a name, as in the last list. Cells of
        // blanks count as empty, and a note in a column that is not imported counts for nothing.
        const char* Csv;
        int Row;
        int RowsBelow;
    } cases[] = {
        {"No,Name\nN1,A\nN2,B\n", 4, 0},
        {"No,Name\nN1,A\n\nN3,C\n,D\n", 3, 2},
        {"No,Name\nN1,A\n,\n , \n", 3, 0},
        {"No,Name,Notes\nN1,A,x\n,,\n,,only a note\n", 3, 0},
        {"No,Name\n,A\nN2,B\n", 2, 1},
    };

    for (const auto& test : cases) {
        Load(test.Csv);
        const TImportListEnd end = Read(NumberAndName()).ListEnd();
        EXPECT_EQ(end.Row, test.Row) << test.Csv;
        EXPECT_EQ(end.RowsBelow, test.RowsBelow) << test.Csv;
    }
}

TEST_F(CandidateImport, DuplicatesIgnoreCaseAndNumbersOnFileDependOnTheMode)
{
    Load("No,Name\nab1,A\nAB1,B\n5,C\n");
    EXPECT_EQ(Read(NumberAndName(), false, {u"5"_qs}).Errors(),
              (QStringList {u"Candidate AB1 - Duplicate Candidate Number"_qs,
                            u"Candidate 5 - Candidate already on file"_qs}));
    // With takeFileRow set, a number on file is no error, so only the duplicate within the list
    // remains.
    EXPECT_EQ(Read(NumberAndName(), true, {u"5"_qs}, true).Errors(),
              QStringList {u"Examiner AB1 - Duplicate Examiner Number"_qs});
    // The second spelling of a duplicate is left out of the people, and the first one stays as
    // typed.
    EXPECT_EQ(Numbers(), (QStringList {u"ab1"_qs, u"5"_qs}));
}

TEST_F(CandidateImport, StartStationsAreCheckedAgainstTheStations)
{
    // A header station first, then three, the second linked to its predecessor.
    FStations = {{false, true}, {false, false}, {true, false}, {false, false}};
    // With a header station in front, the number in the list is a zero-based position: 0 is the
    // header, 2 the linked station, and 9 lies past the end.
    Load("No,Name,Start\n1,A,x\n2,B,9\n3,C,2\n4,D,0\n5,E,1\n6,F,3\n");
    TImportColumns columns = NumberAndName();
    columns.StartStn = 2;
    columns.PadNumber = false;
    EXPECT_EQ(Read(columns).Errors(),
              (QStringList {u"Candidate 1 - Invalid Station 'x' - Not a valid number."_qs,
                            u"Candidate 2 - Invalid Station '9' - Station does not exist."_qs,
                            u"Candidate 3 - Invalid Start Station '2' - Station is a Linked Station."_qs,
                            u"Candidate 4 - Invalid Station '0' - Station is a Header Station."_qs}));
    // A refused station leaves 0 but keeps the person in the list, unlike a duplicate number.
    EXPECT_EQ(Person(0).fStartStn, 0);
    // The stored value is the one-based position with the header counted, so station 1 becomes 2
    // and station 3 becomes 4.
    EXPECT_EQ(Person(4).fStartStn, 2);
    EXPECT_EQ(Person(5).fStartStn, 4);
    // Examiners may start at a linked station.
    EXPECT_EQ(Read(columns, true).Errors().size(), 3);
    // Without a header station 0 names none.
    FStations = {{false, false}, {false, false}};
    Load("No,Name,Start\n1,A,0\n2,B,2\n");
    EXPECT_EQ(Read(columns).Errors(), QStringList {u"Candidate 1 - Invalid Station '0' - Station does not exist."_qs});
    // Without a header the number and the stored position agree.
    EXPECT_EQ(Person(1).fStartStn, 2);
}

// The program's own export writes a start station not given as -1: it reads back as not given, as "(not used)"
// does, with or without a header station; other negative numbers stay errors.
TEST_F(CandidateImport, AStartStationNotGivenReadsBackAsNotGiven)
{
    TImportColumns columns = NumberAndName();
    columns.StartStn = 2;
    columns.PadNumber = false;
    // The variants cover blanks around -1 and another case of "(not used)". Only -2 is an error.
    Load("No,Name,Start\n1,A,-1\n2,B,(not used)\n3,C, -1 \n4,D,(Not Used)\n5,E,1\n6,F,-2\n");
    for (const bool header : {false, true}) {
        FStations = {{false, header}, {false, false}};
        EXPECT_EQ(Read(columns).Errors(), QStringList {u"Candidate 6 - Invalid Station '-2' - Not a valid number."_qs})
            << header;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Person(i).fStartStn, -1) << header << i;
        }
        // Station 1 is the second entry when a header comes first, otherwise the first.
        EXPECT_EQ(Person(4).fStartStn, header ? 2 : 1);
    }
    EXPECT_EQ(Read(columns, true).Errors().size(), 1);
}

TEST_F(CandidateImport, DatesAndExtraFields)
{
    TExtraField& code = FExtraFields.AddField(u"code"_qs);
    code.fImportCol = 3;
    TExtraField& unmapped = FExtraFields.AddField(u"grade"_qs);
    // Marked for import but given no column, this field reads "(not used)". The field added next
    // is not marked and stays empty.
    unmapped.fImport = true;
    FExtraFields.AddField(u"internal"_qs);
    Load("No,Name,Date,Code\n1,A,next week,4\n2,B,,123\n");
    TImportColumns columns = NumberAndName();
    columns.Date = 2;
    Read(columns);
    EXPECT_EQ(Person(0).fDate, u"next week"_qs) << "a text that is not a date stays as typed";
    // Extra fields are padded like numbers: 123 in the second row makes 4 into 004.
    EXPECT_EQ(Person(0).fExtraFields.FieldByName(u"code"_qs)->fValue, u"004"_qs);
    EXPECT_EQ(Person(0).fExtraFields.FieldByName(u"grade"_qs)->fValue, u"(not used)"_qs);
    EXPECT_EQ(Person(0).fExtraFields.FieldByName(u"internal"_qs)->fValue, QString());
    EXPECT_EQ(Person(0).fExamNo, 5);

    // Dates typed in the program's format or the locale's own come out in the program's one format.
    const struct
    {
        // The default locale decides both reading and writing: 16/12/2026 keeps its order under
        // the British locale, while the C locale turns 16 Dec 2026 into 2026-12-16.
        QLocale Locale;
        const char* Csv;
        const char* Date;
    } dates[] = {
        {QLocale::c(), "No,Name,Date,Code\n1,A,2026-12-16,4\n", "2026-12-16"},
        {QLocale::c(), "No,Name,Date,Code\n1,A,16 Dec 2026,4\n", "2026-12-16"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "No,Name,Date,Code\n1,A,16/12/2026,4\n", "16/12/2026"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "No,Name,Date,Code\n1,A,12/16/2026,4\n", "12/16/2026"},
    };

    // Takes the current default locale so it can be put back, because setDefault acts on the whole
    // process and would reach later tests.
    const QLocale before;
    for (const auto& test : dates) {
        QLocale::setDefault(test.Locale);
        Load(test.Csv);
        Read(columns);
        EXPECT_EQ(Person(0).fDate, QString::fromLatin1(test.Date)) << test.Csv;
    }
    QLocale::setDefault(before);
}
