#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "platform/sql/SqlExec.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwDBGrid.h"
#include "data/DatasetRoutines.h"
#include "data/UpgradeDatabase.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCEADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twTable.h"
#include "model/ClientDef.h"
#include "model/ClientDefs.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"
#include "model/SheetDefs.h"
#include "shell/ui/frmExamChild.h"
#include "shell/ui/frmExamEdit.h"
#include "shell/ui/frmExamNew.h"
#include "shell/ui/frmOSCEMain.h"
#include "shell/ui/frmStyleChild.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// The examination dialogs and the examination list on a SQLite session with examination 7 (unlocked), 8 (locked)
// and 9 (deleted), the template, one sheet type and one examination type of the OSCE style.
class TTestExamWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editorCaptions_data();
    void editorCaptions();
    void statusListOnlyForAdministrators_data();
    void statusListOnlyForAdministrators();
    void resultMethodEnabling_data();
    void resultMethodEnabling();
    void readOnlyEditorOnlyCloses();
    void essayStyleSwitchesTheTermsOfANewExamination();
    void okStoresTheControlsAndRefusesABadNumber();
    void saveAsTemplateAfterAFailedCheckWritesNothing();
    void newExamProposesTheNextNumberAndRefusesAUsedOne();
    void newExamReinstatesADeletedExamination();
    void listHidesTheTemplateAndShowsDeletedRowsInRed();
    void styleTreeFiltersTheListByStyle();

private:
    void Exec(const QString& sql);
    std::unique_ptr<TOSCE> LoadExam(int examNo);

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TdmBNADOData> FBank;
    std::unique_ptr<TdmUser> FUsers;
    std::unique_ptr<TdmOSCEADOData> FMain;
    std::unique_ptr<TdmOSCEData> FData;
    std::unique_ptr<TdmOSCECandData> FCand;
    std::unique_ptr<TGlobals> FGlobals;
};

void TTestExamWindows::init()
{
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
    QVERIFY(UpgradeDatabaseIfNeeded(FDatabase->Db(), ufSilent));
    Exec(QStringLiteral(
        "INSERT INTO exams (examno, version, status, examname, style) VALUES (0, -1, 1, 'Template', 2)"));
    Exec(QStringLiteral("INSERT INTO exams (examno, version, status, examname, style) VALUES (7, -1, 1, 'Finals', 2)"));
    Exec(QStringLiteral("INSERT INTO exams (examno, version, status, examname, style) VALUES (8, -1, 2, 'Locked', 2)"));
    Exec(QStringLiteral("INSERT INTO exams (examno, version, status, examname, style) VALUES (9, -1, 4, 'Gone', 2)"));
    FBank = std::make_unique<TdmBNADOData>();
    FUsers = std::make_unique<TdmUser>();
    FMain = std::make_unique<TdmOSCEADOData>();
    FData = std::make_unique<TdmOSCEData>();
    FCand = std::make_unique<TdmOSCECandData>();
    FGlobals = std::make_unique<TGlobals>();
    TestSupport::WriteDataLink(FGlobals->UDLFileName(), FDatabase->Params());
    QVERIFY(!FGlobals->ConnectAtStartup().has_value());
    FGlobals->SetUserLevel(ulAdministrator);
    FGlobals->Options().AuditEnabled = false;
    auto sheet = std::make_unique<TSheetDef>();
    sheet->fFileName = QStringLiteral("omr-a4");
    sheet->fDescription = QStringLiteral("OMR A4");
    const QString sheetName = sheet->fDescription;
    FGlobals->SheetList().AddObject(sheetName, std::move(sheet));
    auto client = std::make_unique<TClientDef>();
    client->fFileName = QStringLiteral("osce-std");
    client->fDescription = QStringLiteral("Standard OSCE");
    client->fExamStyle = osOSCE;
    const QString clientName = client->fDescription;
    FGlobals->ClientList(osOSCE).AddObject(clientName, std::move(client));
    FData->dsExam().Open();
}

void TTestExamWindows::cleanup()
{
    FGlobals.reset();
    FCand.reset();
    FData.reset();
    FMain.reset();
    FUsers.reset();
    FBank.reset();
    SetMainConnectionName(QString::fromLatin1(QSqlDatabase::defaultConnection));
    FDatabase.reset();
    FHome.reset();
}

void TTestExamWindows::Exec(const QString& sql)
{
    ExecSql(FDatabase->Db(), sql);
}

std::unique_ptr<TOSCE> TTestExamWindows::LoadExam(int examNo)
{
    auto exam = std::make_unique<TOSCE>(&FData->dsExam());
    if (exam->Find(examNo, true)) {
        exam->LoadFromFile();
    }
    return exam;
}

void TTestExamWindows::editorCaptions_data()
{
    QTest::addColumn<int>("examNo");
    QTest::addColumn<bool>("examTemplate");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("templateButtons");
    QTest::addRow("numbered") << 7 << false << QStringLiteral("Exam 7 - Finals Properties") << true;
    QTest::addRow("template") << 0 << true << QStringLiteral("Template - Define Default Exam Properties") << false;
}

void TTestExamWindows::editorCaptions()
{
    QFETCH(int, examNo);
    QFETCH(bool, examTemplate);
    QFETCH(QString, caption);
    QFETCH(bool, templateButtons);
    const auto exam = LoadExam(examNo);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.SetExamTemplate(examTemplate);
    editor.show();
    QCOMPARE(editor.windowTitle(), caption);
    QCOMPARE(editor.findChild<QPushButton*>(QStringLiteral("btnSaveAsTemplate"))->isVisible(), templateButtons);
    QCOMPARE(editor.findChild<QPushButton*>(QStringLiteral("btnDefaults"))->isVisible(), templateButtons);
    QCOMPARE(editor.findChild<QLineEdit*>(QStringLiteral("edtNumber"))->isVisibleTo(&editor), examNo > 0);
    QCOMPARE(editor.findChild<QRadioButton*>(QStringLiteral("rbCount"))->text(),
             QStringLiteral("Exam Result calculated on Stations Passed"));
}

void TTestExamWindows::statusListOnlyForAdministrators_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("editStatus");
    QTest::addColumn<bool>("enabled");
    QTest::addRow("administrator with the option") << int(ulAdministrator) << true << true;
    QTest::addRow("administrator without it") << int(ulAdministrator) << false << false;
    QTest::addRow("supervisor with the option") << int(ulSupervisor) << true << false;
}

void TTestExamWindows::statusListOnlyForAdministrators()
{
    QFETCH(int, level);
    QFETCH(bool, editStatus);
    QFETCH(bool, enabled);
    FGlobals->SetUserLevel(static_cast<TUserLevel>(level));
    FGlobals->Options().EditStatus = editStatus;
    const auto exam = LoadExam(7);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.show();
    auto* status = editor.findChild<QComboBox*>(QStringLiteral("cbxStatus"));
    QCOMPARE(status->isEnabled(), enabled);
    QCOMPARE(status->currentText(), QStringLiteral("Unlocked"));
}

void TTestExamWindows::resultMethodEnabling_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addRow("editable") << false;
    QTest::addRow("read-only") << true;
}

void TTestExamWindows::resultMethodEnabling()
{
    QFETCH(bool, readOnly);
    const auto exam = LoadExam(7);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.SetFormReadOnly(readOnly);
    editor.show();
    auto* passMarkScore = editor.findChild<QComboBox*>(QStringLiteral("cbxPassMarkScore"));
    auto* single = editor.findChild<QWidget*>(QStringLiteral("seSingleStations"));
    QCOMPARE(passMarkScore->isEnabled(), !readOnly);
    QVERIFY(!single->isEnabled());
    editor.findChild<QRadioButton*>(QStringLiteral("rbCount"))->click();
    if (readOnly) {
        // Read-only radio buttons take no click.
        QVERIFY(!single->isEnabled());
        QVERIFY(!passMarkScore->isEnabled());
        return;
    }
    QVERIFY(!editor.findChild<QRadioButton*>(QStringLiteral("rbTotal"))->isChecked());
    QVERIFY(single->isEnabled());
    QVERIFY(!passMarkScore->isEnabled());
}

void TTestExamWindows::readOnlyEditorOnlyCloses()
{
    const auto exam = LoadExam(8);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.SetFormReadOnly(true);
    editor.show();
    QVERIFY(!editor.findChild<QPushButton*>(QStringLiteral("btnOK"))->isVisible());
    QCOMPARE(editor.findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(), QStringLiteral("&Close"));
    QVERIFY(editor.findChild<QDateEdit*>(QStringLiteral("dtpFirstDate"))->isReadOnly());
    QVERIFY(editor.findChild<QLineEdit*>(QStringLiteral("edtName"))->isReadOnly());
}

void TTestExamWindows::essayStyleSwitchesTheTermsOfANewExamination()
{
    TOSCE exam(&FData->dsExam());
    exam.fExamNo = 20;
    exam.fStyle = osOSCE;
    TfrmExamEdit editor;
    editor.SetExam(&exam);
    editor.SetNewExam(true);
    editor.show();
    QCOMPARE(FGlobals->ExamSettings().StationLabel, QStringLiteral("Station"));
    auto* style = editor.findChild<QComboBox*>(QStringLiteral("cbxStyle"));
    QCOMPARE(style->findText(QStringLiteral("Extended Matching")), -1);
    style->setCurrentIndex(style->findData(int(osEssay)));
    QCOMPARE(FGlobals->ExamSettings().StationLabel, QStringLiteral("Question"));
    QCOMPARE(FGlobals->ExamSettings().QuestionLabel, QStringLiteral("Item"));
    QCOMPARE(editor.SelectedStyle(), osEssay);
}

void TTestExamWindows::okStoresTheControlsAndRefusesABadNumber()
{
    const auto exam = LoadExam(7);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.show();
    auto* number = editor.findChild<QLineEdit*>(QStringLiteral("edtNumber"));
    auto* ok = editor.findChild<QPushButton*>(QStringLiteral("btnOK"));
    number->setText(QStringLiteral("0"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    ok->click();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Exam number is not valid."));
    QVERIFY(editor.isVisible());
    QCOMPARE(exam->fExamNo, 7);
    // A number in use: Retry keeps the dialog open on the number.
    number->setText(QStringLiteral("9"));
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    ok->click();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Exam number 9 already on file."));
    QVERIFY(editor.isVisible());
    number->setText(QStringLiteral("12"));
    editor.findChild<QLineEdit*>(QStringLiteral("edtStnBonusScore"))->clear();
    editor.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("Finals 2027"));
    ok->click();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(exam->fExamNo, 12);
    QCOMPARE(exam->fName, QStringLiteral("Finals 2027"));
    QCOMPARE(exam->fStnBonusScore, 0.0F);
    QCOMPARE(exam->SheetDesc(), QStringLiteral("OMR A4"));
    QCOMPARE(exam->ClientDesc(), QStringLiteral("Standard OSCE"));
}

void TTestExamWindows::saveAsTemplateAfterAFailedCheckWritesNothing()
{
    const auto exam = LoadExam(7);
    TfrmExamEdit editor;
    editor.SetExam(exam.get());
    editor.show();
    editor.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("New template"));
    editor.findChild<QLineEdit*>(QStringLiteral("edtNumber"))->setText(QStringLiteral("8"));
    auto* saveAsTemplate = editor.findChild<QPushButton*>(QStringLiteral("btnSaveAsTemplate"));
    TMessageBox::SetNextAnswers({QMessageBox::Yes, QMessageBox::Retry});
    saveAsTemplate->click();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Exam number 8 already on file."));
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT examname FROM exams WHERE examno = 0")).toString(),
             QStringLiteral("Template"));
    // Once the checks pass the template takes the values; the examination keeps its number.
    editor.findChild<QLineEdit*>(QStringLiteral("edtNumber"))->setText(QStringLiteral("7"));
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    saveAsTemplate->click();
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT examname FROM exams WHERE examno = 0")).toString(),
             QStringLiteral("New template"));
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM exams WHERE examno = 0")).toInt(), 1);
    QCOMPARE(exam->fExamNo, 7);
}

void TTestExamWindows::newExamProposesTheNextNumberAndRefusesAUsedOne()
{
    TfrmExamNew chooser;
    chooser.SetExamTable(&FData->dsExam());
    chooser.show();
    auto* number = chooser.findChild<QLineEdit*>(QStringLiteral("edtNumber"));
    QCOMPARE(number->text(), QStringLiteral("10"));
    QCOMPARE(chooser.findChild<QLineEdit*>(QStringLiteral("edtName"))->text(), QStringLiteral("New Exam"));
    auto* sheet = chooser.findChild<QComboBox*>(QStringLiteral("cbxSheet"));
    QCOMPARE(sheet->currentText(), QStringLiteral("OMR A4"));
    QVERIFY(!sheet->isEnabled());
    number->setText(QStringLiteral("7"));
    TMessageBox::SetNextAnswers({QMessageBox::Retry});
    chooser.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Exam number 7 already exists."));
    QVERIFY(chooser.isVisible());
    TMessageBox::SetNextAnswers({QMessageBox::Cancel});
    chooser.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    QVERIFY(!chooser.isVisible());
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
}

void TTestExamWindows::newExamReinstatesADeletedExamination()
{
    TfrmExamNew chooser;
    chooser.SetExamTable(&FData->dsExam());
    chooser.show();
    chooser.findChild<QLineEdit*>(QStringLiteral("edtNumber"))->setText(QStringLiteral("9"));
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    chooser.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT status FROM exams WHERE examno = 9")).toInt(),
             int(esInactive));
    QCOMPARE(SqlScalar(FDatabase->Db(), QStringLiteral("SELECT COUNT(*) FROM exams")).toInt(), 4);
}

void TTestExamWindows::listHidesTheTemplateAndShowsDeletedRowsInRed()
{
    TfrmExamChild list;
    list.show();
    TtwDataset* table = list.DataSet();
    QVERIFY(table != nullptr);
    QCOMPARE(table->RecordCount(), 2);
    FGlobals->SetDeletedVisible(true);
    list.RefreshData(nullptr);
    QCOMPARE(table->RecordCount(), 3);
    TTwDBGrid* grid = list.Grid();
    const int examNo = int(table->FieldNames().indexOf(table->FieldByName(QStringLiteral("examno")).FieldName()));
    for (int row = 0; row < table->RecordCount(); ++row) {
        QStyleOptionViewItem cell;
        cell.palette = grid->palette();
        grid->BeforeDrawCell()(cell, 0, row);
        const bool deleted = table->ValueAt(row, examNo).toInt() == 9;
        QCOMPARE(cell.palette.color(QPalette::Text) == QColor(Qt::red), deleted);
    }
    // Docked, Escape does not close the list.
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(list.isVisible());
}

void TTestExamWindows::styleTreeFiltersTheListByStyle()
{
    Exec(QStringLiteral("INSERT INTO exams (examno, version, status, examname, style) VALUES (11, -1, 1, 'Essay', 1)"));
    TfrmStyleChild styles;
    styles.show();
    QTreeWidget* tree = styles.Tree();
    // Only styles with examination types get a node.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("All Exams"));
    QCOMPARE(root->childCount(), 1);
    QCOMPARE(root->child(0)->text(0), QStringLiteral("OSCE"));
    TtwDataset& table = FData->dsExam();
    QCOMPARE(table.RecordCount(), 3);
    tree->setCurrentItem(root->child(0));
    QCOMPARE(styles.Style(), osOSCE);
    QCOMPARE(table.Filter(), QStringLiteral("(examno <> 0) and (status <> 4) AND (Style = 2)"));
    QCOMPARE(table.RecordCount(), 2);
    tree->setCurrentItem(root);
    QCOMPARE(styles.Style(), osNone);
    QCOMPARE(table.RecordCount(), 3);
}

VT_QTEST_MAIN(TTestExamWindows)
#include "TestExamWindows.moc"
