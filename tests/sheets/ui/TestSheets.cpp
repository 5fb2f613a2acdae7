/*
 * Drives the dialog that lists sheet and exam types, and the raw editor for one definition,
 * against a real database, then checks both what the widgets show and what the tables hold. A test
 * first calls Start, which creates, upgrades and seeds the database, and then Show, which opens
 * the dialog on that connection by its name. Column and Property read the widgets back, while
 * Stored asks the database itself. Message boxes take their answers from a list set beforehand, so
 * a test must set the answers before it triggers the action that asks. The dialogs are local to
 * the tests and are gone before cleanup drops the database.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "foundation/GridRoles.h"
#include "foundation/StandardFolders.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "data/UpgradeDatabase.h"
#include "sheets/ui/frmSheetEdit.h"
#include "sheets/ui/frmSheets.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// The test tables carry the dialect as a QVariant column, so the enum has to be known to the
// meta-type system before the first addColumn or QFETCH that names it.
Q_DECLARE_METATYPE(TSqlDialectKind)

// The list of installed sheet and exam types over a database holding two sheet definitions (one hidden, one in use
// by an examination) and one exam type.
class TTestSheets : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listShowsTheChosenKindWithItsColumns_data();
    void listShowsTheChosenKindWithItsColumns();
    void propertiesFollowTheRow();
    void onlyAnAdministratorOnRowsMayChange_data();
    void onlyAnAdministratorOnRowsMayChange();
    void hideTogglesTheStatus_data();
    void hideTogglesTheStatus();
    void deleteRefusesADefinitionInUse_data();
    void deleteRefusesADefinitionInUse();
    void deleteRemovesTheDefinitionAndItsArchive_data();
    void deleteRemovesTheDefinitionAndItsArchive();
    void editSqlOnlyWithItsSwitch();
    void rawEditorHoldsItsEditsUntilSave_data();
    void rawEditorHoldsItsEditsUntilSave();

private:
    // Must come before Show and Stored, as both go through FDatabase, which is null until then.
    void Start(TSqlDialectKind kind);
    // With client true the dialog opens on the exam types (filetype 2) instead of the sheet types
    // (filetype 1).
    std::unique_ptr<TfrmSheets> Show(bool administrator, bool client = false);
    // The header text comes first in the result, so grid row n is found at index n + 1.
    QStringList Column(TfrmSheets& dialog, int visual) const;
    // Gives "<missing>" for a key that is not listed, so a misspelt or dropped property fails its
    // comparison instead of passing for an empty value.
    QString Property(TfrmSheets& dialog, const QString& key) const;
    // Reads one number straight from the tables, so a check does not depend on what the dialog
    // believes it has saved.
    int Stored(const QString& sql);

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
};

namespace
{
    // The PostgreSQL row exists only when a server is available; without one the test runs on
    // SQLite alone and does not fail.
    void AddDialectRows()
    {
        QTest::addColumn<TSqlDialectKind>("kind");
        QTest::addRow("SQLite") << TSqlDialectKind::skSQLite;
        if (TestSupport::PostgresServer()) {
            QTest::addRow("PostgreSQL") << TSqlDialectKind::skPostgreSQL;
        }
    }
} // namespace

void TTestSheets::init()
{
    // Answers and counters are static and outlive a test, so both are cleared here, or a leftover
    // answer could be given to the next test's first question.
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FHome = std::make_unique<TestSupport::TTempHome>();
}

void TTestSheets::cleanup()
{
    // Taken down in the reverse order of creation: the database was opened after the temporary
    // home was set up, so it closes first.
    FDatabase.reset();
    FHome.reset();
}

void TTestSheets::Start(TSqlDialectKind kind)
{
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(kind);
    QSqlDatabase& db = FDatabase->Db();
    // The upgrade runs before the inserts so that the rows meet the current table layout.
    QVERIFY(UpgradeDatabaseIfNeeded(db, ufSilent));
    // Ids 3 and 4 are sheet types and 9 is an exam type; status 0 is shown as "Active" and 1 as
    // "Hidden". The doubled quote is SQL escaping, so the stored code is o'brien, which makes
    // later statements built from the code cope with a quote.
    ExecSql(db,
            QStringLiteral("INSERT INTO sheets (id, filetype, filename, description, title, status, preprinted, "
                           "candnolen, decodelist, scorelist) VALUES "
                           "(3, 1, 'std', 'Standard', 'OSCE sheet', 0, 1, 6, 'ABCDE', '0,1,2'), "
                           "(4, 1, 'o''brien', 'Wide', 'Wide sheet', 1, 0, 4, '', ''), "
                           "(9, 2, 'osce', 'OSCE exam', 'Exam type', 0, 0, 0, '', '')"));
    ExecSql(db, QStringLiteral("UPDATE sheets SET style = 2, examheader = 1 WHERE id = 9"));
    // The examination refers to definitions by code, not by id: 'std' makes id 3 used and 'osce'
    // makes id 9 used, while id 4 stays free and is the one that may be deleted.
    ExecSql(db,
            QStringLiteral("INSERT INTO exams (examno, version, status, examname, sheetdef, clientdef) VALUES "
                           "(7, -1, 0, 'Finals', 'std', 'osce')"));
}

std::unique_ptr<TfrmSheets> TTestSheets::Show(bool administrator, bool client)
{
    auto dialog = std::make_unique<TfrmSheets>(FDatabase->Db().connectionName(), administrator);
    // The kind is chosen before the dialog is shown, so it opens directly on the wanted list.
    dialog->SetClient(client);
    dialog->show();
    return dialog;
}

QStringList TTestSheets::Column(TfrmSheets& dialog, int visual) const
{
    // What the grid draws: the texts after its cell hook, in the columns' visual order.
    QStringList texts;
    // Columns can be moved, so the position on screen is translated to the model's index before
    // any data is read.
    const int logical = dialog.dgSheets->horizontalHeader()->logicalIndex(visual);
    QAbstractItemModel* model = dialog.dgSheets->model();
    texts << model->headerData(logical, Qt::Horizontal).toString();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStyleOptionViewItem cell;
        cell.text = model->index(row, logical).data().toString();
        // The hook may replace the model's text in the style option, and it expects the logical
        // column, not the visual one. Without a hook the model's text stands.
        if (dialog.dgSheets->BeforeDrawCell()) {
            dialog.dgSheets->BeforeDrawCell()(cell, logical, row);
        }
        texts << cell.text;
    }
    return texts;
}

QString TTestSheets::Property(TfrmSheets& dialog, const QString& key) const
{
    for (int row = 0; row < dialog.veProps->rowCount(); ++row) {
        if (dialog.veProps->item(row, 0)->text() == key) {
            return dialog.veProps->item(row, 1)->text();
        }
    }
    return QStringLiteral("<missing>");
}

int TTestSheets::Stored(const QString& sql)
{
    return SqlScalar(FDatabase->Db(), sql).toInt();
}

void TTestSheets::listShowsTheChosenKindWithItsColumns_data()
{
    AddDialectRows();
}

void TTestSheets::listShowsTheChosenKindWithItsColumns()
{
    QFETCH(TSqlDialectKind, kind);
    Start(kind);
    auto dialog = Show(true);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Available Sheet and Exam Types"));
    QVERIFY(dialog->rbSheetTypes->isChecked());
    QCOMPARE(dialog->dgSheets->model()->columnCount(), 5);
    // Id 9 is absent because it is of the other kind, while id 4 is listed although it is hidden.
    QCOMPARE(Column(*dialog, 0), QStringList({QStringLiteral("Id"), QStringLiteral("3"), QStringLiteral("4")}));
    QCOMPARE(Column(*dialog, 1),
             QStringList({QStringLiteral("Code"), QStringLiteral("std"), QStringLiteral("o'brien")}));
    QCOMPARE(Column(*dialog, 2),
             QStringList({QStringLiteral("Status"), QStringLiteral("Active"), QStringLiteral("Hidden")}));
    QCOMPARE(Column(*dialog, 3),
             QStringList({QStringLiteral("Name"), QStringLiteral("Standard"), QStringLiteral("Wide")}));
    QCOMPARE(Column(*dialog, 4).constFirst(), QStringLiteral("Title"));

    // Switching the radio button must reload the same open dialog: Client() turns true and only id
    // 9 remains.
    dialog->rbExamTypes->setChecked(true);
    QVERIFY(dialog->Client());
    QCOMPARE(Column(*dialog, 1), QStringList({QStringLiteral("Code"), QStringLiteral("osce")}));
}

void TTestSheets::propertiesFollowTheRow()
{
    Start(TSqlDialectKind::skSQLite);
    auto dialog = Show(true);
    // No row has been selected by the test yet, so these values also show that the first row (id
    // 3) is current on opening. The stored preprinted value 1 reads as "True".
    QCOMPARE(Property(*dialog, QStringLiteral("Preprinted")), QStringLiteral("True"));
    QCOMPARE(Property(*dialog, QStringLiteral("Candidate No Length")), QStringLiteral("6"));
    QCOMPARE(Property(*dialog, QStringLiteral("Decode List")), QStringLiteral("ABCDE"));
    QCOMPARE(Property(*dialog, QStringLiteral("Scores")), QStringLiteral("0,1,2"));
    QCOMPARE(dialog->veProps->rowCount(), 18);
    // Row 1 is id 4, whose candnolen is 4 and preprinted is 0, so both values must change with the
    // selection.
    dialog->dgSheets->selectRow(1);
    QCOMPARE(Property(*dialog, QStringLiteral("Candidate No Length")), QStringLiteral("4"));
    QCOMPARE(Property(*dialog, QStringLiteral("Preprinted")), QStringLiteral("False"));

    dialog->rbExamTypes->setChecked(true);
    // Sheet types have 18 properties and exam types 5, so the count shows that the list is rebuilt
    // for the other kind and not added to.
    QCOMPARE(dialog->veProps->rowCount(), 5);
    // The stored style 2 appears as a word. Station Header was not set by Start, so it shows the
    // column's unset state as "False".
    QCOMPARE(Property(*dialog, QStringLiteral("Style")), QStringLiteral("OSCE"));
    QCOMPARE(Property(*dialog, QStringLiteral("Exam Header")), QStringLiteral("True"));
    QCOMPARE(Property(*dialog, QStringLiteral("Station Header")), QStringLiteral("False"));
}

void TTestSheets::onlyAnAdministratorOnRowsMayChange_data()
{
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<bool>("emptyList");
    // The expected value is true only for an administrator with at least one row; each of the
    // other two cases takes away one of these conditions.
    QTest::addColumn<bool>("enabled");
    QTest::addRow("administrator") << true << false << true;
    QTest::addRow("other user") << false << false << false;
    QTest::addRow("empty list") << true << true << false;
}

void TTestSheets::onlyAnAdministratorOnRowsMayChange()
{
    QFETCH(bool, administrator);
    QFETCH(bool, emptyList);
    QFETCH(bool, enabled);
    Start(TSqlDialectKind::skSQLite);
    // The rows go before the dialog opens, so it loads an empty list from the start.
    if (emptyList) {
        ExecSql(FDatabase->Db(), QStringLiteral("DELETE FROM sheets"));
    }
    auto dialog = Show(administrator);
    // "Edit SQL" is hidden without its switch, and a hidden action is never enabled.
    for (QAction* action : {dialog->acHideSheet, dialog->acDeleteSheet}) {
        QCOMPARE(action->isEnabled(), enabled);
    }
    // A user who may not change definitions still sees them.
    QCOMPARE(dialog->veProps->rowCount() > 0, !emptyList);
    // The first sheet type is in use: its delete only warns.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    // QAction ignores trigger() while it is disabled, so in the two disabled cases neither the
    // table nor the message count may move.
    dialog->acHideSheet->trigger();
    dialog->acDeleteSheet->trigger();
    // One definition (id 4) is hidden from the start. Hiding id 3 makes two; a refused hide leaves
    // one; the emptied table has none.
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM sheets WHERE status = 1")), emptyList ? 0 : (enabled ? 2 : 1));
    // The delete asks its question only when it may delete.
    QCOMPARE(TMessageBox::ShownCount(), enabled ? 1 : 0);
}

void TTestSheets::hideTogglesTheStatus_data()
{
    AddDialectRows();
}

void TTestSheets::hideTogglesTheStatus()
{
    QFETCH(TSqlDialectKind, kind);
    Start(kind);
    auto dialog = Show(true);
    // The caption names what the next trigger will do, not the present state, so an active
    // definition offers "Hide".
    QCOMPARE(dialog->acHideSheet->text(), QStringLiteral("Hide"));
    dialog->acHideSheet->trigger();
    QCOMPARE(Stored(QStringLiteral("SELECT status FROM sheets WHERE id = 3")), 1);
    QCOMPARE(dialog->acHideSheet->text(), QStringLiteral("Unhide"));
    // Index 1 is the first row, after the header. The grid has to show the new status without
    // being reopened.
    QCOMPARE(Column(*dialog, 2).at(1), QStringLiteral("Hidden"));
    // The second trigger goes to id 3 again without a new selection, so the current row must
    // survive the refresh after the first one.
    dialog->acHideSheet->trigger();
    QCOMPARE(Stored(QStringLiteral("SELECT status FROM sheets WHERE id = 3")), 0);
    QCOMPARE(dialog->acHideSheet->text(), QStringLiteral("Hide"));
}

void TTestSheets::deleteRefusesADefinitionInUse_data()
{
    AddDialectRows();
}

void TTestSheets::deleteRefusesADefinitionInUse()
{
    QFETCH(TSqlDialectKind, kind);
    Start(kind);
    // Each pass tests another reference from the same examination: false selects id 3, used
    // through sheetdef, and true selects id 9, used through clientdef. Both count "1 Exam".
    for (const bool client : {false, true}) {
        // The count is checked inside the loop, so it starts from zero in each pass.
        TMessageBox::ResetCounters();
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        auto dialog = Show(true, client);
        dialog->acDeleteSheet->trigger();
        QCOMPARE(TMessageBox::LastText(),
                 QStringLiteral("Selected definition cannot be deleted because it is in use by 1 Exam."));
        QCOMPARE(TMessageBox::ShownCount(), 1);
    }
    // All three seeded definitions are still there after both refusals.
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM sheets")), 3);
}

void TTestSheets::deleteRemovesTheDefinitionAndItsArchive_data()
{
    QTest::addColumn<TSqlDialectKind>("kind");
    QTest::addColumn<bool>("archive");
    QTest::addColumn<bool>("answer");
    QTest::addRow("SQLite, archive, Yes") << TSqlDialectKind::skSQLite << true << true;
    QTest::addRow("SQLite, no archive, Yes") << TSqlDialectKind::skSQLite << false << true;
    QTest::addRow("SQLite, archive, No") << TSqlDialectKind::skSQLite << true << false;
    if (TestSupport::PostgresServer()) {
        QTest::addRow("PostgreSQL, archive, Yes") << TSqlDialectKind::skPostgreSQL << true << true;
    }
}

void TTestSheets::deleteRemovesTheDefinitionAndItsArchive()
{
    QFETCH(TSqlDialectKind, kind);
    QFETCH(bool, archive);
    QFETCH(bool, answer);
    Start(kind);
    // The unused definition, whose code holds a quote, with an area of its own.
    ExecSql(FDatabase->Db(), QStringLiteral("INSERT INTO areas (id, sheetid, number) VALUES (40, 4, 1)"));
    // The archive is named after the definition's code with ".sdf" added. Here the quote is a
    // plain character, unlike in the SQL text where it is doubled.
    const QString archiveFile = GetCommonAppDataDir(true) + QStringLiteral("o'brien.sdf");
    if (archive) {
        // An empty file is enough, as only its existence is checked. The block closes it before
        // the dialog has to delete it.
        QFile file(archiveFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    auto dialog = Show(true);
    // Row 1 is id 4, the definition that no examination names, so the delete gets as far as its
    // question.
    dialog->dgSheets->selectRow(1);
    TMessageBox::SetNextAnswers({answer ? QMessageBox::Yes : QMessageBox::No});
    dialog->acDeleteSheet->trigger();
    QCOMPARE(TMessageBox::LastText(),
             archive ? QStringLiteral("Are you sure you want to delete selected definition and associated file ?")
                     : QStringLiteral("Are you sure you want to delete selected definition ?"));
    // Definition and areas must go together or stay together: after Yes both counts are 0, after
    // No both are 1.
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM sheets WHERE id = 4")), answer ? 0 : 1);
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM areas WHERE sheetid = 4")), answer ? 0 : 1);
    // The file is left only where it was created and the answer was No; without an archive it does
    // not exist either way.
    QCOMPARE(QFile::exists(archiveFile), archive && !answer);
    QCOMPARE(dialog->dgSheets->model()->rowCount(), answer ? 1 : 2);
}

void TTestSheets::editSqlOnlyWithItsSwitch()
{
    Start(TSqlDialectKind::skSQLite);
    auto dialog = Show(true);
    // The test program runs without "/x".
    QVERIFY(!dialog->acEditSQL->isVisible());
    // Another action of the same dialog is visible, so the hidden one above is hidden by itself
    // and not along with everything else.
    QVERIFY(dialog->acHideSheet->isVisible());
}

namespace
{
    // Types the text into the cell of the sheets row's column, as the grid's editor hands it over.
    bool TypeIntoSheetRow(TfrmSheetEdit& editor, const QString& column, const QString& text)
    {
        QAbstractItemModel* model = editor.dgSheet->model();
        for (int col = 0; col < model->columnCount(); ++col) {
            // Columns are matched by the field name that the model gives under its own role, not
            // by the displayed heading, and regardless of case, since databases differ in how they
            // report names.
            if (model->headerData(col, Qt::Horizontal, TwFieldNameRole).toString().compare(column, Qt::CaseInsensitive)
                == 0) {
                // The result of setData is passed on, so a value the table refuses comes back as
                // false. Row 0 is used because the editor is opened for one definition.
                return model->setData(model->index(0, col), text, Qt::EditRole);
            }
        }
        return false;
    }
} // namespace

void TTestSheets::rawEditorHoldsItsEditsUntilSave_data()
{
    AddDialectRows();
}

// Every cell is written as it closes; Cancel and closing the window still leave the definition as it was, and an
// edit the table refuses (a number another definition has) spoils neither the edits before nor those after it.
void TTestSheets::rawEditorHoldsItsEditsUntilSave()
{
    QFETCH(TSqlDialectKind, kind);
    Start(kind);
    const QString title = QStringLiteral("SELECT title FROM sheets WHERE id = 3");
    const auto storedTitle = [this, &title] { return SqlScalar(FDatabase->Db(), title).toString(); };
    // Cancel has to come first: it expects the seeded title "OSCE sheet", which the saving pass
    // replaces for good.
    for (const bool cancel : {true, false}) {
        TfrmSheetEdit editor(FDatabase->Db().connectionName(), 3);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(TypeIntoSheetRow(editor, QStringLiteral("title"), QStringLiteral("Edited")));
        // Id 4 belongs to o'brien, so the write is refused. PostgreSQL fails all further
        // statements of a transaction after an error unless it is rolled back to a savepoint,
        // which is why another edit follows.
        QVERIFY(!TypeIntoSheetRow(editor, QStringLiteral("id"), QStringLiteral("4")));
        QVERIFY(TypeIntoSheetRow(editor, QStringLiteral("description"), QStringLiteral("Renamed")));
        if (cancel) {
            QTest::keyClick(&editor, Qt::Key_Escape);
            QCOMPARE(storedTitle(), QStringLiteral("OSCE sheet"));
        } else {
            editor.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
            QCOMPARE(editor.result(), int(QDialog::Accepted));
            QCOMPARE(storedTitle(), QStringLiteral("Edited"));
        }
        QVERIFY(!editor.isVisible());
    }
    // The description was typed after the refused id, so finding it stored shows that the refusal
    // did not cost the later edit.
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT description FROM sheets WHERE id = 3")).toString(),
             QStringLiteral("Renamed"));
    // Id 4 still occurs exactly once, so the refused renumbering left the other definition alone.
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM sheets WHERE id = 4")).toInt(), 1);
}

VT_QTEST_MAIN(TTestSheets)
#include "TestSheets.moc"
