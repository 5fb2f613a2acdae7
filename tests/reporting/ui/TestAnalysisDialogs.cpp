/*
 * Drives the missing papers dialog through its own widgets and reads the outcome from the buttons,
 * the captions and fChoice. Qt Test calls init and cleanup around each test function, and around
 * each row of a data-driven one, so no settings carry over from one run to the next.
 */
#include <memory>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "model/Globals.h"
#include "reporting/ui/frmMissingPapers.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"

// The option dialogs of the analysis reports.
class TTestAnalysisDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void missingPapersPresetsTheFormAndCaptionsTheOrders_data();
    void missingPapersPresetsTheFormAndCaptionsTheOrders();
    void missingPapersAnswersOnOkOnly();

private:
    template <typename T> static T* Child(const QWidget& dialog, const char* name);

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TGlobals> FGlobals;
};

void TTestAnalysisDialogs::init()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    FGlobals = std::make_unique<TGlobals>();
    FGlobals->ExamSettings().CandLabel = QStringLiteral("Student");
}

void TTestAnalysisDialogs::cleanup()
{
    FGlobals.reset();
    FHome.reset();
}

template <typename T> T* TTestAnalysisDialogs::Child(const QWidget& dialog, const char* name)
{
    // Both type and object name must match, at any depth; a widget of the right name but another
    // type counts as absent.
    auto* child = dialog.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        // Ends the whole run, so callers can use the result without a null check.
        qFatal("no child %s", name);
    }
    return child;
}

void TTestAnalysisDialogs::missingPapersPresetsTheFormAndCaptionsTheOrders_data()
{
    QTest::addColumn<bool>("multipleExaminers");
    QTest::addColumn<bool>("count");
    QTest::addRow("one examiner") << false << false;
    QTest::addRow("several examiners") << true << true;
}

void TTestAnalysisDialogs::missingPapersPresetsTheFormAndCaptionsTheOrders()
{
    QFETCH(bool, multipleExaminers);
    QFETCH(bool, count);
    // Set before the dialog is built, so it finds this row's value when it presets its buttons:
    // true presets rbCount, false presets rbMissing.
    FGlobals->ExamSettings().MultipleExaminers = multipleExaminers;
    TfrmMissingPapers dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Missing Papers Report"));
    QCOMPARE(Child<QRadioButton>(dialog, "rbCount")->isChecked(), count);
    QCOMPARE(Child<QRadioButton>(dialog, "rbMissing")->isChecked(), !count);
    // The prefix is the CandLabel set in init, not a fixed text of the form.
    QCOMPARE(Child<QRadioButton>(dialog, "rbOrder0")->text(), QStringLiteral("Student Reference"));
    QCOMPARE(Child<QRadioButton>(dialog, "rbOrder1")->text(), QStringLiteral("Student Number"));
    QCOMPARE(Child<QRadioButton>(dialog, "rbOrder2")->text(), QStringLiteral("Student Name"));
    QVERIFY(Child<QRadioButton>(dialog, "rbOrder0")->isChecked());
    dialog.reject();
}

void TTestAnalysisDialogs::missingPapersAnswersOnOkOnly()
{
    TfrmMissingPapers dialog;
    dialog.show();
    Child<QRadioButton>(dialog, "rbCount")->setChecked(true);
    Child<QRadioButton>(dialog, "rbOrder2")->setChecked(true);
    // Both buttons were changed before Cancel, yet fChoice must still hold its starting values.
    Child<QDialogButtonBox>(dialog, "btnButtons")->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.fChoice.PaperCount, false);
    QCOMPARE(dialog.fChoice.Order, cstNone);

    // The same dialog is shown again, now with another order than in the cancelled round, so
    // cstNumber can only come from this OK.
    dialog.show();
    Child<QRadioButton>(dialog, "rbCount")->setChecked(true);
    Child<QRadioButton>(dialog, "rbOrder1")->setChecked(true);
    Child<QDialogButtonBox>(dialog, "btnButtons")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.fChoice.PaperCount, true);
    QCOMPARE(dialog.fChoice.Order, cstNumber);
}

// The moc output is included below because the Q_OBJECT class is declared in a source file, not in
// a header.
VT_QTEST_MAIN(TTestAnalysisDialogs)
#include "TestAnalysisDialogs.moc"
