/*
 * Saves OSCE stations to the osce, osceit and osceresp tables, loads them back and checks that
 * nothing is lost, added or left behind. FillRowsStation builds a station in memory, SaveNew or
 * SaveOver writes it, and the tests then read raw columns through Scalar and Count or compare a
 * reloaded station with the one in memory. The stations point at the fixture's FOSCE and take some
 * values from it, so what it holds matters for both saving and loading. The osce dataset has to be
 * in append or edit state before a station is saved through it; the two save helpers see to that.
 */
#include <gtest/gtest.h>

#include <QtNumeric>

#include "foundation/Exceptions.h"
#include "data/twTable.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/OSCEStationRows.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    // The key the tests save and search under. Many SQL conditions below spell the examination out
    // as "examno = 3", so a change here has to be made there too.
    constexpr int ExamNo = 3;
    constexpr int StationNo = 7;
    constexpr int StationVersion = 1;

    // Wraps the text in a minimal RTF document. The text goes in unescaped and as Latin-1, so pass
    // plain words without braces, backslashes or characters beyond that set.
    QByteArray StationRtf(const QString& text)
    {
        return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + text.toLatin1()
               + QByteArray("\\par}");
    }

    void AddRowResponse(TCustomOSCEItem& item, const char* scores, const QString& text, int importance = 0)
    {
        TCustomOSCEResponse& response = item.AddResponse();
        // The response is already in the list at this point, so Count() - 1 is its own index: the
        // first one gets number 0, the second 1.
        response.CreateResponse(item.Responses().Count() - 1);
        response.fScoreList = QString::fromLatin1(scores).split(QLatin1Char(','));
        response.fText = StationRtf(text);
        response.fImportance = importance;
    }

    // Three sheets: items with responses and special responses for each person type, the five texts, a print
    // map and every own value of the row.
    void FillRowsStation(TOSCEStation& station)
    {
        station.Header().fNumber = StationNo;
        station.Header().fVersion = StationVersion;
        station.SetTitle(QStringLiteral("Abdominal examination"));
        station.Header().fQnTime = 300;
        station.fBNBankName = QStringLiteral("B9");
        station.fBNBankNumber = 44;
        station.fItemNumbering = nsLowerCase;
        station.fItemSeparator = QStringLiteral(")");
        station.fLinkedStn = true;
        // Bits 0 and 2 are set, which the printmap column shows as 5.
        station.fPrintMap = 0b101;
        station.fTestQn = true;
        station.fCategory = 2;
        station.StationDetail().fShortTitle = QStringLiteral("Abdo");
        station.StationDetail().fStnStyle = ossRolePlay;
        station.SetPassMark(12);
        // The examination's value: stored as inherit and loaded back from the examination.
        station.ScoreDetail().fQnWeightedScore = 100;
        // Standard-setting scores compare as plain numbers, so an unset one never compares equal.
        station.StationDetail().ScoreDetail().fEbelScore = 11;
        station.StationDetail().ScoreDetail().fCCTScore = 12;
        station.fFeedback = StationRtf(QStringLiteral("Well done"));
        station.fNegFeedback = StationRtf(QStringLiteral("Revise the liver"));
        const std::array<const char*, 3> names {"Candidate", "Examiner", "Role player"};
        // The person type doubles as the index into names and as the number of extra items: types
        // 0, 1 and 2 get 1, 2 and 3 items, 6 in total. With two responses an item that makes 12
        // response rows, and the specials add 3 more. The counts expected by the tests rest on
        // these figures.
        for (int p = ptCandidate; p <= ptRolePlayer; ++p) {
            const auto person = static_cast<TPersonType>(p);
            station.GetText(person) = StationRtf(QStringLiteral("%1 instructions").arg(QLatin1String(names[p])));
            for (int i = 0; i <= p; ++i) {
                TCustomOSCEItem& item = station.AddItem(person);
                item.CreateItem(i);
                item.fText = StationRtf(QStringLiteral("Item %1 of %2").arg(i).arg(p));
                AddRowResponse(item, "0,1,2", QStringLiteral("Does it"));
                AddRowResponse(item, "0,2", QStringLiteral("Explains it"));
            }
            TOSCEResponse& special = station.AddSpecial(person);
            special.CreateResponse(0);
            special.fKind = rtGrade;
            special.fScoreList = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
            special.fTextList = {QStringLiteral("Fail"), QStringLiteral("Pass"), QStringLiteral("Good")};
        }
    }

    class StationRows : public TModelDatabaseTest
    {
    protected:
        // The base set-up runs first because the INSERT needs the tables. Bank B1 is the one that
        // AddBankCopy's rows refer to.
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();
            Exec(QStringLiteral("INSERT INTO banks (filename, name) VALUES ('B1', 'Bank one')"));
            FOSCE.fExamNo = ExamNo;
        }

        // Appends a new row and saves the station through it. PartialSaveToFile is given the open
        // row and does not post it, so the Post here completes the save.
        void SaveNew(TOSCEStation& station, int level = TOSCEStation::LevelAll)
        {
            auto table = OpenTable(QStringLiteral("osce"));
            table->Append();
            station.PartialSaveToFile(table.get(), level);
            table->Post();
        }

        // Saves over the stored row; a failed save leaves the row as it was.
        void SaveOver(TOSCEStation& station, int level = TOSCEStation::LevelAll)
        {
            auto table = OpenTable(QStringLiteral("osce"));
            // A failed ASSERT_TRUE returns from this helper only, not from the calling test, which
            // would then go on with nothing saved.
            ASSERT_TRUE(station.FindQuestion(table.get(), station.Header().fNumber, station.Header().fVersion, 0));
            table->Edit();
            try {
                station.PartialSaveToFile(table.get(), level);
            } catch (...) {
                // Cancel ends the edit so that the changed fields are not posted, and the
                // exception travels on to the test that expects it.
                table->Cancel();
                throw;
            }
            table->Post();
        }

        // Loads the saved station through a dataset limited to the examination, so a bank's row
        // with the same number and version is not found instead. The dataset stays open in FTable,
        // positioned on the station, for tests that go on using it; a further Load replaces and
        // destroys it.
        std::unique_ptr<TOSCEStation> Load(int level = TOSCEStation::LevelAll)
        {
            FTable = OpenTable(QStringLiteral("osce"), QStringLiteral("examno='%1'").arg(ExamNo));
            auto station = std::make_unique<TOSCEStation>(&FOSCE);
            EXPECT_TRUE(station->FindQuestion(FTable.get(), StationNo, StationVersion, 0));
            EXPECT_TRUE(station->PartialLoadFromFile(FTable.get(), level));
            return station;
        }

        int Count(const QString& table, const QString& condition)
        {
            return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition)).toInt();
        }

        // A bank's copy of station StationNo: its row, an item and a response.
        void AddBankCopy()
        {
            Exec(QStringLiteral("INSERT INTO osce (bank, qnnumber, version, language, title) "
                                "VALUES ('B1', ?, ?, 0, 'Bank copy')"),
                 {StationNo, StationVersion});
            Exec(QStringLiteral("INSERT INTO osceit (bank, qnnumber, version, language, itemnumber) "
                                "VALUES ('B1', ?, ?, 0, 0)"),
                 {StationNo, StationVersion});
            Exec(QStringLiteral("INSERT INTO osceresp (bank, qnnumber, version, language, itemnumber, responseno) "
                                "VALUES ('B1', ?, ?, 0, 0, 0)"),
                 {StationNo, StationVersion});
        }

        // Outlives the stations that the tests create, as they keep working with the address they
        // are given. It has no globals behind it, hence the separate TOSCE in the test that
        // switches options.
        TOSCE FOSCE {nullptr};
        std::unique_ptr<TtwTable> FTable;
    };
} // namespace

// Checks the stored form first, then the round trip, and last that Compare and Assign reach down
// into the items.
TEST_P(StationRows, FullSaveReloadsEqual)
{
    TOSCEStation station(&FOSCE);
    FillRowsStation(station);
    SaveNew(station);

    EXPECT_EQ(Count(QStringLiteral("osceit"), QStringLiteral("examno = 3")), 1 + 2 + 3);
    // Special responses share the osceresp table with item responses and are told apart by item
    // number -1; there is one for each of the three person types.
    EXPECT_EQ(Count(QStringLiteral("osceresp"), QStringLiteral("examno = 3 AND itemnumber = -1")), 3);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT printmap FROM osce")).toInt(), 5);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT linkedstn FROM osce")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT marker FROM osce")).toString(), QStringLiteral("T"));
    // NULL is the stored form of "inherit": the station's 100 equals the examination's value and
    // so is not written as a number.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT qnweightedscore FROM osce")).isNull());

    const auto loaded = Load();
    // Compared in both directions, so a difference noticed from one side only would still show.
    EXPECT_TRUE(loaded->Compare(&station));
    EXPECT_TRUE(station.Compare(loaded.get()));
    EXPECT_EQ(loaded->fItems[ptRolePlayer].Count(), 3);
    EXPECT_EQ(loaded->fItems[ptRolePlayer][2].Responses().Count(), 2);
    EXPECT_EQ(loaded->fSpecials[ptExaminer][0].fTextList, station.fSpecials[ptExaminer][0].fTextList);
    EXPECT_EQ(loaded->fPrintMap, 0b101u);

    // A change to one field of a nested item must be enough to make the stations differ. The copy
    // is then taken from the changed station, so the 9 proves that Assign carries the items along.
    loaded->fItems[ptExaminer][1].fTopic = 9;
    EXPECT_FALSE(loaded->Compare(&station));
    TOSCEStation copy(&FOSCE);
    copy.Assign(loaded.get());
    EXPECT_TRUE(copy.Compare(loaded.get()));
    EXPECT_EQ(copy.fItems[ptExaminer][1].fTopic, 9);
}

TEST_P(StationRows, LowLevelsLeaveTheLists)
{
    TOSCEStation station(&FOSCE);
    FillRowsStation(station);
    SaveNew(station);

    // The list level brings the row's own values and the texts but neither items nor specials, so
    // these lists are empty because they were not read, not because none are stored.
    const auto listed = Load(TOSCEStation::LevelList);
    EXPECT_EQ(listed->Header().fTitle, station.Header().fTitle);
    EXPECT_EQ(listed->StationDetail().fShortTitle, QStringLiteral("Abdo"));
    EXPECT_TRUE(SameRichText(listed->GetText(ptExaminer), station.GetText(ptExaminer)));
    for (int p = 0; p < PersonTypeCount; ++p) {
        EXPECT_TRUE(listed->fItems[static_cast<std::size_t>(p)].IsEmpty());
        EXPECT_TRUE(listed->fSpecials[static_cast<std::size_t>(p)].IsEmpty());
    }

    // Level 1 writes the row only: the stored items stay although the lists were emptied.
    listed->SetTitle(QStringLiteral("Renamed"));
    // At a higher level the empty lists would be taken as the station's real content and the
    // stored rows removed. The counts stay at 6 items and 12 + 3 responses.
    SaveOver(*listed, 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT title FROM osce")).toString(), QStringLiteral("Renamed"));
    EXPECT_EQ(Count(QStringLiteral("osceit"), QStringLiteral("examno = 3")), 6);
    EXPECT_EQ(Count(QStringLiteral("osceresp"), QStringLiteral("examno = 3")), 12 + 3);
}

TEST_P(StationRows, SaveWithFewerItemsLeavesNoRowBeyondAGap)
{
    TOSCEStation station(&FOSCE);
    FillRowsStation(station);
    for (int i = 0; i < 3; ++i) {
        // FillRowsStation already gave the candidate item 0, so these become items 1, 2 and 3.
        station.AddItem(ptCandidate).CreateItem(i + 1);
    }
    SaveNew(station);
    ASSERT_EQ(Count(QStringLiteral("osceit"), QStringLiteral("language = 0")), 4);
    // Stored numbers 0, 1, 3: a walk that stops at the gap would keep item 3.
    Exec(QStringLiteral("DELETE FROM osceit WHERE language = 0 AND itemnumber = 2"));

    // The higher index goes first: deleting 2 before 3 would move the last item down to index 2
    // and leave nothing at 3. Items 0 and 1 remain.
    station.fItems[ptCandidate].Delete(3);
    station.fItems[ptCandidate].Delete(2);
    SaveOver(station);

    EXPECT_EQ(Count(QStringLiteral("osceit"), QStringLiteral("language = 0")), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MAX(itemnumber) FROM osceit WHERE language = 0")).toInt(), 1);
    // The highest stored number is now 1, and the reload confirms that the two remaining items are
    // complete.
    const auto loaded = Load();
    EXPECT_EQ(loaded->fItems[ptCandidate].Count(), 2);
    EXPECT_TRUE(loaded->Compare(&station));
}

TEST_P(StationRows, FailedSaveLeavesTheStoredStation)
{
    TOSCEStation station(&FOSCE);
    FillRowsStation(station);
    SaveNew(station);
    // Only the role player's special response is refused; inserts for the other person types are
    // accepted. The save therefore fails over one row out of many, and whatever it had replaced by
    // then has to come back.
    RefuseInserts(QStringLiteral("osceresp"), QStringLiteral("NEW.language = 2 AND NEW.itemnumber = -1"));

    station.SetTitle(QStringLiteral("Changed"));
    // One list emptied and one item text changed: either would show up in the stored rows if part
    // of the failed save remained.
    station.fItems[ptCandidate].Clear();
    station.fItems[ptExaminer][0].fText = StationRtf(QStringLiteral("Changed item"));
    EXPECT_THROW(SaveOver(station), ETwError);

    EXPECT_EQ(Scalar(QStringLiteral("SELECT title FROM osce")).toString(), QStringLiteral("Abdominal examination"));
    EXPECT_EQ(Count(QStringLiteral("osceit"), QStringLiteral("examno = 3")), 6);
    EXPECT_EQ(Count(QStringLiteral("osceresp"), QStringLiteral("examno = 3")), 15);
    // The station in memory now holds the changes, so a freshly filled one serves as the record of
    // what was first saved.
    TOSCEStation original(&FOSCE);
    FillRowsStation(original);
    EXPECT_TRUE(Load()->Compare(&original));
}

TEST_P(StationRows, ASaveWhoseRowIsGoneLeavesNoListsBehind)
{
    TOSCEStation station(&FOSCE);
    FillRowsStation(station);
    SaveNew(station);
    auto table = OpenTable(QStringLiteral("osce"));
    ASSERT_TRUE(station.FindQuestion(table.get(), StationNo, StationVersion, 0));
    // The dataset is put into edit state while the row still exists, so the save starts from a row
    // that is gone by the time it is written.
    table->Edit();
    // Another user deletes the station meanwhile: its lists must not come back without their row.
    for (const char* name : {"osceresp", "osceit", "osce"}) {
        Exec(QStringLiteral("DELETE FROM %1 WHERE examno = 3").arg(QLatin1String(name)));
    }
    // SaveStationRow takes a dataset already in edit or append state and posts it itself. On
    // failure it also ends the edit, which is why the state is back to dsBrowse without a Cancel
    // here.
    EXPECT_THROW(SaveStationRow(station, *table), ETwError);
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(Count(QStringLiteral("osceit"), QStringLiteral("examno = 3")), 0);
    EXPECT_EQ(Count(QStringLiteral("osceresp"), QStringLiteral("examno = 3")), 0);

    // The rows were deleted behind the dataset's back, so it is read again before a new row is
    // appended. No Post follows the save, because SaveStationRow does that.
    table->Refresh();
    table->Append();
    SaveStationRow(station, *table);
    EXPECT_TRUE(Load()->Compare(&station)) << "the row and its lists saved together";
}

TEST_P(StationRows, DeleteAndLoadKeepToTheExaminationCopy)
{
    TOSCEStation station(&FOSCE);
    FillRowsStation(station);
    SaveNew(station);
    // The copy has the same number, version and language as the saved station, so only the bank
    // and examination columns keep the two apart.
    AddBankCopy();

    const auto loaded = Load();
    // One item with two responses is what FillRowsStation gives the candidate; rows of the bank's
    // copy would raise these counts.
    EXPECT_EQ(loaded->fItems[ptCandidate].Count(), 1);
    EXPECT_EQ(loaded->fItems[ptCandidate][0].Responses().Count(), 2);

    // Delete works through the dataset that Load left on the station's row, and removes the items
    // and responses as well as the row.
    loaded->Delete(FTable.get());
    EXPECT_EQ(Count(QStringLiteral("osce"), QStringLiteral("examno = 3")), 0);
    EXPECT_EQ(Count(QStringLiteral("osceit"), QStringLiteral("examno = 3")), 0);
    EXPECT_EQ(Count(QStringLiteral("osceresp"), QStringLiteral("examno = 3")), 0);
    EXPECT_EQ(Count(QStringLiteral("osce"), QStringLiteral("bank = 'B1'")), 1);
    EXPECT_EQ(Count(QStringLiteral("osceit"), QStringLiteral("bank = 'B1'")), 1);
    EXPECT_EQ(Count(QStringLiteral("osceresp"), QStringLiteral("bank = 'B1'")), 1);
}

TEST_P(StationRows, LoadFromDatabaseByKey)
{
    TOSCEStation station(&FOSCE);
    FillRowsStation(station);
    SaveNew(station);

    TOSCEStation found(&FOSCE);
    // The arguments after the connection are examination, station, version, language and level.
    // Level 999 includes the lists, as the comparison below would fail without them. No dataset is
    // passed in, so the station opens one and owns it.
    EXPECT_TRUE(found.PartialLoadFromDatabase(Db().connectionName(), ExamNo, StationNo, StationVersion, 0, 999));
    EXPECT_TRUE(found.OwnsTable());
    EXPECT_TRUE(found.Compare(&station));

    TOSCEStation missing(&FOSCE);
    // A key without a row gives false, not an exception. Station and examination number are each
    // wrong in turn, so both are shown to take part in the search.
    EXPECT_FALSE(missing.PartialLoadFromDatabase(Db().connectionName(), ExamNo, StationNo + 1, StationVersion, 0, 999));
    EXPECT_FALSE(missing.PartialLoadFromDatabase(Db().connectionName(), ExamNo + 1, StationNo, StationVersion, 0, 999));
}

// The station's own marks never inherit: one equal to the examination's record is stored and reloads as its
// own, and NULL stays NaN.
TEST_P(StationRows, OwnMarksEqualToTheExaminationsAreKept)
{
    // The pass mark equals the 12 set by FillRowsStation, while the bonus marks have no
    // counterpart in the station. An inheriting load would turn the missing bonus into 2.
    FOSCE.ScoreDetail().fPassMark = 12;
    FOSCE.ScoreDetail().fBonusMarks = 2;
    TOSCEStation station(&FOSCE);
    FillRowsStation(station);
    SaveNew(station);

    EXPECT_EQ(Scalar(QStringLiteral("SELECT passmark FROM osce")).toFloat(), 12.0f);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT bonusmarks FROM osce")).isNull());
    const auto loaded = Load();
    EXPECT_EQ(loaded->StationDetail().ScoreDetail().fPassMark, 12.0f);
    // NaN is unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(qIsNaN(loaded->StationDetail().ScoreDetail().fBonusMarks));
}

TEST_P(StationRows, StoredFlagsAndPrintMapRead)
{
    TOSCEStation station(&FOSCE);
    FillRowsStation(station);
    station.fLinkedStn = false;
    SaveNew(station);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT linkedstn FROM osce")).toString(), QStringLiteral("N"));
    // Values that a save does not write itself: 'Y' instead of 'T' for the marker, a lower-case
    // 'y', and a negative map. Loading has to accept them all the same.
    Exec(QStringLiteral("UPDATE osce SET marker = 'Y', linkedstn = 'y', printmap = -1"));

    const auto loaded = Load();
    EXPECT_TRUE(loaded->fTestQn);
    EXPECT_TRUE(loaded->fLinkedStn);
    EXPECT_EQ(loaded->fPrintMap, 0xFFFFFFFFu) << "a negative stored map sets 16 to 32 as well";
    // Saving brings the marker back to 'T', while the map with its 32 bits set goes back into the
    // column as -1.
    SaveOver(*loaded);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT marker FROM osce")).toString(), QStringLiteral("T"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT printmap FROM osce")).toInt(), -1);
}

TEST_P(StationRows, APrintMapTheColumnCannotHoldIsRefusedBeforeSaving)
{
    TOSCEStation station(&FOSCE);
    FillRowsStation(station);
    SaveNew(station);

    const struct
    {
        quint32 Map;
        // The column holds a signed 16-bit number, so a map fits when its bits 15 to 31 are all
        // equal. 0x7FFF is 32767 and 0xFFFF8000 is -32768, the two limits; 0x8000 would be 32768,
        // one too many. The order matters: 0xFFFFFFFF is the last map saved, so the refused ones
        // after it must find -1 still stored.
        bool Fits;
    } maps[] = {{0x7FFF, true}, {0xFFFF8000, true}, {0xFFFFFFFF, true}, {0x8000, false}, {0x10000, false}};

    for (const auto& map : maps) {
        SCOPED_TRACE(map.Map);
        station.fPrintMap = map.Map;
        if (map.Fits) {
            SaveOver(station);
            // For the negative maps the upper 16 bits are already set, so the OR changes nothing
            // and each map is expected back exactly as it was saved.
            EXPECT_EQ(Load()->fPrintMap, map.Map == 0x7FFF ? map.Map : (map.Map | 0xFFFF0000u));
        } else {
            // Caught by hand because the message is checked too: it has to name the print map, not
            // just report some database error.
            try {
                SaveOver(station);
                ADD_FAILURE() << "saved";
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("print map"))) << e.Message().toStdString();
            }
            EXPECT_EQ(Scalar(QStringLiteral("SELECT printmap FROM osce")).toInt(), -1) << "the stored row is kept";
        }
    }
}

// A full save shares the whole station's maximum out over every person's grouped responses, disabled ones
// included; a load rescales each person's items on its own.
TEST_P(StationRows, FullSaveSharesTheMaximumOverThePersonTypes)
{
    TOSCEStation station(&FOSCE);
    station.Header().fNumber = StationNo;
    station.Header().fVersion = StationVersion;
    // A response's importance counts from 1, so 1 means Core and 2 means Extra. Their weights 2
    // and 1 split a maximum of 30 into 20 and 10.
    station.ScoreDetail().fImportanceText = {QStringLiteral("Core"), QStringLiteral("Extra")};
    station.ScoreDetail().fImportanceScore = {QStringLiteral("2"), QStringLiteral("1")};
    TCustomOSCEItem& candidate = station.AddItem(ptCandidate);
    AddRowResponse(candidate, "0,10", QStringLiteral("a"), 1);
    AddRowResponse(candidate, "0,10", QStringLiteral("b"), 1);
    AddRowResponse(candidate, "0,10", QStringLiteral("c"), 2);
    AddRowResponse(candidate, "0,10", QStringLiteral("d"), 1);
    // Response d stays in the Core group although it is disabled, so the group's 20 is divided by
    // three, not by two.
    candidate.Responses()[3].fScoring = orsDisabled;
    TCustomOSCEItem& examiner = station.AddItem(ptExaminer);
    AddRowResponse(examiner, "0,10", QStringLiteral("e"), 1);
    AddRowResponse(examiner, "0,10", QStringLiteral("f"), 2);
    station.SetMaxScore(30);
    ASSERT_FLOAT_EQ(station.MaxScore(), 30);
    SaveNew(station);

    // Each person has a single item and no specials here, so person type, stored as language, and
    // response number are enough to pick one row.
    const auto stored = [this](int language, int responseNo) {
        return Scalar(QStringLiteral("SELECT scorelist FROM osceresp WHERE language = ? AND responseno = ?"),
                      {language, responseNo})
            .toString();
    };
    // Core 20 over three candidate responses, Extra 10 over one; for the examiner 20 and 10.
    EXPECT_EQ(stored(0, 0), QStringLiteral("0.0000,6.6667"));
    EXPECT_EQ(stored(0, 2), QStringLiteral("0.0000,10.0000"));
    EXPECT_EQ(stored(0, 3), QStringLiteral("0.0000,6.6667"));
    EXPECT_EQ(stored(1, 0), QStringLiteral("0.0000,20.0000"));
    EXPECT_EQ(stored(1, 1), QStringLiteral("0.0000,10.0000"));

    // Weights adding up to 0 share nothing: the lists stay as they are.
    station.ScoreDetail().fImportanceScore = {QStringLiteral("0"), QStringLiteral("0")};
    // An unscaled list is saved as it is written, "0,4"; a rescaled one would come back with four
    // decimals as in the checks above.
    station.fItems[ptExaminer][0].Responses()[0].fScoreList = {QStringLiteral("0"), QStringLiteral("4")};
    SaveOver(station);
    EXPECT_EQ(stored(1, 0), QStringLiteral("0,4"));
}

TEST_P(StationRows, ExaminationLoadsItsStationsAndSumsTheirMaxima)
{
    TOSCEStation first(&FOSCE);
    FillRowsStation(first);
    SaveNew(first);
    TOSCEStation header(&FOSCE);
    FillRowsStation(header);
    header.Header().fNumber = StationNo + 1;
    header.StationDetail().fStnStyle = ossHeader;
    SaveNew(header);

    auto table = OpenTable(QStringLiteral("osce"));
    // Sorted by number, the last row is station 8. Loading the stations moves through the dataset,
    // so standing on the last row shows that the position is restored.
    table->SetIndexFieldNames(QStringLiteral("qnnumber"));
    table->Last();
    EXPECT_EQ(FOSCE.LoadStations(*table), 2);
    EXPECT_TRUE(FOSCE.StationHeader());
    EXPECT_EQ(FOSCE.Stations()[0]->Header().fNumber, StationNo);
    EXPECT_TRUE(FOSCE.Stations()[0]->fItems[ptCandidate].IsEmpty()) << "listed without items";
    EXPECT_EQ(table->FieldByName(QStringLiteral("qnnumber")).AsInteger(), StationNo + 1) << "back on its row";
    table->Close();
    EXPECT_EQ(FOSCE.LoadStations(*table), 2);
    EXPECT_FALSE(table->Active()) << "a closed dataset is closed again";

    // Each station's maximum is what its candidate item gives: 2 + 2.
    TGlobals globals;
    // This examination needs globals for the AutoExamMaxScore option. It shares only the number
    // with FOSCE and is given no stations, so the sum below comes from the saved rows.
    TOSCE exam(&globals);
    exam.fExamNo = FOSCE.fExamNo;
    // Without the automatic maximum, the examination reports what was stored: 0 at first, then the
    // 8 that is set.
    globals.Options().AutoExamMaxScore = false;
    EXPECT_FLOAT_EQ(exam.MaxScore(), 0);
    exam.SetMaxScore(8);
    EXPECT_FLOAT_EQ(exam.StoredMaxScore(), 8);
    globals.Options().AutoExamMaxScore = true;
    exam.SetMaxScore(8);
    // The 8 equals the sum of the two stations, 4 each, and is therefore stored as 0, which stands
    // for automatic. MaxScore then works the sum out again, header station included.
    EXPECT_FLOAT_EQ(exam.StoredMaxScore(), 0) << "the stations' sum is stored as automatic";
    EXPECT_FLOAT_EQ(exam.MaxScore(), 4 + 4);
}

// A TEST_P body runs only through an instantiation, so this line is what makes the tests above
// run.
VT_INSTANTIATE_DIALECT_TESTS(StationRows);
