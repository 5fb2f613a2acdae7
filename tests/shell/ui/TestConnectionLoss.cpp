#include <atomic>
#include <chrono>
#include <thread>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "data/DatasetRoutines.h"
#include "data/Lock.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCECandData.h"
#include "data/twExamTable.h"
#include "model/ClientDef.h"
#include "model/ClientDefs.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/ui/MessagePrompt.h"
#include "shell/ui/Application.h"
#include "shell/ui/SessionFacts.h"
#include "shell/ui/frmCandEdit.h"
#include "shell/ui/frmExamChild.h"
#include "shell/ui/frmExamEdit.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmSelBank.h"
#include "tests/shell/ui/BoxAnswers.h"
#include "tests/shell/ui/LostConnectionFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/ReadCut.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WhenShown.h"

namespace
{
    const QString LostText = QStringLiteral("The connection to the database server was lost.");

    // The box's details give what the server or libpq said as the session ended, not the program's words for a
    // statement that met the connection closed afterwards.
    // Ends the sessions of both databases as the bank picker's show event comes, before the picker reads its banks.
    class TCutAsThePickerShows final : public QObject
    {
    public:
        TCutAsThePickerShows(QSqlDatabase& exams, QSqlDatabase& bank)
            : FExams(exams)
            , FBank(bank)
        {
            qApp->installEventFilter(this);
        }

        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (Cut == 0 && event->type() == QEvent::Show && qobject_cast<TfrmSelBank*>(watched) != nullptr) {
                Cut = TestSupport::CutOtherSessions(FExams, TestSupport::scTerminate)
                      + TestSupport::CutOtherSessions(FBank, TestSupport::scTerminate);
            }
            return false;
        }

        int Cut = 0;

    private:
        QSqlDatabase& FExams;
        QSqlDatabase& FBank;
    };

    bool ServerWords(const QString& details)
    {
        return (details.contains(QStringLiteral("terminating connection due to administrator command"))
                || details.contains(QStringLiteral("server closed the connection unexpectedly")))
               && !details.contains(QStringLiteral("is not open"))
               && !details.contains(QStringLiteral("There is no connection"));
    }
} // namespace

// The main window over a session on the PostgreSQL test server (skipped when none runs), with its examination list
// and candidate list, whose session another session ends: the next command says that the connection was lost and
// offers Reconnect, which connects and logs on again; the command that failed is not run again, and what it was
// writing is stored whole or not at all.
class TTestConnectionLoss : public QObject, protected TLostConnectionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aSessionEndedBetweenCommandsIsSaidAndMadeAgain();
    void closeLeavesItLostAndTheNextCommandSaysItAgain();
    void aSessionEndedDuringADeletionStoresNoneOfIt();
    void aDeletionCutTakingItsLocksGoesOnAfterReconnect();
    void aCommandThatReadsAgainAtItsEndSaysItOnce_data();
    void aCommandThatReadsAgainAtItsEndSaysItOnce();
    void anEditorOpenWhenTheConnectionIsLostAnswersEveryButton_data();
    void anEditorOpenWhenTheConnectionIsLostAnswersEveryButton();
    void aWriteCutHalfWaySaysItOncePerClick_data();
    void aWriteCutHalfWaySaysItOncePerClick();
    void aSessionEndedAsTheBankPickerOpensIsSaidAndMadeAgain();

private:
    // Shows the candidates of examination 7, all that are stored, and selects the rows given.
    void ShowCandidates(const QList<int>& selected = {});
    int StoredCandidates();
    // The only box said the loss in the server's words, and Reconnect connected again and showed the examinations.
    void SaidOnceAndConnectedAgain();

    TMessagePrompt FPrompt;
};

void TTestConnectionLoss::init()
{
    if (!TestSupport::PostgresServer()) {
        QSKIP("No PostgreSQL test server: a SQLite database has no server to lose");
    }
    // The model's errors said in message boxes, as the program says them.
    SetModelPrompt(&FPrompt);
    QVERIFY(OpenMainWindow({.Candidates = 3}));
}

void TTestConnectionLoss::cleanup()
{
    CloseMainWindow();
    SetModelPrompt(nullptr);
}

void TTestConnectionLoss::ShowCandidates(const QList<int>& selected)
{
    ShowView(actViewCands, selected);
    QCOMPARE(FCand->dsCand().RecordCount(), StoredCandidates());
}

int TTestConnectionLoss::StoredCandidates()
{
    return StoredRows(actViewCands);
}

void TTestConnectionLoss::SaidOnceAndConnectedAgain()
{
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(), LostText);
    QVERIFY2(ServerWords(TMessageBox::LastDetails()), qPrintable(TMessageBox::LastDetails()));
    QSqlDatabase main = MainDb();
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT COUNT(*) FROM exams")).toInt(), 1);
    QVERIFY(FExams->isVisible());
}

void TTestConnectionLoss::aSessionEndedBetweenCommandsIsSaidAndMadeAgain()
{
    ShowCandidates();
    EndProgramSession();
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    Trigger(actViewExams);
    // Said once, as the lost connection; Reconnect made it again, logged on and showed the examinations.
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(), LostText);
    QVERIFY2(ServerWords(TMessageBox::LastDetails()), qPrintable(TMessageBox::LastDetails()));
    QSqlDatabase main = MainDb();
    QCOMPARE(SqlScalar(main, QStringLiteral("SELECT COUNT(*) FROM exams")).toInt(), 1);
    QCOMPARE(FGlobals->UserLevel(), ulAdministrator);
    QVERIFY(FExams->isVisible());
    QCOMPARE(FExams->DataSet()->RecordCount(), 1);

    // The next commands work on the new connection, the candidates' writes too.
    ShowCandidates({0});
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    Trigger(actCandsDelete);
    QCOMPARE(TMessageBox::ShownCount(), 2);
    QCOMPARE(StoredCandidates(), 2);
    QCOMPARE(FCand->dsCand().RecordCount(), 2);
}

void TTestConnectionLoss::closeLeavesItLostAndTheNextCommandSaysItAgain()
{
    EndProgramSession();
    TMessageBox::SetNextAnswers({QMessageBox::Close});
    Trigger(actViewCands);
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(), LostText);
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    Trigger(actViewExams);
    QCOMPARE(TMessageBox::ShownCount(), 2);
    QCOMPARE(TMessageBox::LastText(), LostText);
    ShowCandidates();
    QCOMPARE(TMessageBox::ShownCount(), 2);
}

void TTestConnectionLoss::aSessionEndedDuringADeletionStoresNoneOfIt()
{
    // The server ends the program's session as the second of the candidates is deleted, the first already gone
    // inside the transaction.
    QSqlDatabase& db = FDatabase->Db();
    ExecSql(db,
            QStringLiteral("CREATE FUNCTION end_session_part_way() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "IF (SELECT COUNT(*) FROM cands WHERE examno = 7) < 3 THEN "
                           "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); END IF; "
                           "RETURN OLD; END $$"));
    ExecSql(db,
            QStringLiteral("CREATE TRIGGER end_session BEFORE DELETE ON cands FOR EACH ROW "
                           "EXECUTE FUNCTION end_session_part_way()"));
    ShowCandidates({0, 1, 2});
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Retry});
    Trigger(actCandsDelete);
    QCOMPARE(TMessageBox::ShownCount(), 2);
    QCOMPARE(TMessageBox::LastText(), LostText);
    QVERIFY2(ServerWords(TMessageBox::LastDetails()), qPrintable(TMessageBox::LastDetails()));
    QCOMPARE(StoredCandidates(), 3);
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM audit WHERE comment LIKE 'Deleted%'")).toInt(), 0);
    // The deletion's record locks, which the lost connection could not remove, went with Reconnect.
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);

    // The same deletion, given again, deletes them.
    ExecSql(db, QStringLiteral("DROP TRIGGER end_session ON cands"));
    ShowCandidates({0, 1, 2});
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Ok});
    Trigger(actCandsDelete);
    QCOMPARE(TMessageBox::ShownCount(), 3);
    QCOMPARE(StoredCandidates(), 0);
}

// The session ends as a deletion takes its locks, one held by another session under the same name (a program that
// ended without removing it): after Reconnect the locks the cut deletion took are gone and the same deletion deletes
// its candidates, while the other session's lock stays and still refuses, the editor read-only.
void TTestConnectionLoss::aDeletionCutTakingItsLocksGoesOnAfterReconnect()
{
    QSqlDatabase& db = FDatabase->Db();
    QString holder = SessionUserName();
    QDateTime since = QDateTime(QDate(2026, 3, 2), QTime(8, 30));
    QVERIFY(GetLock(db, QStringLiteral("cands"), QStringLiteral("7_3"), holder, since));
    // The first lock of the deletion is taken, the session ends as it takes the second.
    ExecSql(db,
            QStringLiteral("CREATE FUNCTION end_session_part_way() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "IF (SELECT COUNT(*) FROM locks) >= 2 THEN "
                           "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); END IF; "
                           "RETURN NEW; END $$"));
    ExecSql(db,
            QStringLiteral("CREATE TRIGGER end_session BEFORE INSERT ON locks FOR EACH ROW "
                           "EXECUTE FUNCTION end_session_part_way()"));
    ShowCandidates({0, 1});
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Retry});
    Trigger(actCandsDelete);
    QCOMPARE(TMessageBox::ShownCount(), 2);
    QCOMPARE(TMessageBox::LastText(), LostText);
    QCOMPARE(StoredCandidates(), 3);
    ExecSql(db, QStringLiteral("DROP TRIGGER end_session ON locks"));
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT object FROM locks")).toString(), QStringLiteral("7_3"));

    ShowCandidates({0, 1});
    // OK too: should a lock refuse it, the refusal is answered and counted.
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Ok});
    Trigger(actCandsDelete);
    QCOMPARE(TMessageBox::ShownCount(), 3);
    QCOMPARE(StoredCandidates(), 1);

    // The other session's lock refuses the deletion and the editor of its candidate.
    ShowCandidates({0});
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Ok});
    Trigger(actCandsDelete);
    QVERIFY2(TMessageBox::LastText().startsWith(QStringLiteral("Deleting aborted.")),
             qPrintable(TMessageBox::LastText()));
    QVERIFY2(TMessageBox::LastText().contains(QStringLiteral("is being edited by %1.").arg(holder)),
             qPrintable(TMessageBox::LastText()));
    QCOMPARE(StoredCandidates(), 1);
    TestSupport::WhenShown<TfrmCandEdit>(
        [](TfrmCandEdit& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click(); });
    const int before = TMessageBox::ShownCount();
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    Trigger(actCandsEdit);
    QCOMPARE(TMessageBox::ShownCount(), before + 1);
    QVERIFY(TMessageBox::LastText().endsWith(QStringLiteral("You will not be able to make any changes.")));
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT lockedby FROM locks WHERE object = '7_3'")).toString(), holder);
}

// Commands whose end reads the session or the list again also after a failure: that read meets the lost connection
// too, inside a scope guard, and is said once with the command's own failure.
void TTestConnectionLoss::aCommandThatReadsAgainAtItsEndSaysItOnce_data()
{
    QTest::addColumn<TActionId>("command");
    QTest::addColumn<bool>("candidates");
    QTest::addRow("template options") << actToolsExamTemplateOptions << false;
    QTest::addRow("options over the candidates") << actToolsOptions << true;
}

void TTestConnectionLoss::aCommandThatReadsAgainAtItsEndSaysItOnce()
{
    QFETCH(TActionId, command);
    QFETCH(bool, candidates);
    if (candidates) {
        ShowCandidates();
    }
    EndProgramSession();
    // Should the dialog open after all, it is cancelled.
    TestSupport::WhenShown<TfrmOptions>(
        [](TfrmOptions& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click(); });
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    Trigger(command);
    SaidOnceAndConnectedAgain();
    QVERIFY(!QTest::currentTestFailed());
}

// An editor open when the session ends, whose button meets the loss: Reconnect connects at once, with the editor
// still open (the log-on is the user's next window); Close leaves it lost, and the next button says it again. Once
// connected again, OK says that what was entered was not stored and closes the editor: nothing of it is stored, and
// the next command works.
void TTestConnectionLoss::anEditorOpenWhenTheConnectionIsLostAnswersEveryButton_data()
{
    QTest::addColumn<bool>("examEditor");
    QTest::addColumn<bool>("closeFirst");
    // The button pressed once connected again: OK, or another that stores.
    QTest::addColumn<QString>("lastButton");
    const QString ok = QStringLiteral("btnOK");
    QTest::addRow("new candidate, Reconnect") << false << false << ok;
    QTest::addRow("new candidate, Close, then Reconnect") << false << true << ok;
    QTest::addRow("examination properties' Save as Template, Reconnect") << true << false << ok;
    QTest::addRow("examination properties' Save as Template, Close, then Reconnect") << true << true << ok;
    QTest::addRow("examination properties' Save as Template, Reconnect, then Save as Template")
        << true << false << QStringLiteral("btnSaveAsTemplate");
    QTest::addRow("examination properties' Save as Template, Reconnect, then Defaults")
        << true << false << QStringLiteral("btnDefaults");
}

void TTestConnectionLoss::anEditorOpenWhenTheConnectionIsLostAnswersEveryButton()
{
    QFETCH(bool, examEditor);
    QFETCH(bool, closeFirst);
    QFETCH(QString, lastButton);
    const QString notStored =
        QStringLiteral("The connection to the database server was made again while this window was open: what was "
                       "entered here was not stored.");
    // The button that meets the loss; each press is the user's next try.
    QPointer<QDialog> editor;
    int boxesBefore = 0;
    bool reconnectedInEditor = false;
    bool saidAgainAfterClose = false;
    const auto press = [&](QMessageBox::StandardButton answer) {
        // Save as Template asks first.
        TMessageBox::SetNextAnswers(examEditor ? QList {QMessageBox::Yes, answer} : QList {answer});
        // A click as the user makes it, through the application's events: a failure leaving its slot is said there.
        QTest::mouseClick(
            editor->findChild<QPushButton*>(examEditor ? QStringLiteral("btnSaveAsTemplate") : QStringLiteral("btnOK")),
            Qt::LeftButton);
    };
    const auto tryEditor = [&](QDialog& dialog) {
        editor = &dialog;
        if (!examEditor) {
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edNo")), QStringLiteral("A9"));
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edName")), QStringLiteral("Person 9"));
            QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("edCentre")), QStringLiteral("North"));
        }
        EndProgramSession();
        boxesBefore = TMessageBox::ShownCount();
        press(closeFirst ? QMessageBox::Close : QMessageBox::Retry);
        QTest::qWait(50);
        if (closeFirst) {
            QVERIFY(editor != nullptr && editor->isVisible());
            press(QMessageBox::Retry);
            saidAgainAfterClose = TMessageBox::LastText() == LostText;
            QTest::qWait(50);
        }
        // Connected again, the editor still open.
        try {
            QSqlDatabase main = MainDb();
            reconnectedInEditor = editor != nullptr && editor->isVisible()
                                  && SqlScalar(main, QStringLiteral("SELECT COUNT(*) FROM exams")).toInt() == 1;
        } catch (const std::exception&) {
            reconnectedInEditor = false;
        }
        // Another storing button is asked to confirm first, should it not be stopped.
        TMessageBox::SetNextAnswers({QMessageBox::Ok, QMessageBox::Yes});
        QTest::mouseClick(editor->findChild<QPushButton*>(lastButton), Qt::LeftButton);
        if (editor != nullptr && editor->isVisible()) {
            editor->reject();
        }
    };
    // Once the editor has the user: it is the active modal window only after its show event.
    const auto work = [&](QDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&tryEditor, shown = &dialog] { tryEditor(*shown); });
    };
    if (examEditor) {
        // Unlocked, so that its editor is not read-only.
        ExecSql(FDatabase->Db(), QStringLiteral("UPDATE exams SET status = ? WHERE examno = 7"), {int(esInactive)});
        FExams->DataSet()->Refresh();
        TestSupport::WhenShown<TfrmExamEdit>([&](TfrmExamEdit& dialog) { work(dialog); });
        Trigger(actExamEdit);
    } else {
        ShowCandidates();
        TestSupport::WhenShown<TfrmCandEdit>([&](TfrmCandEdit& dialog) { work(dialog); });
        Trigger(actCandsAdd);
    }
    QVERIFY(editor == nullptr || !editor->isVisible());
    QVERIFY(reconnectedInEditor);
    if (closeFirst) {
        QVERIFY(saidAgainAfterClose);
    }
    QCOMPARE(TMessageBox::LastText(), notStored);
    QCOMPARE(TMessageBox::ShownCount(), boxesBefore + (closeFirst ? 3 : 2) + (examEditor ? (closeFirst ? 2 : 1) : 0));
    QCOMPARE(StoredCandidates(), 3);
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM exams")).toInt(), 1);
    // The next command works on the new connection.
    ShowCandidates();
}

void TTestConnectionLoss::aWriteCutHalfWaySaysItOncePerClick_data()
{
    // When the trigger ends the session: the row it is written for.
    QTest::addColumn<QString>("cutWhen");
    // Whether a template is stored before.
    QTest::addColumn<bool>("withTemplate");
    // Whether the trigger holds the row while another session ends the program's, or ends it itself.
    QTest::addColumn<bool>("fromOutside");
    // Whether the examination is of the OSCE style with an examination type whose sheets differ from those of its
    // own (none yet), so that the editor asks before it stores; the stored template's status; the stations.
    QTest::addColumn<bool>("sheetQuestion");
    QTest::addColumn<int>("templateStatus");
    QTest::addColumn<int>("stations");
    const QString newRow = QStringLiteral("TG_OP = 'INSERT' AND NEW.examno = 0");
    QTest::addRow("at the old template's removal")
        << QStringLiteral("nextval('rows_written') = 1") << true << false << false << 0 << 0;
    QTest::addRow("at the new template's row") << newRow << true << false << false << 0 << 0;
    QTest::addRow("at the first template's row") << newRow << false << false << false << 0 << 0;
    QTest::addRow("at the new template's row, held") << newRow << true << true << false << 0 << 0;
    QTest::addRow("at the first template's row, held") << newRow << false << true << false << 0 << 0;
    QTest::addRow("at the new template's row, held, after the sheet question, over a locked template")
        << newRow << true << true << true << int(esInactive) << 3;
}

// The session ends half way through Save as Template's write (the old template deleted, the new one not yet in, or
// the new one's row being written): the loss is said once for the click, in the server's words, whatever else of the
// command meets it as it unwinds, the next click is answered anew, and closing the editor says nothing more.
void TTestConnectionLoss::aWriteCutHalfWaySaysItOncePerClick()
{
    QFETCH(QString, cutWhen);
    QFETCH(bool, withTemplate);
    QFETCH(bool, fromOutside);
    QFETCH(bool, sheetQuestion);
    QFETCH(int, templateStatus);
    QFETCH(int, stations);
    QSqlDatabase& db = FDatabase->Db();
    ExecSql(db, QStringLiteral("UPDATE exams SET status = ? WHERE examno = 7"), {int(esInactive)});
    if (withTemplate) {
        ExecSql(db,
                QStringLiteral("INSERT INTO exams (examno, version, status, examname) VALUES (0, -1, ?, 'Template')"),
                {templateStatus});
    }
    for (int number = 1; number <= stations; ++number) {
        ExecSql(db,
                QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title, stnstyle, linkedstn) "
                               "VALUES (7, ?, 1, 0, ?, 3, 'N')"),
                {number, QStringLiteral("S%1").arg(number)});
    }
    if (sheetQuestion) {
        ExecSql(db, QStringLiteral("UPDATE exams SET style = ? WHERE examno = 7"), {int(osOSCE)});
        auto client = std::make_unique<TClientDef>();
        client->fFileName = QStringLiteral("osce-examiner");
        client->fDescription = QStringLiteral("OSCE with examiner sheet");
        client->fExamStyle = osOSCE;
        client->fExaminerSheet = true;
        const QString name = client->fDescription;
        FGlobals->ClientList(osOSCE).AddObject(name, std::move(client));
    }
    FExams->DataSet()->Refresh();
    ExecSql(db, QStringLiteral("CREATE SEQUENCE rows_written MINVALUE 0 START 0"));
    ExecSql(
        db,
        QStringLiteral("CREATE FUNCTION end_session_part_way() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                       "IF %1 THEN %2 PERFORM pg_sleep(5); END IF; "
                       "RETURN COALESCE(NEW, OLD); END $$")
            .arg(cutWhen, fromOutside ? QString() : QStringLiteral("PERFORM pg_terminate_backend(pg_backend_pid());")));
    // The other session: it ends each session it finds held in the trigger.
    std::atomic<bool> stop {false};
    std::thread cutter;
    const auto joined = qScopeGuard([&stop, &cutter] {
        stop = true;
        if (cutter.joinable()) {
            cutter.join();
        }
    });
    if (fromOutside) {
        cutter = std::thread([&stop, params = FDatabase->Params()] {
            const QString name = QStringLiteral("vt_template_cutter");
            try {
                QSqlDatabase other = SqlDialect(params.Kind).Open(params, name);
                while (!stop) {
                    SqlScalar(other,
                              QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE "
                                             "datname = current_database() AND wait_event = 'PgSleep'"));
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            } catch (const std::exception&) {
                // The test fails on what it sees.
            }
            CloseSqlConnection(name);
        });
    }
    ExecSql(db,
            QStringLiteral("CREATE TRIGGER end_session BEFORE INSERT OR UPDATE OR DELETE ON exams FOR EACH ROW "
                           "EXECUTE FUNCTION end_session_part_way()"));
    // The boxes are shown as the user sees them, each in its own loop, and answered there: the question with Yes,
    // the loss with Close.
    QStringList boxes;
    QStringList details;
    TBoxAnswers answers([&boxes, &details](QMessageBox& box) {
        boxes << box.text();
        details << box.detailedText();
        return box.button(QMessageBox::Yes) != nullptr ? QMessageBox::Yes : QMessageBox::Close;
    });
    QList<int> lossesPerClick;
    int sheetQuestions = 0;
    const auto click = [&](QDialog& dialog) {
        const qsizetype before = boxes.size();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnSaveAsTemplate")), Qt::LeftButton);
        QTest::qWait(200);
        lossesPerClick << int(boxes.mid(before).count(LostText));
        sheetQuestions += int(boxes.mid(before).filter(QStringLiteral("Number of supported Sheets")).size());
    };
    TestSupport::WhenShown<TfrmExamEdit>([&](TfrmExamEdit& dialog) {
        QTimer::singleShot(0, &dialog, [&click, shown = &dialog] {
            click(*shown);
            click(*shown);
            shown->reject();
        });
    });
    Trigger(actExamEdit);
    QCOMPARE(lossesPerClick, (QList<int> {1, 1}));
    // Closing the editor is no third try: the command's list read again meets the same loss, said already.
    QCOMPARE(boxes.count(LostText), 2);
    if (sheetQuestion) {
        QVERIFY(sheetQuestions >= 1);
    }
    const qsizetype firstLoss = boxes.indexOf(LostText);
    QVERIFY2(ServerWords(details.at(firstLoss)), qPrintable(details.at(firstLoss)));
    QCOMPARE(SqlScalar(db, QStringLiteral("SELECT examname FROM exams WHERE examno = 0")).toString(),
             withTemplate ? QStringLiteral("Template") : QString());
}

// The program's sessions end as the bank picker of Save to Bank opens, its read of the banks meeting the loss: it is
// said once, in the server's words, and Reconnect connects again, whether the picker is still open then or not.
// Afterwards the examination list and the bank module work, the bank module on the main connection with no second
// one, and the next Save to Bank stores the stations in the bank.
void TTestConnectionLoss::aSessionEndedAsTheBankPickerOpensIsSaidAndMadeAgain()
{
    QSqlDatabase& db = FDatabase->Db();
    ExecSql(db, QStringLiteral("UPDATE exams SET style = ? WHERE examno = 7"), {int(osOSCE)});
    for (int number = 1; number <= 2; ++number) {
        ExecSql(db,
                QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language, title, stnstyle, linkedstn) "
                               "VALUES (7, ?, 1, 0, ?, 3, 'N')"),
                {number, QStringLiteral("S%1").arg(number)});
    }
    TestSupport::TTestDatabase bankDatabase(TSqlDialectKind::skPostgreSQL);
    QSqlDatabase& bank = bankDatabase.Db();
    QVERIFY(UpgradeDatabaseIfNeeded(bank, ufSilent, nullptr, QString(), QStringLiteral("Brenholt")));
    ExecSql(bank, QStringLiteral("INSERT INTO banks (filename, name, correct) VALUES ('BK1', 'Bank 1', 1)"));
    TestSupport::WriteDataLink(FGlobals->BNDataLinkFile(), bankDatabase.Params());
    FExams->DataSet()->Refresh();
    const auto bankOnTheMainConnection = [this] {
        return FBank->Connected() && FBank->ConnectionName() == MainConnectionName()
               && !QSqlDatabase::contains(TdmBNADOData::dbADOMain());
    };
    QVERIFY(bankOnTheMainConnection());

    {
        TCutAsThePickerShows cut(db, bank);
        TestSupport::WhenShown<TfrmSelBank>([](TfrmSelBank& picker) { picker.reject(); });
        TMessageBox::SetNextAnswers({QMessageBox::Retry});
        Trigger(actExamSaveToBN);
        QVERIFY(cut.Cut >= 2);
    }
    SaidOnceAndConnectedAgain();
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(bankOnTheMainConnection());
    FBank->dsADOUser().Refresh();
    QVERIFY(FBank->dsADOUser().RecordCount() > 0);

    TestSupport::WhenShown<TfrmSelBank>(
        [](TfrmSelBank& picker) { picker.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
    Trigger(actExamSaveToBN);
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(SqlScalar(bank, QStringLiteral("SELECT COUNT(*) FROM qn WHERE bank = 'BK1'")).toInt(), 2);
    QVERIFY(bankOnTheMainConnection());
}

// An editor's button that meets the loss raises out of its slot, which the program's own application object says.
static int RunConnectionLossTest(int argc, char* argv[])
{
    TApplication app(argc, argv);
    TTestConnectionLoss test;
    return QTest::qExec(&test, argc, argv);
}

VT_QTEST_RUN(RunConnectionLossTest)
#include "TestConnectionLoss.moc"
