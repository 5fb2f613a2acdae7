/*
 * Puts an examination through saving, finding, loading, comparing, locking and freezing against a
 * database and checks the stored columns with separate SQL. A test opens a table on exams, hands
 * its raw pointer to a TOSCE, moves to a row with Find and then calls LoadFromFile, or SaveToFile
 * once the table is in edit or append state. Topics and categories travel beside the row as
 * settings under a root named after the examination number, so they are checked there. The tests
 * share the globals, options and clock set up around them. The last two tests need neither a
 * database nor globals.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <QtNumeric>

#include "platform/sql/SqlExec.h"
#include "foundation/Clock.h"
#include "data/dmOSCEADOData.h"
#include "data/twQuery.h"
#include "data/twTable.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "tests/model/ModelSessionFixture.h"

namespace
{
    // An examination with a distinct value in every stored field.
    void FillExam(TOSCE& exam)
    {
        // Number 12 is also the default of Column and the number of the row that the round-trip
        // test inserts, so the three have to change together.
        exam.fExamNo = 12;
        exam.fStyle = osOSCE;
        exam.fBNExamNo = 4;
        // The apostrophe has to survive SQL quoting, while the colon and question mark have to
        // disappear from the file name made on loading: number 12 and this text give "12 O'Brien
        // finals day 1".
        exam.fName = QStringLiteral("O'Brien finals: day 1?");
        exam.fExamDate = QDateTime(QDate(2026, 5, 4), QTime(0, 0));
        exam.fLastDate = QDateTime(QDate(2026, 5, 6), QTime(0, 0));
        exam.fFirstTime = QDateTime(QDate(2026, 5, 4), QTime(8, 30));
        exam.fLastTime = QDateTime(QDate(2026, 5, 4), QTime(17, 15));
        exam.fCreateDate = QDateTime(QDate(2026, 1, 2), QTime(0, 0));
        exam.fChangeDate = QDateTime(QDate(2026, 3, 9), QTime(0, 0));
        exam.fDescription = QStringLiteral("Final year");
        exam.fRubric = QStringLiteral("Read the card.");
        exam.fStatus = esActive;
        exam.fExamDuration = 240;
        exam.fQuestionDuration = 8;
        exam.fCreator = QStringLiteral("ann");
        exam.fChanger = QStringLiteral("bob");
        exam.fScanCandidates = true;
        exam.fStartQn = 3;
        exam.fQnNumbering = nsRoman;
        exam.fQnSeparator = QStringLiteral(")");
        exam.fItemNumbering = nsLowerCase;
        exam.fItemSeparator = QStringLiteral(":");
        exam.fGiveFeedback = true;
        exam.fFrozen = true;
        exam.fScanned = true;
        exam.fSheetDef->fFileName = QStringLiteral("plain-a4");
        exam.fClientDef->fFileName = QStringLiteral("osce-a4");
        exam.SetMaxScore(180);
        exam.fLowWeight = 5;
        exam.fHighWeight = 95;
        // NaN means that no value is set. It has to be written as NULL and come back as NaN, not
        // as 0. The cast is there because qQNaN returns a double.
        exam.fStnMaxScore = static_cast<float>(qQNaN());
        exam.fStnBonusScore = 2;
        exam.fStnWeightedScore = 50;
        exam.fStnPassMark = 12.5F;
        exam.fStnPassMarkUsesGrade = true;
        exam.fStnPredictedMark = 11;
        exam.fPassMarkMethod = pmStations;
        exam.fPassMarkScore = pmPercent;
        exam.fPassMarkValue = 55.5F;
        exam.fPassMarkSingle = 6;
        exam.fPassMarkDouble = 2;
        exam.fOSCEGradeScore = {QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("75.5")};
        // The comma inside the last text forces quoting in the comma-separated column, which must
        // then hold Fail,Pass,"Merit, high"; without the quotes it would split into four texts on
        // reading.
        exam.fOSCEGradeText = {QStringLiteral("Fail"), QStringLiteral("Pass"), QStringLiteral("Merit, high")};
        exam.fTopics.AddTopic(1, QStringLiteral("History"));
        // Number 2 is skipped on purpose for the lookup: this topic is second in the list but has
        // number 3, so GetTopicName(3) succeeds only if it searches by number and not by position.
        exam.fTopics.AddTopic(3, QStringLiteral("Examination"));
        exam.fCategories.AddTopic(2, QStringLiteral("Core"));
        exam.ScoreDetail().fQnMaxScore = 4;
        exam.ScoreDetail().fQnPassMark = 2;
        exam.ScoreDetail().fBorderlineRating = 3;
        exam.ScoreDetail().fGradeScore = {QStringLiteral("1"), QStringLiteral("2")};
        exam.ScoreDetail().fGradeText = {QStringLiteral("Poor"), QStringLiteral("Good")};
        exam.ScoreDetail().SetPrintGradeScore(true);
        exam.ScoreDetail().fImportanceDefault = 2;
        exam.BorderDetail().fHeaderBorder = TBorder {bsTop, bsBottom};
        exam.BorderDetail().fResponseBorder = rbsEach;
        exam.BorderDetail().fRespBorderLine = blDash;
    }

    // Fixture for the tests that need the exams table, run once for each parameter supplied by the
    // dialect macro further down. The base class provides the database and FGlobals; the helpers
    // here open the table, read single columns and count audit entries.
    class ExamRows : public TModelSessionTest
    {
    protected:
        // The base has to run first, because it prepares what ConnectAtStartup works on. A
        // returned value counts as a failed connection here, so an empty optional is the good
        // result.
        void SetUpDatabase() override
        {
            TModelSessionTest::SetUpDatabase();
            ASSERT_FALSE(FGlobals->ConnectAtStartup().has_value());
        }

        // Opens a new dataset on each call and gives it to the caller. A TOSCE receives just the
        // raw pointer, so the tests declare the table before the examination; locals are destroyed
        // in reverse order and the table goes last.
        std::unique_ptr<TtwTable> Exams()
        {
            auto table = std::make_unique<TtwTable>();
            table->SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
            table->SetTableName(QStringLiteral("exams"));
            table->Open();
            return table;
        }

        // Reads the stored value with its own query instead of through the open table, so a change
        // still pending in that table does not pass as saved. A column name cannot be a bound
        // parameter and is pasted into the text, so pass literals; the number is bound.
        QVariant Column(const char* column, int examNo = 12)
        {
            return SqlScalar(
                Db(), QStringLiteral("SELECT %1 FROM exams WHERE examno = ?").arg(QLatin1String(column)), {examNo});
        }

        // Saves the examination as a new row.
        void SaveNew(TOSCE& exam, TtwTable& table)
        {
            // The order matters: the examination needs its table, and the table needs a new row to
            // fill, before SaveToFile runs. Callers read the columns straight afterwards without
            // posting, so the save itself has to post the row.
            exam.SetExamTable(&table);
            table.Append();
            exam.SaveToFile();
        }

        // Counts entries whose text matches exactly. The text is a bound parameter, so a doubled
        // apostrophe in an expected comment really is two characters in the log.
        int AuditRows(const QString& comment)
        {
            return SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM audit WHERE comment = ?"), {comment}).toInt();
        }
    };
} // namespace

TEST_P(ExamRows, EveryColumnRoundTripsAndUnusedColumnsStayUntouched)
{
    // The row exists before the save and has values in three columns that the examination does not
    // handle. Version -1 marks the row that Find picks. If the save replaced the row instead of
    // updating it, these three values would be lost.
    ExecSql(Db(),
            QStringLiteral("INSERT INTO exams (examno, version, configuration, examweek, newstyle) "
                           "VALUES (12, -1, 'kept config', 'week 3', 'Y')"));
    auto table = Exams();
    TOSCE exam(FGlobals.get(), table.get());
    FillExam(exam);
    // Passing false just moves the table to the row. Passing true would load the stored sheet and
    // status over the values from FillExam.
    ASSERT_TRUE(exam.Find(12, false));
    table->Edit();
    exam.SaveToFile();

    EXPECT_EQ(Column("configuration").toString(), QStringLiteral("kept config"));
    EXPECT_EQ(Column("examweek").toString(), QStringLiteral("week 3"));
    EXPECT_EQ(Column("newstyle").toString(), QStringLiteral("Y"));
    EXPECT_TRUE(Column("stnmaxscore").isNull()) << "NaN is stored as NULL";
    EXPECT_EQ(Column("keepold").toString(), QStringLiteral("T"));
    EXPECT_EQ(Column("maxscore").toDouble(), 180);
    EXPECT_EQ(Column("examtext").toString(), QStringLiteral("Fail,Pass,\"Merit, high\""));
    EXPECT_EQ(Column("qnweightedscore").toDouble(), 100) << "a new examination's item weight";

    // Releasing the pointer keeps the table alive after this statement. TOSCE does not take
    // ownership, so the test deletes the table itself once loading and comparing are done.
    TOSCE read(FGlobals.get(), Exams().release());
    ASSERT_TRUE(read.Find(12, false));
    ASSERT_TRUE(read.LoadFromFile());
    EXPECT_EQ(read.fFileName, QStringLiteral("12 O'Brien finals day 1")) << "':' and '?' are left out";
    EXPECT_TRUE(std::isnan(read.fStnMaxScore));
    EXPECT_EQ(read.fTopics.GetTopicName(3), QStringLiteral("Examination"));
    EXPECT_EQ(read.fCategories.GetTopicName(2), QStringLiteral("Core"));
    // The file name is worked out when loading, and exam was filled by hand, so it borrows the
    // name to keep that one difference out of the comparison.
    exam.fFileName = read.fFileName;
    // Both sides hold NaN as the station maximum, and NaN is unequal to itself under ==, so
    // Compare has to cope with that. It is called in both directions because it must not matter
    // which side was loaded.
    EXPECT_TRUE(read.Compare(&exam));
    EXPECT_TRUE(exam.Compare(&read));
    delete read.ExamTable();

    TOSCE copy(FGlobals.get());
    copy.Assign(&read);
    EXPECT_TRUE(copy.Compare(&read));
    // Each function changes one thing, so a field that Compare overlooks fails by itself. The two
    // name changes differ in case alone, Core to core and osce-a4 to OSCE-A4, which requires a
    // case-sensitive comparison.
    for (const auto& change : std::initializer_list<std::function<void(TOSCE&)>> {
             [](TOSCE& e) { e.fStnPassMark += 1; },
             [](TOSCE& e) { e.fCategories.Objects(0)->fName = QStringLiteral("core"); },
             [](TOSCE& e) { e.fClientDef->fFileName = QStringLiteral("OSCE-A4"); },
             [](TOSCE& e) { e.ScoreDetail().SetPrintGrade(true); },
             [](TOSCE& e) { e.fLastTime = e.fLastTime.addSecs(60); }}) {
        // A fresh copy for each change keeps an earlier difference from hiding a later one that
        // Compare misses.
        TOSCE changed(FGlobals.get());
        changed.Assign(&read);
        change(changed);
        EXPECT_FALSE(changed.Compare(&read));
    }
}

TEST_P(ExamRows, TextsAreCutToTheirColumnsAndBandListsStoredWhole)
{
    auto table = Exams();
    TOSCE exam(FGlobals.get());
    exam.fExamNo = 12;
    exam.fName = QString(300, u'n');
    exam.fCreator = QString(60, u'c');
    exam.fChanger = QString(60, u'h');
    exam.fQnSeparator = QString(12, u'q');
    exam.fItemSeparator = QString(12, u'i');
    exam.fSheetDef->fFileName = QString(120, u's');
    exam.fClientDef->fFileName = QString(120, u'd');
    // Appends 0.5 to 59.5. Joined with commas that is 10 scores of 3 characters, 50 of 4 and 59
    // commas, 289 characters in all, longer than the cuts tested below, so shortening this list
    // would lose the final 59.5.
    for (int i = 0; i < 60; ++i) {
        exam.fOSCEGradeScore.append(QString::number(i + 0.5));
    }
    SaveNew(exam, *table);

    // Pairs each column with the text left after cutting: 300 characters become 250, 60 become 50,
    // 12 become 10 and 120 become 100. The values set above must stay longer than these widths for
    // the test to prove a cut.
    const struct
    {
        const char* Column;
        QString Expected;
    } cuts[] = {{"examname", QString(250, u'n')},
                {"createdby", QString(50, u'c')},
                {"changedby", QString(50, u'h')},
                {"qnsep", QString(10, u'q')},
                {"itemsep", QString(10, u'i')},
                {"sheetdef", QString(100, u's')},
                {"clientdef", QString(100, u'd')}};

    for (const auto& cut : cuts) {
        EXPECT_EQ(Column(cut.Column).toString(), cut.Expected) << cut.Column;
    }
    EXPECT_TRUE(Column("examscore").toString().endsWith(QStringLiteral(",59.5")));
}

TEST_P(ExamRows, FindNeedsAnOpenDatasetWithRowsAndANumberNotBelowZero)
{
    TOSCE unbound(FGlobals.get());
    EXPECT_FALSE(unbound.Find(1, true));

    auto table = Exams();
    TOSCE exam(FGlobals.get(), table.get());
    EXPECT_FALSE(exam.Find(1, true)) << "empty";

    // Both rows have number 3 but differ in version, sheet and status, so the values loaded below
    // show which one was found. It has to be the row with version -1, not the other one with that
    // number.
    ExecSql(Db(),
            QStringLiteral("INSERT INTO exams (examno, version, sheetdef, status, examname) VALUES "
                           "(3, 2, 'old', 1, 'Old'), (3, -1, 'plain-a4', 3, 'Spring')"));
    // Find must refuse a closed table even though a matching row is stored, and must not open it
    // by itself. The same call succeeds once the test has opened the table again.
    table->Close();
    EXPECT_FALSE(exam.Find(3, true)) << "closed";
    table->Open();
    // A negative number is refused before anything is taken over, so fExamNo keeps its starting 0
    // although loading was asked for.
    EXPECT_FALSE(exam.Find(-1, true));
    EXPECT_EQ(exam.fExamNo, 0);
    EXPECT_FALSE(exam.Find(4, true));

    ASSERT_TRUE(exam.Find(3, false));
    EXPECT_EQ(exam.fExamNo, 0) << "found without loading";
    // With true, Find copies the number, the sheet name and the status from the row. The stored
    // name Spring stays out until LoadFromFile is called.
    ASSERT_TRUE(exam.Find(3, true));
    EXPECT_EQ(exam.fExamNo, 3);
    EXPECT_EQ(exam.fSheetDef->fFileName, QStringLiteral("plain-a4"));
    EXPECT_EQ(exam.fStatus, esComplete);
    EXPECT_TRUE(exam.fName.isEmpty()) << "nothing else is loaded";
    // Neither the searches that found a row nor those that failed may leave the controls disabled.
    EXPECT_FALSE(table->ControlsDisabled());
}

TEST_P(ExamRows, LockUnlockReinstateAndFreezeWriteTheRowAndTheAuditLog)
{
    // A fixed time of 13:45 makes the change date predictable. The row has to show midnight of
    // that day, which proves that the time of day is dropped.
    TClock::SetSource([] { return QDateTime(QDate(2026, 12, 14), QTime(13, 45)); });
    // The clock source is shared by the whole process, so it is reset by a guard, which also runs
    // when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([] { TClock::SetSource({}); });
    ExecSql(Db(),
            QStringLiteral("INSERT INTO exams (examno, version, examname, status, frozen) "
                           "VALUES (5, -1, 'Ann''s exam', 1, 'F')"));
    // The second pass repeats the same steps with auditing off: the row has to change in the same
    // way while the log stays empty. Clearing the log first keeps entries of the first pass out of
    // the counts.
    for (const bool auditing : {true, false}) {
        SCOPED_TRACE(auditing);
        ExecSql(Db(), QStringLiteral("DELETE FROM audit"));
        FGlobals->Options().AuditEnabled = auditing;
        const int entries = auditing ? 1 : 0;
        auto table = Exams();
        TOSCE exam(FGlobals.get(), table.get());
        ASSERT_TRUE(exam.Find(5, false));

        // Lock and Unlock are static and work on the row the table stands on, which is why Find
        // has to run before them. The doubled apostrophe in the expected text comes from quoting
        // the name for the log.
        TOSCE::Lock(*table, *FGlobals);
        EXPECT_EQ(Column("status", 5).toInt(), esActive);
        EXPECT_EQ(Column("frozen", 5).toString(), QStringLiteral("T"));
        EXPECT_EQ(table->FieldByName(QStringLiteral("changedate")).AsDateTime(),
                  QDateTime(QDate(2026, 12, 14), QTime(0, 0)));
        EXPECT_EQ(AuditRows(QStringLiteral("Exam 5 'Ann''s exam' locked")), entries);

        TOSCE::Unlock(*table, *FGlobals);
        EXPECT_EQ(Column("status", 5).toInt(), esInactive);
        EXPECT_EQ(Column("frozen", 5).toString(), QStringLiteral("F"));
        EXPECT_EQ(AuditRows(QStringLiteral("Exam 5 'Ann''s exam' unlocked")), entries);

        // This update bypasses the open table, so Refresh is needed before Reinstate sees the
        // completed status. Reinstate then has to change both the object's field and the stored
        // row.
        ExecSql(Db(), QStringLiteral("UPDATE exams SET status = 3"));
        table->Refresh();
        exam.fStatus = esComplete;
        exam.Reinstate(*table);
        EXPECT_EQ(exam.fStatus, esInactive);
        EXPECT_EQ(Column("status", 5).toInt(), esInactive);

        // The audit text takes the name from the object and not from the row, which still says
        // Ann's exam. Find did not load a name, so it is set here.
        exam.fName = QStringLiteral("It's frozen");
        exam.FreezeExam(5, true);
        EXPECT_TRUE(exam.fFrozen);
        EXPECT_EQ(Column("frozen", 5).toString(), QStringLiteral("T"));
        EXPECT_EQ(AuditRows(QStringLiteral("Exam 5 'It''s frozen' frozen")), entries);
        exam.FreezeExam(5, false);
        EXPECT_FALSE(exam.fFrozen);
        EXPECT_EQ(AuditRows(QStringLiteral("Exam 5 'It''s frozen' unfrozen")), entries);
        // Neither number has a row. The flag must stay false although true is passed, so it
        // follows a successful write and not the request.
        exam.FreezeExam(0, true);
        exam.FreezeExam(9, true);
        EXPECT_FALSE(exam.fFrozen) << "no examination 0 or 9";
        // Four entries are expected with auditing on: locked, unlocked, frozen and unfrozen.
        // Reinstating therefore adds none for this examination.
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM audit WHERE examno = 5")).toInt(), 4 * entries);
    }
}

TEST_P(ExamRows, TopicsAndCategoriesAreWrittenForTheExamTheTemplateAndMinusOne)
{
    auto table = Exams();
    // Settings go under exam7, exam0 and exam-1, with the topic number as key. Number 0 is the
    // template, and -1 stores its settings without a row, so three saves leave two rows.
    for (const int examNo : {7, 0, -1}) {
        SCOPED_TRACE(examNo);
        TOSCE exam(FGlobals.get());
        exam.fExamNo = examNo;
        exam.fTopics.AddTopic(2, QStringLiteral("Topic of %1").arg(examNo));
        exam.fCategories.AddTopic(4, QStringLiteral("Category of %1").arg(examNo));
        SaveNew(exam, *table);
        const QString root = QStringLiteral("exam%1").arg(examNo);
        EXPECT_EQ(ReadSetting(root, QStringLiteral("Topics"), QStringLiteral("2")), exam.fTopics.Strings(0));
        EXPECT_EQ(ReadSetting(root, QStringLiteral("Categories"), QStringLiteral("4")), exam.fCategories.Strings(0));
    }
    EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM exams")).toInt(), 2) << "no row for -1";
    // The row appended for -1 was not posted by the save, so it is dropped here instead of staying
    // pending in the table.
    table->Cancel();

    TOSCE fresh(FGlobals.get());
    // Despite its name this loads topics as well as categories, both from the settings saved for
    // number 0.
    fresh.LoadDefaultCategories();
    EXPECT_EQ(fresh.fTopics.GetTopicName(2), QStringLiteral("Topic of 0"));
    EXPECT_EQ(fresh.fCategories.GetTopicName(4), QStringLiteral("Category of 0"));
}

TEST_P(ExamRows, AnExaminationLoadsItsOwnTopicsWhicheverIsCurrent)
{
    ExecSql(Db(), QStringLiteral("INSERT INTO exams (examno, version) VALUES (5, -1), (7, -1)"));
    for (const int examNo : {5, 7}) {
        const QString root = QStringLiteral("exam%1").arg(examNo);
        WriteSetting(root, QStringLiteral("Topics"), QStringLiteral("1"), QStringLiteral("Topic of %1").arg(examNo));
        WriteSetting(
            root, QStringLiteral("Categories"), QStringLiteral("2"), QStringLiteral("Category of %1").arg(examNo));
    }

    // Current is the number selected in the globals, Loaded the one read from the table. For {7,
    // 5} the topic has to be "Topic of 5"; reading by the current number would give "Topic of 7".
    const struct
    {
        int Current;
        int Loaded;
    } loads[] = {{7, 5}, {5, 7}, {5, 5}, {0, 7}};

    for (const auto& load : loads) {
        SCOPED_TRACE(QStringLiteral("%1 loaded while %2 is current").arg(load.Loaded).arg(load.Current).toStdString());
        FGlobals->SetCurrentExam(load.Current);
        auto table = Exams();
        TOSCE exam(FGlobals.get(), table.get());
        ASSERT_TRUE(exam.Find(load.Loaded, false));
        ASSERT_TRUE(exam.LoadFromFile());
        EXPECT_EQ(exam.fTopics.GetTopicName(1), QStringLiteral("Topic of %1").arg(load.Loaded));
        EXPECT_EQ(exam.fCategories.GetTopicName(2), QStringLiteral("Category of %1").arg(load.Loaded));
        EXPECT_EQ(FGlobals->CurrentExam(), load.Current) << "loading changes nothing";
        // Saving back shows where topics are written. If examination 5 were saved under the
        // current number 7, exam7 would now hold "Topic of 5", and the loop below would notice.
        table->Edit();
        exam.SaveToFile();
        for (const int examNo : {5, 7}) {
            EXPECT_EQ(ReadSetting(QStringLiteral("exam%1").arg(examNo), QStringLiteral("Topics"), QStringLiteral("1")),
                      QStringLiteral("Topic of %1").arg(examNo));
        }
    }
}

TEST_P(ExamRows, AClientWithoutResponseOrGradeAreasGetsTheSheetsGradeAreasTwice)
{
    auto area = [](TAreaKind kind, int top) {
        auto made = std::make_unique<TSheetArea>();
        made->fAreaKind = kind;
        made->fPerson = ptAll;
        made->fRect = {60, top, 780, top + 40};
        return made;
    };
    auto sheets = std::make_unique<TtwTable>();
    sheets->SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
    sheets->SetTableName(QStringLiteral("sheets"));
    sheets->Open();
    TSheetDef sheet(TdmOSCEADOData::dbOSCEMain());
    sheet.fFileName = QStringLiteral("plain-a4");
    sheet.AddArea(area(akHeader, 10));
    sheet.AddArea(area(akResponse, 60));
    sheet.AddArea(area(akGrade, 110));
    sheet.SaveToDatabase(*sheets, {ssoFields, ssoAreas});
    // Both clients have a footer; the flag adds a response area, and that is the single difference
    // that decides how many grade areas the client ends up with.
    const auto saveClient = [&](const QString& name, bool withResponses) {
        TClientDef client(TdmOSCEADOData::dbOSCEMain());
        client.fFileName = name;
        client.fExamStyle = osOSCE;
        client.fStyle = QStringLiteral("OSCE");
        client.AddArea(area(akFooter, 900));
        if (withResponses) {
            client.AddArea(area(akResponse, 300));
        }
        client.SaveToDatabase(*sheets, {ssoFields});
    };
    saveClient(QStringLiteral("bare"), false);
    saveClient(QStringLiteral("full"), true);
    // Has to follow the saves, so that the definitions just written are there to be loaded.
    FGlobals->LoadSheets();

    // Lists the kinds in stored order and keeps duplicates, so the checks cover the position and
    // number of copied areas too.
    const auto kinds = [](const TSheetDef& definition) {
        QList<int> result;
        for (const auto& a : definition.fSheetAreas) {
            result.append(a->fAreaKind);
        }
        return result;
    };
    ExecSql(Db(),
            QStringLiteral("INSERT INTO exams (examno, version, sheetdef, clientdef) VALUES "
                           "(1, -1, 'plain-a4', 'bare'), (2, -1, 'plain-a4', 'full')"));
    auto table = Exams();
    TOSCE bare(FGlobals.get(), table.get());
    ASSERT_TRUE(bare.Find(1, false));
    ASSERT_TRUE(bare.LoadFromFile());
    // The client keeps its footer, receives the sheet's header and grade, and receives the grade
    // once more because it has no response or grade area of its own. The sheet's response area is
    // not copied, and the sheet in turn gets the client's footer at its end.
    EXPECT_EQ(kinds(*bare.fClientDef), (QList<int> {akFooter, akHeader, akGrade, akGrade}));
    EXPECT_EQ(kinds(*bare.fSheetDef), (QList<int> {akHeader, akResponse, akGrade, akFooter}));

    TOSCE full(FGlobals.get(), table.get());
    ASSERT_TRUE(full.Find(2, false));
    ASSERT_TRUE(full.LoadFromFile());
    // Its own response area is enough to prevent the second copy: footer and response stay in
    // front, followed by one header and one grade.
    EXPECT_EQ(kinds(*full.fClientDef), (QList<int> {akFooter, akResponse, akHeader, akGrade}));
    // The tally by kind stays at 0 while the list does hold a header, so code that must see copied
    // areas has to walk fSheetAreas.
    EXPECT_EQ(full.fClientDef->AreaCount()[akHeader], 0) << "copied areas are not counted";
}

TEST_P(ExamRows, LoadNeedsADatasetWithTheBaseColumnsAndSaveWithoutOneStillWritesTopics)
{
    TOSCE unbound(FGlobals.get());
    EXPECT_FALSE(unbound.LoadFromFile());
    unbound.fExamNo = 8;
    unbound.fTopics.AddTopic(1, QStringLiteral("Unbound"));
    // Without a dataset there is no row to write, yet the topics are still stored, because their
    // place depends on fExamNo alone.
    unbound.SaveToFile();
    EXPECT_EQ(ReadSetting(QStringLiteral("exam8"), QStringLiteral("Topics"), QStringLiteral("1")),
              QStringLiteral("Unbound"));
    EXPECT_FALSE(unbound.Compare(nullptr));
    unbound.Assign(nullptr);
    EXPECT_EQ(unbound.fExamNo, 8);

    // The row is there so that the load below fails for its missing column and not because the
    // dataset is empty.
    ExecSql(Db(), QStringLiteral("INSERT INTO exams (examno, version, style) VALUES (8, -1, 2)"));
    TtwQuery query;
    query.SetDatabaseName(TdmOSCEADOData::dbOSCEMain());
    query.SQL() << QStringLiteral("SELECT examno, examname FROM exams");
    query.Open();
    TOSCE partial(FGlobals.get(), &query);
    EXPECT_FALSE(partial.LoadFromFile()) << "no style column";
}

TEST_P(ExamRows, MaxScoreWithoutAutomaticSumKeepsPositiveValuesOnly)
{
    FGlobals->Options().AutoExamMaxScore = false;
    TOSCE exam(FGlobals.get());

    // Values above 0 are kept, even 0.5, and the rest become 0. NaN needs care: each ordered
    // comparison with it is false, so a test for "below 0" would let it through, while a test for
    // "above 0" turns it into 0.
    const struct
    {
        float Given;
        float Stored;
    } rows[] = {{120, 120}, {0.5F, 0.5F}, {0, 0}, {-3, 0}, {static_cast<float>(qQNaN()), 0}};

    for (const auto& row : rows) {
        exam.SetMaxScore(row.Given);
        EXPECT_EQ(exam.StoredMaxScore(), row.Stored) << row.Given;
        EXPECT_EQ(exam.MaxScore(), row.Stored) << "the stations' sum counts as 0";
    }
}

// GoogleTest has no parameters for the TEST_P cases above without this instantiation, so they
// would not run. The tests that follow use plain TEST and run once.
VT_INSTANTIATE_DIALECT_TESTS(ExamRows);

TEST(ExamStationStyles, EachPersonHasTheStylesOfItsSheet)
{
    // Candidates accept the listed styles without needing either sheet. Examiners need the
    // examiner sheet and then accept written, interactive and role play, but not preparation or
    // header. Role players need their own sheet and accept role play alone among the styles tried,
    // and ptAll and ptTotal are refused even with both sheets present.
    const struct
    {
        bool ExaminerSheet;
        bool RolePlayerSheet;
        TPersonType Person;
        TOSCEStnStyle Style;
        bool Valid;
    } rows[] = {
        {false, false, ptCandidate, ossHeader, true},
        {false, false, ptCandidate, ossNone, true},
        {false, true, ptExaminer, ossInteractive, false},
        {true, false, ptExaminer, ossWritten, true},
        {true, false, ptExaminer, ossInteractive, true},
        {true, false, ptExaminer, ossRolePlay, true},
        {true, false, ptExaminer, ossPrep, false},
        {true, false, ptExaminer, ossHeader, false},
        {true, true, ptRolePlayer, ossRolePlay, true},
        {true, true, ptRolePlayer, ossInteractive, false},
        {true, false, ptRolePlayer, ossRolePlay, false},
        {true, true, ptAll, ossRolePlay, false},
        {true, true, ptTotal, ossWritten, false},
    };

    // One object without globals serves all rows, because the answer depends on the two sheet
    // flags, which are set anew before each check.
    TOSCE exam(nullptr);
    for (const auto& row : rows) {
        exam.fClientDef->fExaminerSheet = row.ExaminerSheet;
        exam.fClientDef->fRolePlayerSheet = row.RolePlayerSheet;
        EXPECT_EQ(exam.IsValidStationStyle(row.Person, row.Style), row.Valid)
            << row.Person << " " << row.Style << " " << row.ExaminerSheet << row.RolePlayerSheet;
    }
}

TEST(ExamStartValues, ANewExaminationStartsFromTheDefaults)
{
    TOSCE exam(nullptr);
    // The same version that Find looks for, so a new examination starts as the row that can be
    // found again.
    EXPECT_EQ(exam.fVersion, -1);
    EXPECT_EQ(exam.fStatus, esInactive);
    EXPECT_EQ(exam.fQnNumbering, nsNumeric);
    EXPECT_EQ(exam.fItemNumbering, nsUpperCase);
    EXPECT_EQ(exam.fHighWeight, 100);
    EXPECT_EQ(exam.fStnWeightedScore, 100);
    // FillExam leaves this field alone, which is why the round-trip test finds 100 in
    // qnweightedscore.
    EXPECT_EQ(exam.ScoreDetail().fQnWeightedScore, 100);
    EXPECT_TRUE(std::isnan(exam.ScoreDetail().fQnMaxScore));
    EXPECT_EQ(exam.fClientDef->fConnection, TdmOSCEADOData::dbOSCEMain());
}
