/*
 * Tests what a user meets when the database connection fails: the question with three choices, and
 * the dialog that edits the data-link file. The question box and the dialog opened from it are
 * modal and block the test, so timers started beforehand find them and press their buttons. The
 * other dialog tests fill in the fields and call accept() directly, with answers to message boxes
 * queued in advance. They then compare the dialog's result, the last message, the data-link file
 * and the state of the disk, because a refused entry must leave the saved link as it was.
 */
#include <functional>

#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/sql/SqlDialect.h"
#include "foundation/UdlFile.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/ConnectInteraction.h"
#include "data/DataLinkSettings.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmUser.h"
#include "data/ui/ConnectDialogs.h"
#include "data/ui/frmDataLink.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"

// A QTest data column holds its values as QVariant, which needs the enum as a metatype.
Q_DECLARE_METATYPE(IConnectInteraction::TConnectAnswer)

class TTestConnectDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void threeChoices_data();
    void threeChoices();
    void yesOpensTheConnectionDialogAndRetries();
    void connectionDialogRefusesAnIncompleteEntry();
    void connectionDialogLabelsShowNoAmpersand();
    void connectionDialogAsksBeforeANewDatabaseFile();
    void connectionDialogNamesAFileThatCannotBeWritten();
    void connectionDialogShowsTheWholeFilePath();
    void connectionDialogRefusesAPathWhereNoFileCanBeMade_data();
    void connectionDialogRefusesAPathWhereNoFileCanBeMade();
    void connectionDialogRefusesAFileThatIsNoDatabase_data();
    void connectionDialogRefusesAFileThatIsNoDatabase();
    void connectionDialogMakesANewDatabaseForItsOwnerOnly_data();
    void connectionDialogMakesANewDatabaseForItsOwnerOnly();

private:
    // When the question box is shown: checks its texts and presses the button at that position.
    // then, when given, is scheduled once the button was pressed.
    static void AnswerQuestionBox(int buttonIndex, QStringList* captions, std::function<void()> then = nullptr);
};

void TTestConnectDialogs::init()
{
    // This runs before every data row too, so a ShownCount() of 1 means one box in that row alone.
    TMessageBox::ResetCounters();
}

void TTestConnectDialogs::cleanup()
{
    // The registered interaction is a local object of the test. Clearing the pointer here also
    // covers a test that returned early on a failed check.
    SetConnectInteraction(nullptr);
}

namespace
{
    // Runs act on the first modal window of type T, whenever it is shown (the connection pumps events before
    // it asks, so a single-shot check could come too early).
    template <typename T> void WhenShown(std::function<void(T*)> act)
    {
        auto* timer = new QTimer(qApp);
        timer->setInterval(20);
        // The timer keeps firing inside the event loop of a modal window, which is how act gets to
        // run while the test itself is blocked. A modal window of another type is passed over, and
        // polling goes on.
        QObject::connect(timer, &QTimer::timeout, [timer, act]() {
            if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
                // Stopped before act runs: act may open a further modal window with its own event
                // loop, and a live timer would then call act a second time.
                timer->stop();
                timer->deleteLater();
                act(window);
            }
        });
        timer->start();
    }
} // namespace

void TTestConnectDialogs::AnswerQuestionBox(int buttonIndex, QStringList* captions, std::function<void()> then)
{
    WhenShown<QMessageBox>([buttonIndex, captions, then](QMessageBox* box) {
        // The captions of Yes, No and Retry, the one of the default button, then the message and what failed.
        for (const QMessageBox::StandardButton kind : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Retry}) {
            QAbstractButton* button = box->button(kind);
            captions->append(button ? button->text() : QString());
        }
        captions->append(box->defaultButton() ? box->defaultButton()->text() : QString());
        captions->append(box->text());
        captions->append(box->informativeText());
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            // The button is found by its caption, so the index follows the order of
            // ConnectFailedButtons(), whichever way the platform arranges the box.
            if (button->text() == ConnectFailedButtons().value(buttonIndex)) {
                chosen = button;
            }
        }
        // Runs before the click, so a watcher started here is already polling when the next dialog
        // opens. Until then the question box is the active modal window, and a watcher for another
        // type ignores it.
        if (then) {
            then();
        }
        if (chosen) {
            chosen->click();
        } else {
            // With no matching button the box is still closed; otherwise its event loop would
            // never end and the test would hang.
            box->reject();
        }
    });
}

void TTestConnectDialogs::threeChoices_data()
{
    QTest::addColumn<int>("buttonIndex");
    QTest::addColumn<IConnectInteraction::TConnectAnswer>("answer");
    QTest::addRow("Yes configures") << 0 << IConnectInteraction::caConfigure;
    QTest::addRow("No ends") << 1 << IConnectInteraction::caEnd;
    QTest::addRow("Upgrade converts") << 2 << IConnectInteraction::caUpgrade;
}

void TTestConnectDialogs::threeChoices()
{
    QFETCH(int, buttonIndex);
    QFETCH(IConnectInteraction::TConnectAnswer, answer);
    QStringList captions;
    AnswerQuestionBox(buttonIndex, &captions);
    TConnectDialogs dialogs;
    QCOMPARE(dialogs.AskConnectFailed(QStringLiteral("no server")), answer);
    // Six entries in the order of recording: the three captions, the first caption again because
    // Yes is the default button, the message, and the reason handed to AskConnectFailed.
    QCOMPARE(captions,
             ConnectFailedButtons() << ConnectFailedButtons().first() << ConnectFailedMessage()
                                    << QStringLiteral("no server"));
}

// Walks the whole repair. The data link names a SQL Server database, Connect fails and asks, Yes
// opens the connection dialog, the dialog saves the prepared SQLite file into the link, and the
// retry succeeds within the same Connect call.
void TTestConnectDialogs::yesOpensTheConnectionDialogAndRetries()
{
    TestSupport::TTempHome home;
    const QString databaseFile = QDir(home.Path()).filePath(QStringLiteral("exams.db"));
    {
        TSqlConnectionParams params;
        params.DataSource = databaseFile;
        QSqlDatabase db = OpenSqlConnection(params, QStringLiteral("prepare"));
        QVERIFY(UpgradeDatabaseIfNeeded(db, ufSilent));
        // Qt regards a connection as in use while a QSqlDatabase copy refers to it, so the local
        // handle is emptied before the connection is closed.
        db = QSqlDatabase();
        CloseSqlConnection(QStringLiteral("prepare"));
    }
    const QString dataLink = QDir(home.Path()).filePath(QStringLiteral("exam.udl"));
    WriteUdlFile(dataLink, QStringLiteral("Provider=SQLOLEDB.1;Data Source=.;Initial Catalog=OSCE"));

    TdmBNADOData bank;
    TdmUser users;
    TdmOSCEADOData main;
    main.SetDataLinkFileName(dataLink);
    TConnectDialogs dialogs;
    SetConnectInteraction(&dialogs);

    QStringList captions;
    // Yes, then in the connection dialog: SQLite and the prepared file.
    AnswerQuestionBox(0, &captions, [&databaseFile]() {
        // Started from within the first watcher, since this dialog appears only after the question
        // has been answered. Both are arranged before Connect, which does not return until the
        // dialogs are done.
        WhenShown<TfrmDataLink>([&databaseFile](TfrmDataLink* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("cbProvider"))->setCurrentIndex(0);
            dialog->findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(databaseFile);
            dialog->findChild<TfraButtons*>()->btnOK->click();
        });
    });
    QVERIFY(main.Connect());
    QVERIFY(main.Connected());
    QCOMPARE(users.Connection(), TdmOSCEADOData::dbOSCEMain());
    // The choice must also be on disk, so that the next start uses it without asking.
    TUdlFile written;
    written.LoadFromFile(dataLink);
    QCOMPARE(written.ProviderName(), QStringLiteral("SQLite"));
    QCOMPARE(written.DataSource(), databaseFile);
    main.CloseDatabase();
}

void TTestConnectDialogs::connectionDialogRefusesAnIncompleteEntry()
{
    TestSupport::TTempHome home;
    const QString dataLink = QDir(home.Path()).filePath(QStringLiteral("exam.udl"));
    TfrmDataLink dialog(dataLink);
    // Index 1 is PostgreSQL, as the saved provider name confirms further down. Only the host is
    // filled in, so the database is what the message asks for.
    dialog.findChild<QComboBox*>(QStringLiteral("cbProvider"))->setCurrentIndex(1);
    dialog.findChild<QLineEdit*>(QStringLiteral("edHost"))->setText(QStringLiteral("db.example.org"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    dialog.accept();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Please enter the database."));
    QVERIFY(!QFile::exists(dataLink));

    dialog.findChild<QLineEdit*>(QStringLiteral("edDatabase"))->setText(QStringLiteral("osce"));
    // The same dialog is accepted again: a refusal must leave it usable, with the host still in
    // its field.
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    TUdlFile written;
    written.LoadFromFile(dataLink);
    QCOMPARE(written.ProviderName(), QStringLiteral("PostgreSQL"));
    // The host was typed without a port; the saved data source carries 5432.
    QCOMPARE(written.DataSource(), QStringLiteral("db.example.org:5432"));
    QCOMPARE(written.InitialCatalog(), QStringLiteral("osce"));
}

// A label shows its "&" as typed unless it has a control to move to: every label with a mnemonic has one.
void TTestConnectDialogs::connectionDialogLabelsShowNoAmpersand()
{
    TestSupport::TTempHome home;
    TfrmDataLink dialog(QDir(home.Path()).filePath(QStringLiteral("exam.udl")));
    int mnemonics = 0;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // A doubled ampersand stands for a literal one and is removed first, leaving only real
        // mnemonics. "Save && &Close" still contains one, "Q&&A" does not.
        if (label->text().remove(QStringLiteral("&&")).contains(u'&')) {
            ++mnemonics;
            QVERIFY2(label->buddy() != nullptr, qPrintable(label->text()));
        }
    }
    // Without this the test would pass on a dialog where the loop found no mnemonic to check.
    QVERIFY(mnemonics > 0);
}

namespace
{
    // A data-link file pointing at an existing SQLite file of the folder.
    QString LinkToExistingFile(const QString& folder, QString& databaseFile)
    {
        databaseFile = QDir(folder).filePath(QStringLiteral("exam.db"));
        QFile file(databaseFile);
        // Opening for writing creates the file with no content. The tests need it only to exist,
        // as the path that a refused entry must leave in the link.
        file.open(QIODevice::WriteOnly);
        file.close();
        TDataLinkSettings settings;
        settings.FileName = databaseFile;
        const QString dataLink = QDir(folder).filePath(QStringLiteral("exam.udl"));
        settings.Save(dataLink);
        return dataLink;
    }
} // namespace

// A mistyped path would become a new, empty database: the dialog asks first, and No leaves the data-link file.
void TTestConnectDialogs::connectionDialogAsksBeforeANewDatabaseFile()
{
    TestSupport::TTempHome home;
    QString existing;
    const QString dataLink = LinkToExistingFile(home.Path(), existing);
    const QString mistyped = QDir(home.Path()).filePath(QStringLiteral("exams/exam.db"));
    // No comes first because it must leave no file behind. After Yes the file exists, and the
    // question would not be asked again.
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        TfrmDataLink dialog(dataLink);
        dialog.findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(mistyped);
        TMessageBox::SetNextAnswers({answer});
        dialog.accept();
        QCOMPARE(TMessageBox::LastText(),
                 QStringLiteral("The database file %1 does not exist.\nDo you want to create a new database there?")
                     .arg(QDir::toNativeSeparators(mistyped)));
        const bool yes = answer == QMessageBox::Yes;
        QCOMPARE(dialog.result(), int(yes ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(TDataLinkSettings::Load(dataLink).FileName, yes ? mistyped : existing);
        // Yes makes the empty file, owner-only, which the next connection fills.
        QCOMPARE(QFile::exists(mistyped), yes);
    }
}

// The file exists, so there is no question about creating one; the dialog has to find out by
// itself that it cannot write there, and refuse before the link is saved.
void TTestConnectDialogs::connectionDialogNamesAFileThatCannotBeWritten()
{
    TestSupport::TTempHome home;
    QString existing;
    const QString dataLink = LinkToExistingFile(home.Path(), existing);
    const TestSupport::TWithoutSuperuser otherUser({home.Path()});
    // Readable for everybody and writable for nobody, so the refusal can only come from the
    // missing write right.
    QVERIFY(QFile::setPermissions(existing, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TDataLinkSettings settings;
    settings.FileName = existing;
    settings.Save(dataLink);
    TfrmDataLink dialog(dataLink);
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    dialog.accept();
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("The database file %1 cannot be written: Permission denied.")
                 .arg(QDir::toNativeSeparators(existing)));
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(TDataLinkSettings::Load(dataLink).FileName, existing);
}

// The embedded database in its place among the user's folders shows whole in its box when the dialog opens.
void TTestConnectDialogs::connectionDialogShowsTheWholeFilePath()
{
    TestSupport::TTempHome home;
    const QString file = QDir(home.Path()).filePath(QStringLiteral(".config/Tarnwick/Vantrel/All Versions/Vantrel.db"));
    const QString dataLink = QDir(home.Path()).filePath(QStringLiteral("exam.udl"));
    WriteUdlFile(dataLink, QStringLiteral("Provider=SQLite;Data Source=") + file);
    TfrmDataLink dialog(dataLink);
    dialog.show();
    // The box has its final width only once the window is laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("edFile"));
    QCOMPARE(box->text(), file);
    // Strictly wider than the text, as the frame and margins of the box take some of its width. A
    // failure prints the actual width.
    QVERIFY2(box->width() > box->fontMetrics().horizontalAdvance(file), qPrintable(QString::number(box->width())));
}

namespace
{
    // The permission bits of a file or folder.
    int Mode(const QString& path)
    {
        // The keyword struct is required, because stat is also the name of the function called
        // below.
        struct stat status
        {
        };

        // The mask drops the file type and keeps the nine permission bits. A path that cannot be
        // examined gives -1, which equals no mode.
        return stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
    }

    void WriteFile(const QString& fileName, const QByteArray& content)
    {
        // QVERIFY and QCOMPARE leave the function with a plain return when they fail, so this
        // helper has to be void.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
} // namespace

void TTestConnectDialogs::connectionDialogRefusesAPathWhereNoFileCanBeMade_data()
{
    QTest::addColumn<QString>("target");  // below the home folder
    QTest::addColumn<QString>("stopsAt"); // the place the message names, below the home folder
    QTest::addColumn<QString>("reason");
    QTest::addRow("a folder of it is a plain file")
        << QStringLiteral("notes.txt/exam.db") << QStringLiteral("notes.txt") << QStringLiteral("Not a directory");
    // The message names the first place that blocks the path. Here that is notes.txt, not the 2024
    // below it, which cannot exist.
    QTest::addRow("deeper below a plain file")
        << QStringLiteral("notes.txt/2024/exam.db") << QStringLiteral("notes.txt") << QStringLiteral("Not a directory");
    QTest::addRow("its folder takes no new files")
        << QStringLiteral("locked/exam.db") << QStringLiteral("locked") << QStringLiteral("Permission denied");
    // The 2024 folder is missing, so the nearest existing folder above it, locked, decides and is
    // the one named.
    QTest::addRow("a missing folder in one that takes no new files")
        << QStringLiteral("locked/2024/exam.db") << QStringLiteral("locked") << QStringLiteral("Permission denied");
}

// Such a path was offered as a new database; Yes wrote it into the data-link file and the next connection failed,
// leaving the program without its database. It is refused before any question, and nothing is written.
void TTestConnectDialogs::connectionDialogRefusesAPathWhereNoFileCanBeMade()
{
    QFETCH(QString, target);
    QFETCH(QString, stopsAt);
    QFETCH(QString, reason);
    TestSupport::TTempHome home;
    QString existing;
    const QString dataLink = LinkToExistingFile(home.Path(), existing);
    const QDir folder(home.Path());
    WriteFile(folder.filePath(QStringLiteral("notes.txt")), "shopping list\n");
    // The folder gets read and search rights but no write right: looking up a path in it works,
    // and making an entry fails.
    QVERIFY(folder.mkdir(QStringLiteral("locked")));
    // Write rights are what the superuser ignores: the test then runs as another user, who owns the folder.
    QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner));
    const TestSupport::TWithoutSuperuser otherUser({home.Path()});
    // Kept as raw bytes, so that even a rewrite with the same settings in another form would be
    // noticed.
    const QByteArray dataLinkBefore = [&dataLink] {
        QFile file(dataLink);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    TfrmDataLink dialog(dataLink);
    dialog.findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(folder.filePath(target));
    // A Yes is queued on purpose. If the dialog did offer to create the database, the offer would
    // be accepted and the checks below would fail.
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    dialog.accept();
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(),
             QStringLiteral("The database file %1 cannot be made: %2: %3.")
                 .arg(QDir::toNativeSeparators(folder.filePath(target)),
                      QDir::toNativeSeparators(folder.filePath(stopsAt)),
                      reason));
    QVERIFY(dialog.result() != QDialog::Accepted);
    QVERIFY(!QFileInfo::exists(folder.filePath(target)));
    // A refusal must not leave a half-made path behind, such as the intermediate folder without
    // its file.
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("locked/2024"))));
    QFile file(dataLink);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), dataLinkBefore);
    // The owner gets the write right back before the temporary home goes, as removing entries from
    // a folder requires it.
    QFile::setPermissions(folder.filePath(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TTestConnectDialogs::connectionDialogRefusesAFileThatIsNoDatabase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: a folder of that name
    QTest::addColumn<QString>("message");
    QTest::addRow("a text file") << QStringLiteral("exams.txt") << QByteArray("Exams of 2024\nStation 1\n")
                                 << QStringLiteral("The file %1 is not a SQLite database.");
    // An empty archive: the end-of-directory record alone.
    QTest::addRow("a zip archive") << QStringLiteral("exams.zip") << (QByteArray("PK\x05\x06") + QByteArray(18, '\0'))
                                   << QStringLiteral("The file %1 is not a SQLite database.");
    // The empty content marks this row as the folder case, which has its own message because there
    // is no file content to judge.
    QTest::addRow("a folder") << QStringLiteral("exams") << QByteArray()
                              << QStringLiteral("%1 is a folder, not a SQLite database file.");
}

// An existing file of another kind was written into the data-link file, and the next connection failed.
void TTestConnectDialogs::connectionDialogRefusesAFileThatIsNoDatabase()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    TestSupport::TTempHome home;
    QString existing;
    const QString dataLink = LinkToExistingFile(home.Path(), existing);
    const QString path = QDir(home.Path()).filePath(name);
    if (content.isEmpty()) {
        QVERIFY(QDir().mkpath(path));
    } else {
        WriteFile(path, content);
    }
    TfrmDataLink dialog(dataLink);
    dialog.findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(path);
    // As no question is expected, a queued Yes would expose one: the single box shown has to be
    // the refusal.
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    dialog.accept();
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(), message.arg(QDir::toNativeSeparators(path)));
    QVERIFY(dialog.result() != QDialog::Accepted);
    QCOMPARE(TDataLinkSettings::Load(dataLink).FileName, existing);
    // The check must only read a foreign file; content that came back changed would mean the
    // user's document was damaged.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
}

void TTestConnectDialogs::connectionDialogMakesANewDatabaseForItsOwnerOnly_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("target"); // below the home folder, whose "shared" folder is 0755
    // A file asked for with the common mode 0666 would end up as 0644 under umask 022, readable by
    // others.
    QTest::addRow("in an existing open folder") << 022 << QStringLiteral("shared/exam.db");
    // Umask 0 takes nothing away, so the new folder and file are private only if their modes are
    // given explicitly.
    QTest::addRow("in a new folder, umask 0") << 0 << QStringLiteral("shared/2024/exam.db");
    // Here even asking for 0600 is not enough: 0600 without the bits of 0277 leaves 0400, which
    // the owner cannot write.
    QTest::addRow("umask that takes the owner's rights") << 0277 << QStringLiteral("shared/exam.db");
}

// It holds password hashes: owner-only as the first start makes it, whatever the umask; an existing folder
// keeps its mode.
void TTestConnectDialogs::connectionDialogMakesANewDatabaseForItsOwnerOnly()
{
    QFETCH(int, mask);
    QFETCH(QString, target);
    TestSupport::TTempHome home;
    QString existing;
    const QString dataLink = LinkToExistingFile(home.Path(), existing);
    const QDir folder(home.Path());
    QVERIFY(folder.mkdir(QStringLiteral("shared")));
    // Set explicitly because the mode given by mkdir depends on the umask the test was started
    // with.
    QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("shared")),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString path = folder.filePath(target);
    // The umask belongs to the whole process. It is changed only after the setup and put back
    // right after accept(), before any check that could return early and leave it in force.
    const mode_t maskBefore = umask(mode_t(mask));
    TfrmDataLink dialog(dataLink);
    dialog.findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(path);
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    dialog.accept();
    umask(maskBefore);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(TDataLinkSettings::Load(dataLink).FileName, path);
    QCOMPARE(Mode(path), 0600);
    QCOMPARE(Mode(folder.filePath(QStringLiteral("shared"))), 0755);
    // True only for the row whose target lies in shared/2024: that folder is made by the dialog
    // and has to be 0700, while shared keeps its 0755.
    if (QFileInfo(path).absolutePath() != folder.filePath(QStringLiteral("shared"))) {
        QCOMPARE(Mode(QFileInfo(path).absolutePath()), 0700);
    }
    // The next connection takes the file as a new database.
    TSqlConnectionParams params;
    params.DataSource = path;
    {
        // The inner scope ends the handle's life before the connection is closed by name.
        QSqlDatabase db = OpenSqlConnection(params, QStringLiteral("made"));
        QVERIFY(UpgradeDatabaseIfNeeded(db, ufSilent));
    }
    CloseSqlConnection(QStringLiteral("made"));
    // Checked again, since installing the schema has written to the file in the meantime.
    QCOMPARE(Mode(path), 0600);
}

VT_QTEST_MAIN(TTestConnectDialogs)
#include "TestConnectDialogs.moc"
