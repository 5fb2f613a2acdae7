/*
 * Loads candidates and examiners from a test database into a report's lists and checks their
 * content and order. The fixture fills both tables and opens the data module on the test
 * connection; the tests then call the report's loaders directly, without executing it. They also
 * check that loading leaves the tables as it found them, and that a failed load leaves the
 * examiner list empty.
 */
#include <gtest/gtest.h>

#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/OSCEReport.h"
#include "reporting/ReportCandList.h"
#include "tests/model/ModelDatabaseFixture.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // The using declarations make the loaders and lists public for the tests, which call them
    // directly, so DoExecute() has nothing to do.
    class TPeopleReport final : public TOSCEReport
    {
    public:
        using TOSCEReport::fCandList;
        using TOSCEReport::fExaminerList;
        using TOSCEReport::LoadCandidateList;
        using TOSCEReport::LoadExaminerList;
        using TOSCEReport::TOSCEReport;

    protected:
        void DoExecute() override {}
    };

    class ReportPeople : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();
            FGlobals = std::make_unique<TGlobals>();
            FCandData = std::make_unique<TdmOSCECandData>();
            FCandData->SetConnection(Db().connectionName());
            FCandData->SetExamNo(5);
            FOSCE.fExamNo = 5;
            // Both tables get the same three rows. The one of examination 6 must be left out, and
            // the other two sort differently by name (Adam, Zoe) and by number (N12 before N3 as
            // text), so a wrong order shows.
            for (const char* table : {"cands", "examiners"}) {
                Exec(QStringLiteral("INSERT INTO %1 (examno, candref, candno, candname) VALUES "
                                    "(5, 12, 'N12', 'Zoe'), (6, 13, 'N13', 'Other exam'), (5, 3, 'N3', 'Adam')")
                         .arg(QLatin1String(table)));
            }
        }

        void TearDown() override
        {
            // The data module works on the fixture's connection, so it goes before the base class
            // tears the database down.
            FCandData.reset();
            FGlobals.reset();
            TModelDatabaseTest::TearDown();
        }

        TestSupport::TTempHome FHome;
        std::unique_ptr<TGlobals> FGlobals;
        std::unique_ptr<TdmOSCECandData> FCandData;
        TOSCE FOSCE {nullptr};
    };

    QStringList Names(const TReportCandList& list)
    {
        QStringList names;
        for (const TReportCand* candidate : list.Items()) {
            names << candidate->fCand->fCandName;
        }
        return names;
    }
} // namespace

TEST_P(ReportPeople, CandidatesAndExaminersOfTheExaminationInTheTablesOrder)
{
    TPeopleReport report(&FOSCE, nullptr, *FGlobals);
    // The candidate window shows its table in its own order; the report reads the table's (by name).
    TtwExamTable& cands = FCandData->dsCand();
    cands.Open();
    cands.SetIndexFieldNames(QStringLiteral("candno"));
    ASSERT_TRUE(cands.Locate(QStringLiteral("candref"), 12));

    ASSERT_TRUE(report.LoadCandidateList(report.fCandList, false));
    EXPECT_EQ(Names(*report.fCandList), QStringList({QStringLiteral("Adam"), QStringLiteral("Zoe")}));
    // Index 1 is Zoe, whose reference is 12; she was inserted first but comes second by name.
    EXPECT_EQ((*report.fCandList)[1]->fCand->fCandRef, 12);
    // Loading must give the window back its own order and its current row, the one located above.
    EXPECT_EQ(cands.IndexFieldNames(), QStringLiteral("candno"));
    EXPECT_EQ(cands.FieldByName(QStringLiteral("candref")).AsInteger(), 12);

    // The examiners as report candidates, replacing the list, and as the examiner list keyed by reference.
    ASSERT_TRUE(report.LoadCandidateList(report.fCandList, true));
    EXPECT_EQ(report.fCandList->Count(), 2);
    ASSERT_TRUE(report.LoadExaminerList());
    ASSERT_EQ(report.fExaminerList.Count(), 2);
    // The key is the reference as text, so Adam is found under "3", not under his number N3.
    const int index = report.fExaminerList.IndexOf(QStringLiteral("3"));
    ASSERT_GE(index, 0);
    EXPECT_EQ(report.fExaminerList.Objects(index)->fCandName, QStringLiteral("Adam"));
    EXPECT_FALSE(FCandData->dsExaminer().Active()) << "a closed table is closed again";
}

TEST_P(ReportPeople, AFailingTableLeavesNoHalfList)
{
    TPeopleReport report(&FOSCE, nullptr, *FGlobals);
    // With the table gone the load must throw, and neither a partly filled list nor an open table
    // may remain.
    Exec(QStringLiteral("DROP TABLE examiners"));
    EXPECT_ANY_THROW(report.LoadExaminerList());
    EXPECT_EQ(report.fExaminerList.Count(), 0);
    EXPECT_FALSE(FCandData->dsExaminer().Active());
}

VT_INSTANTIATE_DIALECT_TESTS(ReportPeople);
