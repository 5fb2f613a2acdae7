#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/twExamTable.h"
#include "model/Candidate.h"
#include "model/OSCE.h"
#include "shell/ui/frmCandEdit.h"
#include "tests/shell/ui/CandidateWindowFixture.h"
#include "tests/support/QtTestMain.h"

class TTestCandEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void usedBoxWritesAtOnceAndTickingAgainEmptiesAndFocuses();
    void missingDataKeepsTheDialogOpen();
    void integerExtraFieldRefusesText();
    void startStationsCountTheHeaderStation();
    void captionsAndPanels_data();
    void captionsAndPanels();
    void readOnlyFormChangesNothing();
    void cancelAfterAddLeavesNoRow();

private:
    // The dialog over the current row of the table (candidates or examiners), shown.
    void Open(bool examiners, bool readOnly = false);

    template <class T> T* Find(const char* name) const
    {
        return FDialog->findChild<T*>(QString::fromLatin1(name));
    }

    void ClickOK();
    QString Stored(const QString& column, const QString& table = QStringLiteral("cands"));

    std::unique_ptr<TCandidateWindowFixture> FFixture;
    std::unique_ptr<TOSCE> FExam;
    std::unique_ptr<TCandidate> FCandidate;
    std::unique_ptr<TfrmCandEdit> FDialog;
    std::unique_ptr<TExtraFields> FFields;
};

void TTestCandEdit::init()
{
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FFixture = std::make_unique<TCandidateWindowFixture>();
    FFixture->Exec(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                                  "circuit, startstn, printed) VALUES (5, 1, 'A1', 'Ann', 'North', '(not used)', 'AM', "
                                  "'Red', 2, 0)"));
    FFixture->Exec(QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname, centre, examday, session, "
                                  "circuit, startstn) VALUES (5, 1, 'E1', 'Dr Lee', 'North', '(not used)', 'AM', "
                                  "'Red', -1)"));
    for (int station = 1; station <= 3; ++station) {
        FFixture->Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language) VALUES (5, ?, -1, 0)"),
                       {station});
    }
    FFields = std::make_unique<TExtraFields>();
    FFields->AddField(QStringLiteral("Gender"));
    FFields->AddField(QStringLiteral("Year")).fFieldType = TExtraField::IntegerFieldType;
    FExam = std::make_unique<TOSCE>(nullptr);
    FExam->fExamNo = TCandidateWindowFixture::ExamNo;
}

void TTestCandEdit::cleanup()
{
    FDialog.reset();
    FCandidate.reset();
    FExam.reset();
    FFixture.reset();
}

void TTestCandEdit::Open(bool examiners, bool readOnly)
{
    TtwExamTable& table = examiners ? FFixture->CandData().dsExaminer() : FFixture->CandData().dsCand();
    if (!table.Active()) {
        table.Open();
    }
    if (!FCandidate) {
        FCandidate = std::make_unique<TCandidate>(examiners ? nullptr : FFields.get());
        FCandidate->LoadFromFile(&table);
    }
    FDialog = std::make_unique<TfrmCandEdit>();
    FDialog->SetFormReadOnly(readOnly);
    FDialog->SetExam(FExam.get());
    FDialog->SetExaminers(examiners);
    FDialog->SetCandidate(FCandidate.get());
    FDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(FDialog.get()));
}

void TTestCandEdit::ClickOK()
{
    QTest::mouseClick(FDialog->findChild<TfraButtons*>()->btnOK, Qt::LeftButton);
}

QString TTestCandEdit::Stored(const QString& column, const QString& table)
{
    return FFixture->Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE candref = 1").arg(column, table)).toString();
}

void TTestCandEdit::usedBoxWritesAtOnceAndTickingAgainEmptiesAndFocuses()
{
    Open(false);
    auto* box = Find<QCheckBox>("cbCentre");
    auto* edit = Find<QLineEdit>("edCentre");
    QVERIFY(box->isChecked());
    QVERIFY(!Find<QCheckBox>("cbExamDay")->isChecked());
    QVERIFY(!Find<QLineEdit>("edExamDay")->isEnabled());
    box->click();
    QCOMPARE(FFixture->CandData().dsCand().FieldByName(QStringLiteral("centre")).AsString(),
             QStringLiteral("(not used)"));
    QCOMPARE(edit->text(), QStringLiteral("(not used)"));
    QVERIFY(!edit->isEnabled());
    box->click();
    QVERIFY(FFixture->CandData().dsCand().FieldByName(QStringLiteral("centre")).IsNull());
    QCOMPARE(edit->text(), QString());
    QVERIFY(edit->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QTest::keyClicks(edit, QStringLiteral("South"));
    ClickOK();
    QVERIFY(!FDialog->isVisible());
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    QCOMPARE(Stored(QStringLiteral("centre")), QStringLiteral("South"));

    // The start station's mark is -1.
    Open(false);
    Find<QCheckBox>("cbStartStation")->click();
    QCOMPARE(FFixture->CandData().dsCand().FieldByName(QStringLiteral("startstn")).AsInteger(), -1);
    QVERIFY(!Find<QComboBox>("cmbStartStation")->isEnabled());
    ClickOK();
    QCOMPARE(Stored(QStringLiteral("startstn")), QStringLiteral("-1"));
}

void TTestCandEdit::missingDataKeepsTheDialogOpen()
{
    Open(false);
    Find<QLineEdit>("edNo")->clear();
    QTest::keyClick(Find<QLineEdit>("edNo"), Qt::Key_Backspace);
    FFixture->CandData().dsCand().FieldByName(QStringLiteral("candno")).SetAsString(QString());
    // Unused, the start station shows nothing; used again with no station chosen, it says it is required.
    Find<QCheckBox>("cbStartStation")->click();
    QCOMPARE(Find<QComboBox>("cmbStartStation")->placeholderText(), QString());
    Find<QCheckBox>("cbStartStation")->click();
    QCOMPARE(Find<QComboBox>("cmbStartStation")->currentIndex(), -1);
    QCOMPARE(Find<QComboBox>("cmbStartStation")->placeholderText(), QStringLiteral("(required)"));
    QCOMPARE(Find<QLineEdit>("edNo")->placeholderText(), QStringLiteral("(required)"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    ClickOK();
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Please check missing data:\r\n\r\nNumber\r\nStart Station"));
    QVERIFY(FDialog->isVisible());
    QCOMPARE(Stored(QStringLiteral("candno")), QStringLiteral("A1"));
    QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>("edNo"));
}

void TTestCandEdit::integerExtraFieldRefusesText()
{
    Open(false);
    auto* group = Find<QGroupBox>("gbExtraFields");
    QVERIFY(group->isVisible());
    auto* grid = Find<QTableWidget>("sgExtraFields");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("Year"));
    QVERIFY(grid->columnWidth(0) >= 200);
    grid->item(1, 1)->setText(QStringLiteral("12a"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    ClickOK();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid number: 12a"));
    QVERIFY(FDialog->isVisible());
    QCOMPARE(Stored(QStringLiteral("extrafields")), QString());

    grid->item(1, 1)->setText(QStringLiteral("12"));
    grid->item(0, 1)->setText(QStringLiteral("F"));
    ClickOK();
    QVERIFY(!FDialog->isVisible());
    QVERIFY(Stored(QStringLiteral("extrafields")).contains(QStringLiteral("Year=12")));
    QVERIFY(Stored(QStringLiteral("extrafields")).contains(QStringLiteral("Gender=F")));
}

void TTestCandEdit::startStationsCountTheHeaderStation()
{
    // Station 1 is the header of the rotation; it is offered like the others.
    FFixture->Exec(QStringLiteral("UPDATE osce SET stnstyle = 1 WHERE qnnumber = 1"));
    Open(false);
    auto* stations = Find<QComboBox>("cmbStartStation");
    QCOMPARE(stations->count(), 3);
    QCOMPARE(stations->itemText(0), QStringLiteral("1"));
    QCOMPARE(stations->currentText(), QStringLiteral("2"));
    stations->setCurrentIndex(2);
    emit stations->activated(2);
    ClickOK();
    QCOMPARE(Stored(QStringLiteral("startstn")), QStringLiteral("3"));
}

void TTestCandEdit::captionsAndPanels_data()
{
    QTest::addColumn<bool>("examiners");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stationBox");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<bool>("extraFields");
    QTest::addRow("candidate") << false << "Edit Candidate"
                               << "Start Station" << true << true;
    QTest::addRow("examiner") << true << "Edit Examiner"
                              << "Station" << false << false;
}

void TTestCandEdit::captionsAndPanels()
{
    QFETCH(bool, examiners);
    QFETCH(QString, title);
    QFETCH(QString, stationBox);
    QFETCH(bool, reference);
    QFETCH(bool, extraFields);
    Open(examiners);
    QCOMPARE(FDialog->windowTitle(), title);
    QCOMPARE(Find<QCheckBox>("cbStartStation")->text(), stationBox);
    QCOMPARE(Find<QWidget>("pnlRef")->isVisible(), reference);
    QCOMPARE(Find<QGroupBox>("gbExtraFields")->isVisible(), extraFields);
    QCOMPARE(FDialog->GetHashSuffix(nullptr), QStringLiteral("EDIT"));
    if (examiners) {
        QVERIFY2(!Find<QCheckBox>("cbStartStation")->isChecked(), "-1 is the mark");
    }
}

void TTestCandEdit::readOnlyFormChangesNothing()
{
    Open(false, true);
    QVERIFY(!Find<QLineEdit>("edNo")->isEnabled());
    QVERIFY(!Find<QLineEdit>("edName")->isEnabled());
    QCOMPARE(Find<QLineEdit>("edName")->text(), QStringLiteral("Ann"));
    QCOMPARE(Find<QLineEdit>("edNo")->placeholderText(), QString());
    QCOMPARE(FFixture->CandData().dsCand().State(), dsBrowse);
    ClickOK();
    QVERIFY(!FDialog->isVisible());
    QCOMPARE(FFixture->CandData().dsCand().State(), dsBrowse);
}

void TTestCandEdit::cancelAfterAddLeavesNoRow()
{
    TtwExamTable& table = FFixture->CandData().dsCand();
    table.Open();
    FCandidate = std::make_unique<TCandidate>(FFields.get());
    FCandidate->CreateNew(&table, TCandidateWindowFixture::ExamNo);
    Open(false);
    FDialog->SetNewCandidate(true);
    QCOMPARE(FDialog->windowTitle(), QStringLiteral("New Candidate"));
    QCOMPARE(FDialog->GetHashSuffix(nullptr), QStringLiteral("NEW"));
    QCOMPARE(Find<QLineEdit>("edRef")->text(), QStringLiteral("2"));
    QTest::keyClicks(Find<QLineEdit>("edNo"), QStringLiteral("B2"));
    FDialog->reject();
    QCOMPARE(table.State(), dsBrowse);
    QCOMPARE(table.RecordCount(), 1);
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 1);
}

VT_QTEST_MAIN(TTestCandEdit)
#include "TestCandEdit.moc"
