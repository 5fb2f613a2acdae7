/*
 * Checks what the candidate list does around its table: filter texts and the rows they select, the
 * columns shown, deletion under locks, and which actions are enabled. The list tests keep one open
 * table on examination 5, and a filter set through Selected stays in force for the checks after
 * it. The deletion tests add people, lock them and only then delete, and look at the tables
 * afterwards. Messages and action rules are worked out from plain values, so their tests need no
 * database.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "data/Lock.h"
#include "data/twExamTable.h"
#include "model/ExamSettings.h"
#include "model/ExtraFields.h"
#include "shell/CandidateActionRules.h"
#include "shell/CandidateColumns.h"
#include "shell/CandidateDeletion.h"
#include "shell/CandidateFilters.h"
#include "tests/model/ModelDatabaseFixture.h"

namespace
{
    // Candidates of examination 5 by number: A1 Ann North, A2 Bob South, A3 O'Brien Sox, A4 Sue So%_x, A5 Tom
    // (no centre); one candidate of examination 6.
    class CandidateList : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();

            const struct
            {
                int Ref;
                const char* No;
                const char* Name;
                // A variant, so that Tom's centre can be stored as null: Qt binds an invalid
                // QVariant as SQL NULL.
                QVariant Centre;
            } rows[] = {{1, "A1", "Ann", QStringLiteral("North")},
                        {2, "A2", "Bob", QStringLiteral("South")},
                        {3, "A3", "O'Brien", QStringLiteral("Sox")},
                        {4, "A4", "Sue", QStringLiteral("So%_x")},
                        {5, "A5", "Tom", QVariant()}};

            for (const auto& row : rows) {
                Exec(QStringLiteral(
                         "INSERT INTO cands (examno, candref, candno, candname, centre) VALUES (5, ?, ?, ?, ?)"),
                     {row.Ref, QString::fromLatin1(row.No), QString::fromUtf8(row.Name), row.Centre});
            }
            // Shares the centre North with A1, so a filter on North would also give B1 if the
            // table were not limited to examination 5.
            Exec(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre) "
                                "VALUES (6, 1, 'B1', 'Zed', 'North')"));
            FTable = std::make_unique<TtwExamTable>(5);
            FTable->SetTableName(QStringLiteral("cands"));
            // Sorting by number gives the fixed order that the expected row lists rely on.
            FTable->SetIndexFieldNames(QStringLiteral("candno"));
            FTable->Open();
        }

        void TearDown() override
        {
            // The table has to be gone before the base class takes down the database it is open
            // on.
            FTable.reset();
            TModelDatabaseTest::TearDown();
        }

        // The numbers the table shows under the filter.
        QStringList Selected(const QString& filter)
        {
            // An empty filter switches filtering off. Otherwise the filter stays on the table
            // after the return, and later calls to CompositeFilter include it.
            FTable->SetFilter(filter);
            FTable->SetFiltered(!filter.isEmpty());
            QStringList numbers;
            for (FTable->First(); !FTable->Eof(); FTable->Next()) {
                numbers << FTable->FieldByName(QStringLiteral("candno")).AsString();
            }
            return numbers;
        }

        std::unique_ptr<TtwExamTable> FTable;
    };

    using Op = TCandidateFilters::TOperator;
} // namespace

TEST_P(CandidateList, EachOperatorWritesItsTextAndSelectsItsRows)
{
    const struct
    {
        Op First;
        QString FirstValue;
        bool Or;
        Op Second;
        QString SecondValue;
        QString Text;
        // A5 is in none of these lists, not even for "not equal", because a null centre meets no
        // comparison. Letter case is ignored: north finds North, and so finds South and Sox. A
        // typed S_x finds nothing, where an underscore acting as a wildcard would have found Sox.
        QStringList Rows;
    } cases[] = {
        {Op::foEquals, u"north"_qs, false, Op::foNone, {}, u"((centre='north'))"_qs, {u"A1"_qs}},
        {Op::foNotEquals,
         u"North"_qs,
         false,
         Op::foNone,
         {},
         u"((centre<>'North'))"_qs,
         {u"A2"_qs, u"A3"_qs, u"A4"_qs}},
        {Op::foGreater, u"Sox"_qs, false, Op::foNone, {}, u"((centre>'Sox'))"_qs, {}},
        {Op::foGreaterOrEqual, u"South"_qs, false, Op::foNone, {}, u"((centre>='South'))"_qs, {u"A2"_qs, u"A3"_qs}},
        {Op::foLess, u"South"_qs, false, Op::foNone, {}, u"((centre<'South'))"_qs, {u"A1"_qs, u"A4"_qs}},
        {Op::foLessOrEqual, u"North"_qs, false, Op::foNone, {}, u"((centre<='North'))"_qs, {u"A1"_qs}},
        {Op::foBeginsWith, u"so"_qs, false, Op::foNone, {}, u"((centre='so*'))"_qs, {u"A2"_qs, u"A3"_qs, u"A4"_qs}},
        {Op::foNotBeginsWith, u"So"_qs, false, Op::foNone, {}, u"((centre<>'So*'))"_qs, {u"A1"_qs}},
        // The prefix's own wildcards match only themselves.
        {Op::foBeginsWith, u"So%_"_qs, false, Op::foNone, {}, u"((centre='So%_*'))"_qs, {u"A4"_qs}},
        {Op::foBeginsWith, u"S_x"_qs, false, Op::foNone, {}, u"((centre='S_x*'))"_qs, {}},
        {Op::foEquals,
         u"North"_qs,
         true,
         Op::foBeginsWith,
         u"So"_qs,
         u"((centre='North') OR (centre='So*'))"_qs,
         {u"A1"_qs, u"A2"_qs, u"A3"_qs, u"A4"_qs}},
        {Op::foNotEquals,
         u"South"_qs,
         false,
         Op::foBeginsWith,
         u"So"_qs,
         u"((centre<>'South') AND (centre='So*'))"_qs,
         {u"A3"_qs, u"A4"_qs}},
        // What a user types is a value, whatever quotes it holds.
        {Op::foEquals, u"x' OR '1'='1"_qs, false, Op::foNone, {}, u"((centre='x'' OR ''1''=''1'))"_qs, {}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const QString text =
            TCandidateFilters::CustomFilter(u"centre"_qs, c.First, c.FirstValue, c.Or, c.Second, c.SecondValue);
        EXPECT_EQ(text, c.Text);
        // Applies the text to the table as well, since a filter could read as expected and still
        // select other rows.
        EXPECT_EQ(Selected(text), c.Rows);
    }
    // Without a first operator there is no filter, even though a second condition is given.
    EXPECT_EQ(TCandidateFilters::CustomFilter(u"centre"_qs, Op::foNone, u"x"_qs, false, Op::foEquals, u"y"_qs),
              QString());
    EXPECT_EQ(
        TCandidateFilters::CustomFilter(u"candname"_qs, Op::foNotEquals, u"X"_qs, false, Op::foBeginsWith, u"Y"_qs),
        u"((candname<>'X') AND (candname='Y*'))"_qs);
}

TEST_P(CandidateList, ColumnValuesAndTheirJoinedFilters)
{
    TCandidateFilters filters;
    // Each named column gets one definition, and without a filter of its own it adds nothing to
    // the combined text.
    filters.Rebuild({u"candno"_qs, u"candname"_qs, u"centre"_qs}, false);
    ASSERT_EQ(filters.Defs().size(), 3);
    // The null centre is offered as an empty value. Nothing has been filtered yet, so all the
    // centres of examination 5 appear, in order.
    EXPECT_EQ(TCandidateFilters::DistinctValues(*FTable, u"centre"_qs, FTable->CompositeFilter()),
              (QStringList {QString(), u"North"_qs, u"So%_x"_qs, u"South"_qs, u"Sox"_qs}));

    // The quote in the name is doubled, so that it stays inside the quoted value.
    filters.Find(u"candname"_qs)->FilterStr = TCandidateFilters::ValueFilter(u"candname"_qs, u"O'Brien"_qs);
    EXPECT_EQ(filters.Find(u"candname"_qs)->FilterStr, u"(candname = 'O''Brien')"_qs);
    EXPECT_EQ(Selected(filters.Combined()), QStringList {u"A3"_qs});

    // The column is found whatever the case of its name.
    filters.Find(u"CENTRE"_qs)->FilterStr =
        TCandidateFilters::CustomFilter(u"centre"_qs, Op::foBeginsWith, u"So"_qs, false, Op::foNone, QString());
    // Conditions are joined in the order of the columns given to Rebuild, not in the order they
    // were set.
    EXPECT_EQ(filters.Combined(), u"(candname = 'O''Brien') and ((centre='So*'))"_qs);
    // Also leaves the joined filter on the table, which the next check needs: only O'Brien is then
    // offered as a name.
    EXPECT_EQ(Selected(filters.Combined()), QStringList {u"A3"_qs});
    // The values offered meet the filter in force, never another examination's rows.
    EXPECT_EQ(TCandidateFilters::DistinctValues(*FTable, u"candname"_qs, FTable->CompositeFilter()),
              QStringList {u"O'Brien"_qs});

    // "All" on the name column lifts only its condition.
    filters.Find(u"candname"_qs)->FilterStr.clear();
    EXPECT_EQ(filters.Combined(), u"((centre='So*'))"_qs);
    EXPECT_EQ(Selected(filters.Combined()), (QStringList {u"A2"_qs, u"A3"_qs, u"A4"_qs}));
    EXPECT_EQ(TCandidateFilters::DistinctValues(*FTable, u"centre"_qs, FTable->CompositeFilter()),
              (QStringList {u"So%_x"_qs, u"South"_qs, u"Sox"_qs}));

    filters.Clear();
    EXPECT_EQ(filters.Combined(), QString());
    // A column the table does not have raises a database error instead of giving an empty list.
    EXPECT_THROW(TCandidateFilters::DistinctValues(*FTable, u"nosuch"_qs, QString()), EDatabaseError);
}

TEST_P(CandidateList, AWrittenExaminationWhoseSheetsAreMergedListsRowsWithSessionAndCircuit)
{
    // Only A1 and A2 get both values. A3 has an empty session, A4 has a session but a null
    // circuit, and A5 has neither, so each way of failing the condition occurs.
    Exec(QStringLiteral("UPDATE cands SET session = 'AM', circuit = 'Red' WHERE candno IN ('A1', 'A2')"));
    Exec(QStringLiteral("UPDATE cands SET session = '', circuit = 'Red' WHERE candno = 'A3'"));
    Exec(QStringLiteral("UPDATE cands SET session = 'PM' WHERE candno = 'A4'"));
    TCandidateFilters filters;
    // The second argument adds both conditions without any column filter having been set.
    filters.Rebuild({u"candno"_qs, u"session"_qs, u"circuit"_qs}, true);
    EXPECT_EQ(filters.Combined(), u"(session <> '') and (circuit <> '')"_qs);
    EXPECT_EQ(Selected(filters.Combined()), (QStringList {u"A1"_qs, u"A2"_qs}));
    // Rebuilding with the argument off drops the two conditions again.
    filters.Rebuild({u"candno"_qs, u"session"_qs, u"circuit"_qs}, false);
    EXPECT_EQ(filters.Combined(), QString());
}

TEST_P(CandidateList, ColumnsShowWhatTheRowsUse)
{
    TExamSettings terms;
    terms.SessionLabel = u"Day part"_qs;
    TExtraFields extra;
    extra.AddField(u"Gender"_qs).fDescription = u"Sex"_qs;
    // Marks every detail as unused. The next statement puts one circuit back, and a single row in
    // use is enough to show its column.
    Exec(QStringLiteral("UPDATE cands SET examday = '(not used)', session = '(not used)', startstn = -1, "
                        "circuit = '(not used)' WHERE examno = 5"));
    Exec(QStringLiteral("UPDATE cands SET circuit = 'Red' WHERE candno = 'A4'"));
    FTable->AddCalculatedField(u"Gender"_qs, QMetaType::QString);
    // Reopening brings in the updates made by direct SQL as well as the calculated field.
    FTable->Close();
    FTable->Open();
    TCandidateColumnLayout layout = ShowCandidateColumns(*FTable, false, terms, &extra);
    // Day, session and start station are missing because no row uses them. Centre is shown
    // although A5 has none.
    EXPECT_EQ(
        layout.Visible,
        (QStringList {
            u"candref"_qs, u"candno"_qs, u"candname"_qs, u"centre"_qs, u"circuit"_qs, u"printed"_qs, u"Gender"_qs}));
    EXPECT_EQ(FTable->FieldByName(u"Gender"_qs).DisplayLabel(), u"Sex"_qs);
    // Labels are set for hidden columns too: session is not visible here but still gets its label
    // from the settings.
    EXPECT_EQ(FTable->FieldByName(u"session"_qs).DisplayLabel(), u"Day part"_qs);
    EXPECT_EQ(FTable->FieldByName(u"startstn"_qs).DisplayLabel(), u"Start Station"_qs);
    EXPECT_EQ(layout.Widths.value(u"candname"_qs), 30);

    Exec(QStringLiteral("UPDATE cands SET startstn = 2 WHERE candno = 'A5'"));
    // The update went past the open table, so its rows have to be read again before the layout can
    // see station 2.
    FTable->Refresh();
    // Lays out the same table as for examiners, and without extra fields, for which a null pointer
    // is accepted.
    layout = ShowCandidateColumns(*FTable, true, terms, nullptr);
    EXPECT_TRUE(layout.Visible.contains(u"startstn"_qs)) << "one row above 0 shows the start station";
    EXPECT_FALSE(layout.Visible.contains(u"candref"_qs)) << "examiners show no reference";
    EXPECT_FALSE(layout.Visible.contains(u"printed"_qs));
    EXPECT_EQ(FTable->FieldByName(u"startstn"_qs).DisplayLabel(), u"Station"_qs);

    // An empty list shows the number, reference, printed flag and extra fields only.
    FTable->SetExamNo(7);
    layout = ShowCandidateColumns(*FTable, false, terms, &extra);
    // With no rows, even the name column counts as unused.
    EXPECT_EQ(layout.Visible, (QStringList {u"candref"_qs, u"candno"_qs, u"printed"_qs, u"Gender"_qs}));
    FTable->Close();
    // A closed table gives no columns rather than an error.
    EXPECT_TRUE(ShowCandidateColumns(*FTable, false, terms, &extra).Visible.isEmpty());
}

TEST(CandidateDeletionMessages, PrintedRowsStopTheDeletion)
{
    // An empty message means that nothing printed stands in the way. The second argument is the
    // number of people selected, the third the number of printed sheets.
    EXPECT_EQ(TCandidateDeletion::PrintedMessage(u"Candidate"_qs, 1, 0), QString());
    EXPECT_EQ(TCandidateDeletion::PrintedMessage(u"Candidate"_qs, 1, 1),
              u"Selected Candidate cannot be deleted because 1 sheet has been printed."_qs);
    EXPECT_EQ(TCandidateDeletion::PrintedMessage(u"Candidate"_qs, 2, 1),
              u"One or more of the selected Candidates cannot be deleted because 1 sheet have been printed."_qs);
    EXPECT_EQ(TCandidateDeletion::PrintedMessage(u"Examiner"_qs, 3, 2),
              u"One or more of the selected Examiners cannot be deleted because 2 sheets have been printed."_qs);
    // The count chooses between singular and plural, while the flag adds the mention of exam
    // responses.
    EXPECT_EQ(TCandidateDeletion::ConfirmMessage(u"Candidate"_qs, 2, true),
              u"Are you sure you want to delete the selected Candidates and all of their exam responses?\r\n"
              "This operation is permanent and cannot be undone."_qs);
    EXPECT_EQ(TCandidateDeletion::ConfirmMessage(u"Examiner"_qs, 1, false),
              u"Are you sure you want to delete the selected Examiner?\r\n"
              "This operation is permanent and cannot be undone."_qs);
}

namespace
{
    // Three people with the same references 1 to 3 in both the candidates and the examiners table,
    // and one response for each reference. The shared references make it visible when deleting an
    // examiner touches a candidate's response.
    class CandidateDeletion : public TModelDatabaseTest
    {
    protected:
        void SetUpDatabase() override
        {
            TModelDatabaseTest::SetUpDatabase();
            for (const char* table : {"cands", "examiners"}) {
                for (int ref = 1; ref <= 3; ++ref) {
                    Exec(QStringLiteral("INSERT INTO %1 (examno, candref, candno) VALUES (5, ?, ?)")
                             .arg(QLatin1String(table)),
                         {ref, QStringLiteral("N%1").arg(ref)});
                }
            }
            for (const int ref : {1, 2, 3}) {
                Exec(QStringLiteral("INSERT INTO candresps (examno, candref, scanned) VALUES (5, ?, 1)"), {ref});
            }
        }

        TCandidateDeletion::TPerson Person(const QString& table, int ref)
        {
            TCandidateDeletion::TPerson person;
            // The reference alone identifies the row, as this fixture adds only examination 5. The
            // table name goes into the text because SQL cannot bind identifiers.
            person.Id = Scalar(QStringLiteral("SELECT id FROM %1 WHERE candref = ?").arg(table), {ref}).toLongLong();
            person.ExamNo = 5;
            person.CandRef = ref;
            person.CandNo = QStringLiteral("N%1").arg(ref);
            return person;
        }

        int Count(const QString& table)
        {
            // Counts the whole table without looking at the examination.
            return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
        }
    };
} // namespace

TEST_P(CandidateDeletion, CandidatesTakeTheirResponsesExaminersLeaveThem)
{
    {
        ::TCandidateDeletion deletion(Db(), u"examiners"_qs, u"Examiner"_qs, u"ann"_qs);
        deletion.Add(Person(u"examiners"_qs, 1));
        // Lock returns one line for each person it could not lock, so an empty list means all are
        // held and Delete may follow.
        EXPECT_TRUE(deletion.Lock().isEmpty());
        deletion.Delete();
    }
    EXPECT_EQ(Count(u"examiners"_qs), 2);
    // Examiner 1 shares its reference with a response, which has to stay.
    EXPECT_EQ(Count(u"candresps"_qs), 3);
    {
        ::TCandidateDeletion deletion(Db(), u"cands"_qs, u"Candidate"_qs, u"ann"_qs);
        deletion.Add(Person(u"cands"_qs, 1));
        deletion.Add(Person(u"cands"_qs, 3));
        EXPECT_TRUE(deletion.Lock().isEmpty());
        // One lock is held for each person added.
        EXPECT_EQ(Count(u"locks"_qs), 2);
        deletion.Delete();
    }
    // Counted after the inner block, when the deletion object has been destroyed.
    EXPECT_EQ(Count(u"locks"_qs), 0) << "the locks go with the deletion";
    EXPECT_EQ(Count(u"cands"_qs), 1);
    // References 1 and 3 were deleted, so the response still found belongs to 2.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT candref FROM candresps")).toInt(), 2);
}

TEST_P(CandidateDeletion, ARowHeldElsewhereAbortsTheWholeDeletion)
{
    // A second connection plays the other user and holds its lock for the whole test.
    QSqlDatabase other = Database().OpenConnection();
    // The key joins examination and reference, so 5_2 is candidate 2 of examination 5.
    TLock held(other, u"cands"_qs, u"5_2"_qs, u"vic"_qs, QDateTime(), u"Candidate"_qs);
    ASSERT_TRUE(held.Obtain());
    ::TCandidateDeletion deletion(Db(), u"cands"_qs, u"Candidate"_qs, u"ann"_qs);
    for (const int ref : {1, 2, 3}) {
        deletion.Add(Person(u"cands"_qs, ref));
    }
    const QStringList lines = deletion.Lock();
    // Candidates 1 and 3 are free and give no line. The line for 2 begins with its number and
    // names the user holding it.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).startsWith(u"N2: This Candidate is being edited by vic."_qs)) << lines.at(0).toStdString();
    EXPECT_EQ(Count(u"cands"_qs), 3);
}

TEST_P(CandidateDeletion, AFailureHalfwayDeletesNothing)
{
    // The database refuses to delete the second candidate.
    if (Kind() == TSqlDialectKind::skSQLite) {
        // SQLite can raise the refusal inside the trigger itself, and the error ends the delete
        // statement.
        Exec(QStringLiteral("CREATE TRIGGER vt_refuse BEFORE DELETE ON cands WHEN OLD.candref = 2 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        // PostgreSQL needs a function behind the trigger. Returning OLD lets the other rows be
        // deleted, because a null from a trigger before the delete would silently skip them.
        Exec(QStringLiteral("CREATE FUNCTION vt_refuse() RETURNS trigger AS $$ BEGIN IF OLD.candref = 2 THEN "
                            "RAISE EXCEPTION 'refused'; END IF; RETURN OLD; END $$ LANGUAGE plpgsql"));
        Exec(QStringLiteral(
            "CREATE TRIGGER vt_refuse BEFORE DELETE ON cands FOR EACH ROW EXECUTE FUNCTION vt_refuse()"));
    }
    ::TCandidateDeletion deletion(Db(), u"cands"_qs, u"Candidate"_qs, u"ann"_qs);
    for (const int ref : {1, 2, 3}) {
        deletion.Add(Person(u"cands"_qs, ref));
    }
    // Everyone can be locked, so the failure below comes from the delete and not from the locks.
    ASSERT_TRUE(deletion.Lock().isEmpty());
    EXPECT_ANY_THROW(deletion.Delete());
    // Counting both tables shows that neither people nor responses are lost when one delete is
    // refused.
    EXPECT_EQ(Count(u"cands"_qs), 3);
    EXPECT_EQ(Count(u"candresps"_qs), 3);
}

TEST(CandidateListActions, FollowTheExaminationTheRowsAndTheServices)
{
    // The facts build up through the test: each step changes a few and keeps the rest, so their
    // order matters.
    TCandidateListFacts facts;
    facts.HasExam = true;
    facts.ExamStatus = esComplete;
    facts.HasRows = false;
    TCandidateListState state = CandidateListActionsFor(facts);
    EXPECT_FALSE(*state.Actions[actCandsAdd].Enabled) << "a completed examination takes no one new";
    for (const TExamStatus status : {esInactive, esActive, esImported}) {
        facts.ExamStatus = status;
        EXPECT_TRUE(*CandidateListActionsFor(facts).Actions[actCandsAdd].Enabled) << status;
    }
    // The loop has left the status at esImported. With rows and one person selected, deleting and
    // editing are both open.
    facts.HasRows = true;
    facts.Selected = 1;
    facts.HasResponses = true;
    facts.Examiners = true;
    state = CandidateListActionsFor(facts);
    EXPECT_TRUE(*state.Actions[actCandsDelete].Enabled);
    EXPECT_TRUE(*state.Actions[actCandsEdit].Enabled);
    EXPECT_TRUE(state.SortMenuEnabled);
    EXPECT_FALSE(*state.Actions[actCandsScores].Visible) << "examiners have no scores";
    EXPECT_FALSE(*state.Actions[actCandsList].Enabled) << "no reporting service";
    EXPECT_TRUE(state.Actions[actCandsList].Hint->startsWith(u"Printing the list not available|"_qs));
    // Only the check list gets its service here, so the plain list has to stay disabled.
    facts.CheckListReport = true;
    facts.HasCands = true;
    state = CandidateListActionsFor(facts);
    EXPECT_TRUE(*state.Actions[actCandsCheckList].Enabled);
    EXPECT_EQ(*state.Actions[actCandsCheckList].Hint, ActionDef(actCandsCheckList).Hint) << "the hint comes back";
    EXPECT_FALSE(*state.Actions[actCandsList].Enabled) << "each output answers for itself";
    // Every output now has its service, so what is disabled below is disabled by Docked alone.
    facts.ListReport = true;
    facts.ListExport = true;
    facts.Docked = false;
    state = CandidateListActionsFor(facts);
    for (const TActionId id : {actCandsAdd, actCandsDelete, actCandsEdit, actCandsList, actCandsExport}) {
        EXPECT_FALSE(*state.Actions[id].Enabled) << "the picker only filters and sorts: " << id;
    }
    EXPECT_TRUE(*state.Actions[actCandsSortByName].Enabled);
}

TEST(CandidateListActions, ExaminerExportsNeedExaminersAsInTheMainWindow)
{
    TCandidateListFacts facts;
    facts.HasExam = true;
    facts.ExamStatus = esActive;
    facts.HasRows = true;
    facts.HasResponses = true;
    for (const bool examiners : {false, true}) {
        // The only fact that changes between the two rounds: the scores export stays enabled in
        // both, while the other two follow it.
        facts.HasExaminers = examiners;
        TCandidateListState state = CandidateListActionsFor(facts);
        EXPECT_TRUE(*state.Actions[actExportScores].Enabled);
        EXPECT_EQ(*state.Actions[actExportExaminersScores].Enabled, examiners);
        EXPECT_EQ(*state.Actions[actExportCustom].Enabled, examiners);
    }
}

// Tests written with TEST_P run only through an instantiation, so each of the two database
// fixtures needs its own line.
VT_INSTANTIATE_DIALECT_TESTS(CandidateList);
VT_INSTANTIATE_DIALECT_TESTS(CandidateDeletion);
