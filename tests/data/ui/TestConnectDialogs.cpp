#include <functional>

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

private:
    // When the question box is shown: checks its texts and presses the button at that position.
    // then, when given, is scheduled once the button was pressed.
    static void AnswerQuestionBox(int buttonIndex, QStringList* captions, std::function<void()> then = nullptr);
};

void TTestConnectDialogs::init()
{
    TMessageBox::ResetCounters();
}

void TTestConnectDialogs::cleanup()
{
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
        QObject::connect(timer, &QTimer::timeout, [timer, act]() {
            if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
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
            if (button->text() == ConnectFailedButtons().value(buttonIndex)) {
                chosen = button;
            }
        }
        if (then) {
            then();
        }
        if (chosen) {
            chosen->click();
        } else {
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
    QCOMPARE(captions,
             ConnectFailedButtons() << ConnectFailedButtons().first() << ConnectFailedMessage()
                                    << QStringLiteral("no server"));
}

void TTestConnectDialogs::yesOpensTheConnectionDialogAndRetries()
{
    TestSupport::TTempHome home;
    const QString databaseFile = QDir(home.Path()).filePath(QStringLiteral("exams.db"));
    {
        TSqlConnectionParams params;
        params.DataSource = databaseFile;
        QSqlDatabase db = OpenSqlConnection(params, QStringLiteral("prepare"));
        QVERIFY(UpgradeDatabaseIfNeeded(db, ufSilent));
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
        WhenShown<TfrmDataLink>([&databaseFile](TfrmDataLink* dialog) {
            dialog->findChild<QComboBox*>(QStringLiteral("cbProvider"))->setCurrentIndex(0);
            dialog->findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(databaseFile);
            dialog->findChild<TfraButtons*>()->btnOK->click();
        });
    });
    QVERIFY(main.Connect());
    QVERIFY(main.Connected());
    QCOMPARE(users.Connection(), TdmOSCEADOData::dbOSCEMain());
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
    dialog.findChild<QComboBox*>(QStringLiteral("cbProvider"))->setCurrentIndex(1);
    dialog.findChild<QLineEdit*>(QStringLiteral("edHost"))->setText(QStringLiteral("db.example.org"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    dialog.accept();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Please enter the database."));
    QVERIFY(!QFile::exists(dataLink));

    dialog.findChild<QLineEdit*>(QStringLiteral("edDatabase"))->setText(QStringLiteral("osce"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    TUdlFile written;
    written.LoadFromFile(dataLink);
    QCOMPARE(written.ProviderName(), QStringLiteral("PostgreSQL"));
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
        if (label->text().remove(QStringLiteral("&&")).contains(u'&')) {
            ++mnemonics;
            QVERIFY2(label->buddy() != nullptr, qPrintable(label->text()));
        }
    }
    QVERIFY(mnemonics > 0);
}

namespace
{
    // A data-link file pointing at an existing SQLite file of the folder.
    QString LinkToExistingFile(const QString& folder, QString& databaseFile)
    {
        databaseFile = QDir(folder).filePath(QStringLiteral("exam.db"));
        QFile file(databaseFile);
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
        QVERIFY(!QFile::exists(mistyped));
    }
}

void TTestConnectDialogs::connectionDialogNamesAFileThatCannotBeWritten()
{
    TestSupport::TTempHome home;
    QString existing;
    const QString dataLink = LinkToExistingFile(home.Path(), existing);
    const TestSupport::TWithoutSuperuser otherUser({home.Path()});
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
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("edFile"));
    QCOMPARE(box->text(), file);
    QVERIFY2(box->width() > box->fontMetrics().horizontalAdvance(file), qPrintable(QString::number(box->width())));
}

VT_QTEST_MAIN(TTestConnectDialogs)
#include "TestConnectDialogs.moc"
