/*
 * Checks the command registry at two levels. Tests of handlers, checked state, the update pass and
 * menu items use a bare registry and call it directly. Tests of keys use a real window with a
 * grid, send key presses to the focused widget and compare the names of the commands that fired. A
 * command has to be given a handler before enabling it has an effect, so the tests bind first and
 * enable afterwards.
 */
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "tests/support/QtTestMain.h"

// The commands, their handlers and the keys that reach them.
class TTestActionRegistry : public QObject
{
    Q_OBJECT

private:
    // A shown window whose registry has its shortcuts installed. The grid belongs to the window
    // through its parent, and the registry, declared after the window, is destroyed before it.
    struct TWindow
    {
        QWidget Window;
        QTableWidget* Grid = nullptr;
        TActionRegistry Registry;
        QStringList Fired;

        TWindow()
        {
            auto* layout = new QVBoxLayout(&Window);
            Grid = new QTableWidget(3, 2, &Window);
            layout->addWidget(Grid);
            Registry.InstallShortcuts(&Window);
            Window.show();
            // Activation is only requested here. The tests wait for it to happen, since shortcuts
            // depend on the active window.
            Window.activateWindow();
        }

        // Binds a handler that notes the command's object name, which the tests compare with the
        // name of its identifier. It does not enable the command; the tests do that afterwards.
        void Handle(TActionId id)
        {
            TAction* action = Registry.Action(id);
            action->Rebind(&Window, [this, action] { Fired.append(action->objectName()); });
        }
    };

private slots:

    void ACommandWithoutAHandlerStaysDisabled()
    {
        TActionRegistry registry;
        // Both ways of enabling are tried without a handler: through the registry, and on the
        // action itself followed by an update pass.
        registry.SetEnabled(actExportScores, true);
        QVERIFY(!registry.Action(actExportScores)->isEnabled());
        registry.Action(actExportScores)->setEnabled(true);
        registry.Update();
        QVERIFY(!registry.Action(actExportScores)->isEnabled());

        QObject owner;
        // Even an empty handler is enough, as having one is what counts and not what it does.
        registry.Action(actExportScores)->Rebind(&owner, [] {});
        registry.SetEnabled(actExportScores, true);
        QVERIFY(registry.Action(actExportScores)->isEnabled());
    }

    void TheViewGroupIsNoHandlerAndStaysExclusiveWhenRebound()
    {
        TActionRegistry registry;
        // Belonging to the exclusive view group must not pass for a handler, although the group
        // already reacts to checks.
        QVERIFY(!registry.Action(actViewUsers)->HasHandler());
        QVERIFY(registry.Action(actViewStations)->isChecked());
        int runs = 0;
        QObject owner;
        registry.Action(actViewUsers)->Rebind(&owner, [&runs] { ++runs; });
        registry.Action(actViewUsers)->Rebind(&owner, [&runs] { runs += 10; });
        QVERIFY(registry.Action(actViewUsers)->HasHandler());
        registry.SetEnabled(actViewUsers, true);
        registry.Action(actViewUsers)->trigger();
        // Only the second handler may run: 11 would mean that the first was still connected, 1
        // that the second had never replaced it.
        QCOMPARE(runs, 10);
        QVERIFY(registry.Action(actViewUsers)->isChecked());
        QVERIFY(!registry.Action(actViewStations)->isChecked());
        // The check also moves when it is set through the registry, without the command being
        // triggered.
        registry.SetChecked(actViewExams);
        QVERIFY(!registry.Action(actViewUsers)->isChecked());
    }

    void TheUpdatePassRunsForEveryCommand()
    {
        TActionRegistry registry;
        QList<TActionId> seen;
        registry.SetUpdateHandler([&seen](TAction& action) { seen.append(action.Id()); });
        registry.Update();
        // Only the number of visits is compared, so the order of the commands is left open.
        QCOMPARE(seen.size(), int(actCount));
    }

    // Qt Test calls this before the test of the same name and runs that test once per row. Both
    // commands share the Insert key; with both enabled the examination command wins, and with
    // neither the key fires nothing.
    void ASharedShortcutGoesToTheFirstEnabledCommand_data()
    {
        QTest::addColumn<bool>("examEnabled");
        QTest::addColumn<bool>("stationEnabled");
        QTest::addColumn<QStringList>("fired");
        QTest::addRow("both") << true << true << QStringList {QStringLiteral("actExamNew")};
        QTest::addRow("stations only") << false << true << QStringList {QStringLiteral("actStationAdd")};
        QTest::addRow("none") << false << false << QStringList();
    }

    void ASharedShortcutGoesToTheFirstEnabledCommand()
    {
        QFETCH(bool, examEnabled);
        QFETCH(bool, stationEnabled);
        QFETCH(QStringList, fired);
        TWindow window;
        QVERIFY(QTest::qWaitForWindowActive(&window.Window));
        window.Handle(actExamNew);
        window.Handle(actStationAdd);
        // A row's false values reach the commands only through this handler, as both are switched
        // on below. It only ever disables, so it cannot hide a command that failed to become
        // enabled.
        window.Registry.SetUpdateHandler([=](TAction& action) {
            if ((action.Id() == actExamNew && !examEnabled) || (action.Id() == actStationAdd && !stationEnabled)) {
                action.setEnabled(false);
            }
        });
        window.Registry.SetEnabled(actExamNew, true);
        window.Registry.SetEnabled(actStationAdd, true);
        // The key goes to the focused grid, so the shortcut has to work from a child widget and
        // not just from the window itself.
        window.Grid->setFocus();
        QTest::keyClick(window.Grid, Qt::Key_Insert);
        QCOMPARE(window.Fired, fired);
    }

    void TheKeypadEnterIsEnter()
    {
        TWindow window;
        QVERIFY(QTest::qWaitForWindowActive(&window.Window));
        window.Handle(actUserEdit);
        window.Registry.SetEnabled(actUserEdit, true);
        // Qt reports the keypad's Enter and the main Return as different keys; the command must
        // fire once for each.
        QTest::keyClick(window.Grid, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(window.Grid, Qt::Key_Return);
        QCOMPARE(window.Fired, QStringList({QStringLiteral("actUserEdit"), QStringLiteral("actUserEdit")}));
    }

    // Binds commands to Return and Delete, then types those keys into an open cell editor, which
    // must receive them in place of the commands.
    void AnOpenCellEditorKeepsItsKeys()
    {
        TWindow window;
        QVERIFY(QTest::qWaitForWindowActive(&window.Window));
        window.Handle(actUserEdit);
        window.Handle(actUserDelete);
        window.Registry.SetEnabled(actUserEdit, true);
        window.Registry.SetEnabled(actUserDelete, true);
        window.Grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("abc")));
        window.Grid->setCurrentCell(0, 0);
        window.Grid->editItem(window.Grid->item(0, 0));
        QWidget* editor = QApplication::focusWidget();
        // Without this check the keys below could go to the grid and the test would say nothing
        // about editors.
        QVERIFY(editor != nullptr && editor != window.Grid);
        // Home puts the cursor before "abc", Delete takes the "a" and Return commits, which leaves
        // "bc". If a command had taken the Delete key, the text would still be "abc".
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY2(window.Fired.isEmpty(), qPrintable(window.Fired.join(u',')));
        // Enter ended the edit: the grid commits the text when the editor closes.
        QTRY_COMPARE(window.Grid->item(0, 0)->text(), QStringLiteral("bc"));
        // With the editor closed, the grid's keys are the commands' again.
        QTest::keyClick(window.Grid, Qt::Key_Delete);
        QCOMPARE(window.Fired, QStringList({QStringLiteral("actUserDelete")}));
    }

    void AMenuItemMirrorsItsCommandAndKeepsItsOwnCaption()
    {
        TActionRegistry registry;
        QMenu menu;
        // An item made with a caption keeps it when the command's text changes; one made without
        // follows the command. Visibility and enabled state are mirrored either way.
        QAction* own = registry.NewItem(actExportScores, &menu, QStringLiteral("Export Scores"));
        QAction* plain = registry.NewItem(actExportStats, &menu);
        QCOMPARE(own->text(), QStringLiteral("Export Scores"));
        QCOMPARE(plain->text(), QStringLiteral("Export Statistics"));
        QCOMPARE(plain->statusTip(), QStringLiteral("Export Statistics"));
        registry.Action(actExportScores)->setText(QStringLiteral("Other"));
        registry.Action(actExportStats)->setText(QStringLiteral("Statistics"));
        registry.Action(actExportScores)->setVisible(false);
        QCOMPARE(own->text(), QStringLiteral("Export Scores"));
        QCOMPARE(plain->text(), QStringLiteral("Statistics"));
        QVERIFY(!own->isVisible());
        // Still disabled, because the command has no handler yet; binding and enabling it below
        // must reach the existing item.
        QVERIFY(!plain->isEnabled());

        int runs = 0;
        QObject owner;
        registry.Action(actExportStats)->Rebind(&owner, [&runs] { ++runs; });
        registry.SetEnabled(actExportStats, true);
        QVERIFY(plain->isEnabled());
        // Triggering the menu item has to run the command's handler exactly once.
        plain->trigger();
        QCOMPARE(runs, 1);
        // The item shows its command's shortcut: none for the statistics export, Insert for the
        // new examination.
        QCOMPARE(plain->shortcut(), QKeySequence());
        QCOMPARE(registry.NewItem(actExamNew, &menu)->shortcut(), QKeySequence(Qt::Key_Insert));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source and not in
// a header.
VT_QTEST_MAIN(TTestActionRegistry)
#include "TestActionRegistry.moc"
