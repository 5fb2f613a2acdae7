#include <functional>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "platform/sql/SqlExec.h"
#include "foundation/StandardFolders.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/RTSpinEdit.h"
#include "foundation/ui/frmBaseDialog.h"
#include "data/twExamTable.h"
#include "model/ModelPrompt.h"
#include "model/ui/MessagePrompt.h"
#include "reporting/ui/ReportingPort.h"
#include "reporting/ui/ReportingWindows.h"
#include "scanning/OMRIniFile.h"
#include "scanning/ui/ScanningPort.h"
#include "scanning/ui/ScanningWindows.h"
#include "shell/ui/Application.h"
#include "tests/shell/ui/LostConnectionFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

// Every window a command opens, open while the program's session ends, answers its OK as New Candidate does: the
// loss is said with Reconnect and Close; after Close the next OK says it again; once the program has connected again
// the next OK says that what was entered was not stored and closes the window as cancelled, before the window's own
// checks and writes. Nothing entered there is stored, and the program's settings stay where they were.
namespace
{
    const QString EditorLossText = QStringLiteral("The connection to the database server was lost.");
    const QString EditorNotStoredText =
        QStringLiteral("The connection to the database server was made again while this window was open: what was "
                       "entered here was not stored.");

    struct TEditorCase
    {
        TActionId View = actViewExams;
        TActionId Command = actViewExams;
        QList<int> Selected = {};
        // The object name of the window the command opens.
        QString Window = {};
        // Enters something in the window.
        std::function<void(QDialog&)> Fill = {};
        // What of it would be stored.
        QString Stored = {};
        // The window closes at OK, and what was entered is stored after: the window is gone when the loss is met.
        bool StoresAfterClose = false;
    };

    void TypeInto(QDialog& dialog, const char* edit, const QString& text)
    {
        auto* box = dialog.findChild<QLineEdit*>(QLatin1String(edit));
        QVERIFY2(box != nullptr, edit);
        // Typed, as the windows take what the user types.
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // The window's own OK, not one of the pages embedded in it (each a dialog of its own, its buttons hidden): its
    // button named so, or the accepting button of its button box.
    QAbstractButton* OKButton(QDialog& dialog)
    {
        for (QPushButton* button : dialog.findChildren<QPushButton*>(QStringLiteral("btnOK"))) {
            if (button->isVisible()) {
                return button;
            }
        }
        for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) {
                if (button->isVisible() && box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    return button;
                }
            }
        }
        return nullptr;
    }

    // How OK is pressed: as a person presses it, or as a program or assistive technology does.
    enum TPress
    {
        prMouse,
        prReturn,
        prClick,
        prAccessible
    };

    void PressOK(QDialog& dialog, TPress press)
    {
        QAbstractButton* button = OKButton(dialog);
        QVERIFY(button != nullptr);
        switch (press) {
        case prMouse:
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case prReturn:
            QTest::keyClick(&dialog, Qt::Key_Return);
            break;
        case prClick:
            // From the event loop, as a program's or assistive technology's call comes in.
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
            break;
        case prAccessible: {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            break;
        }
        }
        // The accessibility press clicks once the button's animation has run.
        QTest::qWait(press == prAccessible ? 300 : 50);
    }

    // Every stored setting of every root, one a line.
    const QString StoredSettings = QStringLiteral(
        "SELECT string_agg(configroot || '|' || configsection || '|' || configkey || '=' || configvalue, E'\\n' "
        "ORDER BY configroot, configsection, configkey) FROM userconfig");

    // The OK presses in one window after the session ended: what each said while the window was open (the box's text
    // and how many, or "(nothing)"), and whether the window still was open after it.
    struct TOKPresses
    {
        QPointer<QDialog> Window;
        QStringList Said;
        QList<bool> OpenAfter;

        void Press(TPress press, QMessageBox::StandardButton answer)
        {
            const int shown = TMessageBox::ShownCount();
            TMessageBox::SetNextAnswers({answer});
            PressOK(*Window, press);
            Said
                << (TMessageBox::ShownCount() == shown
                        ? QStringLiteral("(nothing)")
                        : QStringLiteral("%1 x%2").arg(TMessageBox::LastText()).arg(TMessageBox::ShownCount() - shown));
            OpenAfter << (Window != nullptr && Window->isVisible());
        }
    };
} // namespace

Q_DECLARE_METATYPE(TEditorCase)
Q_DECLARE_METATYPE(TPress)

class TTestEditorsOverALostConnection : public QObject, protected TLostConnectionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void okAfterTheLossIsAnsweredInEveryWindow_data();
    void okAfterTheLossIsAnsweredInEveryWindow();
    void okHoweverPressedIsAnsweredBeforeAnythingIsStored_data();
    void okHoweverPressedIsAnsweredBeforeAnythingIsStored();

private:
    // Opens the row's window by its command and, once the window has the user, fills it in, ends the program's
    // session and presses OK as pressOK does; a check that failed there leaves no window waiting.
    void PressAfterTheLoss(const TEditorCase& row, TOKPresses& presses, const std::function<void()>& pressOK);

    TScanningWindows FScanning;
    TReportingWindows FReporting;
    TMessagePrompt FPrompt;
};

void TTestEditorsOverALostConnection::init()
{
    if (!TestSupport::PostgresServer()) {
        QSKIP("No PostgreSQL test server: a SQLite database has no server to lose");
    }
    // The scanning pages of the options, which keep their settings beside the program's, and the report windows.
    SetScanningPort(&FScanning);
    SetReportingPort(&FReporting);
    // The report windows say their errors through the model's prompt, as message boxes.
    SetModelPrompt(&FPrompt);
    // Unlocked, so that its stations may be edited.
    QVERIFY(OpenMainWindow({.ExamStatus = esInactive, .Stations = 2, .Candidates = 2, .Examiners = 2}));
    // The examiners' day, session and circuit not used; the administrator has a password, which the users' editor
    // asks for.
    ExecSql(
        FDatabase->Db(),
        QStringLiteral("UPDATE examiners SET examday = '(not used)', session = '(not used)', circuit = '(not used)'"));
    ExecSql(FDatabase->Db(), QStringLiteral("UPDATE admin SET password = 'set'"));
}

void TTestEditorsOverALostConnection::cleanup()
{
    CloseMainWindow();
    SetModelPrompt(nullptr);
    SetReportingPort(nullptr);
    SetScanningPort(nullptr);
}

void TTestEditorsOverALostConnection::okAfterTheLossIsAnsweredInEveryWindow_data()
{
    QTest::addColumn<TEditorCase>("row");
    QTest::addColumn<bool>("closeFirst");
    const QString entered = QStringLiteral("Entered after the loss");
    const auto add = [](const char* name, const TEditorCase& row) {
        QTest::addRow("%s, Close, then OK", name) << row << true;
        QTest::addRow("%s, Reconnect, then OK", name) << row << false;
    };
    add("options",
        {.Command = actToolsOptions,
         .Window = QStringLiteral("frmOptions"),
         .Fill = [](QDialog& dialog) { dialog.findChild<QCheckBox*>(QStringLiteral("cbAudit"))->toggle(); },
         .Stored =
             QStringLiteral("SELECT string_agg(configvalue, ',') FROM userconfig WHERE configkey = 'AuditEnabled'")});
    add("template options",
        {.Command = actToolsExamTemplateOptions,
         .Window = QStringLiteral("frmOptions"),
         .Fill = [entered](QDialog& dialog) { TypeInto(dialog, "edAdditionalText", entered); },
         .Stored = QStringLiteral("SELECT COUNT(*) FROM userconfig WHERE configvalue LIKE 'Entered%'"),
         .StoresAfterClose = true});
    add("station properties",
        {.View = actViewStations,
         .Command = actStationEdit,
         .Window = QStringLiteral("frmQuestionEdit"),
         .Fill = [entered](QDialog& dialog) { TypeInto(dialog, "edtQnTitle", entered); },
         .Stored = QStringLiteral("SELECT string_agg(title, ',' ORDER BY qnnumber) FROM osce"),
         .StoresAfterClose = true});
    add("an examiner's editor",
        {.View = actViewExaminers,
         .Command = actCandsEdit,
         .Selected = {0},
         .Window = QStringLiteral("frmCandEdit"),
         .Fill =
             [entered](QDialog& dialog) {
                 TypeInto(dialog, "edName", entered);
                 TypeInto(dialog, "edCentre", QStringLiteral("North"));
             },
         .Stored = QStringLiteral("SELECT string_agg(candname, ',' ORDER BY candref) FROM examiners")});
    add("the users' editor",
        {.View = actViewUsers,
         .Command = actUserEdit,
         .Window = QStringLiteral("frmUserEdit"),
         .Fill = [entered](QDialog& dialog) { TypeInto(dialog, "edtUserName", entered); },
         .Stored = QStringLiteral("SELECT string_agg(description, ',' ORDER BY username) FROM admin"),
         .StoresAfterClose = true});
}

void TTestEditorsOverALostConnection::okAfterTheLossIsAnsweredInEveryWindow()
{
    QFETCH(TEditorCase, row);
    QFETCH(bool, closeFirst);
    if (row.View == actViewUsers) {
        // Log-on is switched off: the users are shown to one who may edit them.
        FGlobals->User().fPrivileges.fCanEditUser = true;
    }
    if (row.View != actViewExams) {
        ShowView(row.View, row.Selected);
    }
    const QString before = SqlScalar(FDatabase->Db(), row.Stored).toString();
    const QString machineIni = GetCommonAppDataDir(true) + GetProductName() + QStringLiteral(".ini");
    QVERIFY(!QFileInfo::exists(machineIni));

    // Each OK's boxes, as the user saw them while the window was open, and whether it still was.
    TOKPresses presses;
    const QStringList& said = presses.Said;
    const QList<bool>& openAfter = presses.OpenAfter;
    const int shownBefore = TMessageBox::ShownCount();
    PressAfterTheLoss(row, presses, [&] {
        presses.Press(prMouse, closeFirst ? QMessageBox::Close : QMessageBox::Retry);
        if (openAfter.constLast()) {
            presses.Press(prMouse, closeFirst ? QMessageBox::Retry : QMessageBox::Ok);
        }
        if (closeFirst && openAfter.constLast()) {
            presses.Press(prMouse, QMessageBox::Ok);
        }
    });
    const QString seen = said.join(QStringLiteral(" / "));
    QVERIFY2(!said.isEmpty() && (presses.Window == nullptr || !presses.Window->isVisible()), qPrintable(seen));
    if (row.StoresAfterClose) {
        // OK closed the window; what it stores then meets the loss, said once as the command ends.
        QCOMPARE(said, QStringList {QStringLiteral("(nothing)")});
        QCOMPARE(TMessageBox::ShownCount(), shownBefore + 1);
        QCOMPARE(TMessageBox::LastText(), EditorLossText);
        if (closeFirst) {
            // Still lost: the next command says it again, and Reconnect there connects.
            TMessageBox::SetNextAnswers({QMessageBox::Retry});
            Trigger(actViewCands);
            QCOMPARE(TMessageBox::ShownCount(), shownBefore + 2);
            QCOMPARE(TMessageBox::LastText(), EditorLossText);
        }
    } else if (closeFirst) {
        // The loss said at the first OK and again at the second; Reconnect chosen there, the third is not stored.
        QCOMPARE(said,
                 (QStringList {EditorLossText + QStringLiteral(" x1"),
                               EditorLossText + QStringLiteral(" x1"),
                               EditorNotStoredText + QStringLiteral(" x1")}));
        QCOMPARE(openAfter, (QList<bool> {true, true, false}));
    } else {
        QCOMPARE(said,
                 (QStringList {EditorLossText + QStringLiteral(" x1"), EditorNotStoredText + QStringLiteral(" x1")}));
        QCOMPARE(openAfter, (QList<bool> {true, false}));
    }
    QCOMPARE(SqlScalar(FDatabase->Db(), row.Stored).toString(), before);
    QVERIFY2(!QFileInfo::exists(machineIni), qPrintable(machineIni));
    // Connected again: the next command works.
    const int shown = TMessageBox::ShownCount();
    ShowView(row.View == actViewCands ? actViewStations : actViewCands);
    QCOMPARE(TMessageBox::ShownCount(), shown);
}

void TTestEditorsOverALostConnection::okHoweverPressedIsAnsweredBeforeAnythingIsStored_data()
{
    QTest::addColumn<TEditorCase>("row");
    QTest::addColumn<TPress>("press");
    const auto toggle = [](const char* box) {
        return [box](QDialog& dialog) {
            auto* check = dialog.findChild<QCheckBox*>(QLatin1String(box));
            QVERIFY2(check != nullptr, box);
            check->toggle();
        };
    };
    // Windows whose OK sits in a button box and stores in accept(), and one whose OK button stores in its own slot.
    const QList<std::pair<const char*, TEditorCase>> windows {
        {"feedback set-up",
         {.Command = actFeedbackSetup,
          .Window = QStringLiteral("frmFeedbackOptions"),
          .Fill = [](QDialog& dialog) { TypeInto(dialog, "edtBottom", QStringLiteral("Entered Bottom")); }}},
        {"station scores' sort order",
         {.Command = actPrintStationScores, .Window = QStringLiteral("frmSortOrder"), .Fill = toggle("chkShaded")}},
        {"statistics export options",
         {.Command = actExportStats, .Window = QStringLiteral("frmExportStats"), .Fill = toggle("chkFieldNames")}},
        {"scores export options",
         {.Command = actExportScores, .Window = QStringLiteral("frmExport"), .Fill = toggle("chkFieldNames")}},
        // What the options store in the settings table is the audit switch; what they keep beside it (the user's
        // other settings, written again as the session connects anew) is not what was entered here.
        {"options",
         {.Command = actToolsOptions,
          .Window = QStringLiteral("frmOptions"),
          .Fill =
              [toggle](QDialog& dialog) {
                  toggle("cbAudit")(dialog);
                  // The reader's minimum darkness, kept in the reader-settings file rather than the database.
                  auto* darkness = dialog.findChild<TRTSpinEdit*>(QStringLiteral("spnMinDark"));
                  QVERIFY(darkness != nullptr);
                  darkness->SetValue(9);
              },
          .Stored =
              QStringLiteral("SELECT string_agg(configvalue, ',') FROM userconfig WHERE configkey = 'AuditEnabled'")}},
    };
    const QList<std::pair<const char*, TPress>> presses {
        {"mouse", prMouse}, {"Return", prReturn}, {"click()", prClick}, {"accessibility press", prAccessible}};
    for (const auto& [name, row] : windows) {
        for (const auto& [way, press] : presses) {
            QTest::addRow("%s, %s", name, way) << row << press;
        }
    }
}

// OK pressed in any way, in a window whose OK stores before the window would close: the first meets the loss and
// says it (Reconnect chosen there), the next says that nothing was stored and closes the window, and nothing of
// what was entered reaches the settings table or the reader-settings file.
void TTestEditorsOverALostConnection::okHoweverPressedIsAnsweredBeforeAnythingIsStored()
{
    QFETCH(TEditorCase, row);
    QFETCH(TPress, press);
    const QString stored = row.Stored.isEmpty() ? StoredSettings : row.Stored;
    const QString before = SqlScalar(FDatabase->Db(), stored).toString();
    ResetOMRIniFileName();
    const QString readerFile = GetOMRIniFileName();
    const auto readerBytes = [&readerFile] {
        QFile file(readerFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };
    const QByteArray readerBefore = readerBytes();
    TOKPresses presses;
    PressAfterTheLoss(row, presses, [&] {
        presses.Press(press, QMessageBox::Retry);
        if (presses.OpenAfter.constLast()) {
            presses.Press(press, QMessageBox::Ok);
        }
    });
    const QStringList& said = presses.Said;
    const QList<bool>& openAfter = presses.OpenAfter;
    QCOMPARE(said, (QStringList {EditorLossText + QStringLiteral(" x1"), EditorNotStoredText + QStringLiteral(" x1")}));
    QCOMPARE(openAfter, (QList<bool> {true, false}));
    QCOMPARE(SqlScalar(FDatabase->Db(), stored).toString(), before);
    QCOMPARE(readerBytes(), readerBefore);
}

void TTestEditorsOverALostConnection::PressAfterTheLoss(const TEditorCase& row,
                                                        TOKPresses& presses,
                                                        const std::function<void()>& pressOK)
{
    const auto work = [&](TfrmBaseDialog& dialog) {
        presses.Window = &dialog;
        const auto closeLeft = qScopeGuard([&presses] {
            if (presses.Window != nullptr && presses.Window->isVisible()) {
                presses.Window->reject();
            }
        });
        row.Fill(dialog);
        EndProgramSession();
        pressOK();
    };
    // Once the window has the user: it is the active modal window only after its show event.
    TestSupport::WhenShown<TfrmBaseDialog>(
        [&](TfrmBaseDialog& dialog) { QTimer::singleShot(0, &dialog, [&work, shown = &dialog] { work(*shown); }); },
        row.Window);
    Trigger(row.Command);
}

// A window's button that meets the loss raises out of its slot, which the program's own application object says.
static int RunEditorsOverALostConnectionTest(int argc, char* argv[])
{
    TApplication app(argc, argv);
    TTestEditorsOverALostConnection test;
    return QTest::qExec(&test, argc, argv);
}

VT_QTEST_RUN(RunEditorsOverALostConnectionTest)
#include "TestEditorsOverALostConnection.moc"
