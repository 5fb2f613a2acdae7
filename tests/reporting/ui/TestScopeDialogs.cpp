/*
 * Runs three modal report dialogs against an in-memory examination and checks what they show and
 * what they answer. Before each test function, and before each data row, Qt Test calls init(),
 * which builds a session, an examination and six stations of differing styles; cleanup() takes
 * them down again afterwards. The tests fill a dialog's public fields or setters, show it, work
 * its child widgets by object name, then call accept() or reject() and read the same fields back.
 * Labels in the session must be set before a dialog is shown, as the captions are checked against
 * them.
 */
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/ui/frmSelectExaminer.h"
#include "reporting/ui/frmSelectStation.h"
#include "reporting/ui/frmSortOrder.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"

// The dialogs that limit a report to one station or examiner, and the station scores report's options as far as
// they hold without a database.
class TTestScopeDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stationPickerOffersTheScoredStationsUnderTheLabels();
    void stationPickerAnswersAllOrTheChosenStationAndTheTitle_data();
    void stationPickerAnswersAllOrTheChosenStationAndTheTitle();
    void stationPickerWithoutScoredStationsOffersAllOnly();
    void examinerChoiceCaptionsAndAnswer();
    void sortOrderOffersStatisticsOnlyForTheScoreStyle();

private:
    void AddStation(int number, TOSCEStnStyle style);
    template <typename T> static T* Child(const QWidget& dialog, const char* name);

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TGlobals> FGlobals;
    std::unique_ptr<TOSCE> FOSCE;
    // FOwned keeps the stations alive; FStations holds the same stations in the same order as
    // plain pointers, the form the picker's list takes. An index into FStations equals the station
    // number, because init() adds 0 to 5 in order.
    std::vector<std::unique_ptr<TOSCEStation>> FOwned;
    std::vector<TOSCEStation*> FStations;
};

void TTestScopeDialogs::init()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    FGlobals = std::make_unique<TGlobals>();
    FGlobals->ExamSettings().StationLabel = QStringLiteral("Case");
    FOSCE = std::make_unique<TOSCE>(FGlobals.get());
    AddStation(0, ossHeader);
    AddStation(1, ossInteractive);
    AddStation(2, ossRest);
    AddStation(3, ossWritten);
    AddStation(4, ossRolePlay);
    AddStation(5, ossPrep);
}

// Goes backwards through init(): the pointers go before the stations they point to, the stations
// before the examination they were built on, and that before its session.
void TTestScopeDialogs::cleanup()
{
    FStations.clear();
    FOwned.clear();
    FOSCE.reset();
    FGlobals.reset();
    FHome.reset();
}

void TTestScopeDialogs::AddStation(int number, TOSCEStnStyle style)
{
    auto station = std::make_unique<TOSCEStation>(FOSCE.get());
    station->Header().fNumber = number;
    station->SetTitle(QStringLiteral("Title %1").arg(number));
    station->StationDetail().fShortTitle = QStringLiteral("C%1").arg(number);
    station->StationDetail().fStnStyle = style;
    FStations.push_back(station.get());
    FOwned.push_back(std::move(station));
}

// The lookup goes by object name and widget class together, and findChild gives null when either
// does not match. The callers use the result at once, so a widget renamed or changed to another
// class in a dialog needs the same change here.
template <typename T> T* TTestScopeDialogs::Child(const QWidget& dialog, const char* name)
{
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

void TTestScopeDialogs::stationPickerOffersTheScoredStationsUnderTheLabels()
{
    TfrmSelectStation dialog;
    dialog.fTitle = QStringLiteral("Scan Case Sheets");
    dialog.fStationList = FStations;
    // The option is a station number, not a list position: 3 must select "C3 - Title 3", which is
    // the second entry.
    dialog.fOption = 3;
    dialog.show();

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Scan Case Sheets"));
    QCOMPARE(Child<QGroupBox>(dialog, "gbStations")->title(), QStringLiteral("Scan Case Sheets for "));
    QCOMPARE(Child<QRadioButton>(dialog, "rbAll")->text(), QStringLiteral("All Cases"));
    QCOMPARE(Child<QRadioButton>(dialog, "rbSingle")->text(), QStringLiteral("Single Case"));
    // ShowTitle was not set, so the title group stays hidden. isVisible() is true only once the
    // dialog itself is shown, hence the show() before these checks.
    QVERIFY(!Child<QGroupBox>(dialog, "gbTitle")->isVisible());
    auto* list = Child<QComboBox>(dialog, "cbxStation");
    QStringList entries;
    for (int index = 0; index < list->count(); ++index) {
        entries << list->itemText(index);
    }
    // Of the six stations the header (0), the rest station (2) and the preparation station (5) are
    // left out, and the others keep their order.
    QCOMPARE(
        entries,
        (QStringList {QStringLiteral("C1 - Title 1"), QStringLiteral("C3 - Title 3"), QStringLiteral("C4 - Title 4")}));
    QVERIFY(Child<QRadioButton>(dialog, "rbSingle")->isChecked());
    QCOMPARE(list->currentText(), QStringLiteral("C3 - Title 3"));
    QVERIFY(list->isEnabled());
    Child<QRadioButton>(dialog, "rbAll")->setChecked(true);
    QVERIFY(!list->isEnabled());
}

void TTestScopeDialogs::stationPickerAnswersAllOrTheChosenStationAndTheTitle_data()
{
    // An entry of -1 leaves the station list as the dialog set it; an answer of -1 stands for all
    // stations.
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("title");
    // The list is moved to its first entry too, yet the answer is -1: with the all button checked
    // the list does not count.
    QTest::addRow("all stations") << 4 << false << 0 << true << -1 << QStringLiteral("Typed");
    QTest::addRow("the first entry preselected") << -1 << true << -1 << true << 1 << QStringLiteral("Typed");
    // Entry 2 is the third one offered, C4, so the answer is its number 4 and not the position 2.
    QTest::addRow("another entry") << -1 << true << 2 << true << 4 << QStringLiteral("Typed");
    QTest::addRow("cancel") << 3 << false << 0 << false << 3 << QStringLiteral("Given");
}

void TTestScopeDialogs::stationPickerAnswersAllOrTheChosenStationAndTheTitle()
{
    QFETCH(int, option);
    QFETCH(bool, single);
    QFETCH(int, entry);
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(QString, title);

    TfrmSelectStation dialog;
    dialog.fTitle = QStringLiteral("Check List");
    dialog.fStationList = FStations;
    dialog.fOption = option;
    dialog.ShowTitle = true;
    dialog.ReportTitle = QStringLiteral("Given");
    dialog.show();
    QVERIFY(Child<QGroupBox>(dialog, "gbTitle")->isVisible());
    QCOMPARE(Child<QLineEdit>(dialog, "edtTitle")->text(), QStringLiteral("Given"));
    (single ? Child<QRadioButton>(dialog, "rbSingle") : Child<QRadioButton>(dialog, "rbAll"))->setChecked(true);
    if (entry >= 0) {
        Child<QComboBox>(dialog, "cbxStation")->setCurrentIndex(entry);
    }
    // Typed before both ways out, so the cancel row shows that the text in the edit box reaches
    // ReportTitle on accept alone.
    Child<QLineEdit>(dialog, "edtTitle")->setText(QStringLiteral("Typed"));
    if (confirm) {
        dialog.accept();
    } else {
        dialog.reject();
    }
    QCOMPARE(dialog.fOption, answer);
    QCOMPARE(dialog.ReportTitle, title);
}

void TTestScopeDialogs::stationPickerWithoutScoredStationsOffersAllOnly()
{
    TfrmSelectStation dialog;
    // Just the header and the rest station, neither of which is offered. The option 0 is the
    // header's own number, and still the dialog falls back to all stations and answers -1.
    dialog.fStationList = {FStations[0], FStations[2]};
    dialog.fOption = 0;
    dialog.show();
    QVERIFY(Child<QRadioButton>(dialog, "rbAll")->isChecked());
    QVERIFY(!Child<QRadioButton>(dialog, "rbSingle")->isEnabled());
    dialog.accept();
    QCOMPARE(dialog.fOption, -1);
}

void TTestScopeDialogs::examinerChoiceCaptionsAndAnswer()
{
    // Each starting choice is tried in turn, and the opposite button is pressed, so that a dialog
    // which ignored either the given value or the button would fail in one of the two rounds.
    for (const bool current : {false, true}) {
        TfrmSelectExaminer dialog;
        dialog.fTitle = QStringLiteral("Histograms");
        dialog.fCurrent = current;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Examiners Histograms"));
        QCOMPARE(Child<QGroupBox>(dialog, "rgpExaminers")->title(), QStringLiteral("Print Histograms for "));
        QCOMPARE(Child<QRadioButton>(dialog, "rbCurrent")->isChecked(), current);
        (current ? Child<QRadioButton>(dialog, "rbAll") : Child<QRadioButton>(dialog, "rbCurrent"))->setChecked(true);
        dialog.reject();
        QCOMPARE(dialog.fCurrent, current); // Cancel keeps the choice
        // The same dialog is shown again after the cancel. The opposite button is pressed once
        // more, so the result holds whether or not showing the dialog resets the buttons.
        dialog.show();
        (current ? Child<QRadioButton>(dialog, "rbAll") : Child<QRadioButton>(dialog, "rbCurrent"))->setChecked(true);
        dialog.accept();
        QCOMPARE(dialog.fCurrent, !current);
    }
}

void TTestScopeDialogs::sortOrderOffersStatisticsOnlyForTheScoreStyle()
{
    FGlobals->ExamSettings().CandLabel = QStringLiteral("Student");
    TfrmSortOrder dialog;
    // Order and style are given before show(), and the checks below expect both to be reflected:
    // the name button is checked, and the statistics box is disabled for the grade style.
    dialog.SetSortOrder(cstName);
    dialog.SetReportStyle(rsGrade);
    dialog.show();

    QCOMPARE(Child<QRadioButton>(dialog, "rbSort1")->text(), QStringLiteral("Student Number"));
    QCOMPARE(Child<QRadioButton>(dialog, "rbSort2")->text(), QStringLiteral("Student Name"));
    QVERIFY(Child<QRadioButton>(dialog, "rbSort2")->isChecked());
    QCOMPARE(Child<QCheckBox>(dialog, "chkStationStats")->text(), QStringLiteral("Show Case Statistics"));
    QVERIFY(!Child<QCheckBox>(dialog, "chkStationStats")->isEnabled());
    QVERIFY(Child<QCheckBox>(dialog, "chkShaded")->isChecked());
    auto* details = Child<QListWidget>(dialog, "lstDetails");
    QCOMPARE(details->count(), 1);
    QCOMPARE(details->item(0)->text(), QStringLiteral("Student Number"));

    // click() also emits clicked(), as a user's press does, where setChecked() would emit just
    // toggled(). Going to style 0 and on to style 5 shows the statistics box being enabled and
    // then disabled again while the dialog is open.
    Child<QRadioButton>(dialog, "rbStyle0")->click();
    QVERIFY(Child<QCheckBox>(dialog, "chkStationStats")->isEnabled());
    Child<QRadioButton>(dialog, "rbStyle5")->click();
    QVERIFY(!Child<QCheckBox>(dialog, "chkStationStats")->isEnabled());
    Child<QRadioButton>(dialog, "rbSort0")->click();
    dialog.accept();
    QCOMPARE(dialog.SortOrder(), cstNone);
    QCOMPARE(dialog.ReportStyle(), rsExaminer);
}

// The class with Q_OBJECT is declared in this .cpp, so the moc output has to be included after it;
// without that its meta-object would be missing at link time.
VT_QTEST_MAIN(TTestScopeDialogs)
#include "TestScopeDialogs.moc"
