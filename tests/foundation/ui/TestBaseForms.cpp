/*
 * Tests the base classes of the program's forms: help contexts, message boxes, the read-only
 * state, the question before closing, stored placement, locking and the export menu. Much of this
 * works through static state, such as the help viewer, the queued message-box answers and the
 * registered settings list, which init() resets before each test. Modal windows block the caller,
 * so a test either queues the answers beforehand or starts a zero timer that runs inside the
 * window's own event loop. Placement travels from a form to a TFormSettingsList when the form
 * hides, from there to an ini store, and back when a form is shown.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/MemIniFile.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/FormSettingsList.h"
#include "foundation/ui/HelpSystem.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "foundation/ui/frmBaseChild.h"
#include "foundation/ui/frmBaseSizeableDialog.h"
#include "tests/support/QtTestMain.h"

// A dialog as the program's dialogs are built: some controls and the button frame.
class TfrmSample final : public TfrmBaseSizeableDialog
{
    Q_OBJECT

public:
    // The children are created in the order in which the members are declared, as C++ initializes
    // them in that order whatever the list says. They belong to the dialog and go with it.
    explicit TfrmSample(QWidget* parent = nullptr)
        : TfrmBaseSizeableDialog(parent)
        , edtName(new QLineEdit(this))
        , chkActive(new QCheckBox(this))
        , fraButtons(new TfraButtons(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(edtName);
        layout->addWidget(chkActive);
        layout->addWidget(fraButtons);
    }

    QLineEdit* edtName;
    QCheckBox* chkActive;
    TfraButtons* fraButtons;
};

class TestBaseForms : public QObject
{
    Q_OBJECT

private:
    // Records each context that reaches the help viewer. Tests compare the whole list, so a
    // second, unwanted call fails them too.
    QList<int> FShownContexts;

private slots:

    // Qt Test runs this before each test function and each data row. Tests may leave early on a
    // failed check, so the static state is reset here and not left to their last lines. This also
    // replaces viewers that refer to local variables of a finished test.
    void init()
    {
        TMessageBox::ResetCounters();
        FShownContexts.clear();
        THelpSystem::SetViewer([this](const QString&, int context) { FShownContexts << context; });
        THelpSystem::SetDesignerMode(false);
        TfrmBaseDialog::RegisterFormSettings(nullptr);
    }

    // A help context is the hash of a text: the class name, followed by an underscore and the
    // purpose if one is set.
    void helpContexts()
    {
        TfrmBase form;
        QCOMPARE(form.GetHashClassName(), QStringLiteral("TfrmBase"));
        // The number is written out instead of computed, so a change in the hash function is
        // noticed. Help topics are found by these numbers and would lose their forms.
        QCOMPARE(form.GetHelpContext(nullptr), 1098392079);
        form.SetPurpose(QStringLiteral("X"));
        QCOMPARE(form.GetHashBase(nullptr), QStringLiteral("TfrmBase_X"));
        QCOMPARE(form.GetHelpContext(nullptr), HashString(u"TfrmBase_X"));
        // Without a class the subcontext alone is the text to hash, and without a subcontext it is
        // the class name alone.
        QCOMPARE(TfrmBase::GetHelpContextHashBase(nullptr, QStringLiteral("S")), QStringLiteral("S"));
        QCOMPARE(TfrmBase::GetHelpContextHashBase(&TfrmBase::staticMetaObject, QString()), QStringLiteral("TfrmBase"));
        QVERIFY(form.ShowHelpForForm());
        QCOMPARE(FShownContexts, QList<int>({HashString(u"TfrmBase_X")}));
    }

    void classLevelMessageUsesTheSubcontextAlone()
    {
        int helped = 0;
        THelpSystem::SetViewer([&](const QString&, int context) { helped = context; });
        // The answers are used in order. Help calls the viewer with the hash of "S", after which
        // the same box takes OK and returns it.
        TMessageBox::SetNextAnswers({QMessageBox::Help, QMessageBox::Ok});
        const auto answer = TfrmBase::MessageDlg(QStringLiteral("m"),
                                                 QMessageBox::Information,
                                                 QMessageBox::Ok | QMessageBox::Help,
                                                 nullptr,
                                                 QStringLiteral("S"));
        QCOMPARE(answer, QMessageBox::Ok);
        QCOMPARE(helped, HashString(u"S"));
        // Help leaves the box open for the answer: one box.
        QCOMPARE(TMessageBox::ShownCount(), 1);
    }

    // The style's Help picture (a red life ring) reads as a warning beside an error: a box's Help button shows the
    // program's Help picture of its icon theme.
    void aMessageBoxsHelpButtonShowsTheProgramsHelpPicture()
    {
        const QString theme = QIcon::themeName();
        const QStringList paths = QIcon::themeSearchPaths();
        // The search path is extended, not replaced. The guard below restores both settings even
        // when a failed check leaves the function early, since they apply to the whole program.
        QIcon::setThemeSearchPaths(paths + QStringList {QStringLiteral("/usr/share/icons")});
        QIcon::setThemeName(QStringLiteral("Tango"));
        const auto restore = qScopeGuard([theme, paths] {
            QIcon::setThemeName(theme);
            QIcon::setThemeSearchPaths(paths);
        });
        QString iconName;
        bool shown = false;
        // MessageDlg does not return before the box is closed, so the timer has to be set first.
        // It fires in the box's event loop, where the box is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failed check in the lambda leaves the lambda alone. The flag "shown" tells the
            // test afterwards that the box was really found.
            QVERIFY(box != nullptr);
            shown = true;
            QAbstractButton* help = box->button(QMessageBox::Help);
            QVERIFY(help != nullptr);
            // The name is copied while the box still exists; the click on OK ends it.
            iconName = help->icon().name();
            box->button(QMessageBox::Ok)->click();
        });
        TfrmBase form;
        form.MessageDlg(QStringLiteral("The port could not be opened"),
                        QMessageBox::Critical,
                        QMessageBox::Ok | QMessageBox::Help,
                        4711);
        QVERIFY(shown);
        QCOMPARE(iconName, QStringLiteral("help-browser"));
    }

    // In designer mode F1 first asks for the topic number, offering the form's own hash. The
    // number entered there goes to the viewer, and the single entry at the end shows that the
    // request was handled once.
    void helpDesignerAsksOnceAndOpensOneTopic()
    {
        THelpSystem::SetDesignerMode(true);
        TfrmBase form;
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtValue"));
            QCOMPARE(edit->text(), QString::number(1098392079));
            edit->setText(QStringLiteral("4711"));
            dialog->accept();
        });
        // The key press returns after the dialog is accepted, so the timer that fills it in must
        // already be waiting.
        QTest::keyClick(&form, Qt::Key_F1);
        QCOMPARE(FShownContexts, QList<int>({4711}));
    }

    // Each kind of control has its own read-only form: an edit keeps its text selectable, a check
    // box is disabled, and the frame hides OK while Cancel becomes Close. Cancel and Help stay
    // usable so that the user can leave and get help. Switching back must undo all of it.
    void readOnlyWalk()
    {
        TfrmSample form;
        form.SetFormReadOnly(true);
        QVERIFY(form.FormReadOnly());
        QVERIFY(form.edtName->isReadOnly());
        QVERIFY(!form.chkActive->isEnabled());
        // The form is not shown here, so isVisible() would be false for each child. isHidden()
        // tells whether the button itself was hidden.
        QVERIFY(form.fraButtons->btnOK->isHidden());
        QCOMPARE(form.fraButtons->btnCancel->text(), QStringLiteral("&Close"));
        QVERIFY(form.fraButtons->btnCancel->isEnabled());
        QVERIFY(form.fraButtons->btnHelp->isEnabled());
        form.SetFormReadOnly(false);
        QVERIFY(!form.edtName->isReadOnly());
        QVERIFY(form.chkActive->isEnabled());
        QVERIFY(!form.fraButtons->btnOK->isHidden());
        QCOMPARE(form.fraButtons->btnCancel->text(), QStringLiteral("&Cancel"));
    }

    // Rows that expect no question still queue the answer No. If the question came up after all,
    // No would keep the form open and the row would fail on "closed" as well as on the count.
    void closeConfirmation_data()
    {
        QTest::addColumn<bool>("askBeforeClose");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closed");
        QTest::addRow("cancel, answered Yes") << true << false << false << int(QMessageBox::Yes) << 1 << true;
        QTest::addRow("cancel, answered No") << true << false << false << int(QMessageBox::No) << 1 << false;
        QTest::addRow("OK asks nothing") << true << false << true << int(QMessageBox::No) << 0 << true;
        QTest::addRow("read-only asks nothing") << true << true << false << int(QMessageBox::No) << 0 << true;
        QTest::addRow("not asked for") << false << false << false << int(QMessageBox::No) << 0 << true;
    }

    void closeConfirmation()
    {
        QFETCH(bool, askBeforeClose);
        QFETCH(bool, readOnly);
        QFETCH(bool, accepted);
        QFETCH(int, answer);
        QFETCH(int, questions);
        QFETCH(bool, closed);
        TfrmSample form;
        form.SetAskBeforeClose(askBeforeClose);
        form.SetFormReadOnly(readOnly);
        form.show();
        TMessageBox::SetNextAnswers({QMessageBox::StandardButton(answer)});
        if (accepted) {
            form.accept();
        } else {
            form.reject();
        }
        QCOMPARE(TMessageBox::ShownCount(), questions);
        if (questions > 0) {
            QCOMPARE(TMessageBox::LastText(), QStringLiteral("Do you want to close without saving changes ?"));
        }
        QCOMPARE(form.isVisible(), !closed);
    }

    // Placement is saved on hiding and applied on showing. A second list read from the ini store
    // takes over in between, so the values must have passed through the store.
    void placementRoundTripThroughAnIniStore()
    {
        TFormSettingsList list(QStringLiteral("Forms"));
        list.SetOptions(fsoForcePosition | fsoForceSize);
        TfrmBaseDialog::RegisterFormSettings(&list);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        {
            TfrmSample form;
            form.show();
            form.move(screen.left() + 40, screen.top() + 50);
            form.resize(500, 400);
            form.hide();
        }
        TMemIniFile ini;
        list.WriteIni(ini);
        QCOMPARE(ini.ReadString(QStringLiteral("Forms"), QStringLiteral("TfrmSample"), QString()), QStringLiteral("1"));
        // Right is the left edge plus the width, 40 + 500 = 540 from the screen's edge.
        // QRect::right() would give one less, so the two must not be mixed.
        QCOMPARE(ini.ReadInteger(QStringLiteral("Forms_TfrmSample"), QStringLiteral("Right"), 0), screen.left() + 540);
        // The default of -1 differs from the expected 0, which shows that the value was really
        // written.
        QCOMPARE(ini.ReadInteger(QStringLiteral("Forms_TfrmSample"), QStringLiteral("WindowState"), -1), 0);

        TFormSettingsList reread(QStringLiteral("Forms"));
        reread.SetOptions(fsoForcePosition | fsoForceSize);
        reread.ReadIni(ini);
        TfrmBaseDialog::RegisterFormSettings(&reread);
        TfrmSample form;
        QVERIFY(form.HasFormSettings());
        form.show();
        QCOMPARE(form.size(), QSize(500, 400));
        QCOMPARE(form.pos(), QPoint(screen.left() + 40, screen.top() + 50));
        // The registered list is a local variable, so the static pointer to it is cleared before
        // the list goes away.
        TfrmBaseDialog::RegisterFormSettings(nullptr);
    }

    void positionOnNoScreenIsCentredOnThePrimaryScreen()
    {
        TMemIniFile ini;
        ini.WriteString(QStringLiteral("Forms"), QStringLiteral("TfrmSample"), QStringLiteral("1"));
        ini.WriteInteger(QStringLiteral("Forms_TfrmSample"), QStringLiteral("Left"), -30000);
        ini.WriteInteger(QStringLiteral("Forms_TfrmSample"), QStringLiteral("Top"), -30000);
        // The stored edges give a width of 301 and a height of 201, which are kept while the
        // position is replaced. On a screen of 800 by 600 the form would go to (800 - 301) / 2 =
        // 249 and (600 - 201) / 2 = 199, both rounded down.
        ini.WriteInteger(QStringLiteral("Forms_TfrmSample"), QStringLiteral("Right"), -30000 + 301);
        ini.WriteInteger(QStringLiteral("Forms_TfrmSample"), QStringLiteral("Bottom"), -30000 + 201);
        TFormSettingsList list(QStringLiteral("Forms"));
        list.SetOptions(fsoForcePosition | fsoForceSize);
        list.ReadIni(ini);
        TfrmSample form;
        // The stored name is "TfrmSample"; the lookup ignores case.
        QVERIFY(list.LoadForm(QStringLiteral("tfrmsample"), &form));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(form.pos(),
                 QPoint(screen.left() + (screen.width() - 301) / 2, screen.top() + (screen.height() - 201) / 2));
    }

    // An embedded form gets its place from its host, so stored bounds must not be applied to it.
    // Hiding still records its present size.
    void embeddedDialogIsNotMovedButIsSaved()
    {
        TFormSettingsList list(QStringLiteral("Forms"));
        list.SetOptions(fsoForcePosition | fsoForceSize);
        TMemIniFile ini;
        ini.WriteString(QStringLiteral("Forms"), QStringLiteral("TfrmSample"), QStringLiteral("1"));
        ini.WriteInteger(QStringLiteral("Forms_TfrmSample"), QStringLiteral("Right"), 999);
        ini.WriteInteger(QStringLiteral("Forms_TfrmSample"), QStringLiteral("Bottom"), 999);
        list.ReadIni(ini);
        TfrmBaseDialog::RegisterFormSettings(&list);
        QWidget host;
        host.resize(400, 300);
        auto* form = new TfrmSample;
        form->Embed(&host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The host is 400 wide, so a width of 999 could have come from the store alone.
        QVERIFY(form->width() < 999);
        form->hide();
        QCOMPARE(list.Find(QStringLiteral("TfrmSample"))->Bounds().width(), form->width());
        TfrmBaseDialog::RegisterFormSettings(nullptr);
    }

    // An EndLock without a BeginLock is ignored. If the count went to -1, the next BeginLock would
    // bring it to 0 and the child would stay unlocked. Here it goes 0, 0, 1, 2, 1, 0, 0, 1.
    void lockCounterNeverBelowZero()
    {
        TfrmBaseChild child;
        child.EndLock();
        QVERIFY(!child.IsLocked());
        child.BeginLock();
        child.BeginLock();
        QVERIFY(child.IsLocked());
        child.EndLock();
        child.EndLock();
        child.EndLock();
        QVERIFY(!child.IsLocked());
        child.BeginLock();
        QVERIFY(child.IsLocked());
    }

    // The callback is called for a grid whose parent is the form itself, at the first show. A grid
    // inside another widget is passed over, and showing the form again adds nothing.
    void exportItemOfferedOnGridsPlacedOnTheForm()
    {
        QStringList offered;
        TfrmBase::SetAddExportMenu([&](QAbstractItemView* grid, const QString& caption) {
            offered << grid->objectName() + QLatin1Char(':') + caption;
        });
        TfrmBase form;
        auto* grid = new QTableView(&form);
        grid->setObjectName(QStringLiteral("grdList"));
        grid->setModel(new QStandardItemModel(grid));
        auto* inner = new QWidget(&form);
        // This grid has no object name, so offering it would add an entry ":Export to Excel" to
        // the list.
        auto* nested = new QTableView(inner);
        nested->setModel(new QStandardItemModel(nested));
        form.show();
        form.hide();
        form.show();
        QCOMPARE(offered, QStringList({QStringLiteral("grdList:Export to Excel")}));
        // The callback refers to the local list, so it is removed before the function ends.
        TfrmBase::SetAddExportMenu(nullptr);
    }
};

VT_QTEST_MAIN(TestBaseForms)
#include "TestBaseForms.moc"
