/*
 * Drives the dialog that edits one candidate or examiner through clicks and keys, then checks its
 * widgets, the table's current row, the messages shown and the rows stored in the database. Before
 * each test a fixture database is filled with one person of each kind and three stations. Open or
 * OpenNew then ties a candidate object and a new dialog to one of the fixture's tables, and
 * ClickOK makes the dialog check and store. Answers to message boxes must be queued before the
 * click that raises them. Expected values are mostly read back by SQL, so that a change still
 * pending in the table is not mistaken for a stored one.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "data/twExamTable.h"
#include "model/Candidate.h"
#include "model/OSCE.h"
#include "shell/ui/frmCandEdit.h"
#include "tests/model/PersonNumberCases.h"
#include "tests/shell/ui/CandidateWindowFixture.h"
#include "tests/support/QtTestMain.h"

// Qt Test runs the private slots as tests, except init and cleanup, which it calls around them,
// and the slots ending in _data, which supply the rows for the test of the same name. A helper
// must therefore stay out of the slots section, or it would be run as a test.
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
    void aNumberOnFileIsRefused_data();
    void aNumberOnFileIsRefused();
    void numbersAreOneByTheNumberRule_data();
    void numbersAreOneByTheNumberRule();
    void aNumberStoredWithBlanksIsStoredWithoutThem();
    void anEditKeepingANumberZerosApartAsksNothing();
    void keysAloneFillEveryField_data();
    void keysAloneFillEveryField();

private:
    // The rows every test starts from: candidate A1 and examiner E1 (reference 1 each), three stations.
    void Fill();
    // The fixture on the dialect, filled as for every test; false when its server is missing.
    bool UseDialect(TSqlDialectKind kind);
    // The dialog over the current row of the table (candidates or examiners), shown.
    void Open(bool examiners, bool readOnly = false);
    // The dialog over a new person of the table, shown with none of its boxes that keep the last person's values
    // ticked.
    void OpenNew(TtwExamTable& table, bool examiners);

    template <class T> T* Find(const char* name) const
    {
        // The lookup goes by object name and type together and gives null when either does not
        // match. The tests use the result without a check, so renaming a widget in the form, or
        // changing its class, crashes them rather than failing a comparison.
        return FDialog->findChild<T*>(QString::fromLatin1(name));
    }

    void ClickOK();
    QString Stored(const QString& column, const QString& table = QStringLiteral("cands"));

    // Owns the database and the tables that the candidate and the dialog work on, so it has to
    // outlive both.
    std::unique_ptr<TCandidateWindowFixture> FFixture;
    std::unique_ptr<TOSCE> FExam;
    // Null until Open or OpenNew makes it. Open keeps one that is already there, which is how a
    // test hands it a new person, and how a second Open in the same test goes on with the same
    // person.
    std::unique_ptr<TCandidate> FCandidate;
    std::unique_ptr<TfrmCandEdit> FDialog;
    // Only candidates are given these fields; an examiner is built with a null pointer in their
    // place.
    std::unique_ptr<TExtraFields> FFields;
};

// Runs before each test, and before each data row of a test, so no row sees what another one
// stored. The empty answer list and the reset counters drop what an earlier test left in the
// message box's static state, which would otherwise answer or count for this one.
void TTestCandEdit::init()
{
    TMessageBox::SetNextAnswers({});
    TMessageBox::ResetCounters();
    FFixture = std::make_unique<TCandidateWindowFixture>();
    Fill();
    FFields = std::make_unique<TExtraFields>();
    // The order fixes the rows of the extra fields grid: Gender is row 0 and takes text, Year is
    // row 1 and takes only whole numbers.
    FFields->AddField(QStringLiteral("Gender"));
    FFields->AddField(QStringLiteral("Year")).fFieldType = TExtraField::IntegerFieldType;
    FExam = std::make_unique<TOSCE>(nullptr);
    FExam->fExamNo = TCandidateWindowFixture::ExamNo;
}

// Must be called before the test opens a dialog or takes a reference to a table, since the
// fixture, with its tables, may be replaced. For SQLite the fixture from init serves as it is. A
// false result means that the test should skip, not fail.
bool TTestCandEdit::UseDialect(TSqlDialectKind kind)
{
    if (kind == TSqlDialectKind::skSQLite) {
        return true;
    }
    if (!TestSupport::PostgresServer()) {
        return false;
    }
    // Emptied first because make_unique would otherwise build the new fixture while the old one
    // still exists, and the two would be alive together.
    FFixture.reset();
    FFixture = std::make_unique<TCandidateWindowFixture>(kind);
    Fill();
    return true;
}

void TTestCandEdit::Fill()
{
    // The values pick the state of the boxes: '(not used)' marks the examination day as unused, so
    // its box opens unticked, while centre 'North' and start station 2 open ticked. The examiner
    // below has -1, the mark of an unused station.
    FFixture->Exec(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, centre, examday, session, "
                                  "circuit, startstn, printed) VALUES (5, 1, 'A1', 'Ann', 'North', '(not used)', 'AM', "
                                  "'Red', 2, 0)"));
    FFixture->Exec(QStringLiteral("INSERT INTO examiners (examno, candref, candno, candname, centre, examday, session, "
                                  "circuit, startstn) VALUES (5, 1, 'E1', 'Dr Lee', 'North', '(not used)', 'AM', "
                                  "'Red', -1)"));
    // One row for each station, numbered 1 to 3; these are what the start station list offers.
    for (int station = 1; station <= 3; ++station) {
        FFixture->Exec(QStringLiteral("INSERT INTO osce (examno, qnnumber, version, language) VALUES (5, ?, -1, 0)"),
                       {station});
    }
}

void TTestCandEdit::cleanup()
{
    // The order matters: the dialog was given plain pointers to the candidate and the exam, and
    // the candidate was loaded from a table of the fixture, so each goes before what it relies on.
    // The extra fields are left to the next init, which replaces them when no candidate uses them
    // any more.
    FDialog.reset();
    FCandidate.reset();
    FExam.reset();
    FFixture.reset();
}

void TTestCandEdit::Open(bool examiners, bool readOnly)
{
    TtwExamTable& table = examiners ? FFixture->CandData().dsExaminer() : FFixture->CandData().dsCand();
    // A table already open is left alone, because opening it again could lose the row a test has
    // located or the new row that CreateNew has begun.
    if (!table.Active()) {
        table.Open();
    }
    // Only without a candidate is the table's current row loaded, so a test that wants a certain
    // row must be on it before the first Open.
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
    // A failed QVERIFY here returns from Open alone; the calling test is marked as failed but runs
    // on to its next statement.
    QVERIFY(QTest::qWaitForWindowExposed(FDialog.get()));
}

void TTestCandEdit::OpenNew(TtwExamTable& table, bool examiners)
{
    FCandidate = std::make_unique<TCandidate>(examiners ? nullptr : FFields.get());
    // The new person is made before Open is called, so that Open finds a candidate and does not
    // load the table's current row instead.
    FCandidate->CreateNew(&table, TCandidateWindowFixture::ExamNo);
    Open(examiners);
    for (const char* name : {"cbName", "cbCentre", "cbExamDay", "cbSession", "cbCircuit", "cbStartStation"}) {
        // A click toggles, so only ticked boxes are clicked. With these fields marked as unused,
        // the number is all a test has to type before OK can accept the person.
        if (Find<QCheckBox>(name)->isChecked()) {
            Find<QCheckBox>(name)->click();
        }
    }
}

void TTestCandEdit::ClickOK()
{
    // Goes through the real button, so the dialog's own checks run. If they raise a message, its
    // answer must already be queued by SetNextAnswers.
    QTest::mouseClick(FDialog->findChild<TfraButtons*>()->btnOK, Qt::LeftButton);
}

QString TTestCandEdit::Stored(const QString& column, const QString& table)
{
    // Always reads reference 1 of examination 5, the person from Fill, and asks the database
    // rather than the open table. A null column comes back as an empty string. The column and
    // table names are put into the SQL as they are, so pass fixed names only.
    return FFixture->Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE examno = 5 AND candref = 1").arg(column, table))
        .toString();
}

void TTestCandEdit::usedBoxWritesAtOnceAndTickingAgainEmptiesAndFocuses()
{
    Open(false);
    auto* box = Find<QCheckBox>("cbCentre");
    auto* edit = Find<QLineEdit>("edCentre");
    QVERIFY(box->isChecked());
    QVERIFY(!Find<QCheckBox>("cbExamDay")->isChecked());
    QVERIFY(!Find<QLineEdit>("edExamDay")->isEnabled());
    // Unticking writes the mark to the table's field at once, before OK: centre goes from 'North'
    // to '(not used)'. Ticking again does not bring 'North' back but leaves the field null and the
    // edit empty.
    box->click();
    QCOMPARE(FFixture->CandData().dsCand().FieldByName(QStringLiteral("centre")).AsString(),
             QStringLiteral("(not used)"));
    QCOMPARE(edit->text(), QStringLiteral("(not used)"));
    QVERIFY(!edit->isEnabled());
    box->click();
    QVERIFY(FFixture->CandData().dsCand().FieldByName(QStringLiteral("centre")).IsNull());
    QCOMPARE(edit->text(), QString());
    QVERIFY(edit->isEnabled());
    // Retried for a while, since the focus may arrive only after events have been processed.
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
    // The field is emptied directly too, so that the number is missing in the row as well as in
    // the box.
    FFixture->CandData().dsCand().FieldByName(QStringLiteral("candno")).SetAsString(QString());
    // Unused, the start station shows nothing; used again with no station chosen, it says it is required.
    Find<QCheckBox>("cbStartStation")->click();
    QCOMPARE(Find<QComboBox>("cmbStartStation")->placeholderText(), QString());
    // Ticked again, the start station does not return to 2: index -1 means that no station is
    // chosen, which is what makes it count as missing below.
    Find<QCheckBox>("cbStartStation")->click();
    QCOMPARE(Find<QComboBox>("cmbStartStation")->currentIndex(), -1);
    QCOMPARE(Find<QComboBox>("cmbStartStation")->placeholderText(), QStringLiteral("(required)"));
    QCOMPARE(Find<QLineEdit>("edNo")->placeholderText(), QStringLiteral("(required)"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    ClickOK();
    QCOMPARE(TMessageBox::ShownCount(), 1);
    // One message names all that is missing, in the order of the fields, instead of one message
    // for each. The focus then goes to the first of them, the number, and the stored row still has
    // 'A1' because nothing was posted.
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
    // Column 0 holds the field's name and column 1 its value. '12a' begins with digits, so the
    // case also shows that a number followed by text is refused as a whole.
    grid->item(1, 1)->setText(QStringLiteral("12a"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    ClickOK();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid number: 12a"));
    QVERIFY(FDialog->isVisible());
    // Empty because the refusal comes before anything is stored; the other fields of the row are
    // not saved without the bad one.
    QCOMPARE(Stored(QStringLiteral("extrafields")), QString());

    grid->item(1, 1)->setText(QStringLiteral("12"));
    grid->item(0, 1)->setText(QStringLiteral("F"));
    ClickOK();
    QVERIFY(!FDialog->isVisible());
    // The fields are stored in one column as name=value pairs. Looking for each pair alone keeps
    // the test free of their order and of what separates them.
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
    // The index is one less than the station: station 2 from Fill is at index 1, and index 2,
    // chosen next, is station 3.
    QCOMPARE(stations->currentText(), QStringLiteral("2"));
    stations->setCurrentIndex(2);
    // QComboBox sends activated only when a user picks an entry, not on setCurrentIndex, so the
    // signal is sent by hand to stand for that choice.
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
    // The last two columns say whether the reference panel and the extra fields group should be
    // visible; an examiner's dialog shows neither.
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
    // The suffix differs between the two kinds of person, so whatever is kept under it for
    // examiners stays apart from that for candidates.
    QCOMPARE(FDialog->GetHashSuffix(nullptr), examiners ? QStringLiteral("EDITExaminers") : QStringLiteral("EDIT"));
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
    // The table must stay in browse state both after opening and after OK: a read-only dialog may
    // not even begin an edit, although it shows the person's values. It also marks nothing as
    // required, since nothing can be filled in.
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
    // Called after Open, so the title and the suffix have to follow the change on a dialog that is
    // already shown.
    FDialog->SetNewCandidate(true);
    QCOMPARE(FDialog->windowTitle(), QStringLiteral("New Candidate"));
    QCOMPARE(FDialog->GetHashSuffix(nullptr), QStringLiteral("NEW"));
    // Reference 1 is taken by the person from Fill, so the new one is given 2.
    QCOMPARE(Find<QLineEdit>("edRef")->text(), QStringLiteral("2"));
    QTest::keyClicks(Find<QLineEdit>("edNo"), QStringLiteral("B2"));
    // Rejecting has to drop the row CreateNew began, even with a number typed in it. The table's
    // own count and the count by SQL are both checked, since a row left in only one of them would
    // be missed by the other.
    FDialog->reject();
    QCOMPARE(table.State(), dsBrowse);
    QCOMPARE(table.RecordCount(), 1);
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM cands")).toInt(), 1);
}

void TTestCandEdit::aNumberOnFileIsRefused_data()
{
    AddDialectAndPersonRows();
}

// A sheet carries only the number, so a second row with a number on file in the examination would leave the marks
// of two people under one: the editor refuses it, as an import does, for an edited row and a new one, and keeps the
// dialog open. Numbers differing only in case are one number; another examination's numbers do not count.
void TTestCandEdit::aNumberOnFileIsRefused()
{
    QFETCH(TSqlDialectKind, kind);
    QFETCH(bool, examiners);
    if (!UseDialect(kind)) {
        QSKIP("No PostgreSQL test server");
    }
    const QString tableName = examiners ? QStringLiteral("examiners") : QStringLiteral("cands");
    const QString label = examiners ? QStringLiteral("Examiner") : QStringLiteral("Candidate");
    const QString insert =
        QStringLiteral("INSERT INTO %1 (examno, candref, candno, candname, printed) VALUES (?, ?, ?, ?, 0)")
            .arg(tableName);
    FFixture->Exec(insert, {TCandidateWindowFixture::ExamNo, 2, QStringLiteral("B2"), QStringLiteral("Bob")});
    // The same number in examination 6 would block 'C3' below if the check did not keep to one
    // examination. Its reference is 1 as well, which does no harm because Stored asks for
    // examination 5.
    FFixture->Exec(insert, {6, 1, QStringLiteral("C3"), QStringLiteral("Elsewhere")});
    TtwExamTable& table = examiners ? FFixture->CandData().dsExaminer() : FFixture->CandData().dsCand();
    table.Open();
    // Open loads the current row, so the table must stand on the person from Fill and not on Bob.
    QVERIFY(table.Locate(QStringLiteral("candref"), 1));
    const QString own = Stored(QStringLiteral("candno"), tableName);
    Open(examiners);
    // Into the number box of the dialog open now.
    const auto type = [this](const QString& text) {
        auto* number = Find<QLineEdit>("edNo");
        // Selecting all first makes the typed text replace the old number instead of being added
        // to it.
        number->selectAll();
        QTest::keyClicks(number, text);
    };
    // 'b2' against the stored 'B2' tests that case is ignored; the message repeats the number as
    // typed, not as stored.
    type(QStringLiteral("b2"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    ClickOK();
    QCOMPARE(TMessageBox::LastText(), label + QStringLiteral(" b2 - ") + label + QStringLiteral(" already on file"));
    QVERIFY(FDialog->isVisible());
    QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>("edNo"));
    QCOMPARE(Stored(QStringLiteral("candno"), tableName), own);
    // The row's own number, and one used only in another examination, pass.
    type(own);
    ClickOK();
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    Open(examiners);
    type(QStringLiteral("C3"));
    ClickOK();
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    QCOMPARE(Stored(QStringLiteral("candno"), tableName), QStringLiteral("C3"));

    // A new row.
    OpenNew(table, examiners);
    type(QStringLiteral("B2"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    ClickOK();
    QCOMPARE(TMessageBox::LastText(), label + QStringLiteral(" B2 - ") + label + QStringLiteral(" already on file"));
    QVERIFY(FDialog->isVisible());
    type(QStringLiteral("D4"));
    ClickOK();
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    // Three rows: the first person, now 'C3', Bob with 'B2', and the new one with 'D4'. The
    // refused attempt with 'B2' must not have left a row of its own.
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE examno = 5").arg(tableName)).toInt(), 3);
    QCOMPARE(FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE candno = 'B2'").arg(tableName)).toInt(), 1);
}

void TTestCandEdit::numbersAreOneByTheNumberRule_data()
{
    AddDialectAndPersonRows();
}

// A new person's number is refused when it holds an invisible character, or when the number rule finds it on file
// in the examination (blanks around either number, case, composed and combining accents, fullwidth digits do not
// tell numbers apart), with the import's wording; one zeros apart from a number on file is stored only when the user
// says so (No the default); otherwise it is stored without the blanks around it, in normal form C. Each case of the
// table in turn, on one database.
void TTestCandEdit::numbersAreOneByTheNumberRule()
{
    QFETCH(TSqlDialectKind, kind);
    QFETCH(bool, examiners);
    if (!UseDialect(kind)) {
        QSKIP("No PostgreSQL test server");
    }
    const QString tableName = examiners ? QStringLiteral("examiners") : QStringLiteral("cands");
    const QString label = examiners ? QStringLiteral("Examiner") : QStringLiteral("Candidate");
    TtwExamTable& table = examiners ? FFixture->CandData().dsExaminer() : FFixture->CandData().dsCand();
    // Counts the examination's rows afresh at each call. In every case it is 2 before the new
    // person is stored, the one from Fill and the one on file, and 3 after.
    const auto rows = [&] {
        return FFixture->Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE examno = 5").arg(tableName)).toInt();
    };
    for (const TPersonNumberCase& c : PersonNumberCases) {
        // A failed check returns from the whole test, and all cases share one data row, so the
        // report alone would not tell which case it was. The guard runs on that return too and
        // prints the case's name.
        const auto name = qScopeGuard([&c] {
            if (QTest::currentTestFailed()) {
                qWarning("In the case \"%s\"", c.Name);
            }
        });
        // The last case's dialog goes first, because OpenNew replaces the candidate it points to
        // and the table under it is closed and reopened.
        FDialog.reset();
        // Removes the number on file and the new person of the case before; only reference 1
        // stays, so each case starts from the same rows.
        FFixture->Exec(QStringLiteral("DELETE FROM %1 WHERE candref > 1").arg(tableName));
        FFixture->Exec(
            QStringLiteral("INSERT INTO %1 (examno, candref, candno, candname, printed) VALUES (5, 2, ?, 'Zoe', 0)")
                .arg(tableName),
            {c.OnFile.toString()});
        // The rows were changed by SQL behind the table's back, so it is reopened to read them.
        table.Close();
        table.Open();
        OpenNew(table, examiners);
        // Committed as an input method commits it: key clicks cannot type an accented letter.
        const QString given = c.Given.toString();
        QInputMethodEvent typed;
        typed.setCommitString(given);
        QApplication::sendEvent(Find<QLineEdit>("edNo"), &typed);
        QCOMPARE(Find<QLineEdit>("edNo")->text(), given);
        // The form expected in the database and in the messages: ' B2 ' becomes 'B2', and an e
        // followed by a combining acute accent becomes the single letter é.
        const QString stored = given.trimmed().normalized(QString::NormalizationForm_C);
        // Both kinds of refusal leave the dialog open on the number. An invisible character is
        // expected to be reported ahead of a match on file, and only the start of the text is
        // compared because the message goes on with the character's code.
        if (c.Invisible || c.Same) {
            TMessageBox::SetNextAnswers({QMessageBox::Ok});
            ClickOK();
            const QString refusal = c.Invisible ? label + QStringLiteral(" number holds an invisible character (U+")
                                                : label + u' ' + stored + QStringLiteral(" - ") + label
                                                      + QStringLiteral(" already on file");
            QVERIFY2(TMessageBox::LastText().startsWith(refusal), qPrintable(TMessageBox::LastText()));
            QVERIFY(FDialog->isVisible());
            QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>("edNo"));
            FDialog->reject();
            QCOMPARE(rows(), 2);
            continue;
        }
        // Answered No first, which must store nothing and keep the dialog open. The same dialog
        // then goes on to the OK below, where Yes stores the number.
        if (c.ZerosApart) {
            TMessageBox::SetNextAnswers({QMessageBox::No});
            ClickOK();
            QCOMPARE(TMessageBox::LastText(),
                     c.OnFile.toString() + QStringLiteral(" is on file. Store ") + stored
                         + QStringLiteral(" as another ") + label + u'?');
            QCOMPARE(TMessageBox::LastDefaultButton(), QMessageBox::No);
            QVERIFY(FDialog->isVisible());
            QCOMPARE(rows(), 2);
        }
        // The counter starts again so that it covers the last click only: one question for a
        // number zeros apart, none for any other. A queued Yes alone would not show that a
        // needless question had been asked.
        TMessageBox::ResetCounters();
        TMessageBox::SetNextAnswers({QMessageBox::Yes});
        ClickOK();
        QCOMPARE(TMessageBox::ShownCount(), c.ZerosApart ? 1 : 0);
        QCOMPARE(FDialog->result(), int(QDialog::Accepted));
        QCOMPARE(rows(), 3);
        // The new person has reference 3, following 2 for the one on file.
        QCOMPARE(
            FFixture->Scalar(QStringLiteral("SELECT candno FROM %1 WHERE examno = 5 AND candref = 3").arg(tableName))
                .toString(),
            stored);
    }
}

// An edit that keeps a number zeros apart from another on file is not asked about again; a changed number is.
void TTestCandEdit::anEditKeepingANumberZerosApartAsksNothing()
{
    // Inserted before Open opens the table. The numbers '7' and '0007' differ only in their zeros,
    // and OK after a change of name alone must not ask about them.
    FFixture->Exec(QStringLiteral("INSERT INTO cands (examno, candref, candno, candname, printed) "
                                  "VALUES (5, 2, '0007', 'Zoe', 0)"));
    FFixture->Exec(QStringLiteral("UPDATE cands SET candno = '7' WHERE candref = 1"));
    Open(false);
    Find<QLineEdit>("edName")->selectAll();
    QTest::keyClicks(Find<QLineEdit>("edName"), QStringLiteral("Anna"));
    ClickOK();
    QCOMPARE(TMessageBox::ShownCount(), 0);
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    QCOMPARE(Stored(QStringLiteral("candname")), QStringLiteral("Anna"));

    Open(false);
    Find<QLineEdit>("edNo")->selectAll();
    // '07' is a change from the row's own '7', though the two are also only zeros apart, so the
    // question comes up. It names '0007', the other person's number, and not the row's own. After
    // No the stored number is still '7'.
    QTest::keyClicks(Find<QLineEdit>("edNo"), QStringLiteral("07"));
    TMessageBox::SetNextAnswers({QMessageBox::No});
    ClickOK();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("0007 is on file. Store 07 as another Candidate?"));
    QVERIFY(FDialog->isVisible());
    QCOMPARE(Stored(QStringLiteral("candno")), QStringLiteral("7"));
}

// A row an older version stored with blanks around its number is stored without them once edited.
void TTestCandEdit::aNumberStoredWithBlanksIsStoredWithoutThem()
{
    FFixture->Exec(QStringLiteral("UPDATE cands SET candno = ' A1 ' WHERE candref = 1"));
    Open(false);
    // The box shows the number just as stored, blanks included; they go only when OK stores the
    // row, even though nothing was typed.
    QCOMPARE(Find<QLineEdit>("edNo")->text(), QStringLiteral(" A1 "));
    ClickOK();
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    QCOMPARE(Stored(QStringLiteral("candno")), QStringLiteral("A1"));
}

void TTestCandEdit::keysAloneFillEveryField_data()
{
    QTest::addColumn<bool>("examiners");
    QTest::addRow("candidate") << false;
    QTest::addRow("examiner") << true;
}

// A new person typed the way people type, field after field with Tab between: Tab goes from each field to the next
// (a space never lands on the box that says whether a field is used), and the boxes follow the fields.
void TTestCandEdit::keysAloneFillEveryField()
{
    QFETCH(bool, examiners);
    const QString tableName = examiners ? QStringLiteral("examiners") : QStringLiteral("cands");
    // The last person uses every field, so that the new one does too.
    FFixture->Exec(QStringLiteral("UPDATE %1 SET examday = '1 May', startstn = 2").arg(tableName));
    TtwExamTable& table = examiners ? FFixture->CandData().dsExaminer() : FFixture->CandData().dsCand();
    table.Open();
    // Made here rather than by OpenNew, which would untick the boxes and so disable the fields
    // that the keys are meant to reach.
    FCandidate = std::make_unique<TCandidate>(examiners ? nullptr : FFields.get());
    FCandidate->CreateNew(&table, TCandidateWindowFixture::ExamNo);
    Open(examiners);
    // Only an active window has a focus widget, and every key below is sent to whatever has the
    // focus.
    QVERIFY(QTest::qWaitForWindowActive(FDialog.get()));
    QTRY_COMPARE(QApplication::focusWidget(), Find<QWidget>("edNo"));
    // Matched by index with the field names below and with the columns of the SELECT further down,
    // so a change of the tab order means changing all three. '0042' also shows that leading zeros
    // are kept.
    const QStringList typed {QStringLiteral("0042"),
                             QStringLiteral("Anna Berg"),
                             QStringLiteral("North Campus"),
                             QStringLiteral("AM 2"),
                             QStringLiteral("Red Room"),
                             QStringLiteral("3"),
                             QStringLiteral("12 May 2026")};
    const char* const fields[] = {
        "edNo", "edName", "edCentre", "edSession", "edCircuit", "cmbStartStation", "edExamDay"};
    for (int i = 0; i < typed.size(); ++i) {
        QCOMPARE(QApplication::focusWidget(), Find<QWidget>(fields[i]));
        QTest::keyClicks(QApplication::focusWidget(), typed.at(i));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Then the extra fields' values, then each box in the fields' order.
    if (!examiners) {
        auto* grid = Find<QTableWidget>("sgExtraFields");
        QCOMPARE(QApplication::focusWidget(), grid);
        // Tab moves from Gender's value to Year's and then out of the grid. The keys go to the
        // focus widget and not to the grid, because a cell's editor may have the focus while it is
        // typed in.
        for (const QString& value : {QStringLiteral("F"), QStringLiteral("2026")}) {
            QTest::keyClicks(QApplication::focusWidget(), value);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("F"));
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("2026"));
    }
    QStringList boxes;
    // Collects the boxes until Tab lands on something else; with no focus widget the cast gives
    // null and the loop ends too. The names are then compared in order, so a box that is skipped
    // or out of place shows up.
    for (QWidget* w = QApplication::focusWidget(); qobject_cast<QCheckBox*>(w) != nullptr;
         w = QApplication::focusWidget()) {
        boxes << w->objectName();
        QTest::keyClick(w, Qt::Key_Tab);
    }
    QStringList expected {QStringLiteral("cbName"),
                          QStringLiteral("cbCentre"),
                          QStringLiteral("cbSession"),
                          QStringLiteral("cbCircuit"),
                          QStringLiteral("cbStartStation"),
                          QStringLiteral("cbExamDay")};
    if (!examiners) {
        expected << QStringLiteral("cbPrinted");
    }
    QCOMPARE(boxes, expected);
    QCOMPARE(QApplication::focusWidget(), FDialog->findChild<TfraButtons*>()->btnOK);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    const QString sql =
        QStringLiteral("SELECT candno, candname, centre, session, circuit, startstn, examday FROM %1 WHERE examno = 5 "
                       "AND candref = 2")
            .arg(tableName);
    // The new person is reference 2, after the one from Fill. Each value is compared as text, so
    // the station number reads back as '3', just as it was typed.
    QSqlQuery query(FFixture->Db());
    QVERIFY(query.exec(sql) && query.next());
    for (int i = 0; i < typed.size(); ++i) {
        QCOMPARE(query.value(i).toString(), typed.at(i));
    }
    if (!examiners) {
        const QString extra =
            FFixture->Scalar(QStringLiteral("SELECT extrafields FROM cands WHERE examno = 5 AND candref = 2"))
                .toString();
        QVERIFY2(extra.contains(QStringLiteral("Gender=F")) && extra.contains(QStringLiteral("Year=2026")),
                 qPrintable(extra));
    }
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included here, after the class.
VT_QTEST_MAIN(TTestCandEdit)
#include "TestCandEdit.moc"
