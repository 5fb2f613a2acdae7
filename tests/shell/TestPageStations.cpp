/*
 * Runs CreatePageStations against a real database and checks the rows it leaves in osce, osceit
 * and osceresp. The fixture builds the examination and its sheet in memory, then opens a station
 * table for the same examination number; a test makes the call and reads the outcome back through
 * SQL. The table is handed to the call, so it must be open before the test body starts, and it is
 * released before the base fixture tears down.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "platform/sql/SqlExec.h"
#include "data/twExamTable.h"
#include "model/OSCE.h"
#include "model/PageDef.h"
#include "model/PageDefs.h"
#include "model/SheetArea.h"
#include "model/SheetDef.h"
#include "shell/StationCreation.h"
#include "tests/model/ModelDatabaseFixture.h"
#include "tests/model/ModelSessionFixture.h"

using namespace Qt::StringLiterals;

namespace
{
    // A new examination 12 on a pre-printed sheet of four pages (the general page and three station pages) with
    // two response areas, a grade area and a response area without a box.
    class PageStations : public TModelSessionTest
    {
    protected:
        void SetUpDatabase() override
        {
            // The base class goes first because the lines below use FGlobals, which this class
            // does not create itself.
            TModelSessionTest::SetUpDatabase();
            FExam = std::make_unique<TOSCE>(FGlobals.get());
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
            FExam->fExamNo = 12;
            FExam->fStyle = osOSCE;
            FExam->fSheetDef = std::make_unique<TSheetDef>();
            TSheetDef& sheet = *FExam->fSheetDef;
            sheet.fPrePrinted = true;
            AddArea(akResponse, 1, {100, 100, 200, 120});
            AddArea(akResponse, 2, {100, 130, 200, 150});
            AddArea(akGrade, 3, {100, 160, 200, 180});
            // An all-zero box counts as no box. The first test expects 9 responses for 3 stations,
            // so 3 of the 4 areas give one each and this one gives none.
            AddArea(akResponse, 4, {0, 0, 0, 0});
            const char* const titles[] = {"General", "History", "Examination", "Counselling"};
            for (int number = 0; number < 4; ++number) {
                // Page numbers start at 0, so "General" is page 0 and gets no station, while pages
                // 1 to 3 become stations 1 to 3.
                auto page = std::make_unique<TPageDef>(-1, number);
                page->fTitle = QString::fromLatin1(titles[number]);
                page->fStyle = number == 3 ? ossRolePlay : ossInteractive;
                sheet.PageDefs().Add(std::move(page));
            }
            TPageDef& history = *sheet.PageDefs().Items(1);
            // The prefix "2___" ties an entry to response 2: it gets the scores 5 and 6 with the
            // texts Low and High, while the bare entries form the scale for response 1. Scores and
            // texts are matched by position, so both lists need the same prefixes in the same
            // order.
            history.fScoreList = {u"0"_s, u"1"_s, u"2"_s, u"2___5"_s, u"2___6"_s};
            history.fScoreText = {u"No"_s, u"Partly"_s, u"Yes"_s, u"2___Low"_s, u"2___High"_s};
            history.fGradeList = {u"1"_s, u"2"_s};
            history.fGradeText = {u"Fail"_s, u"Pass"_s};
            FTable = std::make_unique<TtwExamTable>(12);
            FTable->SetTableName(u"osce"_s);
            FTable->Open();
        }

        void TearDown() override
        {
            // Released here because a member would otherwise live on until the fixture's
            // destructor, after the base class has torn down.
            FTable.reset();
            TModelSessionTest::TearDown();
        }

        void AddArea(TAreaKind kind, int response, const TSheetRect& box)
        {
            auto area = std::make_unique<TSheetArea>();
            area->fAreaKind = kind;
            area->fPerson = ptAll;
            area->fRect = {60, 50, 780, 90};
            area->fRespRect = box;
            area->fResponseNo = response;
            area->fName = u"Area"_s;
            FExam->fSheetDef->AddArea(std::move(area));
        }

        QVariant Scalar(const QString& sql, const QVariantList& values = {})
        {
            return SqlScalar(Db(), sql, values);
        }

        QStringList Rows(const QString& sql)
        {
            QStringList rows;
            QSqlQuery query = ExecSql(Db(), sql);
            while (query.next()) {
                // Reads exactly three columns, so a query passed in must select three.
                rows << query.value(0).toString() + u'|' + query.value(1).toString() + u'|' + query.value(2).toString();
            }
            return rows;
        }

        std::unique_ptr<TOSCE> FExam;
        std::unique_ptr<TtwExamTable> FTable;
    };

    TEST_P(PageStations, EachStationPageGivesAStationWithTheSheetsResponses)
    {
        EXPECT_EQ(CreatePageStations(*FTable, *FExam, u"Station"_s, u"ann"_s), (QList<int> {1, 2, 3}));
        EXPECT_EQ(Rows(u"SELECT qnnumber, shorttitle, title FROM osce WHERE examno = 12 ORDER BY qnnumber"_s),
                  (QStringList {u"1|Station 1|History"_s, u"2|Station 2|Examination"_s, u"3|Station 3|Counselling"_s}));
        EXPECT_EQ(Scalar(u"SELECT stnstyle FROM osce WHERE examno = 12 AND qnnumber = 3"_s).toInt(), int(ossRolePlay));
        EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM osceit WHERE examno = 12"_s).toInt(), 3);
        // Three stations times the three areas that have a box.
        EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM osceresp WHERE examno = 12"_s).toInt(), 9);
        // Page 1's own scale for its response 2, its response scale for response 1 and its grades for the grade.
        const QStringList history = Rows(
            u"SELECT firstresp, scorelist, textlist FROM osceresp WHERE examno = 12 AND qnnumber = 1 ORDER BY firstresp"_s);
        ASSERT_EQ(history.size(), 3);
        EXPECT_TRUE(history.at(0).startsWith(u"1|0,1,2|No,Partly,Yes"_s)) << history.at(0).toStdString();
        EXPECT_TRUE(history.at(1).startsWith(u"2|5,6|Low,High"_s)) << history.at(1).toStdString();
        EXPECT_TRUE(history.at(2).startsWith(u"3|1,2|Fail,Pass"_s)) << history.at(2).toStdString();
        EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM osceresp WHERE examno = 12 AND kind = ?"_s, {int(rtGrade)}).toInt(), 3);
    }

    TEST_P(PageStations, ASheetThatIsNotPrePrintedGivesNone)
    {
        FExam->fSheetDef->fPrePrinted = false;
        EXPECT_TRUE(CreatePageStations(*FTable, *FExam, u"Station"_s, u"ann"_s).isEmpty());
        // Counts without an examination number, so a station written under another examination
        // would be noticed too.
        EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM osce"_s).toInt(), 0);
    }

    VT_INSTANTIATE_DIALECT_TESTS(PageStations);
} // namespace
