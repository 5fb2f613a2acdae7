/*
 * Checks the dialog that chooses how scores are reported: which choices it offers, how it names
 * them, and what it writes back. What is offered depends on two inputs, the option set passed to
 * Open() and the session's EnhancedScoring flag. Open() binds the dialog to FSelection, which the
 * tests fill beforehand and read after OK or Cancel. As FSelection outlives a single dialog, a
 * test can open a second one on the values the first one saved; init() puts it back to its
 * defaults before each test function and data row.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "model/Globals.h"
#include "model/OSCE.h"
#include "reporting/ui/frmScoreSelect.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"

// Lets the option set travel through QVariant, which addColumn() and QFETCH need for a type of the
// program's own. It has to stand at global scope ahead of their use.
Q_DECLARE_METATYPE(TScoreSelectionOptions)

class TTestScoreSelect : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void offersWhatTheOptionsAndEnhancedScoringAllow_data();
    void offersWhatTheOptionsAndEnhancedScoringAllow();
    void captionsFollowTheLabels();
    void okSavesTheChoiceAndHiddenChoicesAreCleared();
    void anAxisNotOfferedGivesWayToTheFirstEntry();
    void cancelLeavesTheSelectionAlone();
    void withoutEnhancedScoringTheDialogIsShorter();

private:
    TfrmScoreSelect* Open(TScoreSelectionOptions options);
    template <typename T> T* Child(const char* name) const;
    QStringList AxisEntries() const;

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<TGlobals> FGlobals;
    std::unique_ptr<TOSCE> FOSCE;
    std::unique_ptr<TfrmScoreSelect> FDialog;
    // The dialog gets this object's address, not a copy made here, so changes saved with OK appear
    // in it directly.
    TScoreSelection FSelection;
};

void TTestScoreSelect::init()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    FGlobals = std::make_unique<TGlobals>();
    FOSCE = std::make_unique<TOSCE>(FGlobals.get());
    FSelection = TScoreSelection();
}

// The dialog goes first because it was handed the examination, which in turn was built on the
// session.
void TTestScoreSelect::cleanup()
{
    FDialog.reset();
    FOSCE.reset();
    FGlobals.reset();
    FHome.reset();
}

// Session flags, labels and FSelection must be set before this call, since the dialog is
// configured and shown here. A second call replaces the first dialog, so pointers to the old one's
// children must not be kept across it.
TfrmScoreSelect* TTestScoreSelect::Open(TScoreSelectionOptions options)
{
    FDialog = std::make_unique<TfrmScoreSelect>();
    FDialog->SetOSCE(FOSCE.get());
    FDialog->SetOptions(options);
    FDialog->SetScoreSelection(&FSelection);
    FDialog->show();
    return FDialog.get();
}

template <typename T> T* TTestScoreSelect::Child(const char* name) const
{
    return FDialog->findChild<T*>(QString::fromLatin1(name));
}

// Reads the entries from the list widget whether or not it is visible; the "configure scoring" row
// relies on this, as it expects four entries in a hidden list.
QStringList TTestScoreSelect::AxisEntries() const
{
    QStringList entries;
    const auto* list = Child<QListWidget>("lbScoreAxis");
    for (int row = 0; row < list->count(); ++row) {
        entries << list->item(row)->text();
    }
    return entries;
}

void TTestScoreSelect::offersWhatTheOptionsAndEnhancedScoringAllow_data()
{
    QTest::addColumn<TScoreSelectionOptions>("options");
    QTest::addColumn<bool>("enhanced");
    // Visible: axis list, histogram group, essentials, only-passed box, individual examiners.
    QTest::addColumn<QList<bool>>("visible");
    QTest::addColumn<QStringList>("axes");

    const TScoreSelectionOptions reportDefaults {ssoShowCardinal,
                                                 ssoShowWeighted,
                                                 ssoShowScore,
                                                 ssoShowEssentials,
                                                 ssoShowCountQuestionsPassed,
                                                 ssoShowScoreQuestionsPassed};
    const QStringList allAxes {QStringLiteral("Raw Score"),
                               QStringLiteral("Percentage Score"),
                               QStringLiteral("Capped Score"),
                               QStringLiteral("Capped Percentage Score"),
                               QStringLiteral("Count of Questions Passed")};
    // The options ask for cardinal scoring but not for a histogram, so the histogram group is
    // hidden although all five axes are there.
    QTest::addRow("report, enhanced") << reportDefaults << true << QList<bool> {true, false, true, true, false}
                                      << allAxes;
    // The same options with enhanced scoring off: the essentials group and the only-passed box
    // disappear, and mid(0, 4) drops the fifth axis, the count of questions passed.
    QTest::addRow("report, plain") << reportDefaults << false << QList<bool> {true, false, false, false, false}
                                   << allAxes.mid(0, 4);
    // Without ssoShowScore the axis list is hidden and the histogram group appears. The capped
    // axes are still filled in, as ssoShowWeighted is set.
    QTest::addRow("configure scoring") << TScoreSelectionOptions {ssoShowCardinal, ssoShowWeighted, ssoHistogram}
                                       << true << QList<bool> {false, true, false, false, false} << allAxes.mid(0, 4);
    // ssoShowOnlyPercent also removes the count of questions passed, although its option is set
    // and enhanced scoring is on; just the plain and the capped percentage remain.
    QTest::addRow("only percent")
        << TScoreSelectionOptions {ssoShowScore, ssoShowOnlyPercent, ssoShowWeighted, ssoShowCountQuestionsPassed}
        << true << QList<bool> {true, false, false, false, false}
        << QStringList {QStringLiteral("Percentage Score"), QStringLiteral("Capped Percentage Score")};
    // Leaving out ssoShowWeighted takes away both capped axes. ssoHistogram does not bring up the
    // histogram group here, where scores are shown and cardinal scoring is not offered.
    QTest::addRow("unweighted with examiners")
        << TScoreSelectionOptions {ssoShowScore, ssoShowIndividualExaminer, ssoHistogram} << false
        << QList<bool> {true, false, false, false, true}
        << QStringList {QStringLiteral("Raw Score"), QStringLiteral("Percentage Score")};
}

void TTestScoreSelect::offersWhatTheOptionsAndEnhancedScoringAllow()
{
    QFETCH(TScoreSelectionOptions, options);
    QFETCH(bool, enhanced);
    QFETCH(QList<bool>, visible);
    QFETCH(QStringList, axes);
    FGlobals->Options().EnhancedScoring = enhanced;
    Open(options);
    // Same order as the "visible" column; a box swapped in one place alone would compare the wrong
    // pair.
    const QList<bool> shown {Child<QListWidget>("lbScoreAxis")->isVisible(),
                             Child<QGroupBox>("rgHistogram")->isVisible(),
                             Child<QGroupBox>("gbEssentials")->isVisible(),
                             Child<QCheckBox>("cbOnlyPassed")->isVisible(),
                             Child<QCheckBox>("cbIndividualExaminer")->isVisible()};
    QCOMPARE(shown, visible);
    QCOMPARE(AxisEntries(), axes);
}

void TTestScoreSelect::captionsFollowTheLabels()
{
    // The last check needs this: the count entry is in the list only with enhanced scoring on and
    // ssoShowCountQuestionsPassed set.
    FGlobals->Options().EnhancedScoring = true;
    FGlobals->ExamSettings().MarkerLabel = QStringLiteral("Pilot");
    FGlobals->ExamSettings().StationLabel = QStringLiteral("Bay");
    FGlobals->ExamSettings().ExaminerLabel = QStringLiteral("Assessor");
    FGlobals->ExamSettings().QuestionLabel = QStringLiteral("Task");
    FGlobals->ExamSettings().ItemLabel = QStringLiteral("Option");
    Open({ssoShowScore, ssoShowCountQuestionsPassed, ssoShowEssentials});
    QCOMPARE(Child<QCheckBox>("cbIncludeTest")->text(), QStringLiteral("Include Pilot Bays"));
    QCOMPARE(Child<QCheckBox>("cbIndividualExaminer")->text(), QStringLiteral("Show scores for individual Assessors"));
    // The ampersand marks the keyboard mnemonic; text() returns it as part of the caption.
    QCOMPARE(Child<QCheckBox>("cbOnlyPassed")->text(), QStringLiteral("Only Score Tasks &Passed"));
    // The captions are set even on a group these options do not ask for: ssoHistogram is missing
    // here.
    QCOMPARE(Child<QGroupBox>("rgHistogram")->title(), QStringLiteral("Bay Analysis Histograms X-Axis"));
    QCOMPARE(Child<QGroupBox>("rgNegative")->title(), QStringLiteral("Essential Negative Options"));
    QCOMPARE(Child<QGroupBox>("rgPositive")->title(), QStringLiteral("Essential Positive Options"));
    QCOMPARE(AxisEntries().last(), QStringLiteral("Count of Tasks Passed"));
}

void TTestScoreSelect::okSavesTheChoiceAndHiddenChoicesAreCleared()
{
    FGlobals->Options().EnhancedScoring = true;
    // Values that differ from a fresh selection, so that the checks after Open() prove they were
    // read from FSelection. The negative essentials keep their default, which shows as "ignore".
    FSelection.fScoreAxis = saCapped;
    FSelection.fCardinal = true;
    FSelection.fEssPositive = esConsider;
    Open({ssoShowCardinal,
          ssoHistogram,
          ssoShowWeighted,
          ssoShowScore,
          ssoShowEssentials,
          ssoShowScoreQuestionsPassed,
          ssoShowIndividualExaminer});
    // The stored values are shown.
    QCOMPARE(Child<QListWidget>("lbScoreAxis")->currentItem()->text(), QStringLiteral("Capped Score"));
    QVERIFY(Child<QRadioButton>("rbCardinal")->isChecked());
    QVERIFY(Child<QRadioButton>("rbPositiveConsider")->isChecked());
    QVERIFY(Child<QRadioButton>("rbNegativeIgnore")->isChecked());

    // Row 3 is "Capped Percentage Score", since the weighted options put raw, percentage, capped
    // and capped percentage in rows 0 to 3.
    Child<QListWidget>("lbScoreAxis")->setCurrentRow(3);
    Child<QCheckBox>("cbOnlyPassed")->setChecked(true);
    Child<QCheckBox>("cbIncludeTest")->setChecked(true);
    Child<QCheckBox>("cbIndividualExaminer")->setChecked(true);
    Child<QRadioButton>("rbActual")->setChecked(true);
    // Just the negative choice is changed. The positive one must come back as it was loaded, which
    // shows that the two groups are saved separately.
    Child<QRadioButton>("rbNegativeConsider")->setChecked(true);
    // Pressing the real button also covers the connection from the button box to the dialog's
    // accept, which a direct accept() would pass by.
    Child<QDialogButtonBox>("btnButtons")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    QCOMPARE(FSelection.fScoreAxis, saCappedPercent);
    QVERIFY(FSelection.fOnlyPassed);
    QVERIFY(FSelection.fIncludeTest);
    QVERIFY(FSelection.fIndividualExaminer);
    QVERIFY(!FSelection.fCardinal);
    QCOMPARE(FSelection.fEssNegative, esConsider);
    QCOMPARE(FSelection.fEssPositive, esConsider);

    // Without enhanced scoring the essentials and the only-passed box are not offered: they are saved off.
    FGlobals->Options().EnhancedScoring = false;
    Open({ssoShowScore, ssoShowEssentials, ssoShowScoreQuestionsPassed});
    Child<QDialogButtonBox>("btnButtons")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(FSelection.fEssNegative, esIgnore);
    QCOMPARE(FSelection.fEssPositive, esIgnore);
    QVERIFY(!FSelection.fOnlyPassed);
    // The first dialog saved this flag, and its box is still offered without enhanced scoring, so
    // the second OK must carry it through.
    QVERIFY(FSelection.fIncludeTest);
}

void TTestScoreSelect::anAxisNotOfferedGivesWayToTheFirstEntry()
{
    FSelection.fScoreAxis = saRaw;
    // The list holds only "Percentage Score" here, as capped axes need ssoShowWeighted. Row 0
    // therefore has to be saved as saPercent and not as saRaw, which is row 0 in the full list:
    // the axis follows the entry, not the row number.
    Open({ssoShowScore, ssoShowOnlyPercent});
    QCOMPARE(Child<QListWidget>("lbScoreAxis")->currentRow(), 0);
    Child<QDialogButtonBox>("btnButtons")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(FSelection.fScoreAxis, saPercent);

    // A list that is not shown leaves the axis as it was.
    FSelection.fScoreAxis = saCount;
    Open({ssoShowCardinal, ssoHistogram});
    Child<QDialogButtonBox>("btnButtons")->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(FSelection.fScoreAxis, saCount);
}

void TTestScoreSelect::cancelLeavesTheSelectionAlone()
{
    Open({ssoShowScore, ssoShowWeighted});
    // Both widgets are changed first, as cancelling an untouched dialog would prove nothing. Row 2
    // is the capped score, while the selection must still hold the raw score it started with.
    Child<QListWidget>("lbScoreAxis")->setCurrentRow(2);
    Child<QCheckBox>("cbIncludeTest")->setChecked(true);
    Child<QDialogButtonBox>("btnButtons")->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(FDialog->result(), int(QDialog::Rejected));
    QCOMPARE(FSelection.fScoreAxis, saRaw);
    QVERIFY(!FSelection.fIncludeTest);
}

void TTestScoreSelect::withoutEnhancedScoringTheDialogIsShorter()
{
    const TScoreSelectionOptions options {ssoShowScore, ssoShowEssentials};
    FGlobals->Options().EnhancedScoring = true;
    const int enhancedHeight = Open(options)->height();
    // Has to be measured before the next Open(), which destroys this dialog.
    const int essentialsHeight = Child<QGroupBox>("gbEssentials")->height();
    FGlobals->Options().EnhancedScoring = false;
    const int plainHeight = Open(options)->height();
    // Hiding the group must also give back its space: with heights of 400 and 100, for instance,
    // the plain dialog may be at most 300 high. The message prints the three figures, since they
    // vary with style and font.
    QVERIFY2(plainHeight <= enhancedHeight - essentialsHeight,
             qPrintable(QStringLiteral("%1 vs %2 - %3").arg(plainHeight).arg(enhancedHeight).arg(essentialsHeight)));
}

VT_QTEST_MAIN(TTestScoreSelect)
#include "TestScoreSelect.moc"
