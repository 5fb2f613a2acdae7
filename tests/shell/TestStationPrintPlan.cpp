#include <functional>

#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/dmOSCEADOData.h"
#include "data/twExamTable.h"
#include "data/twTable.h"
#include "model/Candidate.h"
#include "model/ClientDef.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "shell/CandidateFilters.h"
#include "shell/StationLayoutCheck.h"
#include "shell/StationPrintPlan.h"
#include "tests/model/ModelSessionFixture.h"
#include "tests/support/LocaleNames.h"

namespace
{
    // A station printer that writes down what it is asked to print, one word each: "|" a new page, "3:A1" station
    // 3's sheet for candidate A1 ("3" without a candidate, "3:blank" for a blank one), "cover:A1", "check:A2,A1"
    // (with "*" when the sessions are listed). Like the layout, a sheet gives the station's responses their places.
    class TRecordingPrinter final : public IStationSheetPrinter
    {
    public:
        explicit TRecordingPrinter(TPersonType person)
            : FPerson(person)
        {}

        void NewPage() override
        {
            Words << QStringLiteral("|");
        }

        void PrintSheet(TOSCEStation& station, TCandidate* candidate) override
        {
            const int number = station.Header().fNumber;
            Words << QString::number(number) + (candidate ? u':' + Name(*candidate) : QString());
            auto& items = station.fItems[static_cast<std::size_t>(FPerson)];
            for (int i = 0; i < items.Count(); ++i) {
                for (int r = 0; r < items[i].Responses().Count(); ++r) {
                    TCustomOSCEResponse& response = items[i].Responses()[r];
                    response.fPage = 1;
                    response.fFirstResp = 100 + number;
                    response.fLastResp = 100 + number;
                }
            }
            if (OnSheet) {
                OnSheet();
            }
        }

        void PrintPackHeader(TCandidate& candidate) override
        {
            Words << QStringLiteral("cover:") + Name(candidate);
        }

        void PrintCheckSheet(const QList<TCandidate*>& candidates, bool allSessions) override
        {
            QStringList names;
            for (const TCandidate* candidate : candidates) {
                names << Name(*candidate);
            }
            Words << QStringLiteral("check:") + names.join(u',') + (allSessions ? QStringLiteral("*") : QString());
        }

        QString Text() const
        {
            return Words.join(u' ');
        }

        bool Cancelled() const override
        {
            return CancelAfter >= 0 && Pages() >= CancelAfter;
        }

        qsizetype Pages() const
        {
            return Words.size() - Words.count(QStringLiteral("|"));
        }

        QStringList Words;
        std::function<void()> OnSheet;
        // The run is cancelled once this many pages are printed.
        qsizetype CancelAfter = -1;

    private:
        static QString Name(const TCandidate& candidate)
        {
            return candidate.fCandNo.isEmpty() ? QStringLiteral("blank") : candidate.fCandNo;
        }

        TPersonType FPerson;
    };

    // Examination 7: a header station 0, station 1, a rest station 2, a double station 3 and station 4, each with
    // one item of one response for candidates and examiners; five candidates in two centres and two sessions
    // (A3 without one), A4 starting beyond the last station.
    class StationPrintPlan : public TModelSessionTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelSessionTest::SetUpDatabase();
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
            ExecSql(Db(),
                    QStringLiteral("INSERT INTO exams (examno, version, status, examname, frozen) "
                                   "VALUES (7, -1, 1, 'Finals', 'F')"));

            const struct
            {
                int Number;
                TOSCEStnStyle Style;
                bool Double;
            } stations[] = {{0, ossHeader, false},
                            {1, ossInteractive, false},
                            {2, ossRest, false},
                            {3, ossInteractive, true},
                            {4, ossWritten, false}};

            for (const auto& station : stations) {
                ExecSql(Db(),
                        QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title, stnstyle, "
                                       "doublestn, linkedstn) VALUES (7, ?, 1, 0, ?, ?, ?, 'N')"),
                        {station.Number,
                         QStringLiteral("S%1").arg(station.Number),
                         int(station.Style),
                         station.Double ? QStringLiteral("Y") : QStringLiteral("N")});
                for (int person : {0, 1}) {
                    ExecSql(Db(),
                            QStringLiteral("INSERT INTO osceit (examno, qnnumber, version, language, itemnumber) "
                                           "VALUES (7, ?, 1, ?, 0)"),
                            {station.Number, person});
                    ExecSql(
                        Db(),
                        QStringLiteral("INSERT INTO osceresp (examno, qnnumber, version, language, itemnumber, "
                                       "responseno, pageno, firstresp, lastresp) VALUES (7, ?, 1, ?, 0, 0, 0, 0, 0)"),
                        {station.Number, person});
                }
            }

            const struct
            {
                const char* Number;
                const char* Name;
                const char* Centre;
                const char* Session;
                int Start;
            } candidates[] = {{"A1", "Ann", "North", "AM", 3},
                              {"A2", "Bob", "North", "AM", 1},
                              {"A3", "Cat", "North", "", 4},
                              {"A4", "Dan", "South", "AM", 9},
                              {"A5", "O'Neil", "South", "AM", 2}};

            int ref = 0;
            for (const auto& c : candidates) {
                ExecSql(
                    Db(),
                    QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                                   "circuit, startstn, printed) VALUES (7, ?, ?, ?, ?, 'D1', ?, 'C1', ?, 0)"),
                    {++ref,
                     QString::fromUtf8(c.Number),
                     QString::fromUtf8(c.Name),
                     QString::fromUtf8(c.Centre),
                     QString::fromUtf8(c.Session),
                     c.Start});
            }
            FExams = std::make_unique<TtwTable>();
            FExams->SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
            FExams->SetTableName(QStringLiteral("exams"));
            FExams->Open();
            FExam = std::make_unique<TOSCE>(FGlobals.get(), FExams.get());
            ASSERT_TRUE(FExam->Find(7, true));
            FExam->LoadFromFile();
            FExam->fClientDef = std::make_unique<TClientDef>();
            FExam->fClientDef->fExamHeader = true;
            FExam->fClientDef->fExaminerSheet = true;
            FStations = OpenTable(QStringLiteral("osce"), QStringLiteral("qnnumber"));
            FCands = OpenTable(QStringLiteral("cands"), QStringLiteral("candno"));
        }

        void TearDown() override
        {
            FCands.reset();
            FStations.reset();
            FExam.reset();
            FExams.reset();
            TModelSessionTest::TearDown();
        }

        std::unique_ptr<TtwExamTable> OpenTable(const QString& name, const QString& order)
        {
            auto table = std::make_unique<TtwExamTable>(7);
            table->SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
            table->SetTableName(name);
            table->Open();
            table->SetIndexFieldNames(order);
            return table;
        }

        // Prints with the choice from the current station; answers what the printer was asked.
        QString Print(TStationPrintChoice choice, int current = 1, TCandSortType order = cstNumber)
        {
            TRecordingPrinter printer(choice.Person);
            Run(printer, choice, current, order);
            return printer.Text();
        }

        bool Run(TRecordingPrinter& printer, TStationPrintChoice choice, int current, TCandSortType order = cstNumber)
        {
            return TStationPrintPlan(Source(current, order), printer).Run(choice);
        }

        TStationPrintSource Source(int current, TCandSortType order = cstNumber)
        {
            TStationPrintSource source;
            source.OSCE = FExam.get();
            source.StationTable = FStations.get();
            source.CurrentNumber = current;
            source.CandTable = FCands.get();
            source.SortOrder = order;
            return source;
        }

        static TStationPrintChoice Choice(bool all, bool merge, TPersonType person = ptCandidate)
        {
            TStationPrintChoice choice;
            choice.AllStations = all;
            choice.Merge = merge;
            choice.Person = person;
            return choice;
        }

        // The stations whose candidate response now has its place on the sheet, and the candidates marked printed.
        QString Placed()
        {
            return Column(QStringLiteral("SELECT qnnumber FROM osceresp WHERE examno = 7 AND language = 0 "
                                         "AND firstresp > 0 ORDER BY qnnumber"));
        }

        QString Printed()
        {
            return Column(QStringLiteral("SELECT candno FROM cands WHERE examno = 7 AND printed = 1 ORDER BY candno"));
        }

        bool Frozen()
        {
            return SqlScalar(Db(), QStringLiteral("SELECT frozen FROM exams WHERE examno = 7")).toString()
                   == QStringLiteral("T");
        }

        QString Column(const QString& sql)
        {
            QSqlQuery query = ExecSql(Db(), sql);
            QStringList values;
            while (query.next()) {
                values << query.value(0).toString();
            }
            return values.join(u' ');
        }

        std::unique_ptr<TtwTable> FExams;
        std::unique_ptr<TOSCE> FExam;
        std::unique_ptr<TtwExamTable> FStations;
        std::unique_ptr<TtwExamTable> FCands;
    };
} // namespace

TEST_P(StationPrintPlan, SpareSheetsOfTheCurrentAndOfEveryStation)
{
    TStationPrintChoice current = Choice(false, true);
    current.SpareSheets = 3;
    EXPECT_EQ(Print(current, 3), QStringLiteral("3:blank | 3:blank | 3:blank"));

    // Every station after a cover; the examiners' sheets only where examiners mark.
    TStationPrintChoice all = Choice(true, false);
    all.SpareSheets = 2;
    all.SkipRest = true;
    EXPECT_EQ(Print(all),
              QStringLiteral("cover:blank 0:blank | 1:blank | 3:blank | 4:blank "
                             "| cover:blank 0:blank | 1:blank | 3:blank | 4:blank"));
    all.Person = ptExaminer;
    all.SpareSheets = 1;
    EXPECT_EQ(Print(all), QStringLiteral("cover:blank 1:blank | 3:blank | 4:blank"));
    // Spare sheets are no print run: nothing is marked, the examination is not frozen.
    EXPECT_EQ(Placed(), QString());
    EXPECT_EQ(Printed(), QString());
    EXPECT_FALSE(Frozen());
}

TEST_P(StationPrintPlan, PlainSheetsOfEveryStationAreMarkedAndFreezeTheExamination)
{
    TStationPrintChoice choice = Choice(true, false);
    choice.SkipRest = true;
    EXPECT_EQ(Print(choice), QStringLiteral("0 | 1 | 3 | 4"));
    EXPECT_EQ(Placed(), QStringLiteral("0 1 3 4"));
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(Printed(), QString());

    // The current station alone: one sheet, its layout kept as printed, and the examination stays as it was.
    ExecSql(Db(), QStringLiteral("UPDATE exams SET frozen = 'F'"));
    EXPECT_EQ(Print(Choice(false, false), 2), QStringLiteral("2"));
    EXPECT_EQ(Placed(), QStringLiteral("0 1 2 3 4"));
    EXPECT_FALSE(Frozen());
}

TEST_P(StationPrintPlan, MergedPacksStartAtTheStartStationAndWrapRound)
{
    TStationPrintChoice choice = Choice(true, true);
    choice.SkipRest = true;
    EXPECT_EQ(Print(choice),
              QStringLiteral("cover:A1 0:A1 | 3:A1 | 4:A1 | 1:A1 "
                             "| cover:A2 0:A2 | 1:A2 | 3:A2 | 4:A2 "
                             "| cover:A3 0:A3 | 4:A3 | 1:A3 | 3:A3 "
                             // A start station beyond the last: every other station once, in order.
                             "| cover:A4 0:A4 | 1:A4 | 3:A4 | 4:A4 "
                             "| cover:A5 0:A5 | 3:A5 | 4:A5 | 1:A5"));
    // The stations printed in the first pack keep their places; every candidate is marked.
    EXPECT_EQ(Placed(), QStringLiteral("1 3 4"));
    EXPECT_EQ(Printed(), QStringLiteral("A1 A2 A3 A4 A5"));
    EXPECT_TRUE(Frozen());

    // Without the rest rule the rest station is in every pack.
    choice.SkipRest = false;
    const QString packs = Print(choice);
    EXPECT_TRUE(packs.startsWith(QStringLiteral("cover:A1 0:A1 | 3:A1 | 4:A1 | 1:A1 | 2:A1 | cover:A2")));
}

TEST_P(StationPrintPlan, MergedCurrentStationPrintsEveryCandidateOfTheFilter)
{
    FCands->SetFilter(QStringLiteral("centre = 'North'"));
    EXPECT_EQ(Print(Choice(false, true), 3), QStringLiteral("3:A1 | 3:A2 | 3:A3"));
    EXPECT_EQ(Placed(), QStringLiteral("3"));
    EXPECT_EQ(Printed(), QStringLiteral("A1 A2 A3"));
    EXPECT_FALSE(Frozen());
}

TEST_P(StationPrintPlan, ExaminersSheetsComeInGroupsInVisitingOrderWithCheckLists)
{
    TStationPrintChoice choice = Choice(true, true, ptExaminer);
    choice.SkipRest = true;
    choice.CheckList = true;
    // Groups: North with no session (A3), North AM (A1 starting at 3, A2 at 1), South AM (A4 at 9, A5 at 2); within
    // a group those who start at or before the station come first. Station 3 is double: its candidates alternate
    // between the two rooms, each room with its own check list.
    EXPECT_EQ(Print(choice),
              QStringLiteral("check:A3 | 1:A3 | check:A2,A1 | 1:A2 | 1:A1 | check:A4,A5 | 1:A4 | 1:A5 "
                             "| check:A3 | 3:A3 "
                             "| check:A1 | 3:A1 | check:A2 | 3:A2 "
                             "| check:A5 | 3:A5 | check:A4 | 3:A4 "
                             "| check:A3 | 4:A3 | check:A1,A2 | 4:A1 | 4:A2 | check:A5,A4 | 4:A5 | 4:A4"));
    EXPECT_EQ(Printed(), QStringLiteral("A1 A2 A3 A4 A5"));
    EXPECT_TRUE(Frozen());

    // Without check lists the groups follow one another sheet by sheet.
    choice.CheckList = false;
    EXPECT_TRUE(Print(choice).startsWith(QStringLiteral("1:A3 | 1:A2 | 1:A1 | 1:A4 | 1:A5 | 3:A3 | 3:A1 | 3:A2")));
}

TEST_P(StationPrintPlan, AWrittenExaminationMergesItsCurrentStationAcrossSessions)
{
    FExam->fStyle = osWritten;
    TStationPrintChoice choice = Choice(false, true, ptExaminer);
    choice.CheckList = true;
    // A3 has no session and is left out; the session neither opens a group nor sorts first.
    EXPECT_EQ(Print(choice, 4), QStringLiteral("check:A1,A2* | 4:A1 | 4:A2 | check:A5,A4* | 4:A5 | 4:A4"));
    // Another examination sorts by session and keeps A3.
    FExam->fStyle = osOSCE;
    EXPECT_EQ(Print(choice, 4),
              QStringLiteral("check:A3 | 4:A3 | check:A1,A2 | 4:A1 | 4:A2 | check:A5,A4 | 4:A5 | 4:A4"));
    // The header station has no examiners' sheets to merge.
    EXPECT_EQ(Print(choice, 0), QString());
}

TEST_P(StationPrintPlan, TheCandidateOrderKeepsAFilterHoldingAQuoteAsABoundValue)
{
    FCands->SetFilter(QStringLiteral("candname <> 'O''Neil'"));
    const auto [sql, values] = TStationPrintPlan::CandidateSql(*FCands, 7, TStationPrintPlan::coAllStations);
    EXPECT_FALSE(sql.join(u' ').contains(QStringLiteral("Neil")));
    EXPECT_TRUE(values.contains(QStringLiteral("O'Neil")));

    TStationPrintChoice choice = Choice(false, true, ptExaminer);
    EXPECT_EQ(Print(choice, 1), QStringLiteral("1:A3 | 1:A2 | 1:A1 | 1:A4"));
    EXPECT_EQ(Printed(), QStringLiteral("A1 A2 A3 A4"));
}

namespace
{
    // The same examination in a database made in Swedish, whose own order puts "Ødegård" after "Zhou".
    class StationPrintPlanInSwedish : public StationPrintPlan
    {
    protected:
        QString DatabaseLanguage() const override
        {
            return QStringLiteral("sv-SE");
        }
    };
} // namespace

// Sheets by name come in the order of the candidate list: the user's language, whatever the database's, and the
// people without a name first, NULL and empty alike. The list's filter offers the names in that order too.
TEST_P(StationPrintPlanInSwedish, SheetsByNameComeInTheOrderOfTheCandidateList)
{
    const TestSupport::TDefaultLocale locale(TestSupport::EnglishLocale());
    ExecSql(Db(), QStringLiteral("DELETE FROM cands"));
    const QVariantList names = TestSupport::AccentedNamesAndNone();
    for (int i = 0; i < names.size(); ++i) {
        ExecSql(Db(),
                QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                               "circuit, startstn, printed) VALUES (7, ?, ?, ?, 'North', 'D1', 'AM', 'C1', 1, 0)"),
                {i + 1, QStringLiteral("B%1").arg(i + 1), names[i]});
    }
    FCands->Refresh();
    FCands->SetIndexFieldNames(QStringLiteral("candname"));
    QStringList listed;
    QStringList listedNames;
    for (FCands->First(); !FCands->Eof(); FCands->Next()) {
        listed << QStringLiteral("1:") + FCands->FieldByName(QStringLiteral("candno")).AsString();
        listedNames << FCands->FieldByName(QStringLiteral("candname")).AsString();
    }
    const QStringList english = TestSupport::CollatorSorted(TestSupport::AccentedNames(), TestSupport::EnglishLocale());
    EXPECT_EQ(listedNames, QStringList({QString(), QString()}) + english);
    EXPECT_EQ(listed.mid(0, 2), (QStringList {QStringLiteral("1:B6"), QStringLiteral("1:B4")}));

    QStringList printed = Print(Choice(false, true, ptExaminer), 1, cstName).split(u' ');
    printed.removeAll(QStringLiteral("|"));
    EXPECT_EQ(printed, listed);
    // The names compare without regard to case in the database: "adams" and "Adams" are one value there.
    QStringList values = TCandidateFilters::DistinctValues(*FCands, QStringLiteral("candname"), QString());
    for (QString& value : values) {
        value = value.toLower();
    }
    QStringList expected = QStringList({QString(), QString()}) + english;
    for (QString& value : expected) {
        value = value.toLower();
    }
    expected.removeDuplicates();
    expected.prepend(QString());
    EXPECT_EQ(values, expected);
}

VT_INSTANTIATE_DIALECT_TESTS(StationPrintPlanInSwedish);

TEST_P(StationPrintPlan, AFailingSheetStopsTheRunBeforeTheExaminationIsFrozen)
{
    TRecordingPrinter printer(ptCandidate);
    int sheets = 0;
    printer.OnSheet = [&sheets] {
        if (++sheets == 3) {
            throw ETwError(QStringLiteral("The printer stopped."));
        }
    };
    EXPECT_THROW(Run(printer, Choice(true, false), 1), ETwError);
    EXPECT_EQ(printer.Text(), QStringLiteral("0 | 1 | 2"));
    EXPECT_FALSE(Frozen());
    EXPECT_EQ(Placed(), QStringLiteral("0 1"));
}

TEST_P(StationPrintPlan, ThePageCountIsWhatTheRunPrintsAndCountingMarksNothing)
{
    TStationPrintChoice spare = Choice(true, false);
    spare.SpareSheets = 2;
    TStationPrintChoice checkLists = Choice(true, true, ptExaminer);
    checkLists.CheckList = true;
    TStationPrintChoice packsWithoutRest = Choice(true, true);
    packsWithoutRest.SkipRest = true;

    const struct
    {
        const char* Name;
        TStationPrintChoice Choice;
        int Current;
    } runs[] = {{"spare sheets of every station", spare, 1},
                {"plain sheets of every station", Choice(true, false), 1},
                {"candidates' packs", packsWithoutRest, 1},
                {"examiners' groups with check lists", checkLists, 1},
                {"the current station merged", Choice(false, true), 3},
                {"the header station's examiners' sheets", Choice(false, true, ptExaminer), 0}};

    for (const auto& run : runs) {
        SCOPED_TRACE(run.Name);
        TRecordingPrinter unused(run.Choice.Person);
        const int pages = TStationPrintPlan(Source(run.Current), unused).PageCount(run.Choice);
        EXPECT_EQ(unused.Text(), QString());
        EXPECT_EQ(Placed(), QString());
        EXPECT_EQ(Printed(), QString());
        EXPECT_FALSE(Frozen());
        TRecordingPrinter printer(run.Choice.Person);
        EXPECT_TRUE(Run(printer, run.Choice, run.Current));
        EXPECT_EQ(pages, printer.Pages()) << printer.Text().toStdString();
        ExecSql(Db(), QStringLiteral("UPDATE cands SET printed = 0"));
        ExecSql(Db(), QStringLiteral("UPDATE osceresp SET firstresp = 0"));
        ExecSql(Db(), QStringLiteral("UPDATE exams SET frozen = 'F'"));
    }
}

TEST_P(StationPrintPlan, ACancelledRunStopsBeforeItsNextPageAndIsNotFrozen)
{
    TStationPrintChoice choice = Choice(true, true);
    choice.SkipRest = true;
    TRecordingPrinter printer(ptCandidate);
    // Cancelled on the second pack's cover: the first pack is whole, the second gets no sheet.
    printer.CancelAfter = 6;
    EXPECT_FALSE(Run(printer, choice, 1));
    EXPECT_EQ(printer.Text(), QStringLiteral("cover:A1 0:A1 | 3:A1 | 4:A1 | 1:A1 | cover:A2"));
    EXPECT_EQ(Printed(), QStringLiteral("A1"));
    EXPECT_EQ(Placed(), QStringLiteral("1 3 4"));
    EXPECT_FALSE(Frozen());

    // Cancelled before the first page: nothing.
    TRecordingPrinter none(ptExaminer);
    none.CancelAfter = 0;
    choice.Person = ptExaminer;
    choice.CheckList = true;
    EXPECT_FALSE(Run(none, choice, 1));
    EXPECT_EQ(none.Text(), QString());
}

TEST_P(StationPrintPlan, TheLayoutCheckFindsAResponseWithoutItsPlaceOnTheSheet)
{
    // Nothing printed yet: no response has its place.
    EXPECT_FALSE(StationLayoutsPlaced(Db(), *FExam, -1));
    ExecSql(Db(), QStringLiteral("UPDATE osceresp SET pageno = 1, firstresp = 5, lastresp = 5"));
    EXPECT_TRUE(StationLayoutsPlaced(Db(), *FExam, -1));

    // The rest station prints no examiners' sheet, so its examiners' response needs no place.
    ExecSql(Db(), QStringLiteral("UPDATE osceresp SET firstresp = 0 WHERE qnnumber = 2 AND language = 1"));
    EXPECT_TRUE(StationLayoutsPlaced(Db(), *FExam, -1));

    // Station 4's layout changed after printing: found when every station or station 4 is scanned, not when only
    // station 1 of the written examination is.
    ExecSql(Db(), QStringLiteral("UPDATE osceresp SET lastresp = 0 WHERE qnnumber = 4 AND language = 0"));
    EXPECT_FALSE(StationLayoutsPlaced(Db(), *FExam, -1));
    EXPECT_FALSE(StationLayoutsPlaced(Db(), *FExam, 4));
    EXPECT_TRUE(StationLayoutsPlaced(Db(), *FExam, 1));
}

VT_INSTANTIATE_DIALECT_TESTS(StationPrintPlan);
