/*
 * Tests the field dialog and the candidates dialog over the fixture's three candidates. init
 * replaces the candidate picker by a scripted one: when a dialog asks for a pick, it notes the
 * filter it was handed, puts the next one from FPickFilters on the shared table and hands it back.
 * The tests then compare grids, labels, stored settings and the filter left on the table. Because
 * dialog and picker work on the same FCands, a dialog has to put the table back as it found it.
 */
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "platform/sql/SqlExec.h"
#include "data/DatasetRoutines.h"
#include "data/SqlUtilities.h"
#include "data/twTable.h"
#include "model/ClientDef.h"
#include "model/ExtraFields.h"
#include "model/Globals.h"
#include "model/MainWindowPort.h"
#include "model/OSCE.h"
#include "reporting/ui/frmSelectCands.h"
#include "reporting/ui/frmSelectField.h"
#include "tests/reporting/ui/CandidateTableFixture.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

// The dialogs of the comparative reports: the field to group by, and the candidates reported on and compared with.
class TTestComparisonDialogs : public QObject, protected TCandidateTableFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selectFieldOffersTheFieldsMarkedForAnalysis();
    void selectCandsShowsBothGroupsAndRestoresTheTableFilter_data();
    void selectCandsShowsBothGroupsAndRestoresTheTableFilter();
    void selectCandsStoresTheDomainOptionsOnOkOnly();

private:
    std::unique_ptr<TfrmSelectCands> Dialog(bool domain);
    template <typename T> static T* Child(const QWidget& dialog, const char* name);
    static QStringList Numbers(const QTableWidget& grid);

    // The filters the candidate picker puts on the table in turn, and those it was started from.
    QStringList FPickFilters;
    QStringList FPicksStarted;
    // Built with the test object, before init has made any globals, and kept through all tests, so
    // fields added to it by one test stay there for the later ones.
    TOSCE FOSCE {nullptr};
};

void TTestComparisonDialogs::init()
{
    // Has to come before the picker is assigned, since it replaces FWindow by a new object and
    // would drop the handler.
    MakeCandidateTable();
    FPickFilters.clear();
    FPicksStarted.clear();
    // The candidate list as a picker: the next filter is left on the table, and the order is by name.
    FWindow.Pick = [this](TCandidatePick& pick) {
        FPicksStarted << pick.Filter;
        // takeFirst needs a list that is not empty, so a test must queue one filter for each pick
        // it triggers.
        const QString filter = FPickFilters.takeFirst();
        FCands->SetFilter(filter);
        // An empty filter stands for all candidates, so filtering is switched off rather than left
        // on with no condition.
        FCands->SetFiltered(!filter.isEmpty());
        pick.Filter = filter;
        pick.SortOrder = cstName;
        return true;
    };
    // Registered by address once the handler is in place; CloseCandidateTable unregisters it
    // before the next test.
    SetMainWindowPort(&FWindow);
}

void TTestComparisonDialogs::cleanup()
{
    CloseCandidateTable();
}

template <typename T> T* TTestComparisonDialogs::Child(const QWidget& dialog, const char* name)
{
    auto* child = dialog.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        // Ends the run at once, so callers need no null check.
        qFatal("no child %s", name);
    }
    return child;
}

QStringList TTestComparisonDialogs::Numbers(const QTableWidget& grid)
{
    QStringList numbers;
    for (int row = 0; row < grid.rowCount(); ++row) {
        // A cell without an item counts as empty text instead of being skipped, so a grid with one
        // blank row gives a list of one empty string, not an empty list.
        numbers << (grid.item(row, 0) != nullptr ? grid.item(row, 0)->text() : QString());
    }
    return numbers;
}

std::unique_ptr<TfrmSelectCands> TTestComparisonDialogs::Dialog(bool domain)
{
    // The dialog is given plain pointers to FOSCE and FCands, so it must be gone before cleanup
    // releases the table; the tests keep it in a local variable for that. Everything is set before
    // the caller shows it.
    auto dialog = std::make_unique<TfrmSelectCands>();
    dialog->SetOSCE(&FOSCE);
    dialog->SetCandidateTable(FCands.get());
    dialog->SetShowDomainOptions(domain);
    dialog->SetShowName(true);
    return dialog;
}

void TTestComparisonDialogs::selectFieldOffersTheFieldsMarkedForAnalysis()
{
    TExtraFields& fields = FOSCE.fClientDef->ExtraFields();
    // The unmarked field comes first, so leaving it out shifts the others: of three fields two are
    // offered, Cohort at index 0 and Centre at index 1.
    for (const auto& [name, analysis] : {std::pair {"Room", false}, {"Cohort", true}, {"Centre", true}}) {
        TExtraField& field = fields.AddField(QString::fromLatin1(name));
        // Differs from the name, so the checks can tell that the list and Field() give the
        // description.
        field.fDescription = QString::fromLatin1(name) + QStringLiteral(" of study");
        field.fAnalysis = analysis;
    }
    TfrmSelectField dialog;
    dialog.SetOSCE(&FOSCE);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Report"));
    auto* choice = Child<QComboBox>(dialog, "cbxField");
    QCOMPARE(choice->count(), 2);
    QCOMPARE(choice->itemText(0), QStringLiteral("Cohort of study"));
    QCOMPARE(choice->itemText(1), QStringLiteral("Centre of study"));
    QCOMPARE(choice->currentIndex(), 0);
    QVERIFY(!Child<QGroupBox>(dialog, "rgpGraphs")->isVisible());
    QVERIFY(Child<QRadioButton>(dialog, "rbTables")->isChecked());
    choice->setCurrentIndex(1);
    Child<QDialogButtonBox>(dialog, "btnButtons")->button(QDialogButtonBox::Cancel)->click();
    // Index 1 was chosen before Cancel, but Field() must stay empty.
    QCOMPARE(dialog.Field(), QString());

    dialog.show();
    // Showing the dialog again starts from the first field, not from the cancelled choice.
    QCOMPARE(choice->currentIndex(), 0);
    choice->setCurrentIndex(1);
    Child<QRadioButton>(dialog, "rbGraphs")->setChecked(true);
    Child<QDialogButtonBox>(dialog, "btnButtons")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Field(), QStringLiteral("Centre of study"));
    QCOMPARE(dialog.Layout(), 1);
}

void TTestComparisonDialogs::selectCandsShowsBothGroupsAndRestoresTheTableFilter_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addRow("ok") << true;
    QTest::addRow("cancel") << false;
}

void TTestComparisonDialogs::selectCandsShowsBothGroupsAndRestoresTheTableFilter()
{
    QFETCH(bool, ok);
    FCands->Open();
    // Plays the part of the user's own filter, which leaves N1 and N3. It has to be on the table
    // before the dialog is shown, as the dialog starts from it and must restore it at the end.
    FCands->SetFilter(QStringLiteral("candno<>'N2'"));
    FCands->SetFiltered(true);
    const auto dialog = Dialog(false);
    dialog->show();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Select Candidates for Report"));
    QCOMPARE(Child<QLabel>(*dialog, "lblReport")->text(), QStringLiteral("Report on these Students"));
    QCOMPARE(Child<QCheckBox>(*dialog, "chkCompare")->text(), QStringLiteral("Compare with the same set of Students"));
    QCOMPARE(Child<QCheckBox>(*dialog, "chkShowNames")->text(), QStringLiteral("Show Student Names"));
    QVERIFY(Child<QCheckBox>(*dialog, "chkShowNames")->isChecked());
    QVERIFY(!Child<QWidget>(*dialog, "pnlDomainOptions")->isVisible());
    // Both grids start from the table's own filter; the comparison follows the report while the box is ticked.
    auto* report = Child<QTableWidget>(*dialog, "sgdReport");
    auto* compare = Child<QTableWidget>(*dialog, "sgdCompare");
    QCOMPARE(Numbers(*report), (QStringList {QStringLiteral("N1"), QStringLiteral("N3")}));
    QCOMPARE(Child<QLabel>(*dialog, "lblReportFilter")->text(), QStringLiteral("2 filtered records"));
    QVERIFY(!Child<QPushButton>(*dialog, "btnCompare")->isEnabled());

    // One filter for each of the three picks below, in order: btnReport gets N1, btnCompare gets
    // N9, which matches no candidate, and the double click gets the empty filter, so all three
    // candidates.
    FPickFilters = {QStringLiteral("candno='N1'"), QStringLiteral("candno='N9'"), QString()};
    Child<QPushButton>(*dialog, "btnReport")->click();
    QCOMPARE(FPicksStarted, QStringList {QStringLiteral("candno<>'N2'")});
    QCOMPARE(Numbers(*report), QStringList {QStringLiteral("N1")});
    // The comparison box is still ticked, so the pick for the report fills both grids.
    QCOMPARE(Numbers(*compare), QStringList {QStringLiteral("N1")});
    QCOMPARE(dialog->SortOrder(), cstName);

    // A comparison group of its own; an empty one keeps one empty row.
    Child<QCheckBox>(*dialog, "chkCompare")->click();
    QVERIFY(Child<QPushButton>(*dialog, "btnCompare")->isEnabled());
    Child<QPushButton>(*dialog, "btnCompare")->click();
    QCOMPARE(Numbers(*compare), QStringList {QString()});
    QCOMPARE(Child<QLabel>(*dialog, "lblCompareFilter")->text(), QStringLiteral("0 filtered records"));
    // Sent directly in place of a mouse double click; it starts a pick just as the button does,
    // even on the blank row.
    emit compare->cellDoubleClicked(0, 0);
    QCOMPARE(Numbers(*compare), (QStringList {QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3")}));
    // Without a filter the caption says records, not filtered records.
    QCOMPARE(Child<QLabel>(*dialog, "lblCompareFilter")->text(), QStringLiteral("3 records"));

    Child<QCheckBox>(*dialog, "chkShowNames")->setChecked(false);
    // Both data rows run the same steps up to here and differ only in the button that closes the
    // dialog.
    Child<QDialogButtonBox>(*dialog, "btnButtons")
        ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
        ->click();
    if (ok) {
        QCOMPARE(dialog->ReportFilter(), QStringLiteral("candno='N1'"));
        // The last pick for the comparison was the empty filter, so it replaces the earlier one
        // for N9.
        QCOMPARE(dialog->CompareFilter(), QString());
        QVERIFY(!dialog->ShowName());
    } else {
        // Dialog() set the names to be shown, and unticking the box must not count after Cancel.
        QVERIFY(dialog->ShowName());
    }
    // The user's filter is back on the table.
    QVERIFY(FCands->Filtered());
    // The last pick had switched filtering off, so this cannot be a leftover. The dialog object
    // still exists here, so the filter comes back on closing, not on destruction.
    QCOMPARE(FCands->Filter(), QStringLiteral("candno<>'N2'"));
    QCOMPARE(FCands->RecordCount(), 2);
    QCOMPARE(FWindow.Statuses.last(), QStringLiteral("2 filtered records shown"));
}

void TTestComparisonDialogs::selectCandsStoresTheDomainOptionsOnOkOnly()
{
    TExamSettings& settings = FGlobals->ExamSettings();
    // Only two options are set here; the other two keep the values of the fresh globals, and the
    // Cancel round expects new page off and maximum mark on.
    settings.ReportDomainSplitByStation = false;
    settings.ReportDomainShowPerformance = false;
    // Cancel has to run first: it leaves the settings alone, so the second dialog starts from the
    // same state. After an OK the split box would already be ticked and the checks below would
    // fail.
    for (const bool ok : {false, true}) {
        const auto dialog = Dialog(true);
        dialog->show();
        QVERIFY(Child<QWidget>(*dialog, "pnlDomainOptions")->isVisible());
        auto* split = Child<QCheckBox>(*dialog, "cbDomainSplitByStation");
        auto* newPage = Child<QCheckBox>(*dialog, "cbDomainSplitNewPage");
        QVERIFY(!split->isChecked());
        QVERIFY(!newPage->isEnabled());
        // A click, as by the user, ticks the box and thereby frees the new page option, which
        // depends on the split.
        split->click();
        QVERIFY(newPage->isEnabled());
        newPage->setChecked(true);
        Child<QCheckBox>(*dialog, "cbDomainShowPerformance")->setChecked(true);
        Child<QCheckBox>(*dialog, "cbDomainShowMax")->setChecked(false);
        Child<QDialogButtonBox>(*dialog, "btnButtons")
            ->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
            ->click();
        QCOMPARE(settings.ReportDomainSplitByStation, ok);
        QCOMPARE(settings.ReportDomainSplitNewPage, ok);
        QCOMPARE(settings.ReportDomainShowPerformance, ok);
        // Reversed because this box is unticked, not ticked: OK stores false, while Cancel keeps
        // true.
        QCOMPARE(settings.ReportDomainShowMaxMark, !ok);
    }
    // An unfiltered table stays unfiltered.
    QVERIFY(!FCands->Filtered());
}

// The moc output follows because the Q_OBJECT class is declared in this source file.
VT_QTEST_MAIN(TTestComparisonDialogs)
#include "TestComparisonDialogs.moc"
