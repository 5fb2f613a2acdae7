/*
 * Checks TSortOrderOptions against an examination held in a test database. Candidate rows are
 * inserted to see which details OfferedDetails returns, and options are written to and read from
 * the examination's ini. The fixture first connects and loads the settings of examination 5, since
 * both ExamIni and ExamSettings come from those globals. The tests are parameterised and are
 * instantiated by the macro on the last line.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseIniFile.h"
#include "data/dmOSCEADOData.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/SortOrderOptions.h"
#include "tests/model/ModelSessionFixture.h"

// The station scores report's options: the candidate details offered by the columns its candidates use, and
// the choices kept in "Candidate Report Options" beside the keys other dialogs keep there.
namespace
{
    constexpr int SortExamNo = 5;

    class SortOrderOptions : public TModelSessionTest
    {
    protected:
        // The base set-up comes first, then the connection, then the examination's globals. Each
        // extra field has a name and a description: the name is the key in a candidate's stored
        // text, as in Room=1, while the description, Exam Room, is what gets offered.
        void SetUpDatabase() override
        {
            TModelSessionTest::SetUpDatabase();
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
            FGlobals->GetExamGlobals(SortExamNo, {}, true);
            FOSCE.fExamNo = SortExamNo;
            TExtraField& room = FOSCE.fClientDef->ExtraFields().AddField(QStringLiteral("Room"));
            room.fDescription = QStringLiteral("Exam Room");
            TExtraField& desk = FOSCE.fClientDef->ExtraFields().AddField(QStringLiteral("Desk"));
            desk.fDescription = QStringLiteral("Desk Number");
        }

        // Inserts a candidate row. Exam day and circuit are fixed at the text for an unused column
        // and the session at AM, so a row of this examination makes Session available but never
        // the day or the circuit.
        void Candidate(int examNo, const QString& name, const QString& centre, int startStation, const QString& extra)
        {
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                                   "circuit, startstn, extrafields) VALUES (?, 1, 'N1', ?, ?, '(not used)', 'AM', "
                                   "'(not used)', ?, ?)"),
                    {examNo, name, centre, startStation, extra});
        }

        // Asks the database afresh at each call, so a test can insert rows between two calls and
        // compare the answers.
        QStringList Offered() const
        {
            return TSortOrderOptions::OfferedDetails(FOSCE, FGlobals->ExamSettings(), TdmOSCEADOData::dbOSCEMain());
        }

        TOSCE FOSCE {nullptr};
    };
} // namespace

TEST_P(SortOrderOptions, AColumnAnyCandidateUsesIsOffered)
{
    EXPECT_EQ(Offered(), QStringList {QStringLiteral("Candidate Number")}) << "no candidate: the number alone";

    // The row of another examination counts for nothing.
    Candidate(6, QStringLiteral("Aaron"), QStringLiteral("North"), 0, QStringLiteral("Room=1\r\n"));
    // Uses the unused marker in name, centre and both extra fields, and -1 for the start station.
    // Only the session holds a real value, so it is the one detail added.
    Candidate(SortExamNo,
              QStringLiteral("(not used)"),
              QStringLiteral("(not used)"),
              -1,
              QStringLiteral("Room=(not used)\r\nDesk=(not used)\r\n"));
    EXPECT_EQ(Offered(), (QStringList {QStringLiteral("Candidate Number"), QStringLiteral("Session")}));

    // A second row that uses the fields offers them, though the first by name does not.
    Candidate(SortExamNo, QStringLiteral("Zed"), QStringLiteral("North"), 2, QStringLiteral("Room=1\r\nDesk=4\r\n"));
    // The list keeps a fixed order with the extra fields last, in the order they were added,
    // whichever row made a detail available.
    EXPECT_EQ(Offered(),
              (QStringList {QStringLiteral("Candidate Number"),
                            QStringLiteral("Candidate Name"),
                            QStringLiteral("Centre"),
                            QStringLiteral("Session"),
                            QStringLiteral("Start Station"),
                            QStringLiteral("Exam Room"),
                            QStringLiteral("Desk Number")}));
    // AllDetails does not depend on what candidates use: it has 9 entries where 7 are offered.
    EXPECT_EQ(TSortOrderOptions::AllDetails(FOSCE, FGlobals->ExamSettings()).size(), 9);
}

TEST_P(SortOrderOptions, DefaultsThenARoundTripThatKeepsTheSectionsOtherKeys)
{
    // Given by hand, so Read needs no candidate rows here.
    const QStringList offered = {QStringLiteral("Candidate Number"), QStringLiteral("Exam Room")};
    TSortOrderOptions defaults;
    defaults.Read(*FGlobals->ExamIni(), offered);
    EXPECT_EQ(defaults.SortOrder, cstNumber);
    EXPECT_EQ(defaults.Style, rsScore);
    // Read makes one entry for each offered detail, unticked when nothing is stored.
    ASSERT_EQ(defaults.Details.size(), 2);
    EXPECT_FALSE(defaults.Details[0].Shown);
    EXPECT_FALSE(defaults.StationStats);
    EXPECT_TRUE(defaults.ShadedInteractive);

    TDatabaseIniFile& ini = *FGlobals->ExamIni();
    ini.WriteString(TSortOrderOptions::Section(), QStringLiteral("Field Names"), QStringLiteral("1"));
    // Stored as ticked before the write, so that the false expected at the end can only come from
    // Write.
    ini.WriteBool(TSortOrderOptions::Section(), QStringLiteral("Centre"), true);
    TSortOrderOptions chosen;
    chosen.SortOrder = cstName;
    chosen.Style = rsScore;
    // Centre is missing from the chosen details but present in the AllDetails list passed to
    // Write, and so it is written as false.
    chosen.Details = {{QStringLiteral("Candidate Number"), false}, {QStringLiteral("Exam Room"), true}};
    chosen.StationStats = true;
    chosen.ShadedInteractive = false;
    chosen.Write(ini, TSortOrderOptions::AllDetails(FOSCE, FGlobals->ExamSettings()));
    // Passes the settings through SetExamGlobals and GetExamGlobals, then takes the ini anew, so
    // the checks do not rest on the reference used for writing.
    FGlobals->SetExamGlobals(SortExamNo);

    FGlobals->GetExamGlobals(SortExamNo, {}, true);
    const TDatabaseIniFile& read = *FGlobals->ExamIni();
    TSortOrderOptions back;
    back.Read(read, offered);
    EXPECT_EQ(back.SortOrder, cstName);
    EXPECT_EQ(back.Style, rsScore);
    EXPECT_FALSE(back.Details[0].Shown);
    EXPECT_TRUE(back.Details[1].Shown);
    EXPECT_TRUE(back.StationStats);
    EXPECT_FALSE(back.ShadedInteractive);
    // Write must touch its own keys alone; clearing the whole section would lose this one.
    EXPECT_EQ(read.ReadString(TSortOrderOptions::Section(), QStringLiteral("Field Names"), QString()),
              QStringLiteral("1"))
        << "a key of the candidate list's options stays";
    // The fallback is true, so a missing key would fail here: the false has to be stored.
    EXPECT_FALSE(read.ReadBool(TSortOrderOptions::Section(), QStringLiteral("Centre"), true))
        << "a detail not offered now is written unticked";
}

TEST_P(SortOrderOptions, StatisticsOnlyForTheScoreStyleAndStoredNonsenseReadsAsDefault)
{
    TDatabaseIniFile& ini = *FGlobals->ExamIni();
    TSortOrderOptions chosen;
    chosen.Style = rsMedian;
    // Asks for statistics together with the median style; after the round trip the style is kept
    // and the statistics are off.
    chosen.StationStats = true;
    chosen.Write(ini, {});
    TSortOrderOptions back;
    back.Read(ini, {});
    EXPECT_EQ(back.Style, rsMedian);
    EXPECT_FALSE(back.StationStats);

    // Both numbers lie outside their enumerations, one above and one below, to try both ends of
    // the range check.
    ini.WriteInteger(TSortOrderOptions::Section(), QStringLiteral("Sort Order"), 9);
    ini.WriteInteger(TSortOrderOptions::Section(), QStringLiteral("ReportStyle"), -2);
    // Reuses the object that holds rsMedian, so the default style below shows that Read replaces a
    // bad value and does not keep the old one.
    back.Read(ini, {});
    EXPECT_EQ(back.SortOrder, cstNumber);
    EXPECT_EQ(back.Style, rsScore);
}

// Must name the same fixture as the TEST_P tests, which do not run until they are instantiated.
VT_INSTANTIATE_DIALECT_TESTS(SortOrderOptions);
