#include "data/ui/frmDataLink.h"

#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/DataLinkSettings.h"
#include "data/EmbeddedDatabase.h"

TfrmDataLink::TfrmDataLink(const QString& dataLinkFileName, QWidget* parent)
    : TfrmBaseDialog(parent)
    , FDataLinkFileName(dataLinkFileName)
{
    setObjectName(QStringLiteral("frmDataLink"));
    setWindowTitle(QStringLiteral("Database Connection"));
    auto* layout = new QVBoxLayout(this);

    auto* providerRow = new QFormLayout();
    cbProvider = new QComboBox(this);
    cbProvider->setObjectName(QStringLiteral("cbProvider"));
    cbProvider->addItem(QStringLiteral("SQLite database file"));
    cbProvider->addItem(QStringLiteral("PostgreSQL server"));
    providerRow->addRow(QStringLiteral("&Database:"), cbProvider);
    layout->addLayout(providerRow);

    pgProvider = new QStackedWidget(this);
    auto* sqlitePage = new QWidget(pgProvider);
    auto* sqliteLayout = new QFormLayout(sqlitePage);
    auto* fileRow = new QHBoxLayout();
    edFile = new QLineEdit(sqlitePage);
    edFile->setObjectName(QStringLiteral("edFile"));
    auto* btnFile = new QPushButton(QStringLiteral("&Browse..."), sqlitePage);
    btnFile->setObjectName(QStringLiteral("btnFile"));
    fileRow->addWidget(edFile);
    fileRow->addWidget(btnFile);
    // A row whose field is a layout gets no buddy from the form: the label is given its own.
    auto* fileLabel = new QLabel(QStringLiteral("&File:"), sqlitePage);
    fileLabel->setBuddy(edFile);
    sqliteLayout->addRow(fileLabel, fileRow);
    pgProvider->addWidget(sqlitePage);

    auto* postgresPage = new QWidget(pgProvider);
    auto* postgresLayout = new QFormLayout(postgresPage);
    edHost = new QLineEdit(postgresPage);
    edHost->setObjectName(QStringLiteral("edHost"));
    sePort = new QSpinBox(postgresPage);
    sePort->setObjectName(QStringLiteral("sePort"));
    sePort->setRange(1, 65535);
    edDatabase = new QLineEdit(postgresPage);
    edDatabase->setObjectName(QStringLiteral("edDatabase"));
    edUser = new QLineEdit(postgresPage);
    edUser->setObjectName(QStringLiteral("edUser"));
    postgresLayout->addRow(QStringLiteral("&Server:"), edHost);
    postgresLayout->addRow(QStringLiteral("&Port:"), sePort);
    postgresLayout->addRow(QStringLiteral("Data&base:"), edDatabase);
    postgresLayout->addRow(QStringLiteral("&User:"), edUser);
    postgresLayout->addRow(new QLabel(QStringLiteral("The password is taken from ~/.pgpass."), postgresPage));
    pgProvider->addWidget(postgresPage);
    layout->addWidget(pgProvider);

    fraButtons = new TfraButtons(this);
    layout->addWidget(fraButtons);

    const TDataLinkSettings settings = TDataLinkSettings::Load(dataLinkFileName);
    cbProvider->setCurrentIndex(settings.Kind == TSqlDialectKind::skSQLite ? 0 : 1);
    pgProvider->setCurrentIndex(cbProvider->currentIndex());
    edFile->setText(settings.FileName);
    // A database file usually lies deep in the user's folders: the box shows its whole path, up to three quarters
    // of the screen.
    const int pathWidth =
        edFile->fontMetrics().horizontalAdvance(settings.FileName) + 2 * edFile->fontMetrics().averageCharWidth() + 8;
    edFile->setMinimumWidth(std::min(pathWidth, edFile->screen()->availableGeometry().width() * 3 / 4));
    edHost->setText(settings.Host);
    sePort->setValue(settings.Port);
    edDatabase->setText(settings.Database);
    edUser->setText(settings.User);

    connect(cbProvider, &QComboBox::currentIndexChanged, pgProvider, &QStackedWidget::setCurrentIndex);
    connect(btnFile, &QPushButton::clicked, this, &TfrmDataLink::ChooseFile);
}

QString TfrmDataLink::DataLinkFileName() const
{
    return FDataLinkFileName;
}

void TfrmDataLink::ChooseFile()
{
    const QString fileName = QFileDialog::getSaveFileName(this,
                                                          QStringLiteral("Database File"),
                                                          edFile->text(),
                                                          QStringLiteral("Database files (*.db);;All files (*)"),
                                                          nullptr,
                                                          QFileDialog::DontConfirmOverwrite);
    if (!fileName.isEmpty()) {
        edFile->setText(fileName);
    }
}

void TfrmDataLink::AcceptDialog()
{
    TDataLinkSettings settings;
    settings.Kind = cbProvider->currentIndex() == 0 ? TSqlDialectKind::skSQLite : TSqlDialectKind::skPostgreSQL;
    settings.FileName = edFile->text();
    settings.Host = edHost->text();
    settings.Port = sePort->value();
    settings.Database = edDatabase->text();
    settings.User = edUser->text();
    const QString problem = settings.Check();
    if (!problem.isEmpty()) {
        TMessageBox::Warning(this, problem);
        return;
    }
    // A path where no file can be made would be written into the data-link file and fail at the next connection,
    // leaving the program without its database: refused before anything is asked or written.
    if (const QString refusal = settings.MakeRefusal(); !refusal.isEmpty()) {
        TMessageBox::Warning(this, refusal);
        edFile->setFocus();
        return;
    }
    // A mistyped path would otherwise become a new, empty database; No leaves the data-link file as it was.
    const bool newFile = settings.IsNewDatabaseFile();
    if (newFile
        && TMessageBox::Show(
               this,
               QMessageBox::Question,
               windowTitle(),
               QStringLiteral("The database file %1 does not exist.\nDo you want to create a new "
                              "database there?")
                   .arg(QDir::toNativeSeparators(QFileInfo(settings.FileName.trimmed()).absoluteFilePath())),
               QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No)
               != QMessageBox::Yes) {
        reject();
        return;
    }
    // A file of another kind would fail at the next connection in the same way.
    for (const QString& refusal : {settings.NotDatabaseRefusal(), settings.WriteRefusal()}) {
        if (!refusal.isEmpty()) {
            TMessageBox::Warning(this, refusal);
            edFile->setFocus();
            return;
        }
    }
    const QString databaseFile = QFileInfo(settings.FileName.trimmed()).absoluteFilePath();
    try {
        // Made here rather than by the connection: it holds password hashes, and the connection would give it the
        // umask's permissions.
        if (newFile) {
            MakeDatabaseFile(databaseFile);
        }
        settings.Save(FDataLinkFileName);
    } catch (const std::exception& error) {
        if (newFile && QFileInfo(databaseFile).size() == 0) {
            QFile::remove(databaseFile);
        }
        TMessageBox::Error(this, QString::fromUtf8(error.what()));
        return;
    }
    TfrmBaseDialog::AcceptDialog();
}
