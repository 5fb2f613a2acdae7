#include <functional>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/frmPleaseWait.h"
#include "data/User.h"
#include "model/Globals.h"
#include "shell/ui/frmExamEdit.h"
#include "shell/ui/frmFieldMap.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmQuestionEdit.h"
#include "shell/ui/frmQuestionNew.h"
#include "tests/shell/ui/LostConnectionFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/ReadCut.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// Every command of the main window's menus and of its list windows that reads or writes the database, run on the
// real main window over a session on the PostgreSQL test server (skipped when none runs): with the program's
// session ended before the command, and each writing command with its session ended half way through its write.
// The program goes on (a failure inside a scope guard or a destructor would end it), the lost connection is said
// once with Reconnect, nothing of a cut write is stored, and after Reconnect the next command shows the list.
namespace
{
    const QString LostConnectionBoxText = QStringLiteral("The connection to the database server was lost.");

    // Where the session ends: before the command, or as the command writes row Cut.Row (from 0) of Cut.Table.
    struct TSessionEndAt
    {
        QString Table;
        int Row = -1;
    };

    struct TLostCommandCase
    {
        TActionId View = actViewExams;
        TActionId Command = actViewExams;
        // Rows selected in the candidate or examiner list before the command.
        QList<int> Selected;
        // The list the file picker chooses (an import), none: the picker is cancelled.
        QByteArray ListFile;
        TSessionEndAt Cut;
        // The session ends while the command's dialog is open (Fill ends it), not before the command.
        bool CutInDialog = false;
        // Fills in a dialog the command opens before its OK is clicked.
        std::function<void(QDialog&)> Fill;
    };
} // namespace

Q_DECLARE_METATYPE(TLostCommandCase)

class TTestCommandsOverALostConnection : public QObject, protected TLostConnectionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theProgramGoesOnAndTheNextCommandWorks_data();
    void theProgramGoesOnAndTheNextCommandWorks();
    void aStationWhosePropertiesWereCutOpensForEditingAfterReconnect();

private:
    // Answers each window the command opens: the lost connection with Reconnect, a question with its Yes (or OK),
    // a file picker with the list, any other dialog filled in and confirmed.
    void AnswerWindows(const TLostCommandCase& row);
    void Answer(QWidget* window, const TLostCommandCase& row);
    // Ends the program's session as the command writes row `row` of `table`.
    void CutAtRow(const QString& table, int row);
    // The rows the lists show, as stored.
    QString Stored();

    QStringList FBoxes;
    // What the lost connection's boxes gave as details.
    QStringList FLossDetails;
    QStringList FDialogs;
    QPointer<QObject> FAnswering;
};

void TTestCommandsOverALostConnection::init()
{
    if (!TestSupport::PostgresServer()) {
        QSKIP("No PostgreSQL test server: a SQLite database has no server to lose");
    }
    FBoxes.clear();
    FLossDetails.clear();
    FDialogs.clear();
    QVERIFY(OpenMainWindow({.Stations = 3, .Candidates = 4, .Examiners = 2}));
    // Log-on is switched off: the users are shown to one who may edit them.
    FGlobals->User().fPrivileges.fCanEditUser = true;
}

void TTestCommandsOverALostConnection::cleanup()
{
    delete FAnswering.data();
    CloseMainWindow();
}

void TTestCommandsOverALostConnection::AnswerWindows(const TLostCommandCase& row)
{
    class TAnswering final : public QObject
    {
    public:
        TAnswering(TTestCommandsOverALostConnection& test, TLostCommandCase row)
            : QObject(qApp)
            , FTest(test)
            , FRow(std::move(row))
        {
            qApp->installEventFilter(this);
        }

        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // A dialog's own loop has not started while its show event is delivered: it is answered from that loop.
            if (event->type() == QEvent::Show && watched->isWidgetType()
                && static_cast<QWidget*>(watched)->isWindow()) {
                QPointer<QWidget> window = static_cast<QWidget*>(watched);
                QTimer::singleShot(0, this, [this, window] {
                    if (window != nullptr && window->isVisible()) {
                        FTest.Answer(window, FRow);
                    }
                });
            }
            return false;
        }

    private:
        TTestCommandsOverALostConnection& FTest;
        TLostCommandCase FRow;
    };

    FAnswering = new TAnswering(*this, row);
}

void TTestCommandsOverALostConnection::Answer(QWidget* window, const TLostCommandCase& row)
{
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        FBoxes << box->text();
        if (box->text() == LostConnectionBoxText) {
            FLossDetails << box->detailedText();
        }
        for (const QMessageBox::StandardButton answer : {QMessageBox::Retry, QMessageBox::Yes, QMessageBox::Ok}) {
            // Reconnect is offered only for the lost connection.
            if (QAbstractButton* button = box->button(answer);
                button != nullptr && (answer != QMessageBox::Retry || box->text() == LostConnectionBoxText)) {
                button->click();
                return;
            }
        }
        box->reject();
        return;
    }
    if (auto* picker = qobject_cast<QFileDialog*>(window)) {
        if (row.ListFile.isEmpty()) {
            picker->reject();
            return;
        }
        const QString file = QDir(FHome->Path()).filePath(QStringLiteral("list.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(row.ListFile) == row.ListFile.size());
        out.close();
        picker->selectFile(file);
        QMetaObject::invokeMethod(picker, "accept");
        return;
    }
    auto* dialog = qobject_cast<QDialog*>(window);
    if (dialog == nullptr || qobject_cast<TfrmPleaseWait*>(window) != nullptr) {
        return;
    }
    // A dialog that says something as it opens (before its own loop runs) is answered once that is answered.
    if (dialog->isModal() && QApplication::activeModalWidget() != dialog) {
        QPointer<QDialog> later = dialog;
        QTimer::singleShot(10, this, [this, later, row] {
            if (later != nullptr && later->isVisible()) {
                Answer(later, row);
            }
        });
        return;
    }
    FDialogs << QString::fromLatin1(dialog->metaObject()->className());
    if (row.Fill) {
        row.Fill(*dialog);
    }
    if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("btnOK")); ok != nullptr && ok->isEnabled()) {
        ok->click();
    } else {
        dialog->accept();
    }
    // A dialog that refuses its OK (something it needs is missing) is cancelled, so that the command ends.
    QPointer<QDialog> refused = dialog;
    QTimer::singleShot(0, this, [refused] {
        if (refused != nullptr && refused->isVisible() && QApplication::activeModalWidget() == refused) {
            refused->reject();
        }
    });
}

void TTestCommandsOverALostConnection::CutAtRow(const QString& table, int row)
{
    QSqlDatabase& db = FDatabase->Db();
    ExecSql(db, QStringLiteral("CREATE SEQUENCE rows_written MINVALUE 0 START 0"));
    // Once only: the writes of the reconnected session pass.
    ExecSql(db,
            QStringLiteral("CREATE FUNCTION end_session_part_way() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "IF nextval('rows_written') = %1 THEN "
                           "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); END IF; "
                           "RETURN COALESCE(NEW, OLD); END $$")
                .arg(row));
    ExecSql(db,
            QStringLiteral("CREATE TRIGGER end_session BEFORE INSERT OR UPDATE OR DELETE ON %1 FOR EACH ROW "
                           "EXECUTE FUNCTION end_session_part_way()")
                .arg(table));
}

QString TTestCommandsOverALostConnection::Stored()
{
    QString rows;
    for (const char* table : {"exams", "osce", "cands", "examiners"}) {
        rows +=
            SqlScalar(
                FDatabase->Db(),
                QStringLiteral("SELECT string_agg(t::text, '|' ORDER BY t::text) FROM %1 t").arg(QLatin1String(table)))
                .toString()
            + u'\n';
    }
    return rows;
}

void TTestCommandsOverALostConnection::theProgramGoesOnAndTheNextCommandWorks_data()
{
    QTest::addColumn<TLostCommandCase>("row");
    const auto lost = [](const char* name, TActionId view, TActionId command, const QList<int>& selected = {}) {
        TLostCommandCase row;
        row.View = view;
        row.Command = command;
        row.Selected = selected;
        QTest::addRow("lost before: %s", name) << row;
    };
    lost("view examinations", actViewStations, actViewExams);
    lost("view users", actViewExams, actViewUsers);
    lost("view stations", actViewExams, actViewStations);
    lost("view candidates", actViewExams, actViewCands);
    lost("view examiners", actViewExams, actViewExaminers);
    lost("new examination", actViewExams, actExamNew);
    lost("edit examination", actViewExams, actExamEdit);
    lost("delete examination", actViewExams, actExamDelete);
    lost("lock examination", actViewExams, actExamLock);
    lost("open examination", actViewExams, actExamOpen);
    lost("examination template", actViewExams, actExamTemplate);
    lost("merge examinations", actViewExams, actExamMerge);
    lost("examination audit log", actViewExams, actExamViewAuditLog);
    lost("options", actViewExams, actToolsOptions);
    lost("template options", actViewExams, actToolsExamTemplateOptions);
    lost("maintain database", actViewExams, actToolsMaintain);
    lost("audit log", actViewExams, actToolsViewAuditLog);
    lost("maintain audit", actViewExams, actToolsAuditMaintain);
    lost("log off", actViewExams, actLogOff);
    lost("new station", actViewStations, actStationAdd);
    lost("edit station", actViewStations, actStationEdit);
    lost("delete station", actViewStations, actStationDelete);
    lost("station down", actViewStations, actStationDown);
    lost("lock examination from the stations", actViewStations, actStationExamLock);
    lost("add candidate", actViewCands, actCandsAdd);
    lost("edit candidate", actViewCands, actCandsEdit, {0});
    lost("delete candidates", actViewCands, actCandsDelete, {0, 1});
    lost("import candidate list", actViewCands, actCandsImport);
    lost("candidates in order", actViewCands, actCandsSortByOrder);
    lost("add examiner", actViewExaminers, actCandsAdd);
    lost("delete examiners", actViewExaminers, actCandsDelete, {0});
    lost("import examiner list", actViewExaminers, actCandsImport);

    {
        // The columns chosen are stored as the user's settings when OK is clicked.
        TLostCommandCase row;
        row.View = actViewCands;
        row.Command = actCandsImport;
        row.ListFile = "No,Name\nB1,New 1\nB2,New 2\n";
        row.CutInDialog = true;
        row.Fill = [this](QDialog& dialog) {
            if (qobject_cast<TfrmFieldMap*>(&dialog) != nullptr) {
                QVERIFY(TestSupport::CutOtherSessions(FDatabase->Db(), TestSupport::scTerminate) >= 1);
            }
        };
        QTest::addRow("lost in its dialog: import candidate list") << row;
        row.View = actViewExams;
        row.Command = actToolsOptions;
        row.ListFile.clear();
        row.Fill = [this](QDialog& dialog) {
            if (qobject_cast<TfrmOptions*>(&dialog) != nullptr) {
                QVERIFY(TestSupport::CutOtherSessions(FDatabase->Db(), TestSupport::scTerminate) >= 1);
            }
        };
        QTest::addRow("lost in its dialog: options") << row;
    }

    const auto cut = [](TActionId view, TActionId command, TSessionEndAt at) {
        TLostCommandCase row;
        row.View = view;
        row.Command = command;
        row.Cut = std::move(at);
        return row;
    };
    {
        TLostCommandCase row = cut(actViewCands, actCandsImport, {QStringLiteral("cands"), 2});
        row.ListFile = "No,Name\nB1,New 1\nB2,New 2\nB3,New 3\nB4,New 4\nB5,New 5\n";
        QTest::addRow("cut half way: import new candidates") << row;
        // Merged onto those stored: their names change, one more is added.
        row.ListFile = "No,Name\nA1,Renamed 1\nA2,Renamed 2\nA3,Renamed 3\nA4,Renamed 4\nB5,New 5\n";
        QTest::addRow("cut half way: import merged onto the candidates") << row;
        row = cut(actViewExaminers, actCandsImport, {QStringLiteral("examiners"), 1});
        row.ListFile = "No,Name\nF1,New 1\nF2,New 2\nF3,New 3\n";
        QTest::addRow("cut half way: import examiners") << row;
    }
    {
        TLostCommandCase row = cut(actViewCands, actCandsDelete, {QStringLiteral("cands"), 1});
        row.Selected = {0, 1, 2};
        QTest::addRow("cut half way: delete candidates") << row;
        row.Cut = {QStringLiteral("locks"), 1};
        QTest::addRow("cut half way: delete candidates, taking their locks") << row;
    }
    QTest::addRow("cut half way: delete station, the next renumbered")
        << cut(actViewStations, actStationDelete, {QStringLiteral("osce"), 1});
    QTest::addRow("cut half way: station down") << cut(actViewStations, actStationDown, {QStringLiteral("osce"), 1});
    {
        TLostCommandCase row = cut(actViewStations, actStationAdd, {QStringLiteral("osce"), 0});
        row.Fill = [](QDialog& dialog) {
            if (qobject_cast<TfrmQuestionNew*>(&dialog) != nullptr) {
                dialog.findChild<QLineEdit*>(QStringLiteral("edtTitle"))->setText(QStringLiteral("History"));
            }
        };
        QTest::addRow("cut half way: new station") << row;
    }
    {
        TLostCommandCase row = cut(actViewExams, actExamEdit, {QStringLiteral("exams"), 0});
        row.Fill = [](QDialog& dialog) {
            if (qobject_cast<TfrmExamEdit*>(&dialog) != nullptr) {
                dialog.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("Finals, changed"));
            }
        };
        QTest::addRow("cut half way: save examination") << row;
    }
    QTest::addRow("cut half way: delete examination") << cut(actViewExams, actExamDelete, {QStringLiteral("exams"), 0});
    QTest::addRow("cut half way: lock examination") << cut(actViewExams, actExamLock, {QStringLiteral("exams"), 0});
}

void TTestCommandsOverALostConnection::theProgramGoesOnAndTheNextCommandWorks()
{
    QFETCH(TLostCommandCase, row);
    ShowView(row.View, row.Selected);
    const QString before = Stored();
    if (!row.Cut.Table.isEmpty()) {
        CutAtRow(row.Cut.Table, row.Cut.Row);
    } else if (!row.CutInDialog) {
        QVERIFY(TestSupport::CutOtherSessions(FDatabase->Db(), TestSupport::scTerminate) >= 1);
    }
    AnswerWindows(row);
    Trigger(row.Command);
    const QString shown = QStringLiteral("boxes: %1; dialogs: %2").arg(FBoxes.join(u" / "), FDialogs.join(u", "));
    // Said once, as the lost connection; nothing of what the command wrote is stored.
    QVERIFY2(FBoxes.count(LostConnectionBoxText) == 1, qPrintable(shown));
    // With what the server or libpq said as the session ended, whichever statement met it first; no empty brackets
    // where libpq gave no error code.
    const QString details = FLossDetails.value(0);
    QVERIFY2((details.contains(QStringLiteral("terminating connection due to administrator command"))
              || details.contains(QStringLiteral("server closed the connection unexpectedly")))
                 && !details.endsWith(QStringLiteral("()")),
             qPrintable(details));
    QCOMPARE(Stored(), before);
    QVERIFY(FWindow->isEnabled());
    if (!row.Cut.Table.isEmpty()) {
        ExecSql(FDatabase->Db(), QStringLiteral("DROP TRIGGER end_session ON %1").arg(row.Cut.Table));
    }
    // Reconnected: the next command reads the list again, with nothing more to say.
    const int boxes = int(FBoxes.size());
    Trigger(row.View);
    QCOMPARE(ListedRows(row.View), StoredRows(row.View));
    QVERIFY2(FBoxes.size() == boxes, qPrintable(FBoxes.join(u" / ")));
    // The locks the cut command took went with Reconnect: none is left to refuse the user.
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);
}

// Station Properties open when the session ends, its OK cut: after Reconnect the same user edits the station again,
// not refused by the lock the lost session held.
void TTestCommandsOverALostConnection::aStationWhosePropertiesWereCutOpensForEditingAfterReconnect()
{
    // Unlocked, so that its editor is not read-only.
    ExecSql(FDatabase->Db(), QStringLiteral("UPDATE exams SET status = ? WHERE examno = 7"), {int(esInactive)});
    ShowView(actViewStations, {});
    QVERIFY(FWindow->CurrentExamObject() != nullptr);
    FWindow->CurrentExamObject()->fStatus = esInactive;
    const QString before = Stored();
    int opened = 0;
    bool readOnlyAgain = true;
    TLostCommandCase row;
    row.CutInDialog = true;
    row.Fill = [&](QDialog& dialog) {
        auto* editor = qobject_cast<TfrmQuestionEdit*>(&dialog);
        if (editor == nullptr) {
            return;
        }
        if (++opened == 1) {
            QVERIFY(!editor->FormReadOnly());
            QVERIFY(TestSupport::CutOtherSessions(FDatabase->Db(), TestSupport::scTerminate) >= 1);
            editor->findChild<QLineEdit*>(QStringLiteral("edtQnTitle"))->setText(QStringLiteral("Changed"));
        } else {
            readOnlyAgain = editor->FormReadOnly();
        }
    };
    AnswerWindows(row);
    Trigger(actStationEdit);
    QCOMPARE(FBoxes, QStringList {LostConnectionBoxText});
    QCOMPARE(Stored(), before);
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM locks")).toInt(), 0);

    ShowView(actViewStations, {});
    Trigger(actStationEdit);
    QCOMPARE(opened, 2);
    QVERIFY2(FBoxes.size() == 1, qPrintable(FBoxes.join(u" / ")));
    QVERIFY(!readOnlyAgain);
}

VT_QTEST_MAIN(TTestCommandsOverALostConnection)
#include "TestCommandsOverALostConnection.moc"
