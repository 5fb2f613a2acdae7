/*
 * Drives the export item of a grid's context menu from end to end: the hook set in init adds the
 * item when a form is shown, a trigger opens the save dialog, and the file that comes out is read
 * back and checked. WhenSaving has to be called before the trigger, because it prepares what
 * happens once the dialog appears. The hook, the reporting port and the queued message box answers
 * are static state shared by the tests, so init puts them in a known state before each one.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "foundation/ui/frmBase.h"
#include "data/Audit.h"
#include "data/DatasetTableModel.h"
#include "data/User.h"
#include "data/twQuery.h"
#include "data/twTable.h"
#include "data/ui/frmUserChild.h"
#include "model/Globals.h"
#include "reporting/ui/ReportingPort.h"
#include "reporting/ui/ReportingWindows.h"
#include "tests/data/ui/UsersWindowFixture.h"
#include "tests/support/DesktopOpener.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/WhenShown.h"
#include "tests/support/WorkbookReader.h"

using namespace Qt::StringLiterals;
using TestSupport::ReadWorkbook;
using TestSupport::WhenShown;

// "Export to Excel" on the users view's grid, added through the base forms' hook as the start-up installs it.
class TTestGridExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theItemIsAddedOnceAfterTheWindowsOwnItems();
    void aGridWithoutRowsSaysSoAndWritesNothing();
    void theChosenTypeDecidesTheFormat_data();
    void theChosenTypeDecidesTheFormat();
    void aFailingWriteKeepsTheOldFile();
    void yesOpensTheFileOrSaysThatNoProgramDoes();

private:
    void ShowUsers();
    QTableView* Grid() const;
    QAction* ExportItem(QWidget* grid) const;
    // Answers the save dialog with the file name typed after choosing the filter, and No to opening the file.
    void WhenSaving(const QString& path, int filter, QString* folderShown = nullptr);

    TUsersWindowFixture FFixture;
    std::unique_ptr<TGlobals> FSession;
    std::unique_ptr<TReportingWindows> FReporting;
    std::unique_ptr<TfrmUserChild> FChild;
    // Both the session's export folder and the place where the tests look for files, so finding it
    // empty shows that nothing was written.
    std::unique_ptr<QTemporaryDir> FDirectory;
};

void TTestGridExport::init()
{
    // An answer left over from an earlier test would otherwise be given to the first message of
    // this one.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FDirectory = std::make_unique<QTemporaryDir>();
    QVERIFY(FFixture.Open(TSqlDialectKind::skSQLite));
    FSession = std::make_unique<TGlobals>();
    FSession->SetExportDir(FDirectory->path());
    FReporting = std::make_unique<TReportingWindows>();
    // The port is handed a plain pointer, so FReporting has to live until cleanup sets the port
    // back to null.
    SetReportingPort(FReporting.get());
    // The port is looked up when the hook runs, not when it is installed; with no port set, the
    // grid gets no export item.
    TfrmBase::SetAddExportMenu([](QAbstractItemView* grid, const QString& caption) {
        if (IReportingPort* reporting = ReportingPort()) {
            reporting->AddExportMenu(grid, caption);
        }
    });
}

void TTestGridExport::cleanup()
{
    // The window goes first, as it was given pointers to the fixture's user and table. The hook
    // and the port are then cleared before the FReporting they lead to is destroyed.
    FChild.reset();
    TfrmBase::SetAddExportMenu(nullptr);
    SetReportingPort(nullptr);
    FReporting.reset();
    FSession.reset();
    FFixture.Close();
    FDirectory.reset();
}

// User and table are set before show, which is when the hook adds the export item. A test that
// wants a filtered table sets the filter before calling this.
void TTestGridExport::ShowUsers()
{
    FChild = std::make_unique<TfrmUserChild>();
    FChild->SetCurrentUser(&FFixture.LogOnAs(u"ann"_s));
    FChild->SetUserTable(&FFixture.Table());
    FChild->show();
}

QTableView* TTestGridExport::Grid() const
{
    return FChild->findChild<TTwDBGrid*>(u"dbgUsers"_s);
}

// Gives null when the grid has no such item; the tests that trigger the result directly rely on it
// being there.
QAction* TTestGridExport::ExportItem(QWidget* grid) const
{
    for (QAction* action : grid->actions()) {
        if (action->text() == u"Export to Excel"_s) {
            return action;
        }
    }
    return nullptr;
}

// The handler runs when the file dialog appears, after this function has returned. Path and filter
// are therefore captured by value, while the string behind folderShown must still exist at that
// time.
void TTestGridExport::WhenSaving(const QString& path, int filter, QString* folderShown)
{
    WhenShown<QFileDialog>([path, filter, folderShown](QFileDialog& dialog) {
        // Read before setDirectory moves the dialog, so it holds the folder the export itself
        // proposed.
        if (folderShown != nullptr) {
            *folderShown = dialog.directory().absolutePath();
        }
        dialog.selectNameFilter(dialog.nameFilters().at(filter));
        dialog.setDirectory(QFileInfo(path).absolutePath());
        dialog.findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(QFileInfo(path).fileName());
        // QFileDialog makes done protected, so it is called through QDialog; being virtual, it
        // still runs the file dialog's version. Going straight to done passes over the checks in
        // accept, such as the question about replacing an existing file.
        static_cast<QDialog&>(dialog).done(QDialog::Accepted);
    });
    TMessageBox::SetNextAnswers({QMessageBox::No});
}

void TTestGridExport::theItemIsAddedOnceAfterTheWindowsOwnItems()
{
    ShowUsers();
    QTableView* grid = Grid();
    FChild->hide();
    FChild->show();
    QCOMPARE(grid->actions().size(), 1);
    QVERIFY(ExportItem(grid) != nullptr);
    QVERIFY(!FReporting->AddExportMenu(grid, u"Export to Excel"_s));

    auto* menu = FChild->findChild<QMenu*>(u"pmUsers"_s);
    // Emitting the signal by name lets the menu fill itself as it would on opening, without
    // popping up.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QStringList items;
    for (const QAction* action : menu->actions()) {
        items << (action->isSeparator() ? u"-"_s : action->text());
    }
    QCOMPARE(items.mid(items.size() - 2), (QStringList {u"-"_s, u"Export to Excel"_s}));
    QCOMPARE(items.count(u"Export to Excel"_s), 1);

    // A grid without a menu of its own shows its items; one that has items gets the separator first.
    TfrmBase form;
    auto* plain = new QTableView(&form);
    plain->setModel(new TDatasetTableModel(&FFixture.Table(), plain));
    plain->addAction(new QAction(u"Refresh"_s, plain));
    form.show();
    QCOMPARE(plain->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(plain->actions().size(), 3);
    QVERIFY(plain->actions().at(1)->isSeparator());
}

void TTestGridExport::aGridWithoutRowsSaysSoAndWritesNothing()
{
    // No save dialog is prepared here: with no row left by the filter, the message has to come in
    // its place.
    FFixture.Table().SetFilter(u"username = 'nobody'"_s);
    FFixture.Table().SetFiltered(true);
    ShowUsers();
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    ExportItem(Grid())->trigger();
    QCOMPARE(TMessageBox::LastText(), u"No data to export."_s);
    QVERIFY(QDir(FDirectory->path()).isEmpty());
}

void TTestGridExport::theChosenTypeDecidesTheFormat_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("sheet");
    // The expected sheet name is the file's base name without spaces and brackets.
    QTest::addRow("workbook") << u"User list (all).xlsx"_s << 0 << u"User list (all).xlsx"_s << u"Userlistall"_s;
    QTest::addRow("old workbook name") << u"users.xls"_s << 0 << u"users.xlsx"_s << u"users"_s;
    // A name without an ending takes it from the filter. In the next row the typed .csv wins over
    // filter 0, and the "xls" in the folder's name must be left alone.
    QTest::addRow("csv by its filter") << u"users"_s << 1 << u"users.csv"_s << QString();
    QTest::addRow("csv in a folder named xls") << u"xls/users.csv"_s << 0 << u"xls/users.csv"_s << QString();
}

void TTestGridExport::theChosenTypeDecidesTheFormat()
{
    QFETCH(QString, typed);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(QString, sheet);
    QDir(FDirectory->path()).mkpath(u"xls"_s);
    ShowUsers();
    QString folderShown;
    WhenSaving(QDir(FDirectory->path()).filePath(typed), filter, &folderShown);
    ExportItem(Grid())->trigger();
    QCOMPARE(folderShown, QDir(FDirectory->path()).absolutePath());
    const QString path = QDir(FDirectory->path()).filePath(written);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(TMessageBox::LastText().startsWith(u"Would you like to open exported document ?\r\n\r\n("_s));
    QVERIFY(TMessageBox::LastText().endsWith(written + u')'));

    QStringList titles;
    for (int c = 0; c < Grid()->model()->columnCount(); ++c) {
        titles << Grid()->model()->headerData(c, Qt::Horizontal).toString();
    }
    if (!sheet.isEmpty()) {
        // The sheet's name comes first, then one entry per row, its cells joined by a bar and
        // marked by kind. With the headings and three users that makes five entries.
        const QStringList rows = ReadWorkbook(path);
        QCOMPARE(rows.value(0), sheet);
        QStringList header;
        for (const QString& title : titles) {
            header << u"s:"_s + title;
        }
        QCOMPARE(rows.value(1), header.join(u'|'));
        QCOMPARE(rows.size(), 2 + 3);
        for (const QString& row : rows.mid(1)) {
            for (const QString& cell : row.split(u'|')) {
                QVERIFY2(cell.startsWith(u"s:"_s) || cell == u"n:None"_s, qPrintable(row));
            }
        }
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        // The two leading bytes are skipped and the rest counted in 16-bit units: 42 bytes would
        // give (42 - 2) / 2 = 20.
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        QCOMPARE(text.section(u"\r\n"_s, 0, 0), titles.join(QChar(0x13)));
        // Four line ends for the headings and three users mean that the last line is closed too.
        QCOMPARE(text.count(u"\r\n"_s), 1 + 3);
    }
}

void TTestGridExport::aFailingWriteKeepsTheOldFile()
{
    // A damaged rich-text value stops the export halfway.
    TtwQuery query;
    // The query is declared before the form and so outlives the model that reads from it.
    query.SetDatabaseName(FFixture.Db().connectionName());
    query.SQL() << u"SELECT username, X'5457563100' AS notes FROM admin"_s;
    query.Open();
    TfrmBase form;
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new QTableView(&form);
    layout->addWidget(grid);
    grid->setModel(new TDatasetTableModel(&query, grid));
    form.show();
    for (const int filter : {0, 1}) {
        const QString path = FDirectory->filePath(filter == 0 ? u"old.xlsx"_s : u"old.csv"_s);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        WhenSaving(path, filter);
        ExportItem(grid)->trigger();
        QVERIFY2(TMessageBox::LastText().startsWith(u"Problem creating file: "_s + path + u": "_s),
                 qPrintable(TMessageBox::LastText()));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        old.close();
    }
    // Just old.xlsx and old.csv may remain; a half-written helper file left in the folder would
    // raise the count.
    QCOMPARE(QDir(FDirectory->path()).entryList(QDir::Files).size(), 2);
}

// Yes to the question after the export hands the file to the desktop's opener; where the opener finds no program for
// it, the user is told so, with the file named.
void TTestGridExport::yesOpensTheFileOrSaysThatNoProgramDoes()
{
    TestSupport::TDesktopOpener opener;
    ShowUsers();
    const QString path = QDir(FDirectory->path()).filePath(u"users.xlsx"_s);
    for (const int exitCode : {0, int(TestSupport::TDesktopOpener::FindsNoProgram)}) {
        opener.SetExitCode(exitCode);
        QFile::remove(path);
        TMessageBox::ResetCounters();
        WhenSaving(path, 0);
        // Set after WhenSaving, which ends by setting No. The Ok is for the second message, shown
        // when no program is found.
        TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Ok});
        ExportItem(Grid())->trigger();
        // The second message depends on how the opener's process ends, so the counts are compared
        // after the application object has no process left.
        QTRY_VERIFY(qApp->findChildren<QProcess*>().isEmpty());
        if (exitCode == 0) {
            QCOMPARE(TMessageBox::ShownCount(), 1);
        } else {
            QCOMPARE(TMessageBox::ShownCount(), 2);
            QCOMPARE(TMessageBox::LastText(), u"No program was found to open %1."_s.arg(path));
        }
    }
    // The path is listed twice because the opener is called in both rounds, also in the one where
    // it finds no program.
    QCOMPARE(opener.Opened(), QStringList({path, path}));
}

VT_QTEST_MAIN(TTestGridExport)
#include "TestGridExport.moc"
