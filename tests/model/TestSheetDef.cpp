/*
 * Takes TSheetDef and TClientDef through storage, default layout and the search for the area under
 * a point. The database tests save a definition through an open table on sheets, whose row gives
 * the id, while areas, pages, extra fields and custom reports go into tables of their own under
 * that sheet id. Reload() then builds a new definition from the row, with its details at once or
 * on first use. FillClient() supplies the content for several of these tests, and their row counts
 * depend on it. The remaining tests work in memory, on the areas of a definition, on lists of
 * definitions and on the columns and values made from a client's extra fields.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/twTable.h"
#include "model/ClientDefs.h"
#include "model/ClientExtraFieldSource.h"
#include "model/SheetDefs.h"
#include "model/SqlTextCipher.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    // Sets neither area id nor sheet id; both come with the save of the definition that takes the
    // area over.
    std::unique_ptr<TSheetArea> MakeArea(TAreaKind kind, TPersonType person, const TSheetRect& rect)
    {
        auto area = std::make_unique<TSheetArea>();
        area->fAreaKind = kind;
        area->fPerson = person;
        area->fRect = rect;
        area->fName = QStringLiteral("Area");
        return area;
    }

    // A client definition with something in every part.
    void FillClient(TClientDef& client)
    {
        client.fFileName = QStringLiteral("osce-a4");
        client.fDescription = QStringLiteral("OSCE on A4");
        client.fTitle = QStringLiteral("Station sheet");
        client.fName = QStringLiteral("Name");
        // Entries with spaces and commas, here and in fScoreText, make sure that storing a list
        // does not split it at these characters.
        client.fDecode = {QStringLiteral("P 1 2"), QStringLiteral("R 3, 4")};
        client.fSize = twsLetter;
        client.fStatus = ssHidden;
        client.fPageRect = {40, 45, 50, 55};
        client.fOMRPos = 1050;
        client.fOverprint = {1, 2, 3, 4, 5, 6, 7, 5, 16, 10, msLozenge, true, 6, 7};
        client.fDocCode = 12;
        client.fSheetIDLength = 4;
        client.fCandNoLength = 6;
        client.fExaminerNoLength = 3;
        client.fStationNoLength = 2;
        client.fNoOfColumns = 5;
        client.fColumnWidth = 100;
        client.fNoOfQuestions = 30;
        client.fNoOfSpecials = 2;
        client.fResponsesOnly = true;
        client.fDecodeList = QStringLiteral("ABCDE");
        client.fScoreList = {QStringLiteral("0"), QStringLiteral("1.5")};
        client.fScoreText = {QStringLiteral("Not done"), QStringLiteral("Done, well")};
        client.fGradeList = {QStringLiteral("1")};
        client.fGradeText = {QStringLiteral("Pass")};
        client.fPrePrinted = true;
        client.fSQL = {QStringLiteral("SELECT *"), QStringLiteral("FROM cands")};
        client.fSpecialTitle = QStringLiteral("Specials");
        client.fSpecialList = {QStringLiteral("Absent"), QStringLiteral("Late")};
        client.fExamStyle = osOSCE;
        client.fStyle = QStringLiteral("OSCE");
        client.fStationHeader = true;
        client.fFeedbackReport = true;
        // Two areas, but one each of page, extra field and custom report. The tests that count
        // rows expect exactly these numbers.
        client.AddArea(MakeArea(akResponse, ptAll, {60, 50, 780, 90}));
        client.AddArea(MakeArea(akGrade, ptExaminer, {60, 90, 780, 130}));
        auto page = std::make_unique<TPageDef>(-1, 0);
        page->fTitle = QStringLiteral("General");
        client.PageDefs().Add(std::move(page));
        // AddField returns the new field by reference, so its type can be set in the same
        // statement.
        client.ExtraFields().AddField(QStringLiteral("Year")).fFieldType = TExtraField::IntegerFieldType;
        auto report = std::make_unique<TCustomReport>();
        report->fName = QStringLiteral("Registry export");
        report->fCustomType = ctExport;
        client.CustomReports().Add(std::move(report));
    }

    class SheetDefRows : public TModelDatabaseTest
    {
    protected:
        // Each call opens a table object of its own, so reading back does not disturb the position
        // or state of the one used for saving.
        std::unique_ptr<TtwTable> Sheets()
        {
            auto sheets = std::make_unique<TtwTable>();
            sheets->SetDatabaseName(Db().connectionName());
            sheets->SetTableName(QStringLiteral("sheets"));
            sheets->Open();
            return sheets;
        }

        // TDef decides which class reads the row. Passing only sloFields leaves the details to be
        // fetched later.
        template <class TDef> std::unique_ptr<TDef> Reload(int id, TSheetLoadOptions options = {sloFields, sloDetails})
        {
            // This table object is gone when the function returns, so a definition that fetches
            // its details later has to do so without it.
            auto sheets = Sheets();
            // A missing row is only recorded as a failure here; the load below still runs.
            EXPECT_TRUE(sheets->Locate(QStringLiteral("id"), id));
            auto definition = std::make_unique<TDef>(QString(), QStringLiteral("Item"));
            definition->LoadFromDatabase(sheets.get(), options);
            return definition;
        }

        // Rows of sheets are found by their own id, rows of the other tables by the sheet they
        // belong to. The table and column names go into the text because a placeholder can stand
        // for a value only, while the id is bound.
        int Count(const QString& table, int sheetId)
        {
            const QString key = table == QStringLiteral("sheets") ? QStringLiteral("id") : QStringLiteral("sheetid");
            return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, key), {sheetId}).toInt();
        }
    };

    TEST_P(SheetDefRows, AClientDefinitionRoundTripsWithEveryPart)
    {
        TClientDef client(Db().connectionName(), QStringLiteral("Item"));
        FillClient(client);
        auto sheets = Sheets();
        // Saving the fields alone still saves every part of a client definition.
        client.SaveToDatabase(*sheets, {ssoFields});
        ASSERT_GT(client.fSheetID, 0);
        // Works without a condition because this definition is the only row in the table.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT filetype FROM sheets")).toInt(), dfClient);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT style FROM sheets")).toInt(), osOSCE);
        for (const char* table : {"areas", "pages", "extrafields", "customreports"}) {
            // The first letter singles out areas, the one table here that gets two rows.
            EXPECT_EQ(Count(QString::fromLatin1(table), client.fSheetID), table[0] == 'a' ? 2 : 1) << table;
        }

        auto read = Reload<TClientDef>(client.fSheetID);
        // Compared both ways, so that neither side may ignore a difference the other would report.
        EXPECT_TRUE(read->Compare(client));
        EXPECT_TRUE(client.Compare(*read));
        EXPECT_EQ(read->fSQL, client.fSQL);
        EXPECT_EQ(read->fStyle, QStringLiteral("OSCE"));
        EXPECT_TRUE(read->fExaminerSheet);
        EXPECT_FALSE(read->fRolePlayerSheet);
        EXPECT_TRUE(read->SupportsScoring(ptExaminer));
        EXPECT_FALSE(read->SupportsScoring(ptRolePlayer));
        EXPECT_FALSE(read->SupportsScoring(ptCandidate));
        // The array is indexed by area kind, and FillClient adds a single akGrade area.
        EXPECT_EQ(read->AreaCount()[akGrade], 1);
        EXPECT_EQ(read->PageDefs().Items(0)->fTitle, QStringLiteral("General"));

        TClientDef copy;
        copy.Assign(*read);
        EXPECT_TRUE(copy.Compare(*read));
        // Changes the copy alone. If Assign shared the reports instead of copying them, both
        // definitions would change and still compare equal.
        copy.CustomReports().Items(0)->fName = QStringLiteral("Other");
        EXPECT_FALSE(copy.Compare(*read));

        // A sheet definition is no client definition: neither copies nor compares equal.
        TSheetDef sheet;
        sheet.Assign(*read);
        EXPECT_FALSE(read->Compare(sheet));
        TClientDef untouched;
        untouched.Assign(sheet);
        EXPECT_EQ(untouched.fFileName, QString());
    }

    TEST_P(SheetDefRows, DetailsAreFetchedOnceOnFirstUse)
    {
        TSheetDef sheet(Db().connectionName());
        sheet.fFileName = QStringLiteral("plain");
        sheet.PageDefs().Add(std::make_unique<TPageDef>());
        auto sheets = Sheets();
        // The pages are requested along with the fields, so that there is a detail row to fetch
        // later.
        sheet.SaveToDatabase(*sheets, {ssoFields, ssoPages});

        auto read = Reload<TSheetDef>(sheet.fSheetID, {sloFields});
        // Has to be checked before PageDefs() is called, since that call fetches the details and
        // sets the flag.
        EXPECT_FALSE(read->LoadOptions().Contains(sloDetails));
        EXPECT_EQ(read->PageDefs().Count(), 1);
        EXPECT_TRUE(read->LoadOptions().Contains(sloDetails));
        // With the stored rows gone, a second fetch would return no pages. The count of 1 that
        // follows can only come from memory.
        Exec(QStringLiteral("DELETE FROM pages"));
        EXPECT_EQ(read->PageDefs().Count(), 1);
        EXPECT_EQ(read->ExtraFields().Count(), 0);
    }

    TEST_P(SheetDefRows, SavedTwiceKeepsOneId)
    {
        // Takes id 7, so the new definition must get 8.
        Exec(QStringLiteral("INSERT INTO sheets (id, filetype, filename) VALUES (7, 1, 'other')"));
        TSheetDef sheet(Db().connectionName());
        sheet.fFileName = QStringLiteral("plain");
        auto sheets = Sheets();
        sheet.SaveToDatabase(*sheets, {ssoFields});
        EXPECT_EQ(sheet.fSheetID, 8);
        sheet.fTitle = QStringLiteral("Changed");
        // fSheetID is set by now, so this save has to update row 8. Appending instead would give a
        // third row and a new id.
        sheet.SaveToDatabase(*sheets, {ssoFields});
        EXPECT_EQ(sheet.fSheetID, 8);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 2);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT title FROM sheets WHERE id = 8")).toString(),
                  QStringLiteral("Changed"));
        EXPECT_EQ(Scalar(QStringLiteral("SELECT filetype FROM sheets WHERE id = 8")).toInt(), dfSheet);
    }

    TEST_P(SheetDefRows, ASaveFailingMidwayLeavesTheStoredDefinitionWhole)
    {
        TClientDef client(Db().connectionName(), QStringLiteral("Item"));
        FillClient(client);
        auto sheets = Sheets();
        client.SaveToDatabase(*sheets, {ssoFields});

        // Changes the row itself, the areas and the extra fields, so that each of them has
        // something to undo when the save fails.
        client.fTitle = QStringLiteral("Changed");
        client.AddArea(MakeArea(akFooter, ptAll, {60, 900, 780, 950}));
        client.ExtraFields().AddField(QStringLiteral("Group"));
        // The custom reports go last: without their table the save fails after the row and the other details.
        Exec(QStringLiteral("ALTER TABLE customreports RENAME TO customreports_away"));
        // Not fatal, so the table gets its name back below even if nothing is thrown.
        EXPECT_ANY_THROW(client.SaveToDatabase(*sheets, {ssoFields}));
        Exec(QStringLiteral("ALTER TABLE customreports_away RENAME TO customreports"));

        // The title, the two areas and the single extra field are those of the first save.
        // Whatever the failed save had written before it reached the reports must have been taken
        // back.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT title FROM sheets")).toString(), QStringLiteral("Station sheet"));
        EXPECT_EQ(Count(QStringLiteral("areas"), client.fSheetID), 2);
        EXPECT_EQ(Count(QStringLiteral("extrafields"), client.fSheetID), 1);
        // The table must have left edit mode as well, because the retry below uses the same
        // object.
        EXPECT_EQ(sheets->State(), dsBrowse);

        // Tried again it stores everything.
        client.SaveToDatabase(*sheets, {ssoFields});
        // The failed save did not touch the definition in memory, so the retry stores all its
        // changes: 2 + 1 areas and 1 + 1 extra fields.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT title FROM sheets")).toString(), QStringLiteral("Changed"));
        EXPECT_EQ(Count(QStringLiteral("areas"), client.fSheetID), 3);
        EXPECT_EQ(Count(QStringLiteral("extrafields"), client.fSheetID), 2);
    }

    TEST_P(SheetDefRows, DeleteTakesOnlyTheDefinitionsRows)
    {
        auto sheets = Sheets();
        TClientDef first(Db().connectionName());
        FillClient(first);
        // Even an empty set of options stores every part of a client definition, as the counts for
        // the second one show below.
        first.SaveToDatabase(*sheets, {});
        TClientDef second(Db().connectionName());
        FillClient(second);
        second.fFileName = QStringLiteral("second");
        second.SaveToDatabase(*sheets, {});

        // An id of 0 belongs to no definition and must delete nothing.
        TSheetDef::DeleteSheet(Db().connectionName(), 0);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM sheets")).toInt(), 2);
        // Kept aside because Delete() resets fSheetID to -1, and the counts below need the old id.
        const int firstId = first.fSheetID;
        first.Delete();
        EXPECT_EQ(first.fSheetID, -1);
        for (const char* table : {"sheets", "areas", "pages", "extrafields", "customreports"}) {
            EXPECT_EQ(Count(QString::fromLatin1(table), firstId), 0) << table;
            // Both definitions have rows in each of these tables, so a delete that forgot the
            // sheet id would show up here.
            EXPECT_GT(Count(QString::fromLatin1(table), second.fSheetID), 0) << table;
        }
    }

    TEST_P(SheetDefRows, FindLocatesByTypeAndName)
    {
        auto sheets = Sheets();
        TSheetDef sheet(Db().connectionName());
        sheet.fFileName = QStringLiteral("Plain");
        // Nothing is stored yet, so the search reports false.
        EXPECT_FALSE(sheet.Find(*sheets));
        sheet.SaveToDatabase(*sheets, {ssoFields});
        const int id = sheet.fSheetID;
        // Knows only the file name; Find() must fill in the id from the row it locates.
        TSheetDef named;
        named.fFileName = QStringLiteral("Plain");
        EXPECT_TRUE(named.Find(*sheets));
        EXPECT_EQ(named.fSheetID, id);
        // Has the same name as the stored row, but that row is a plain sheet. The type is part of
        // the search, so the client definition finds nothing.
        TClientDef client;
        client.fFileName = QStringLiteral("Plain");
        EXPECT_FALSE(client.Find(*sheets));
    }

    TEST_P(SheetDefRows, TheSqlTextFile)
    {
        TSheetDef sheet;
        sheet.fSQL = {QStringLiteral("SELECT candname FROM cands")};
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("sql.txt"));
        sheet.SaveToFile(fileName);
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file holds the enciphered text, not the plain statement, so the expected bytes go
        // through the same two functions. Reading without text mode compares the line ends exactly
        // as written.
        EXPECT_EQ(file.readAll(), SqlTextFileLines(EncipherSqlText(sheet.fSQL)));
        // SaveToFile does not create the missing directory; the failure to open the file comes out
        // as ETwError.
        EXPECT_THROW(sheet.SaveToFile(dir.filePath(QStringLiteral("missing/sql.txt"))), ETwError);
    }

    // Runs the TEST_P bodies of this fixture, which would otherwise stay without parameters and
    // not run.
    VT_INSTANTIATE_DIALECT_TESTS(SheetDefRows);

    TEST(SheetDef, DefaultWithSpecials)
    {
        TSheetDef sheet(QString(), QStringLiteral("Item"));
        sheet.CreateDefault(2, 30);
        EXPECT_EQ(sheet.fDescription, QStringLiteral("Plain A4 Paper"));
        EXPECT_EQ(sheet.fPageRect, (TSheetRect {50, 50, 50, 50}));
        // The two special areas are counted in: 30 + 2.
        EXPECT_EQ(sheet.fNoOfQuestions, 32);
        EXPECT_EQ(sheet.PageDefs().Count(), 1);
        // Two special areas, one narrow question beside them and 24 of full width below, 27 in
        // all.
        ASSERT_EQ(sheet.fSheetAreas.Count(), 2 + 1 + 24);
        const TSheetAreas& areas = sheet.fSheetAreas;
        EXPECT_EQ(areas.Items(0)->fName, QStringLiteral("Special Area 1"));
        EXPECT_EQ(areas.Items(1)->fName, QStringLiteral("Special Area 2"));
        // The special areas stand in a column on the right, each 40 high.
        EXPECT_EQ(areas.Items(1)->fRect, (TSheetRect {580, 120, 780, 160}));
        EXPECT_FALSE(areas.Items(0)->fQuestion);
        EXPECT_EQ(areas.Items(2)->fNumber, 3);
        EXPECT_EQ(areas.Items(2)->fName, QStringLiteral("Item 1"));
        // The first question fills the space left of the special areas. It ends at 575, just
        // before their column at 580, and is 80 high, as much as the two of them together.
        EXPECT_EQ(areas.Items(2)->fRect, (TSheetRect {60, 80, 575, 160}));
        EXPECT_EQ(areas.Items(3)->fNumber, 4);
        EXPECT_EQ(areas.Items(3)->fName, QStringLiteral("Item 2"));
        // From here on nothing stands to the right, so the questions reach 780 and are 40 high.
        EXPECT_EQ(areas.Items(3)->fRect, (TSheetRect {60, 160, 780, 200}));
        // The last area is the 24th of full width, so its top is 160 + 23 * 40 = 1080.
        EXPECT_EQ(areas.Items(26)->fRect.Top, 160 + 23 * 40);
        EXPECT_EQ(sheet.AreaCount()[akSpecial], 2);
        EXPECT_EQ(sheet.AreaCount()[akResponse], 25);
        EXPECT_EQ(sheet.FirstSpecialArea(), areas.Items(0));
        EXPECT_EQ(sheet.LastSpecialArea(), areas.Items(1));
        EXPECT_EQ(sheet.FirstQuestionArea(), areas.Items(2));
        EXPECT_EQ(sheet.NextSpecialArea(*areas.Items(0)), areas.Items(1));
        // There is no wrapping round: after the last special area comes null.
        EXPECT_EQ(sheet.NextSpecialArea(*areas.Items(1)), nullptr);
        // Steps over the second special area to the first question.
        EXPECT_EQ(sheet.NextArea(*areas.Items(0)), areas.Items(2));
    }

    TEST(SheetDef, DefaultWithoutSpecials)
    {
        TSheetDef sheet(QString(), QStringLiteral("Question"));
        sheet.CreateDefault(0, 30);
        // Without special areas no question has to make room, so all 26 are of the same kind.
        ASSERT_EQ(sheet.fSheetAreas.Count(), 26);
        // Full width and 40 high, where the layout with specials has a narrower and taller first
        // question.
        EXPECT_EQ(sheet.fSheetAreas.Items(0)->fRect, (TSheetRect {60, 80, 780, 120}));
        // Label and number are joined with a space, and the label is the one given to the
        // constructor.
        EXPECT_EQ(sheet.fSheetAreas.Items(25)->fName, QStringLiteral("Question 26"));
        EXPECT_EQ(sheet.LastQuestionArea(), sheet.fSheetAreas.Items(25));
        EXPECT_EQ(sheet.FirstSpecialArea(), nullptr);
    }

    // Two areas for every style and person, one below the other; a role-player area over the first; a station-style
    // area to the right.
    class PointToAreaTest : public ::testing::Test
    {
    protected:
        // The order counts, because FRolePlayer shares its rectangle with FTop and must come later
        // to win. The gap from 200 to 300 between FTop and FBottom is what the match-space test
        // points into.
        void SetUp() override
        {
            FTop = Add(ossNone, ptAll, {100, 100, 500, 200}, {400, 110, 450, 150});
            FBottom = Add(ossNone, ptAll, {100, 300, 500, 400}, {});
            FRolePlayer = Add(ossNone, ptRolePlayer, {100, 100, 500, 200}, {});
            FWritten = Add(ossWritten, ptAll, {600, 100, 700, 200}, {610, 110, 650, 150});
        }

        // The sheet takes ownership. The pointer returned is looked up by the index that Add()
        // gives back, and the tests use it only to tell which area was found.
        TSheetArea* Add(TOSCEStnStyle style, TPersonType person, const TSheetRect& rect, const TSheetRect& resp)
        {
            auto area = std::make_unique<TSheetArea>();
            area->fStyle = style;
            area->fPerson = person;
            area->fRect = rect;
            area->fRespRect = resp;
            return FSheet.fSheetAreas.Items(FSheet.fSheetAreas.Add(std::move(area)));
        }

        TSheetDef FSheet;
        // Not part of the sheet, so getting its address back shows that no area was hit.
        TSheetArea FDefault;
        TSheetArea* FTop = nullptr;
        TSheetArea* FBottom = nullptr;
        TSheetArea* FRolePlayer = nullptr;
        TSheetArea* FWritten = nullptr;
    };

    TEST_F(PointToAreaTest, LeftAndTopInsideRightAndBottomOutside)
    {
        // An area with ossNone and ptAll fits every style and person, so an interactive station
        // and a candidate still find it.
        EXPECT_EQ(FSheet.PointToArea(ossInteractive, ptCandidate, {100, 100}, false, &FDefault), FTop);
        EXPECT_EQ(FSheet.PointToArea(ossInteractive, ptCandidate, {499, 199}, false, &FDefault), FTop);
        // At x 500 the point lies on the right edge, which no longer belongs to the area; 499 was
        // the last column inside.
        EXPECT_EQ(FSheet.PointToArea(ossInteractive, ptCandidate, {500, 150}, false, &FDefault), &FDefault);
        // Here the point lies on the bottom edge. Without a default the result is null.
        EXPECT_EQ(FSheet.PointToArea(ossInteractive, ptCandidate, {150, 200}, false, nullptr), nullptr);
        // The last fitting area wins.
        EXPECT_EQ(FSheet.PointToArea(ossInteractive, ptRolePlayer, {150, 150}, false, nullptr), FRolePlayer);
        EXPECT_EQ(FSheet.PointToArea(ossWritten, ptCandidate, {650, 150}, false, nullptr), FWritten);
        // The same point as before, but FWritten is limited to written stations.
        EXPECT_EQ(FSheet.PointToArea(ossInteractive, ptCandidate, {650, 150}, false, nullptr), nullptr);
    }

    TEST_F(PointToAreaTest, MatchSpaceTakesTheAreaAboveWhenOneLiesBelow)
    {
        // Between the two areas: the one above.
        EXPECT_EQ(FSheet.PointToArea(ossInteractive, ptCandidate, {150, 250}, true, &FDefault), FTop);
        // Below the last area nothing lies below: the default.
        EXPECT_EQ(FSheet.PointToArea(ossInteractive, ptCandidate, {150, 450}, true, &FDefault), &FDefault);
        // Left of every area: the default.
        EXPECT_EQ(FSheet.PointToArea(ossInteractive, ptCandidate, {50, 250}, true, &FDefault), &FDefault);
    }

    TEST_F(PointToAreaTest, ResponseRectangles)
    {
        // The corner 400,110 is the first point inside, so the edges count as they do for whole
        // areas.
        EXPECT_EQ(FSheet.PointToRespArea(ossInteractive, ptCandidate, {400, 110}), FTop);
        // This point is still inside FTop, but on the right edge of its response rectangle. There
        // is no default to fall back on, so the result is null.
        EXPECT_EQ(FSheet.PointToRespArea(ossInteractive, ptCandidate, {450, 120}), nullptr);
        EXPECT_EQ(FSheet.PointToRespArea(ossWritten, ptCandidate, {620, 120}), FWritten);
        // An area without a response rectangle never holds a point, not even its corner at 0,0.
        EXPECT_EQ(FSheet.PointToRespArea(ossInteractive, ptCandidate, {0, 0}), nullptr);
    }

    TEST(DefinitionLists, FindAndAssignActive)
    {
        // The list takes over the definitions added to it; the pointers it hands out belong to the
        // list.
        TSheetDefs list;
        for (const auto& [name, status] :
             {std::pair {"a4", ssActive}, std::pair {"old", ssHidden}, std::pair {"a5", ssActive}}) {
            auto sheet = std::make_unique<TSheetDef>();
            sheet->fFileName = QString::fromLatin1(name);
            sheet->fStatus = status;
            // The listed text is in capitals while fFileName stays in small letters.
            list.AddObject(QString::fromLatin1(name).toUpper(), std::move(sheet));
        }
        EXPECT_EQ(list.Find(QStringLiteral("OLD")), list.Objects(1));
        EXPECT_EQ(list.Find(QStringLiteral("none")), nullptr);

        // AssignActive must replace what is already in the target, so this entry has to disappear.
        QList<TSheetDefs::TEntry> entries {{QStringLiteral("stale"), nullptr}};
        list.AssignActive(entries, QString());
        ASSERT_EQ(entries.size(), 2);
        // The hidden OLD is left out, which moves A5 up to index 1.
        EXPECT_EQ(entries.at(1).first, QStringLiteral("A5"));
        // Naming a hidden definition keeps it in the result, at its place in the list between A4
        // and A5. Letter case does not matter: "Old" matches "OLD".
        list.AssignActive(entries, QStringLiteral("Old"));
        ASSERT_EQ(entries.size(), 3);
        EXPECT_EQ(entries.at(1).first, QStringLiteral("OLD"));
        EXPECT_EQ(entries.at(1).second, list.Objects(1));
    }
} // namespace

namespace
{
    TEST(ClientExtraFieldSource, ColumnsAndValuesOfTheClientsFields)
    {
        TClientExtraFieldSource source;
        // Without a client definition there are simply no columns.
        EXPECT_TRUE(source.Columns().isEmpty());
        TClientDef client;
        client.ExtraFields().AddField(QStringLiteral("Gender"));
        client.ExtraFields().AddField(QStringLiteral("Year")).fFieldType = TExtraField::IntegerFieldType;
        // Passed by address, so the client has to stay alive while the source is in use.
        source.SetClientDef(&client);
        const QList<IExtraFieldSource::TColumn> columns = source.Columns();
        ASSERT_EQ(columns.size(), 2);
        EXPECT_EQ(columns.at(0).Name, QStringLiteral("Gender"));
        EXPECT_FALSE(columns.at(0).IsInteger);
        EXPECT_TRUE(columns.at(1).IsInteger);
        // The text holds one name=value pair per line. Names match without regard to case, so
        // "year" fills Year; Other is no field of the client and is ignored. The result has one
        // entry per column in column order, and Gender, which is not in the text, comes back
        // empty.
        EXPECT_EQ(source.Values(QStringLiteral("year=3\r\nOther=x\r\n")),
                  (QStringList {QString(), QStringLiteral("3")}));
        // The definition's own fields keep their values.
        EXPECT_EQ(client.ExtraFields().Items(1)->fValue, QString());
    }
} // namespace
