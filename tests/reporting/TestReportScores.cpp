/*
 * Writes a small examination to a test database and checks the scores, window signals and table
 * state that the scoring code leaves behind. TTwinExam takes one description and feeds it both to
 * station rows and to TScoreTestExam, so the two calculations start from equal input; Marks() does
 * the same for the candidates' answers. Summary turns either result into text, and the main
 * comparison is between those two texts. TScoresReport lets the tests call single steps of
 * TOSCEReport, in the order candidates, scores, statistics. A change to the examination's values
 * has to reach both sides, or the texts differ.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <QtNumeric>

#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/twExamTable.h"
#include "model/ExtraFields.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/OSCEReport.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportGradeStats.h"
#include "reporting/ReportInteraction.h"
#include "RecordingReportWindows.h"
#include "ScoreTestExam.h"
#include "tests/model/ModelDatabaseFixture.h"
#include "tests/support/TestEnvironment.h"

// The score calculation read from the tables: the examination's stations, items, responses and candidate
// responses give the same scores as the same examination handed to the calculation in memory, and the report's
// running order stops at the first step that fails.
namespace
{
    // The INSERT and UPDATE statements below spell these numbers out as 5 and 6, so a change here
    // has to be made there too.
    constexpr int ExamNo = 5;
    constexpr int OtherExamNo = 6;

    // Wraps plain text in a minimal RTF document for the station side, while the in-memory side
    // gets the bare text as FirstLine. Nothing is escaped, so the text must hold no braces or
    // backslashes, and it has to fit Latin-1.
    QByteArray Rtf(const QString& text)
    {
        return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ") + text.toLatin1()
               + QByteArray("\\par}");
    }

    // Splits at commas and keeps the order, so "0,1,2" becomes the three entries 0, 1 and 2.
    // Spaces are not trimmed.
    QStringList CommaList(const char* commaText)
    {
        return QString::fromLatin1(commaText).split(QLatin1Char(','));
    }

    // The using lines republish members of the base class so that a test can run one step and look
    // at its result. The two overrides add a switch for the scoring set-up and a counter; the
    // calculation itself stays that of the base class.
    class TScoresReport final : public TOSCEReport
    {
    public:
        using TOSCEReport::BuildSheetList;
        using TOSCEReport::CalculateScores;
        using TOSCEReport::fCandList;
        using TOSCEReport::fChosenStation;
        using TOSCEReport::fExaminerList;
        using TOSCEReport::fLocalStationList;
        using TOSCEReport::fMissingSheetList;
        using TOSCEReport::fScoreSelection;
        using TOSCEReport::fSheetList;
        using TOSCEReport::fStationList;
        using TOSCEReport::fTestStationCount;
        using TOSCEReport::fTotalMax;
        using TOSCEReport::LoadCandidateList;
        using TOSCEReport::LoadStationList;
        using TOSCEReport::PrepareRun;
        using TOSCEReport::TOSCEReport;

        // Public way in to the protected override below. The call is virtual, so it raises
        // StatisticsRuns as well.
        bool Statistics()
        {
            return CalculateStatistics();
        }

        // Answer given by GetShowScoreSetup. It has to be set before PrepareRun, as the tests that
        // go through PrepareRun do.
        bool HasScoringStyle = false;
        // Starts at 0 with each report object, so a test that wants to count runs needs a fresh
        // report.
        int StatisticsRuns = 0;

    protected:
        bool GetShowScoreSetup() const override
        {
            return HasScoringStyle;
        }

        bool CalculateStatistics() override
        {
            // Counted before the base class runs, so an attempt shows up even when the statistics
            // then return false or throw.
            ++StatisticsRuns;
            return TOSCEReport::CalculateStatistics();
        }

        // Does nothing: the tests call the steps directly and print no report through this class.
        void DoExecute() override {}
    };

    // One examination described once and built twice: as station rows saved through the model (when a table is
    // given) and as the calculation's plain input in memory. Items and responses go to the last station.
    class TTwinExam
    {
    public:
        // Keeps references and a plain pointer, so the examination, the in-memory exam and the
        // table must outlive this object. With a null table the stations are built and dropped,
        // and just the in-memory side is filled.
        TTwinExam(TOSCE& osce, TScoreTestExam& memory, TtwDataset* stations)
            : FOSCE(osce)
            , FMemory(memory)
            , FTable(stations)
        {}

        // Starts a new station on both sides, after saving the one before it. Calls to Item,
        // Response and GradeSpecial go to this station until the next call. A pass mark of NaN
        // means none: the in-memory definition receives the NaN, while the station's setter is not
        // called at all.
        void Station(int stationNo, TOSCEStnStyle style, float passMark, bool test = false)
        {
            Save();
            FStation = std::make_unique<TOSCEStation>(&FOSCE);
            // Read from the examination at this moment, which lets the fixture write stations of
            // another examination by changing fExamNo first.
            FStation->fExamNo = FOSCE.fExamNo;
            FStation->Header().fNumber = stationNo;
            FStation->Header().fVersion = 0;
            FStation->SetTitle(QStringLiteral("Station %1").arg(stationNo));
            FStation->StationDetail().fStnStyle = style;
            FStation->fTestQn = test;
            FStation->SetWeightedScore(40);
            TScoreStationDef& def = FMemory.Station(stationNo, style);
            def.TestStation = test;
            def.WeightedScore = 40;
            def.PassMark = passMark;
            if (!std::isnan(passMark)) {
                FStation->SetPassMark(passMark);
            }
        }

        // Adds an item for one person type to the current station, so Station must have been
        // called before. The item number comes from AddItem and is reused for the in-memory item,
        // which keeps the two sides on the same key. A maxScore of NaN is passed to both sides
        // unchanged.
        void Item(TPersonType person, const QString& text, float maxScore)
        {
            TCustomOSCEItem& item = FStation->AddItem(person);
            item.CreateItem(item.fItemNo);
            item.fText = Rtf(text);
            item.SetMaxScore(maxScore);
            item.SetPassMark(1.5F);
            item.SetWeightedScore(50);
            item.fTopic = 3;
            TScoreItemDef& def = FMemory.Item(FStation->Header().fNumber, person, item.fItemNo);
            def.MaxScore = maxScore;
            def.PassMark = 1.5F;
            def.WeightedScore = 50;
            def.Topic = 3;
            def.FirstLine = text;
        }

        // Adds a response to the item added last for this person type. An Item call for the same
        // person must come first, since with no items the index would be -1.
        void Response(TPersonType person, const char* scores, bool grade = false, bool essentialNegative = false)
        {
            TCustomOSCEItem& item = FStation->fItems[person][FStation->fItems[person].Count() - 1];
            TCustomOSCEResponse& response = item.AddResponse();
            response.CreateResponse(response.fResponseNo);
            response.fScoreList = CommaList(scores);
            // One text per score, so "0,1,2" gets Fail, Borderline and Pass. The in-memory
            // definition copies this very list further down, so the two cannot drift apart.
            response.fTextList = Texts(response.fScoreList.size());
            response.fKind = grade ? rtGrade : rtNormal;
            response.fEssentialNegative = essentialNegative;
            TScoreResponseDef& def = FMemory.Response(
                FStation->Header().fNumber, person, item.fItemNo, response.fResponseNo, CommaList(scores));
            def.TextList = response.fTextList;
            def.IsGrade = grade;
            def.EssNeg = essentialNegative;
        }

        // Adds a response that hangs on the station itself and not on an item, and marks it as a
        // grade on both sides. It needs a current station but no item.
        void GradeSpecial(TPersonType person, const char* scores, const QString& text)
        {
            TOSCEResponse& special = FStation->AddSpecial(person);
            special.CreateResponse(special.fResponseNo);
            special.fScoreList = CommaList(scores);
            special.fTextList = Texts(special.fScoreList.size());
            special.fKind = rtGrade;
            special.fText = Rtf(text);
            TScoreResponseDef& def =
                FMemory.Special(FStation->Header().fNumber, person, special.fResponseNo, CommaList(scores));
            def.TextList = special.fTextList;
            def.IsGrade = true;
            def.FirstLine = text;
        }

        // Saves the last station.
        void Save()
        {
            // Without a table this just drops the station. The reset below makes a second call
            // harmless, because there is then no station left to append. No destructor calls Save,
            // so whoever writes to a table must call it after the last station, or that station is
            // lost.
            if (FStation && FTable) {
                FTable->Append();
                FStation->PartialSaveToFile(FTable, TOSCEStation::LevelAll);
                FTable->Post();
            }
            FStation.reset();
        }

    private:
        static QStringList Texts(qsizetype count)
        {
            const QStringList names = {QStringLiteral("Fail"), QStringLiteral("Borderline"), QStringLiteral("Pass")};
            QStringList texts;
            for (qsizetype i = 0; i < count; ++i) {
                // Positions past the third name fall back to Good, so the four scores "0,1,2,3"
                // give Fail, Borderline, Pass, Good.
                texts << names.value(i, QStringLiteral("Good"));
            }
            return texts;
        }

        TOSCE& FOSCE;
        TScoreTestExam& FMemory;
        TtwDataset* FTable;
        std::unique_ptr<TOSCEStation> FStation;
    };

    class ReportScores : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();
            FGlobals = std::make_unique<TGlobals>();
            // DescribeMemory sets the same three actions for the in-memory run. They decide how
            // the marks of several sheets are joined, so the two places have to agree.
            FGlobals->ExamSettings().ExaminerAction = maMean;
            FGlobals->ExamSettings().RolePlayerAction = maAdd;
            FGlobals->ExamSettings().ExaminerRolePlayerAction = maAdd;
            FData = std::make_unique<TdmOSCEData>();
            FData->SetConnection(Db().connectionName());
            FData->SetExamNo(ExamNo);
            FCandData = std::make_unique<TdmOSCECandData>();
            FCandData->SetConnection(Db().connectionName());
            FCandData->SetExamNo(ExamNo);
            FMainWindow.ExamNo = ExamNo;
            // Both ports keep a pointer to a member of this fixture, which is why TearDown has to
            // set them back to null.
            SetMainWindowPort(&FMainWindow);
            SetReportInteraction(&FWindows);

            DescribeExamination(FOSCE);
            // Changed just while the foreign station is written, because TTwinExam copies the
            // number into the stations it creates. It has to be back at ExamNo before the real
            // stations are described and before a test scores this examination.
            FOSCE.fExamNo = OtherExamNo;
            {
                // Another examination with a station of the same number, and marks of a candidate of the same
                // reference: none of it may count.
                TScoreTestExam ignored;
                auto table = OpenTable(QStringLiteral("osce"));
                TTwinExam other(FOSCE, ignored, table.get());
                other.Station(1, ossInteractive, 1);
                other.Item(ptExaminer, QStringLiteral("Elsewhere"), 10);
                other.Response(ptExaminer, "0,10");
                other.Save();
            }
            FOSCE.fExamNo = ExamNo;
            {
                TScoreTestExam memory(true);
                auto table = OpenTable(QStringLiteral("osce"));
                TTwinExam twin(FOSCE, memory, table.get());
                DescribeStations(twin);
                // Station 4 is still pending at this point; the earlier ones were saved when their
                // successors started.
                twin.Save();
            }
            // Candidate 3 has no marks at all, and reference 99, which does appear in the marks,
            // has no row here. Candidate 1 of examination 6 shares its reference with candidate 1
            // of examination 5.
            Exec(
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname) VALUES "
                               "(5, 1, 'N1', 'Zed'), (5, 2, 'N2', 'Bob'), (5, 3, 'N3', 'Cat'), (6, 1, 'X1', 'Other')"));
            // Turns the zero-based positions of TMark into the one-based numbers of the table. The
            // special response of candidate 1 on station 2 has Item -1 and Response 0, so it is
            // stored with itemnumber 0 and responseno 1. The fixed text 'note' and the extra field
            // Room=B2 are repeated in MemoryRun.
            for (const TMark& mark : Marks()) {
                Exec(QStringLiteral("INSERT INTO candresps (examno, candref, qnnumber, sheettype, examinerno, "
                                    "itemnumber, responseno, score, responses, grade, text, scanned, extrafields) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'F', 'note', 1, 'Room=B2')"),
                     {mark.ExamNo,
                      mark.CandRef,
                      mark.StationNo,
                      static_cast<int>(mark.Person),
                      mark.ExaminerNo,
                      mark.Item + 1,
                      mark.Response + 1,
                      mark.Score,
                      QString::fromLatin1(mark.Responses)});
            }
        }

        void TearDown() override
        {
            // The ports are cleared first, so that nothing done in the rest of the teardown
            // reaches the recording windows. The data modules then go before the base class's own
            // teardown, as they work on its connection.
            SetReportInteraction(nullptr);
            SetMainWindowPort(nullptr);
            FCandData.reset();
            FData.reset();
            FGlobals.reset();
            TModelDatabaseTest::TearDown();
        }

        // The examination's values and its client: examiner and role-player sheets, the sheet's response letters
        // and one extra field, grades on the percentage of the total.
        static void DescribeExamination(TOSCE& osce)
        {
            // Applied to the fixture's examination and to the in-memory one alike, so a value set
            // here needs no second copy for the TOSCE object. The calculation's own Exam values
            // are a separate set and are filled in DescribeMemory.
            osce.fClientDef->fExaminerSheet = true;
            osce.fClientDef->fRolePlayerSheet = true;
            osce.fSheetDef->fDecodeList = QStringLiteral("ABCDEFGH");
            osce.fSheetDef->ExtraFields().AddField(QStringLiteral("Room"));
            osce.fStnPassMark = 10;
            osce.fStnPredictedMark = 5;
            osce.fLowWeight = 20;
            osce.fHighWeight = 80;
            osce.fPassMarkMethod = pmScore;
            osce.fPassMarkScore = pmPercent;
            // Scores and texts pair up by position: 0 with Fail, 40 with Pass, 60 with Merit. Both
            // lists need the same length.
            osce.fOSCEGradeScore = CommaList("0,40,60");
            osce.fOSCEGradeText = CommaList("Fail,Pass,Merit");
        }

        // Repeats in the calculation's own input what DescribeExamination and SetUpDatabase set
        // for the table side. A value altered in one of those places must be altered here as well.
        static void DescribeMemory(TScoreTestExam& memory, TExtraFields& extraFields)
        {
            DescribeExamination(memory.Osce);
            memory.Exam.StnPassMark = 10;
            memory.Exam.StnPredictedMark = 5;
            memory.Exam.LowWeight = 20;
            memory.Exam.HighWeight = 80;
            memory.Exam.PassMarkOnRaw = false;
            memory.Exam.GradeScore = CommaList("0,40,60");
            memory.Exam.GradeText = CommaList("Fail,Pass,Merit");
            extraFields.AddField(QStringLiteral("Room"));
            // Only the address is stored, so the caller's extraFields must live as long as the
            // in-memory exam does.
            memory.Exam.SheetExtraFields = &extraFields;
            memory.Settings.ExaminerAction = maMean;
            memory.Settings.RolePlayerAction = maAdd;
            memory.Settings.ExaminerRolePlayerAction = maAdd;
        }

        // An interactive station with a graded item, a role-play station with a graded special, a rest station
        // and a test station.
        static void DescribeStations(TTwinExam& exam)
        {
            // Station 1 is the one station with a pass mark of its own; the others pass NaN.
            exam.Station(1, ossInteractive, 2);
            exam.Item(ptExaminer, QStringLiteral("History taking"), 3);
            exam.Response(ptExaminer, "0,1,2");
            // The two flags stand for no grade and essential negative. Choosing the option worth 2
            // is what examiner 12 does to candidate 1.
            exam.Response(ptExaminer, "0,2", false, true);
            exam.Item(ptExaminer, QStringLiteral("Overall impression of the candidate"), qQNaN());
            exam.Response(ptExaminer, "1,2,3", true);
            exam.Station(2, ossRolePlay, qQNaN());
            exam.Item(ptExaminer, QStringLiteral("Explains the diagnosis"), qQNaN());
            exam.Response(ptExaminer, "0,1,2,3");
            exam.Item(ptRolePlayer, QStringLiteral("Felt listened to"), qQNaN());
            exam.Response(ptRolePlayer, "0,1");
            // The rating belongs to the station, so it goes on the examiner side even though the
            // item added last is the role-player's.
            exam.GradeSpecial(ptExaminer, "1,2,3", QStringLiteral("Global rating"));
            exam.Station(3, ossRest, qQNaN());
            exam.Item(ptExaminer, QStringLiteral("Rested"), qQNaN());
            exam.Response(ptExaminer, "0,1");
            // The last argument makes this a test station. Without a graded item it also serves as
            // the station that has no grade line.
            exam.Station(4, ossInteractive, qQNaN(), true);
            exam.Item(ptExaminer, QStringLiteral("Pilot item"), qQNaN());
            exam.Response(ptExaminer, "0,5");
        }

        // One answer on one sheet, in a form that both the INSERT and the in-memory run can read.
        struct TMark
        {
            int ExamNo;
            int CandRef;
            int StationNo;
            TPersonType Person;
            int ExaminerNo;
            // From 0; -1 for a special response.
            int Item;
            // From 0, like Item. The value 7 in the list below points past the responses of its
            // item on purpose.
            int Response;
            float Score;
            // The letter of the chosen option, by its position in the score list: with "0,1,2" a
            // score of 2 is C, but with "1,2,3" it is B.
            const char* Responses;
        };

        // Candidate 1 has marks on the four stations, candidate 2 on stations 1 and 2, and
        // candidate 3 has none. Both sides read this list, so a new row reaches the table and the
        // in-memory run together.
        static std::vector<TMark> Marks()
        {
            return {
                // Two examiners on station 1, the second one hitting the essential negative response.
                {ExamNo, 1, 1, ptExaminer, 11, 0, 0, 2, "C"},
                {ExamNo, 1, 1, ptExaminer, 11, 0, 1, 0, "A"},
                {ExamNo, 1, 1, ptExaminer, 11, 1, 0, 3, "C"},
                {ExamNo, 1, 1, ptExaminer, 12, 0, 0, 1, "B"},
                {ExamNo, 1, 1, ptExaminer, 12, 0, 1, 2, "B"},
                {ExamNo, 1, 1, ptExaminer, 12, 1, 0, 2, "B"},
                {ExamNo, 1, 2, ptExaminer, 11, 0, 0, 3, "D"},
                {ExamNo, 1, 2, ptExaminer, 11, -1, 0, 2, "B"},
                {ExamNo, 1, 2, ptRolePlayer, 21, 0, 0, 1, "B"},
                {ExamNo, 1, 3, ptExaminer, 11, 0, 0, 1, "B"},
                {ExamNo, 1, 4, ptExaminer, 11, 0, 0, 5, "B"},
                {ExamNo, 2, 1, ptExaminer, 11, 0, 0, 0, "A"},
                {ExamNo, 2, 1, ptExaminer, 11, 1, 0, 1, "A"},
                {ExamNo, 2, 2, ptExaminer, 13, 0, 0, 1, "B"},
                // A reference that is no candidate of the examination, and a response the station lacks.
                {ExamNo, 99, 1, ptExaminer, 11, 0, 0, 2, "C"},
                {ExamNo, 2, 1, ptExaminer, 11, 0, 7, 2, "C"},
                {OtherExamNo, 1, 1, ptExaminer, 11, 0, 0, 10, "B"},
            };
        }

        // The calculation in memory over the same examination, marks and scoring style.
        static std::unique_ptr<TScoreTestExam>
        MemoryRun(TExtraFields& extraFields, TScoreAxis axis, bool includeAllStyles)
        {
            // Returned by pointer, and the caller reads the stations and candidates from it
            // afterwards. The candidate list filled further down points into its CandidateOwner.
            auto memory = std::make_unique<TScoreTestExam>(true);
            DescribeMemory(*memory, extraFields);
            memory->Settings.ScoreAxis = axis;
            {
                // No table is given, so the stations built here are thrown away and just their
                // in-memory definitions remain. That is why no Save is needed after the last one.
                TTwinExam twin(memory->Osce, *memory, nullptr);
                DescribeStations(twin);
            }
            for (const int candRef : {1, 2, 3}) {
                memory->Candidate(candRef);
            }
            for (const TMark& mark : Marks()) {
                // The in-memory exam holds a single examination and its marks carry no examination
                // number. The foreign row would therefore count as 10 points for candidate 1, so
                // it is left out.
                if (mark.ExamNo != ExamNo) {
                    continue;
                }
                // Item and Response are passed on from 0 here, without the added 1 of the INSERT.
                // A negative Item goes to SpecialMark, which takes no letters; that is why
                // Responses is set on the row afterwards for both branches.
                TScoreMark& row =
                    mark.Item < 0 ? memory->SpecialMark(
                        mark.CandRef, mark.StationNo, mark.Person, mark.ExaminerNo, mark.Response, mark.Score)
                                  : memory->Mark(mark.CandRef,
                                                 mark.StationNo,
                                                 mark.Person,
                                                 mark.ExaminerNo,
                                                 mark.Item,
                                                 mark.Response,
                                                 mark.Score,
                                                 QString::fromLatin1(mark.Responses));
                row.Responses = QString::fromLatin1(mark.Responses);
                row.Text = QStringLiteral("note");
                row.ExtraValues = {QStringLiteral("B2")};
            }
            // The list is rebuilt without reference 99, to match the cands table, which has no
            // such candidate. Its mark stays in the input, so the calculation still has to cope
            // with it.
            memory->Candidates.Clear();
            for (const auto& candidate : memory->CandidateOwner) {
                if (candidate->fCand->fCandRef != 99) {
                    memory->Candidates.Add(candidate.get());
                }
            }
            // Has to come last, once stations, marks and the final candidate list are in place.
            // Statistics are not part of it; the test asks for them separately.
            memory->Run(includeAllStyles);
            return memory;
        }

        // Declared first, so it is created before the other members of this fixture and destroyed
        // after them.
        TestSupport::TTempHome FHome;
        std::unique_ptr<TGlobals> FGlobals;
        std::unique_ptr<TdmOSCEData> FData;
        std::unique_ptr<TdmOSCECandData> FCandData;
        // Records states and statuses over a whole test. A test that expects an exact list clears
        // it first where earlier steps may have added entries.
        TRecordingMainWindow FMainWindow;
        // Its ConfirmScoring is the answer to the scoring dialog, and it also notes the progress
        // windows that are opened.
        TRecordingReportWindows FWindows;
        TOSCE FOSCE {nullptr};
    };

    // Four decimals, so 2.5 reads 2.5000 and tiny rounding differences mostly vanish. A missing
    // value becomes the word nan, which lets two missing values match as text although NaN never
    // equals NaN.
    QString N(double value)
    {
        return std::isnan(value) ? QStringLiteral("nan") : QString::number(value, 'f', 4);
    }

    // What the calculation made of the examination, line by line: the station definitions with their items,
    // responses and grade lines, then each candidate with its totals, station copies and combined items.
    std::string Summary(const std::vector<std::unique_ptr<TStationScores>>& stations, const TReportCandList& cands)
    {
        QStringList lines;
        for (const auto& s : stations) {
            // Each arg call fills the lowest placeholders left, and a call with several texts
            // fills that many at once. Here %1 is the station number, the four scores take %2 to
            // %5, and the rest follow in turn, so the order of the calls must match the wording.
            QString line = QStringLiteral("S%1 max %2 high %3 low %4 pass %5 weighted %6 test %7 grades %8")
                               .arg(s->fStationNo)
                               .arg(N(s->fMaxScore), N(s->fHighestScore), N(s->fLowestScore), N(s->fPassMark))
                               .arg(N(s->fWeightedScore))
                               .arg(s->fTestQuestion)
                               .arg(s->fGradeCount);
            for (const TPersonType p : {ptCandidate, ptExaminer, ptRolePlayer}) {
                line += QStringLiteral(" | p%1 %2/%3/%4 n%5")
                            .arg(p)
                            .arg(N(s->fMaxPersonScore[p]), N(s->fHighPersonScore[p]), N(s->fLowPersonScore[p]))
                            .arg(s->fPersonCount[p]);
            }
            lines << line;
            for (const auto& grade : s->fGrades) {
                lines << QStringLiteral("  grade %1.%2 p%3 '%4' %5 / %6")
                             .arg(grade->fItemNo)
                             .arg(grade->fResponseNo)
                             .arg(grade->fPerson)
                             .arg(grade->fDescription, grade->fScoreText, grade->fGradeText);
            }
            // Walks the person types by number, so questions and specials are listed even for a
            // type without a column above.
            for (int p = 0; p < PersonTypeCount; ++p) {
                for (const auto& q : s->fQuestionList[p]) {
                    QString item = QStringLiteral("  p%1 q%2 pass %3 max %4 weighted %5 high %6 low %7 topic %8")
                                       .arg(p)
                                       .arg(q->Def().ItemNo)
                                       .arg(N(q->Def().PassMark), N(q->Def().MaxScore), N(q->Def().WeightedScore))
                                       .arg(N(q->Def().HighestScore), N(q->Def().LowestScore))
                                       .arg(q->Def().Topic);
                    for (const TResponseTemplate& r : q->fResponses) {
                        item += QStringLiteral(" r%1 %2..%3 %4")
                                    .arg(r.Def().ResponseNo)
                                    .arg(N(r.Def().MinScore),
                                         N(r.Def().MaxScore),
                                         r.Def().ScoreList.join(QLatin1Char(',')));
                    }
                    lines << item;
                }
                for (const auto& r : s->fSpecialList[p]) {
                    lines << QStringLiteral("  p%1 special r%2 %3..%4 grade %5")
                                 .arg(p)
                                 .arg(r->Def().ResponseNo)
                                 .arg(N(r->Def().MinScore), N(r->Def().MaxScore))
                                 .arg(r->fIsGrade);
                }
            }
            lines
                << QStringLiteral("  stats %1 %2").arg(s->fStationStats.fNoOfCands).arg(N(s->fStationStats.fSumScores));
        }
        lines << QStringLiteral("candidates %1 %2")
                     .arg(cands.fCandidateStats.fNoOfCands)
                     .arg(N(cands.fCandidateStats.fSumScores));
        // By reference: the candidates table gives its rows in its own order.
        std::vector<const TReportCand*> byRef(cands.Items().begin(), cands.Items().end());
        // The references 1, 2 and 3 are distinct, so the result does not depend on std::sort being
        // unstable. Just the copied pointers are sorted; the candidate list keeps its own order.
        std::sort(byRef.begin(), byRef.end(), [](const TReportCand* a, const TReportCand* b) {
            return a->fCand->fCandRef < b->fCand->fCandRef;
        });
        for (const TReportCand* c : byRef) {
            // The line is put together from two separately filled texts, so the second one starts
            // again at %1.
            lines << QStringLiteral("C%1 att %2 raw %3 pct %4 capped %5 cpct %6 score %7 '%8' '%9'")
                             .arg(c->fCand->fCandRef)
                             .arg(c->fAttended)
                             .arg(N(c->fTotalRaw), N(c->fTotalPercent), N(c->fTotalCapped), N(c->fTotalCappedPercent))
                             .arg(N(c->fTotalScore), c->fTotalGrade, c->fExamResult)
                         + QStringLiteral(" stations %1 questions %2 correct %3/%4")
                               .arg(c->fPassedStations)
                               .arg(c->fPassedQuestions)
                               .arg(c->fTotalCorrect)
                               .arg(c->fTotalIncorrect);
            for (std::size_t k = 0; k < c->fStationScores.size(); ++k) {
                const TStationScores& copy = *c->fStationScores[k];
                // A station copy without the field gives null and prints a dash, so a field
                // present on one side alone shows up as a difference.
                const TExtraField* room = copy.fExtraFields.FieldByName(QStringLiteral("Room"));
                lines << QStringLiteral("  S%1 att %2 score %3 raw %4 pct %5 grade %6 passed %7 room %8")
                             .arg(copy.fStationNo)
                             .arg(copy.fAttended)
                             .arg(N(copy.fStationScore), N(copy.fStationRawScore), N(copy.fStationPercentScore))
                             .arg(N(copy.fStationGradeScore))
                             .arg(copy.fPassed)
                             .arg(room != nullptr ? room->fValue : QStringLiteral("-"));
                for (int p = 0; p < PersonTypeCount; ++p) {
                    const auto& examiners = copy.fExaminerScores[p];
                    for (std::size_t e = 0; e < examiners.size(); ++e) {
                        QString entry = QStringLiteral("    p%1 e%2 ref %3 raw %4 capped %5 grade %6 '%7'")
                                            .arg(p)
                                            .arg(e)
                                            .arg(examiners[e]->fExaminerRef)
                                            .arg(N(examiners[e]->fRawScore), N(examiners[e]->fCappedScore))
                                            .arg(N(examiners[e]->fStationGrade), examiners[e]->fStationGradeText);
                        // This k counts questions and hides the station index of the outer loop,
                        // which is no longer needed because copy already refers to the station.
                        for (std::size_t k = 0; k < examiners[e]->QuestionCount(); ++k) {
                            const TQuestionScores q = examiners[e]->Question(k);
                            entry +=
                                QStringLiteral(" q%1 %2 %3").arg(q.Def().ItemNo).arg(N(q.RawScore())).arg(q.Passed());
                        }
                        lines << entry;
                    }
                }
            }
        }
        // One std::string with line breaks: when two of them differ, GoogleTest shows a diff by
        // line, which points to the station or candidate concerned.
        return lines.join(QLatin1Char('\n')).toStdString();
    }
} // namespace

// Runs the table side step by step and compares its Summary with the one from MemoryRun. The
// second case reuses the same examination object, so nothing left over from the first may change
// its result.
TEST_P(ReportScores, TheTablesGiveTheScoresOfTheSameExaminationInMemory)
{
    struct TCase
    {
        TScoreAxis Axis;
        bool IncludeAllStyles;
        std::size_t Stations;
    };

    // Stations 1, 2 and 4 make the 3 of the first case. The rest station 3 is added when all
    // styles are included, which makes 4. Station 4 is the single test station in both.
    for (const TCase c : {TCase {saCappedPercent, false, 3}, TCase {saRaw, true, 4}}) {
        SCOPED_TRACE(c.IncludeAllStyles ? "all styles" : "scored styles");
        TScoresReport report(&FOSCE, nullptr, *FGlobals);
        report.fScoreSelection.fScoreAxis = c.Axis;
        ASSERT_TRUE(report.LoadCandidateList(report.fCandList, false));
        ASSERT_TRUE(report.CalculateScores(report.fCandList.get(), c.IncludeAllStyles));
        ASSERT_TRUE(report.Statistics());

        // Declared before memory, so that it is destroyed after the exam that points to it.
        TExtraFields extraFields;
        const std::unique_ptr<TScoreTestExam> memory = MemoryRun(extraFields, c.Axis, c.IncludeAllStyles);
        ASSERT_TRUE(memory->Statistics());

        ASSERT_EQ(report.fStationList.size(), c.Stations);
        EXPECT_EQ(report.fTestStationCount, 1);
        // Total and limits are compared exactly, unlike the rounded figures in Summary, so they
        // must be real numbers: a NaN on both sides would fail here.
        EXPECT_EQ(report.fTotalMax, memory->Calculation->TotalMax());
        EXPECT_EQ(FOSCE.fHighestScore, memory->Calculation->ExamHighestScore());
        EXPECT_EQ(FOSCE.fLowestScore, memory->Calculation->ExamLowestScore());
        // Holds if the list starts with candidate 1 or 2, since candidate 3 has no marks and so
        // did not attend.
        EXPECT_TRUE((*report.fCandList)[0]->fAttended);
        EXPECT_EQ(Summary(report.fStationList, *report.fCandList),
                  Summary(memory->Calculation->Stations(), memory->Candidates));
        // Each station definition keeps the station it was loaded from.
        EXPECT_EQ(report.fStationList[0]->fStation->Header().fTitle, QStringLiteral("Station 1"));
    }
}

// Compares the recorded window calls with exact lists, so a second disable or another progress
// title would fail. EnabledStates is not cleared after loading, which means that loading the
// candidates may not switch the main window either.
TEST_P(ReportScores, TheMainWindowIsDisabledWhileScoringAndTheProgressFollowsTheRows)
{
    TScoresReport report(&FOSCE, nullptr, *FGlobals);
    ASSERT_TRUE(report.LoadCandidateList(report.fCandList, false));
    FMainWindow.Statuses.clear();
    FWindows.Progress.clear();
    ASSERT_TRUE(report.CalculateScores(report.fCandList.get(), false));
    EXPECT_EQ(FMainWindow.EnabledStates, QList<bool>({false, true}));
    EXPECT_EQ(FWindows.Progress, QStringList({QStringLiteral("Calculating Station Scores")}));
    // Each progress window that was opened has been closed again.
    EXPECT_EQ(FWindows.OpenProgress, 0);
    ASSERT_FALSE(FMainWindow.Statuses.isEmpty());
    EXPECT_EQ(FMainWindow.Statuses.first(), QStringLiteral("Calculating Station Scores. Please Wait..."));
    // Done, the status says nothing more: the print set-up that follows waits for the user, not for the program.
    ASSERT_GE(FMainWindow.Statuses.size(), 2);
    // The entry before last is read by position, which the size check above makes possible; the
    // last one is the empty text that clears the status.
    EXPECT_EQ(FMainWindow.Statuses.at(FMainWindow.Statuses.size() - 2),
              QStringLiteral("Calculating Station Scores (100%). Please Wait..."));
    EXPECT_EQ(FMainWindow.Statuses.last(), QString());

    FMainWindow.Statuses.clear();
    ASSERT_TRUE(report.Statistics());
    EXPECT_EQ(FMainWindow.Statuses, QStringList({QStringLiteral("Calculating Statistics. Please Wait..."), QString()}));
}

// Gives the station table an index and a current record of its own, breaks one table and checks
// that the exception leaves both unchanged. The loop runs once with the responses of the stations
// missing and once with those of the candidates.
TEST_P(ReportScores, AFailingTableLeavesTheTablesAsTheyWereAndTheMainWindowEnabled)
{
    for (const char* table : {"osceresp", "candresps"}) {
        SCOPED_TRACE(table);
        TtwExamTable& stations = FData->dsStation();
        stations.Open();
        // The index is set before the record is located, so that the position checked at the end
        // is one taken under this index.
        stations.SetIndexFieldNames(QStringLiteral("title"));
        ASSERT_TRUE(stations.Locate(QStringLiteral("qnnumber"), 2));
        TScoresReport report(&FOSCE, nullptr, *FGlobals);
        // Loaded while the tables are still whole, so that the exception expected below can come
        // from the score calculation alone.
        ASSERT_TRUE(report.LoadCandidateList(report.fCandList, false));
        // The recorder lives for the whole test, so the second pass would otherwise see the states
        // of the first as well.
        FMainWindow.EnabledStates.clear();
        // Renamed and not dropped, so the rows return with the name. The name goes back before the
        // checks, and the next pass again finds a complete database.
        Exec(QStringLiteral("ALTER TABLE %1 RENAME TO gone").arg(QLatin1String(table)));

        EXPECT_ANY_THROW(report.CalculateScores(report.fCandList.get(), false));

        Exec(QStringLiteral("ALTER TABLE gone RENAME TO %1").arg(QLatin1String(table)));
        EXPECT_EQ(FMainWindow.EnabledStates, QList<bool>({false, true}));
        EXPECT_EQ(FWindows.OpenProgress, 0);
        EXPECT_TRUE(stations.Active());
        EXPECT_EQ(stations.IndexFieldNames(), QStringLiteral("title"));
        EXPECT_EQ(stations.FieldByName(QStringLiteral("qnnumber")).AsInteger(), 2);
        // This test never opens the item and response tables itself, so closed is the state they
        // have to return to.
        EXPECT_FALSE(FData->dsItem().Active());
        EXPECT_FALSE(FData->dsResponse().Active());
        // Stations read before the failure may not stay behind as a half-filled result.
        EXPECT_TRUE(report.fStationList.empty());
    }
}

// Each case blocks a different step of PrepareRun and then looks at what the earlier steps left in
// the report. Both ways of stopping are covered: a return value of false and an exception.
TEST_P(ReportScores, TheRunStopsAtTheFirstStepThatFails)
{
    struct TCase
    {
        const char* Name;
        // False hands the report a null examination and also switches the scoring set-up off.
        bool Examination;
        bool ConfirmScoring;
        // Table to rename away for this case, or null for none. For "cands" the rows are deleted
        // and the table stays, so that the list loads empty and nothing throws.
        const char* Drop;
        bool Throws;
        // What the run got to: candidates loaded, examiners loaded, the scores calculated, statistics asked.
        bool Candidates;
        bool Examiners;
        bool Scores;
        bool Statistics;
    };

    // The case that empties cands has to stay last, because its rows are not put back. In that
    // case scores and statistics still run, yet the result is false, since true requires
    // candidates as well as statistics.
    const TCase cases[] = {
        {"scoring style cancelled", true, false, nullptr, false, false, false, false, false},
        {"no examination for the list", false, true, nullptr, false, false, false, false, false},
        {"examiners table gone", true, true, "examiners", true, true, false, false, false},
        {"candidate responses gone", true, true, "candresps", true, true, true, false, false},
        {"every step", true, true, nullptr, false, true, true, true, true},
        {"no candidate to sum", true, true, "cands", false, false, true, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FWindows.ConfirmScoring = c.ConfirmScoring;
        // Added anew in each pass and removed at its end, which keeps the expected count of one.
        // It has to come before the rename, as one case takes the examiners table away.
        Exec(QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname) VALUES (5, 11, 'E11', 'Eve')"));
        if (c.Drop != nullptr && QLatin1String(c.Drop) == QLatin1String("cands")) {
            Exec(QStringLiteral("DELETE FROM cands"));
        } else if (c.Drop != nullptr) {
            Exec(QStringLiteral("ALTER TABLE %1 RENAME TO gone").arg(QLatin1String(c.Drop)));
        }
        TScoresReport report(c.Examination ? &FOSCE : nullptr, nullptr, *FGlobals);
        report.HasScoringStyle = c.Examination;
        // By name the order is Bob, Cat, Zed, while the references give Zed, Bob, Cat, so the
        // names checked below show that the sort was applied.
        report.SetSortOrder(cstName);

        // Stays false when the run throws, which fits the check below because the cases that throw
        // never reach the statistics.
        bool result = false;
        if (c.Throws) {
            EXPECT_ANY_THROW(report.PrepareRun({true, false}));
        } else {
            result = report.PrepareRun({true, false});
        }

        // Has to come before the DELETE, which needs the examiners table under its own name.
        if (c.Drop != nullptr && QLatin1String(c.Drop) != QLatin1String("cands")) {
            Exec(QStringLiteral("ALTER TABLE gone RENAME TO %1").arg(QLatin1String(c.Drop)));
        }
        Exec(QStringLiteral("DELETE FROM examiners"));
        EXPECT_EQ(result, c.Candidates && c.Statistics);
        // The list may be null or empty when no candidates were loaded; the null test guards the
        // Count call.
        EXPECT_EQ(report.fCandList != nullptr && report.fCandList->Count() > 0, c.Candidates);
        EXPECT_EQ(report.fExaminerList.Count() == 1, c.Examiners);
        EXPECT_EQ(!report.fStationList.empty(), c.Scores);
        EXPECT_EQ(report.StatisticsRuns == 1, c.Statistics);
        // Holds for the cases that throw too, so a failed run may not leave the window disabled.
        EXPECT_TRUE(FMainWindow.Enabled);
        if (result) {
            // The candidates in the chosen order, with their statistics.
            QStringList names;
            for (const TReportCand* candidate : report.fCandList->Items()) {
                names << candidate->fCand->fCandName;
            }
            EXPECT_EQ(names, QStringList({QStringLiteral("Bob"), QStringLiteral("Cat"), QStringLiteral("Zed")}));
            // Three candidates are listed but two are counted: candidate 3 has no marks and takes
            // no part in the sums.
            EXPECT_EQ(report.fCandList->fCandidateStats.fNoOfCands, 2);
        }
    }
}

// First compares the grade statistics with a plain report run, station by station, then checks the
// pass mark against the line's own coefficients. No expected number is written down, so changed
// marks alter both sides of these checks.
TEST_P(ReportScores, GradeStatisticsGiveTheBorderlinePassMarksOfTheScoredStations)
{
    // The scoring dialog has to be accepted, otherwise neither of the two runs gets as far as the
    // stations.
    FWindows.ConfirmScoring = true;
    TReportGradeStats statistics(&FOSCE, *FGlobals);
    statistics.Execute();
    ASSERT_TRUE(statistics.IsValid());

    // The same run through the report base: the same stations and grade lines.
    TScoresReport report(&FOSCE, nullptr, *FGlobals);
    report.HasScoringStyle = true;
    ASSERT_TRUE(report.PrepareRun({true, false}));
    // Stops the test if the counts differ, since the loop uses one index for both lists.
    ASSERT_EQ(statistics.Stations().size(), report.fStationList.size());
    for (std::size_t index = 0; index < report.fStationList.size(); ++index) {
        EXPECT_EQ(statistics.Stations()[index]->fStationNo, report.fStationList[index]->fStationNo);
        EXPECT_FLOAT_EQ(statistics.Stations()[index]->GetBorderlinePassMark(2.5F),
                        report.fStationList[index]->GetBorderlinePassMark(2.5F));
    }

    // Station 1's grade line over the grades 1 to 3: a rating of 2.5 as given, a missing or zero rating as half
    // the grades' range.
    const TStationScores* station = statistics.FindStationScores(1);
    ASSERT_NE(station, nullptr);
    // The graded item of station 1 is its one source of a grade line; its other responses are not
    // grades.
    ASSERT_EQ(station->fGrades.Count(), 1);
    const TGrade& line = *station->fGrades.Items(0);
    EXPECT_FLOAT_EQ(station->GetBorderlinePassMark(2.5F), line.fBeta * 2.5F + line.fAlpha);
    // The grades run from 1 to 3, so the range is 2 and half of it is 1. That 1 takes the place of
    // the rating in slope times rating plus intercept.
    EXPECT_FLOAT_EQ(station->GetBorderlinePassMark(qQNaN()), line.fBeta * 1 + line.fAlpha);
    EXPECT_FLOAT_EQ(station->GetBorderlinePassMark(0), line.fBeta * 1 + line.fAlpha);
    // The test station is among the scored ones, so it is found and answers 0, whereas the rest
    // station is not found at all.
    ASSERT_NE(statistics.FindStationScores(4), nullptr);
    EXPECT_EQ(statistics.FindStationScores(4)->GetBorderlinePassMark(2.5F), 0) << "no grade line";
    EXPECT_EQ(statistics.FindStationScores(3), nullptr) << "rest stations are not scored";
}

// A cancel ends Execute quietly, a missing table ends it with an exception, and in both cases
// IsValid has to say no.
TEST_P(ReportScores, GradeStatisticsAreInvalidAfterACancelOrAFailingTable)
{
    {
        FWindows.ConfirmScoring = false;
        TReportGradeStats statistics(&FOSCE, *FGlobals);
        statistics.Execute();
        EXPECT_FALSE(statistics.IsValid());
        // After a cancel there is no station to find, and the lookup answers null.
        EXPECT_EQ(statistics.FindStationScores(1), nullptr);
    }
    FWindows.ConfirmScoring = true;
    Exec(QStringLiteral("ALTER TABLE candresps RENAME TO gone"));
    TReportGradeStats statistics(&FOSCE, *FGlobals);
    EXPECT_ANY_THROW(statistics.Execute());
    // The name is put back before the last check, so the database is whole again whatever that
    // check says.
    Exec(QStringLiteral("ALTER TABLE gone RENAME TO candresps"));
    EXPECT_FALSE(statistics.IsValid());
}

TEST_P(ReportScores, StationListAndSheetListReadTheExaminationsStations)
{
    // The order of the two updates matters: the first puts all responses of station 1 on page 1,
    // the second then moves those of item 1 to page 2. The other way round, the first update would
    // undo the second.
    Exec(QStringLiteral("UPDATE osceresp SET pageno = 1 WHERE examno = 5 AND qnnumber = 1 AND language = 1"));
    Exec(QStringLiteral("UPDATE osceresp SET pageno = 2 WHERE examno = 5 AND qnnumber = 1 AND language = 1 "
                        "AND itemnumber = 1"));
    TtwExamTable& stations = FData->dsStation();
    stations.Open();
    // Station 3 is neither the first nor the last record, so a position that was moved and not
    // restored is easy to notice. It is checked after the station list and again after the sheet
    // lists.
    ASSERT_TRUE(stations.Locate(QStringLiteral("qnnumber"), 3));
    TScoresReport report(&FOSCE, nullptr, *FGlobals);

    ASSERT_TRUE(report.LoadStationList());
    QList<int> numbers;
    for (const auto& station : report.fLocalStationList) {
        numbers << station->Header().fNumber;
        EXPECT_EQ(station->fExamNo, ExamNo);
    }
    // The rest station and the test station belong to this list, unlike the scored list, which
    // leaves the rest station out. A second 1 would mean that the other examination's station had
    // slipped in.
    EXPECT_EQ(numbers, QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(report.fLocalStationList[0]->fItems[ptExaminer].Count(), 2) << "with its items";
    EXPECT_EQ(stations.FieldByName(QStringLiteral("qnnumber")).AsInteger(), 3);
    EXPECT_EQ(FMainWindow.Statuses.first(), QStringLiteral("Building Station List. Please Wait..."));
    EXPECT_TRUE(FMainWindow.Statuses.last().isEmpty());

    // Station 1's examiner sheet runs over pages 1 and 2; every other sheet lies on page 0 and is missing.
    report.fChosenStation = 1;
    ASSERT_TRUE(report.BuildSheetList());
    EXPECT_EQ(
        report.fSheetList,
        TReportSheetList({TReportSheet {ptExaminer, 1, 1, 0, 0, 0, 1}, TReportSheet {ptExaminer, 1, 2, 1, 0, 1, 0}}));
    EXPECT_TRUE(report.fMissingSheetList.empty());
    report.fChosenStation = -1;
    ASSERT_TRUE(report.BuildSheetList());
    // Station 1 still supplies both sheets when no station is chosen; the other stations add to
    // the missing list alone.
    EXPECT_EQ(report.fSheetList.size(), 2U);
    QList<int> missing;
    for (const TReportSheet& sheet : report.fMissingSheetList) {
        // Packs station and person type into one number: 21 is the examiner sheet of station 2 and
        // 22 its role-player sheet. Stations 3 and 4 have examiner items alone, which gives 31 and
        // 41.
        missing << sheet.Station * 10 + sheet.PersonType;
    }
    EXPECT_EQ(missing, QList<int>({21, 22, 31, 41}));
    EXPECT_EQ(stations.FieldByName(QStringLiteral("qnnumber")).AsInteger(), 3);
}

// The tests above are parameterised, so they need this line to be run at all.
VT_INSTANTIATE_DIALECT_TESTS(ReportScores);
