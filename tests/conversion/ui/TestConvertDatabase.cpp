/*
 * Drives the database conversion dialog as a user would, by typing in its fields and clicking its
 * buttons, and compares the texts, message boxes and files that result. Message boxes are answered
 * through TMessageBox, whose answers are queued before the click that opens a box, since the click
 * returns only after the box is dealt with. The counters and the last text there are shared by the
 * tests, as are the globals, so both are set up anew around each one. The last test runs a whole
 * conversion on a written legacy folder.
 */
#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "platform/crashreport/FreezeWatchdog.h"
#include "foundation/StandardFolders.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/LogOn.h"
#include "data/PasswordHash.h"
#include "data/User.h"
#include "model/Globals.h"
#include "conversion/DatabaseConversion.h"
#include "conversion/ui/frmConvertDatabase.h"
#include "tests/conversion/LegacyFolder.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"

class TTestConvertDatabase : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, and again for each row of a
    // data-driven one.
    void init();
    void cleanup();
    void theNameEditTakesOnlyNameCharacters();
    void checkAnswersForTheNameTyped_data();
    void checkAnswersForTheNameTyped();
    void okNamesWhatIsWrongAndStaysOpen();
    void mergeAsksForTheFolderOnly();
    void anEmptyFolderIsAskedForWhenShown();
    void theFolderIsAskedForOverTheShownDialog();
    void aSuccessfulRunClosesWithOKAndWritesTheLog();

private:
    // Finds a widget by its object name and type. The result is null when either does not match,
    // and the callers use it unchecked, so a widget renamed in the dialog must be renamed here
    // too.
    template <typename T> T* Child(TfrmConvertDatabase& dialog, const char* name)
    {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }

    // The home is declared before the globals, so that it outlives them even if cleanup has not
    // reset the two.
    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TGlobals> FGlobals;
};

void TTestConvertDatabase::init()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    FGlobals = std::make_unique<TGlobals>();
    SetPasswordHashIterations(1000);
    // The counters outlive a test. A count left by an earlier one would make ShownCount() positive
    // in a test that shows no box, and the old text would then be compared.
    TMessageBox::ResetCounters();
}

void TTestConvertDatabase::cleanup()
{
    // Released in the reverse order of init, so the home still exists while the globals are
    // destroyed.
    FGlobals.reset();
    FHome.reset();
}

void TTestConvertDatabase::theNameEditTakesOnlyNameCharacters()
{
    TfrmConvertDatabase dialog;
    auto* name = Child<QLineEdit>(dialog, "edtDatabaseName");
    name->clear();
    // Key events pass through the edit's input checks, which setText would bypass. The hyphen and
    // the space are refused, so nine keys leave seven characters.
    QTest::keyClicks(name, QStringLiteral("a-b c_1#@"));
    QCOMPARE(name->text(), QStringLiteral("abc_1#@"));
}

// Each row expects its answer in one place: either a message box text or the label's text, with
// the other left empty.
void TTestConvertDatabase::checkAnswersForTheNameTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::addRow("digit first") << QStringLiteral("1abc") << QStringLiteral("Invalid database name '1abc'")
                                 << QString();
    QTest::addRow("empty") << QString() << QStringLiteral("Invalid database name ''") << QString();
    QTest::addRow("free") << QStringLiteral("Fresh") << QString() << QStringLiteral("Database 'Fresh' can be created.");
    // The file made by the test is Vantrel.db, so this row finds the name taken although its first
    // letter differs in case.
    QTest::addRow("taken in another case")
        << QStringLiteral("vantrel") << QString() << QStringLiteral("Database 'vantrel' already exists on server '.'.");
}

void TTestConvertDatabase::checkAnswersForTheNameTyped()
{
    QFETCH(QString, name);
    QFETCH(QString, box);
    QFETCH(QString, label);
    // An empty file is enough for the name to count as taken. The folder and the name are joined
    // without a separator, so the folder has to end with one.
    QFile taken(GetAppDataDir(true) + QStringLiteral("Vantrel.db"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();

    TfrmConvertDatabase dialog;
    dialog.SetParadoxFolder(QDir::tempPath());
    dialog.show();
    Child<QComboBox>(dialog, "cmbServerName")->setEditText(QStringLiteral("."));
    Child<QLineEdit>(dialog, "edtDatabaseName")->setText(name);
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    Child<QPushButton>(dialog, "btnCheck")->click();
    // The last text is read only if a box was shown; otherwise an empty string stands for "no box"
    // and matches the row.
    QCOMPARE(TMessageBox::ShownCount() > 0 ? TMessageBox::LastText() : QString(), box);
    QCOMPARE(Child<QLabel>(dialog, "lblMessage")->text(), label);
    if (!box.isEmpty()) {
        // Focus may arrive only after further events are handled, so the comparison is repeated
        // for a while instead of made once.
        QTRY_COMPARE(QApplication::focusWidget(), Child<QLineEdit>(dialog, "edtDatabaseName"));
    }
}

void TTestConvertDatabase::okNamesWhatIsWrongAndStaysOpen()
{
    QTemporaryDir folder;
    TfrmConvertDatabase dialog;
    dialog.SetParadoxFolder(folder.path());
    dialog.show();
    auto* edit = Child<QLineEdit>(dialog, "edtParadoxFolder");
    edit->setText(folder.filePath(QStringLiteral("missing")));
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    dialog.findChild<TfraButtons*>()->btnOK->click();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Folder '%1' does not exist.").arg(edit->text()));
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.findChild<TfraButtons*>()->isEnabled());

    // The same dialog is tried again with a folder that exists but is empty: it gets past the
    // first check and fails on the contents.
    edit->setText(folder.path());
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    dialog.findChild<TfraButtons*>()->btnOK->click();
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("Folder '%1' does not contain a Vantrel database.").arg(folder.path()));
    QVERIFY(dialog.isVisible());
}

void TTestConvertDatabase::mergeAsksForTheFolderOnly()
{
    TfrmConvertDatabase dialog;
    // The application type supplies the database name only until one is set: "Vantrel" comes from
    // the type, while "Other" survives the later change to atBrenholt.
    dialog.SetApplicationType(atVantrel);
    QCOMPARE(dialog.DatabaseName(), QStringLiteral("Vantrel"));
    dialog.SetDatabaseName(QStringLiteral("Other"));
    dialog.SetApplicationType(atBrenholt);
    QCOMPARE(dialog.DatabaseName(), QStringLiteral("Other"));

    dialog.SetMerge(true);
    dialog.SetParadoxFolder(QDir::tempPath());
    dialog.show();
    // A child of a dialog not yet shown is invisible too, so this check says something only after
    // show().
    QVERIFY(!Child<QWidget>(dialog, "pnlSQLServer")->isVisible());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Merge Paradox Database into SQL Server database"));
    QCOMPARE(Child<QLabel>(dialog, "lblDatabaseName")->text(), QStringLiteral("Database Name"));
}

void TTestConvertDatabase::anEmptyFolderIsAskedForWhenShown()
{
    QTemporaryDir chosen;
    QStringList asked;
    TfrmConvertDatabase dialog;
    // The picker refers to the locals chosen and asked, which are declared before the dialog and
    // so outlive it.
    dialog.SetFolderPicker([&](QWidget*, const QString& caption, const QString&) {
        asked.append(caption);
        return chosen.path();
    });
    dialog.show();
    // The picker opens as soon as the dialog is on screen.
    QTRY_COMPARE(asked, QStringList({QStringLiteral("Paradox database folder")}));
    // The chosen path gets a trailing slash and the platform's separators before it is put into
    // the edit.
    QCOMPARE(Child<QLineEdit>(dialog, "edtParadoxFolder")->text(), QDir::toNativeSeparators(chosen.path() + u'/'));
    QCOMPARE(Child<QComboBox>(dialog, "cmbServerName")->count(), 2);
    QCOMPARE(Child<QComboBox>(dialog, "cmbServerName")->itemText(1), QStringLiteral("localhost"));
}

// The folder picker opens over the dialog once it is on screen. Opened from within the show, its modal loop ran
// before the dialog's window was shown and let a desktop hand back the window's first, unlaid size: the dialog came up
// as a bare 100 x 30 window that blocked the program.
void TTestConvertDatabase::theFolderIsAskedForOverTheShownDialog()
{
    QTemporaryDir chosen;
    QWidget owner;
    owner.show();
    TfrmConvertDatabase dialog(&owner);
    // Empty until the picker is called, which keeps "not asked yet" apart from "asked without a
    // visible window".
    std::optional<bool> onScreen;
    dialog.SetFolderPicker([&](QWidget* parent, const QString&, const QString&) {
        // A widget has no window handle before its native window is created, hence the null test
        // first.
        onScreen = parent->windowHandle() != nullptr && parent->windowHandle()->isVisible();
        return chosen.path();
    });
    dialog.show();
    QTRY_VERIFY(onScreen.has_value());
    QVERIFY(*onScreen);
    QCOMPARE(Child<QLineEdit>(dialog, "edtParadoxFolder")->text(), QDir::toNativeSeparators(chosen.path() + u'/'));
    QVERIFY(dialog.width() >= dialog.minimumSizeHint().width());
    QVERIFY(dialog.height() >= dialog.minimumSizeHint().height());
}

void TTestConvertDatabase::aSuccessfulRunClosesWithOKAndWritesTheLog()
{
    QTemporaryDir folder;
    LegacyFolder::Write(folder.path());
    TFreezeWatchdog watchdog;
    // The watchdog has to be running before the conversion starts, so that the pause during the
    // run and its end afterwards can both be seen.
    watchdog.Start();
    bool pausedDuringRun = false;

    TfrmConvertDatabase dialog;
    dialog.SetParadoxFolder(folder.path());
    dialog.SetDatabaseName(QStringLiteral("Converted"));
    dialog.SetReconnect(false);
    // Called in the middle of the conversion, within the click on OK, which makes it the place to
    // look at the watchdog. The conversion gets true only if Ann's log on is accepted.
    dialog.Conversion().SetAdministratorLogOn([&](TtwDataset& users, TUser& user) {
        pausedDuringRun = watchdog.IsPaused();
        TLogOn logOn(users, user);
        logOn.SetUserTableReadOnly(true);
        return logOn.Check(QStringLiteral("Ann"), QStringLiteral("secret1")) == TLogOn::lcAccepted;
    });
    dialog.show();
    // Answers the closing question about viewing the log file.
    TMessageBox::SetNextAnswers({QMessageBox::No});
    dialog.findChild<TfraButtons*>()->btnOK->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Also shows that the log on callback ran, as the flag starts out false.
    QVERIFY(pausedDuringRun);
    QVERIFY(!watchdog.IsPaused());
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Database Conversion Complete.\n\rView Log File?"));
    QVERIFY(dialog.ConnectionString().contains(QStringLiteral("Converted.db")));
    const QStringList logs =
        QDir(GetLocalAppDataDir(false)).entryList({QStringLiteral("conversion log*.txt")}, QDir::Files);
    QCOMPARE(logs.size(), 1);
    QFile log(QDir(GetLocalAppDataDir(false)).filePath(logs.first()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the tab before the message and the bare line
    // feed after it are compared as stored.
    QVERIFY(log.readAll().contains("\tDatabase conversion complete.\n"));
    watchdog.Stop();
}

// The Q_OBJECT class is declared in a .cpp file, so its moc output has to be included after the
// declaration.
VT_QTEST_MAIN(TTestConvertDatabase)
#include "TestConvertDatabase.moc"
