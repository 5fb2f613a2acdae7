#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "foundation/Exceptions.h"
#include "foundation/PathTagTable.h"
#include "foundation/StandardFolders.h"
#include "foundation/ui/HelpSystem.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/frmBaseChild.h"
#include "foundation/ui/frmHelp.h"
#include "model/Globals.h"
#include "conversion/ui/frmConvertDatabase.h"
#include "shell/ui/Action.h"
#include "shell/ui/ActionRegistry.h"
#include "shell/ui/ProgramIcons.h"
#include "shell/ui/SideBar.h"
#include "shell/ui/StatusPanels.h"
#include "shell/ui/frmOSCEMain.h"
#include "tests/support/DesktopOpener.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

namespace
{
    // A child list window standing in for the real ones: it binds one command of its category when shown.
    class TStandInChild final : public TfrmBaseChild
    {
    public:
        // The command may be null, as for the styles window; showing the window then binds
        // nothing. The object name matters, because the docking test finds the child by it.
        TStandInChild(const QString& name, TAction* command)
            : FCommand(command)
        {
            setObjectName(name);
        }

        // Counts how often the bound command reached this window, which tells two windows sharing
        // one shortcut apart.
        int Runs = 0;
        int SetActionsCalls = 0;

        void SetActions() override
        {
            ++SetActionsCalls;
        }

    protected:
        // The command is bound on showing and not in the constructor, so a child that has never
        // been shown has not taken its command. Hiding does not undo it here: the command stays
        // enabled until the main window's update pass or CloseChildForms disables it.
        void showEvent(QShowEvent* event) override
        {
            if (FCommand != nullptr) {
                FCommand->Rebind(this, [this] { ++Runs; });
                FCommand->setEnabled(true);
            }
            TfrmBaseChild::showEvent(event);
        }

    private:
        TAction* FCommand = nullptr;
    };

    // Counts the paint events of a widget.
    class TPaintCounter final : public QObject
    {
    public:
        int Paints = 0;

    protected:
        // Returning false lets the event go on to the widget, so the panel still paints while it
        // is being counted.
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                ++Paints;
            }
            return false;
        }
    };
} // namespace

// The main window with stand-ins for its child list windows.
class TTestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so the window goes before the session and the
    // session before the home. The child pointers own nothing: the window is the children's
    // ancestor and deletes them.
    struct TFixture
    {
        // Stands first so that it is constructed before the session and the window and outlives
        // both.
        TestSupport::TTempHome Home;
        TGlobals Session;
        TfrmOSCEMain Window;
        TStandInChild* Exams = nullptr;
        TStandInChild* Styles = nullptr;
        TStandInChild* Stations = nullptr;
        TStandInChild* Users = nullptr;
        int UsersPrepared = 0;

        // Registers the four children but shows nothing, so a test can still change terms, options
        // or the installer before the first show acts on them.
        TFixture()
        {
            ResetPathTagTable();
            Session.SetUserLevel(ulAdministrator);
            // Makes MainWindowPort() lead to this window; the status text test sets its text
            // through that port and reads it back from the window.
            SetMainWindowPort(&Window);
            Exams = new TStandInChild(QStringLiteral("Exams"), Window.Actions().Action(actExamNew));
            Styles = new TStandInChild(QStringLiteral("Styles"), nullptr);
            Stations = new TStandInChild(QStringLiteral("Stations"), Window.Actions().Action(actStationAdd));
            Users = new TStandInChild(QStringLiteral("Users"), Window.Actions().Action(actUserAdd));
            for (TStandInChild* child : {Exams, Styles, Stations, Users}) {
                child->setParent(&Window, Qt::Widget);
            }
            Window.SetChild(TfrmOSCEMain::cvExams, Exams);
            Window.SetChild(TfrmOSCEMain::cvStyles, Styles);
            Window.SetChild(TfrmOSCEMain::cvStations, Stations);
            // The callback runs when the users view is opened; the counter lets a test see that it
            // ran once per switch.
            Window.SetChild(TfrmOSCEMain::cvUsers, Users, [this] { ++UsersPrepared; });
        }

        // Searches the whole widget tree by object name and gives null when nothing matches.
        // Callers use the result without a check, so renaming a panel in the main window breaks
        // them.
        QWidget* Panel(const char* name) const
        {
            return Window.findChild<QWidget*>(QString::fromLatin1(name));
        }

        QMenu* Menu(const char* name) const
        {
            return Window.findChild<QMenu*>(QString::fromLatin1(name));
        }

        // QVERIFY returns from this helper only: when the window is not exposed in time the test
        // is marked as failed, but the calling test body still goes on.
        void ShowAndWait()
        {
            Window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&Window));
        }
    };

private slots:

    // QTest calls this before each test function and again before each data row. It drops answers
    // left over from an earlier test and restarts the count, which lets a test compare
    // ShownCount() with an absolute number.
    void init()
    {
        TMessageBox::SetNextAnswers({});
        TMessageBox::ResetCounters();
    }

    void FirstShowWithoutACurrentExaminationOpensTheExaminations()
    {
        TFixture fixture;
        fixture.ShowAndWait();
        // Docking reparents the child, so the parent is checked as well as the visibility.
        QCOMPARE(fixture.Exams->parentWidget(), fixture.Panel("pnlDock"));
        QVERIFY(fixture.Exams->isVisible());
        QCOMPARE(fixture.Window.SideBar()->Selected(), 0);
        QVERIFY(fixture.Window.Actions().Action(actViewExams)->isChecked());
        QCOMPARE(fixture.Window.windowTitle(), QCoreApplication::applicationName());
        // The rules ran: the terms are in the captions, and the views that need an examination are disabled.
        QCOMPARE(fixture.Window.SideBar()->Item(0).Caption, QStringLiteral("Exams"));
        QVERIFY(!fixture.Window.SideBar()->Item(1).Enabled);
        QVERIFY(!fixture.Window.Actions().Action(actViewStations)->isEnabled());
        QCOMPARE(fixture.Window.SideBar()->Item(3).Tag, UsersTag);
        // Exam 0 is no examination: the window holds no examination object yet.
        QCOMPARE(fixture.Window.ExamStatus(), QString());
    }

    void TheSessionsTermsNameTheViewsAndMenus()
    {
        TFixture fixture;
        // The terms are set before the first show, which is when the captions are checked to have
        // taken them. The views use the plural, made with an "s": "Room" becomes "Rooms".
        fixture.Session.ExamSettings().ExamLabel = QStringLiteral("Assessment");
        fixture.Session.ExamSettings().StationLabel = QStringLiteral("Room");
        fixture.ShowAndWait();
        QCOMPARE(fixture.Window.SideBar()->Item(0).Caption, QStringLiteral("Assessments"));
        QCOMPARE(fixture.Window.SideBar()->Item(1).Caption, QStringLiteral("Rooms"));
        const QAction* viewExams = fixture.Menu("mnuView")->actions().at(0);
        QCOMPARE(viewExams->text(), QStringLiteral("Assessments"));
        QCOMPARE(viewExams->statusTip(), QStringLiteral("View list of Assessments"));
        QCOMPARE(fixture.Menu("mnuExams")->menuAction()->text(), QStringLiteral("Assessments"));
        QCOMPARE(fixture.Menu("mnuStations")->menuAction()->text(), QStringLiteral("Rooms"));
    }

    void EachViewDocksItsChild_data()
    {
        QTest::addColumn<int>("sideBarItem");
        QTest::addColumn<bool>("showStyles");
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("besideIt");
        // The action id travels through the table as an int and is cast back to TActionId in the
        // test.
        QTest::addColumn<int>("checked");
        QTest::addRow("examinations") << 0 << false << "Exams"
                                      << "" << int(actViewExams);
        QTest::addRow("examinations with styles") << 0 << true << "Exams"
                                                  << "Styles" << int(actViewExams);
        QTest::addRow("users") << 3 << false << "Users"
                               << "" << int(actViewUsers);
    }

    void EachViewDocksItsChild()
    {
        QFETCH(int, sideBarItem);
        QFETCH(bool, showStyles);
        QFETCH(QString, child);
        QFETCH(QString, besideIt);
        QFETCH(int, checked);
        TFixture fixture;
        fixture.Session.Options().ShowStyles = showStyles;
        // This installer reports no installed definitions, and accordingly no message box answer
        // is queued for the first show.
        fixture.Window.SetDefinitionInstaller([](const QString&) { return QStringList(); });
        fixture.ShowAndWait();
        // Start from another view, then choose this one on the side bar.
        if (sideBarItem == 0) {
            // The first show has already docked the examinations, so choosing item 0 straight away
            // would prove nothing. Going to the users first makes the click a real switch back.
            fixture.Window.Actions().Action(actViewUsers)->trigger();
            QVERIFY(fixture.Users->isVisible());
        }
        fixture.Window.SideBar()->Button(sideBarItem)->click();
        auto* docked = fixture.Window.findChild<TStandInChild*>(child);
        QVERIFY(docked->isVisible());
        QCOMPARE(docked->parentWidget(), fixture.Panel("pnlDock"));
        QCOMPARE(fixture.Window.CurrentChild(), docked);
        QCOMPARE(fixture.Window.SideBar()->Selected(), sideBarItem);
        QVERIFY(fixture.Window.Actions().Action(TActionId(checked))->isChecked());
        // The left dock shows only in the row that names a window beside the child, which is the
        // examinations with ShowStyles set.
        QCOMPARE(fixture.Panel("pnlDockLeft")->isVisible(), !besideIt.isEmpty());
        if (!besideIt.isEmpty()) {
            QCOMPARE(fixture.Styles->parentWidget(), fixture.Panel("pnlDockLeft"));
            QVERIFY(fixture.Styles->isVisible());
        }
        // Only the docked child shows; the users tool bar only with the users.
        for (TStandInChild* other : {fixture.Exams, fixture.Stations, fixture.Users}) {
            // The styles window is left out of this loop because it may rightly be visible beside
            // the docked child.
            QCOMPARE(other->isVisible(), other == docked);
        }
        QCOMPARE(fixture.Panel("cbUsers")->isVisible(), child == u"Users");
        if (child == u"Users") {
            // The tool bar keeps its own height; the docked window takes the rest.
            const QWidget* coolBar = fixture.Panel("cbUsers");
            // The height settles only once the layout has been processed, so the check is repeated
            // while events run instead of being made once.
            QTRY_VERIFY(coolBar->height() <= coolBar->sizeHint().height());
        }
        // In the users row the click prepares the users once. In both examinations rows the count
        // is also 1, from the detour through the users at the start. Any other item would expect
        // 0, but the table has no such row.
        QCOMPARE(fixture.UsersPrepared, child == u"Users" ? 1 : sideBarItem == 0 ? 1 : 0);
        QVERIFY(fixture.Window.SideBar()->isEnabled());
    }

    void AViewWithoutItsWindowDoesNothing()
    {
        TFixture fixture;
        fixture.ShowAndWait();
        // No candidate window is registered: the candidates' commands and view stay disabled.
        fixture.Window.Actions().Update();
        QVERIFY(!fixture.Window.Actions().Action(actViewCands)->isEnabled());
        QVERIFY(!fixture.Window.Actions().Action(actCandsAdd)->isEnabled());
        // Triggering the disabled action must leave the docked view as it was.
        fixture.Window.Actions().Action(actViewCands)->trigger();
        QVERIFY(fixture.Exams->isVisible());
    }

    void AThrowingViewSwitchLeavesMenusAndSideBarEnabled()
    {
        TFixture fixture;
        fixture.ShowAndWait();
        // Registering the same view again replaces its callback, so the switch now fails while it
        // is under way. This is done after the first show, which opens the examinations and not
        // the users.
        fixture.Window.SetChild(TfrmOSCEMain::cvUsers, fixture.Users, [] {
            throw ETwError(QStringLiteral("The user table cannot be opened."));
        });
        // The answer is queued beforehand because the box is raised inside trigger(). The
        // exception is reported there and does not reach the test.
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        fixture.Window.Actions().Action(actViewUsers)->trigger();
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("The user table cannot be opened."));
        QVERIFY(fixture.Window.SideBar()->isEnabled());
        // A hidden action is always disabled in Qt: the shown menus count.
        for (QAction* menu : fixture.Window.findChild<QMenuBar*>()->actions()) {
            QVERIFY2(!menu->isVisible() || menu->isEnabled(), qPrintable(menu->text()));
        }
        // A widget with updates switched off no longer repaints, so the panel must have them on
        // again even when the switch ends in an exception.
        QVERIFY(fixture.Panel("pnlRight")->updatesEnabled());
    }

    void ASharedShortcutRunsOnlyTheShownWindowsCommand()
    {
        TFixture fixture;
        fixture.ShowAndWait();
        // Qt matches a window's shortcuts only while that window is active, so the key press below
        // depends on this step.
        fixture.Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.Window));
        // The station window bound Ins once, then closed: the update pass disables its command.
        fixture.Stations->show();
        // By now both windows have bound and enabled a command on Ins. Qt treats a key shared by
        // two enabled actions as ambiguous and triggers neither, so the examinations command can
        // run only if the station command has been disabled first.
        fixture.Stations->hide();
        QVERIFY(fixture.Exams->isVisible());
        QTest::keyClick(&fixture.Window, Qt::Key_Insert);
        QCOMPARE(fixture.Exams->Runs, 1);
        QCOMPARE(fixture.Stations->Runs, 0);
        QVERIFY(!fixture.Window.Actions().Action(actStationAdd)->isEnabled());
    }

    void LockedActionUpdateKeepsAHiddenChildsCommands()
    {
        TFixture fixture;
        fixture.ShowAndWait();
        fixture.Users->show();
        fixture.Users->hide();
        // Enabled by hand, so that the following check depends only on what Update() does under
        // the lock and not on what hiding the window did.
        fixture.Window.Actions().Action(actUserAdd)->setEnabled(true);
        fixture.Window.LockActionUpdate();
        fixture.Window.Actions().Update();
        QVERIFY(fixture.Window.Actions().Action(actUserAdd)->isEnabled());
        // Closing the children disables the command although the test has not released the lock.
        fixture.Window.CloseChildForms();
        QVERIFY(!fixture.Window.Actions().Action(actUserAdd)->isEnabled());
    }

    void TheStatusPanelsShareTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("panels");
        QTest::addRow("100") << 100 << QList<int> {50, 15, 35};
        // The shares are 50, 15 and 35 percent, each rounded on its own. For 1010 that gives 505,
        // 151.5 and 353.5, and the halves go to the even neighbours 152 and 354. The sum is 1011,
        // so the panels need not add up to the width.
        QTest::addRow("1010, halves to even") << 1010 << QList<int> {505, 152, 354};
        QTest::addRow("7") << 7 << QList<int> {4, 1, 2};
        // Here the half goes down: 320.5 becomes 320, while 96.15 and 224.35 become 96 and 224.
        // The panels together take 640 of the 641 pixels.
        QTest::addRow("641") << 641 << QList<int> {320, 96, 224};
    }

    void TheStatusPanelsShareTheWidth()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, panels);
        const auto widths = TStatusPanels::PanelWidths(width);
        QCOMPARE(QList<int>(widths.begin(), widths.end()), panels);
        TStatusPanels bar;
        bar.resize(width, 20);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The computed widths alone would not show that the bar applies them, so the laid-out
        // panels are measured too, including the row whose sum exceeds the bar.
        for (int i = 0; i < TStatusPanels::PanelCount; ++i) {
            QCOMPARE(bar.Panel(i)->width(), panels.at(i));
        }
    }

    void AStatusTextIsPaintedAtOnce()
    {
        TFixture fixture;
        fixture.ShowAndWait();
        TPaintCounter counter;
        QWidget* panel = fixture.Window.StatusBar()->Panel(0);
        // Installed only after the window is exposed, so the paints of the first show are not
        // counted.
        panel->installEventFilter(&counter);
        // No event is processed between setting the text and looking: a long loop would pump none either.
        MainWindowPort().SetStatus(QStringLiteral("Calculating scores"));
        // The one paint must happen inside SetStatus. A merely scheduled update would still be
        // waiting in the event queue and the count would be 0.
        QCOMPARE(counter.Paints, 1);
        QCOMPARE(fixture.Window.Status(), QStringLiteral("Calculating scores"));
        QCOMPARE(fixture.Window.StatusBar()->Text(0), QStringLiteral("Calculating scores"));
    }

    void DefinitionArchivesAreInstalledOnFirstShow()
    {
        TFixture fixture;
        QString statusMeanwhile;
        // Starts as the opposite of what is expected, so the test also fails when the installer is
        // never called.
        bool enabledMeanwhile = true;
        fixture.Window.SetDefinitionInstaller([&](const QString&) {
            statusMeanwhile = fixture.Window.Status();
            enabledMeanwhile = fixture.Window.isEnabled();
            return QStringList {QStringLiteral("Finals 2024"), QStringLiteral("Resits")};
        });
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        fixture.ShowAndWait();
        QCOMPARE(statusMeanwhile, QStringLiteral("Importing Sheet and Exam Definitions"));
        QVERIFY(!enabledMeanwhile);
        // The installed names follow the heading, one to a line in the order the installer
        // returned them.
        QCOMPARE(TMessageBox::LastText(),
                 QStringLiteral("The following client and sheet definitions have been installed -\r\n\r\n"
                                "Finals 2024\nResits"));
        QVERIFY(fixture.Window.isEnabled());
        QCOMPARE(fixture.Window.Status(), QString());
        QVERIFY(fixture.Exams->isVisible());
    }

    void AFailedInstallationEndsFirstShowButLeavesTheWindowUsable()
    {
        TFixture fixture;
        // The return type is written out because the body only throws; it would otherwise be
        // deduced as void and not fit the installer's signature.
        fixture.Window.SetDefinitionInstaller(
            [](const QString&) -> QStringList { throw ETwError(QStringLiteral("Archive damaged")); });
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        fixture.ShowAndWait();
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("Archive damaged"));
        QVERIFY(fixture.Window.isEnabled());
        QCOMPARE(fixture.Window.Status(), QString());
        // The exception skips the rest of the first show, so no view is opened, yet the window is
        // enabled and its status text cleared. That is the difference from a successful
        // installation, after which the examinations appear.
        QVERIFY(!fixture.Exams->isVisible());
    }

    void EscapeDoesNotCloseTheWindow()
    {
        TFixture fixture;
        fixture.ShowAndWait();
        QTest::keyClick(&fixture.Window, Qt::Key_Escape);
        QVERIFY(fixture.Window.isVisible());
    }

    void ClosingIsRefusedWhileTheDataLinkEditorIsOpen()
    {
        TFixture fixture;
        fixture.ShowAndWait();
        // The flag alone stands for the open editor; no editor window is created.
        fixture.Window.SetShowingDatabaseConfiguration(true);
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        // close() returns false when the window refuses the close event. The refusal is explained
        // in a box, hence the queued answer.
        QVERIFY(!fixture.Window.close());
        QVERIFY(fixture.Window.isVisible());
        QCOMPARE(TMessageBox::LastText(),
                 QStringLiteral("Vantrel has another window open.\r\nPlease close it before closing Vantrel."));
        // With the flag cleared the same call succeeds without a box, so the flag was the only
        // obstacle.
        fixture.Window.SetShowingDatabaseConfiguration(false);
        QVERIFY(fixture.Window.close());
        QVERIFY(!fixture.Exams->isVisible());
    }

    void ConvertAndMergeOpenTheConversionDialogAndTheViewComesBack()
    {
        TFixture fixture;
        fixture.ShowAndWait();
        for (const bool merge : {false, true}) {
            QString title;
            bool serverShown = !merge;
            bool childrenClosed = false;
            // The dialog asks for the legacy folder when it opens; that question is cancelled first.
            auto* poll = new QTimer(&fixture.Window);
            // The trigger below does not return until the dialog is closed, so the dialog has to
            // be inspected and dismissed from a timer running in its event loop. The locals
            // captured by reference stay alive because the test is still inside trigger() at that
            // time.
            connect(poll, &QTimer::timeout, poll, [&, poll] {
                // The folder question is looked for first, over all windows, because it lies on
                // top of the conversion dialog. After cancelling it the handler returns and leaves
                // the dialog to a later tick.
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (auto* picker = qobject_cast<QFileDialog*>(widget); picker && picker->isVisible()) {
                        picker->reject();
                        return;
                    }
                }
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (auto* dialog = qobject_cast<TfrmConvertDatabase*>(widget); dialog && dialog->isVisible()) {
                        title = dialog->windowTitle();
                        // Read while the dialog is still open: after reject() the panel would
                        // count as hidden whatever the mode.
                        serverShown = dialog->findChild<QWidget*>(QStringLiteral("pnlSQLServer"))->isVisible();
                        childrenClosed = !fixture.Exams->isVisible();
                        // The timer is stopped before the dialog is rejected, so no further tick
                        // can handle it twice. It is running its own handler here, so it is
                        // released with deleteLater() and not deleted directly.
                        poll->stop();
                        poll->deleteLater();
                        dialog->reject();
                        return;
                    }
                }
            });
            // Has to start before the trigger, since nothing after that line runs while the dialog
            // is open.
            poll->start(10);
            fixture.Window.Actions().Action(merge ? actMergeDatabase : actConvertDatabase)->trigger();
            QCOMPARE(title,
                     merge ? QStringLiteral("Merge Paradox Database into SQL Server database")
                           : QStringLiteral("Convert Paradox Database to SQL Server"));
            QCOMPARE(serverShown, !merge);
            QVERIFY2(childrenClosed, "the child windows close before the dialog opens");
            QVERIFY2(fixture.Exams->isVisible(), "the view shown before comes back");
        }
    }

    // A desktop that names no icon theme (as here, on the offscreen platform) gets the program's own: every view of
    // the side bar and every command of the tool bars has an icon from it.
    void EveryViewAndToolBarCommandHasAnIcon()
    {
        // The theme name belongs to the whole process. It is emptied first so that the program's
        // theme is the one chosen, and this happens before the window is built.
        QIcon::setThemeName(QString());
        UseProgramIconTheme();
        QCOMPARE(QIcon::themeName(), ProgramIconTheme);
        TFixture fixture;
        fixture.ShowAndWait();
        for (const char* name : {"tbExams", "tbStations", "tbCandidates", "tbUsers"}) {
            const auto* bar = fixture.Window.findChild<QToolBar*>(QString::fromLatin1(name));
            QVERIFY(bar != nullptr);
            for (const QAction* item : bar->actions()) {
                // Separators are actions too but carry no icon, so they are exempt.
                QVERIFY2(item->isSeparator() || !item->icon().isNull(),
                         qPrintable(QString::fromLatin1(name) + u' ' + item->text()));
            }
        }
        for (int image = 0; image < SideBarItemCount; ++image) {
            QVERIFY2(!SideBarImage(image).isNull(), qPrintable(QString::number(image)));
        }
        for (int i = 0; i < SideBarItemCount; ++i) {
            const TSideBarItem item = fixture.Window.SideBar()->Item(i);
            // A negative image number means the item has no picture; only items with a picture
            // must show one on their button.
            QVERIFY2(item.Image < 0 || !fixture.Window.SideBar()->Button(i)->icon().isNull(), qPrintable(item.Caption));
        }
        QVERIFY(SideBarImage(-1).isNull());
    }

    // "Vantrel Help" opens the guide's contents in the program's help window once the start-up has found it beside
    // the program, without asking the desktop for a browser; F1 opens the docked list's topic, here one the guide
    // does not know: the contents again, in the same window.
    void TheHelpMenuOpensTheGuidesContents()
    {
        const TestSupport::TDesktopOpener opener;
        // The help file and the help window outlive the fixture. The guard is declared before the
        // fixture, so it runs after the main window is gone, and also when a check fails half-way.
        // Without it, the test that expects help to be disabled would find a help file.
        const auto restore = qScopeGuard([] {
            THelpSystem::SetHelpFile(QString());
            delete TfrmHelp::Instance();
        });
        const QString contents =
            QDir(QStringLiteral(VT_INSTALLED_GUIDE)).absoluteFilePath(QStringLiteral("index.html"));
        THelpSystem::SetHelpFile(contents);
        TFixture fixture;
        fixture.ShowAndWait();
        TAction* help = fixture.Window.Actions().Action(actHelp);
        QVERIFY(help->isEnabled());
        QCOMPARE(help->text(), QStringLiteral("Vantrel Help"));
        help->trigger();
        // The pointer turns null if the help window is deleted, so the comparison after F1 shows
        // that the same window was reused and not replaced.
        const QPointer<TfrmHelp> window = TfrmHelp::Instance();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QCOMPARE(window->Source(), QUrl::fromLocalFile(contents));
        // Moves away from the contents first; otherwise F1 could do nothing and the source would
        // still match.
        window->ShowPage(QUrl::fromLocalFile(
            QDir(QStringLiteral(VT_INSTALLED_GUIDE)).absoluteFilePath(QStringLiteral("stations.html"))));
        QTest::keyClick(fixture.Exams, Qt::Key_F1);
        QCOMPARE(TfrmHelp::Instance(), window.data());
        QCOMPARE(window->Source(), QUrl::fromLocalFile(contents));
        QVERIFY(opener.Opened().isEmpty());
    }

    // Where no program opens a PDF or a web address, Help > Vantrel User Guide and Help > Web Site say so, as the help
    // window's own buttons do, and name the file and the address in text that can be selected and copied.
    void TheHelpMenuSaysWhenNoProgramOpensTheGuideOrTheSite()
    {
        // The PDF is offered when it stands beside the program.
        const QString guide =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Vantrel User Guide.pdf"));
        {
            QFile file(guide);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The write ends with this block: the file is closed by its destructor before the
            // window looks for it.
            file.write("%PDF-1.4\n");
        }
        const TestSupport::TDesktopOpener opener(TestSupport::TDesktopOpener::FindsNoProgram);
        // Removes the file on every way out of the test, so that later tests do not find a guide
        // beside the program.
        const auto restore = qScopeGuard([&guide] { QFile::remove(guide); });
        TFixture fixture;
        fixture.ShowAndWait();
        TAction* userGuide = fixture.Window.Actions().Action(actHelpUserGuide);
        QVERIFY(userGuide->isEnabled());
        // The box as shown: its text can be selected.
        QString shown;
        Qt::TextInteractionFlags interaction;
        // The opener runs on its own: the box comes once it has ended with its error.
        TestSupport::WhenShown<QMessageBox>([&shown, &interaction](QMessageBox& box) {
            // No answer is queued for this box, so a real one is shown and has to be read and then
            // closed from here. The handler is registered before the trigger so that it is ready
            // when the box appears.
            shown = box.text();
            interaction = box.textInteractionFlags();
            box.button(QMessageBox::Ok)->click();
        });
        userGuide->trigger();
        // The box appears some time after trigger() has returned, so the count is polled while
        // events run.
        QTRY_COMPARE(TMessageBox::ShownCount(), 1);
        QCOMPARE(opener.Opened(), QStringList {guide});
        QCOMPARE(shown, QStringLiteral("No program was found to open %1.").arg(guide));
        QVERIFY(interaction.testFlag(Qt::TextSelectableByMouse));
        QVERIFY(interaction.testFlag(Qt::TextSelectableByKeyboard));

        TAction* site = fixture.Window.Actions().Action(actHelpWebsite);
        QVERIFY(site->isEnabled());
        // The second box is answered from the queue instead of being shown for inspection. It
        // still counts, which takes the total from 1 to 2.
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        site->trigger();
        QTRY_COMPARE(TMessageBox::ShownCount(), 2);
        // With an empty address the text comparison below would still hold on both sides, so the
        // address is checked on its own.
        QVERIFY(!GetProductUrl().isEmpty());
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("No web browser was found to open %1.").arg(GetProductUrl()));
    }

    void HelpNeedsItsFileAndTheBlankSideBarItemDoesNothing()
    {
        TFixture fixture;
        fixture.ShowAndWait();
        // No help file has been set for this test, so the contents cannot be offered, while the
        // support entry does not depend on that file.
        QVERIFY(!fixture.Window.Actions().Action(actHelp)->isEnabled());
        QVERIFY(fixture.Window.Actions().Action(actHelpSupport)->isEnabled());
        // Without examiner numbers item 4 is blank.
        QCOMPARE(fixture.Window.SideBar()->Item(4).Tag, 0);
        // Qt ignores click() on a disabled button, so the docked view must stay.
        QVERIFY(!fixture.Window.SideBar()->Button(4)->isEnabled());
        fixture.Window.SideBar()->Button(4)->click();
        QVERIFY(fixture.Exams->isVisible());
    }
};

// The test class has Q_OBJECT inside a .cpp file, so its moc output has to be included at the end
// here for the slots to be found and the class to link.
VT_QTEST_MAIN(TTestMainWindow)
#include "TestMainWindow.moc"
