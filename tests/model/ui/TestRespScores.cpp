/*
 * Tests the Scores dialog of a response on a small station built by TStation, whose Open hands the
 * dialog pointers to the station's data, sets the modes and labels and shows it. The dialog edits
 * that response in place: switching to a grade, choosing a group or leaving the initial score with
 * a new value stores at once, while the remaining edits wait for OK. The tests therefore look at
 * the controls and at station.Response at different moments. Bad scores and labels that print
 * badly hold the dialog open, with answers queued in TMessageBox.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/LabelFit.h"
#include "model/OSCEStationDetail.h"
#include "model/ui/frmRespScores.h"
#include "tests/model/ui/DialogControls.h"
#include "tests/support/QtTestMain.h"

namespace
{
    // A station with a default response scale, a grade scale and two response groups, and one of its responses
    // on the default scale.
    struct TStation
    {
        // Each text list runs parallel to its score list, so "Borderline" scores "1". The response
        // takes copies of the station's response texts and scores; being equal to them is what
        // makes it count as on the default scale, which the grade tests rely on.
        TStation()
        {
            Detail.ScoreDetail().fResponseText = Texts({"No", "Yes"});
            Detail.ScoreDetail().fResponseScore = Texts({"0", "1"});
            Detail.ScoreDetail().fStationText = Texts({"Fail", "Borderline", "Pass"});
            Detail.ScoreDetail().fStationScore = Texts({"0", "1", "2"});
            Detail.ScoreDetail().fImportanceText = Texts({"History", "Examination"});
            Detail.ScoreDetail().fImportanceScore = Texts({"1", "1"});
            Response.fTextList = Detail.ScoreDetail().fResponseText;
            Response.fScoreList = Detail.ScoreDetail().fResponseScore;
            Response.fBoxSize = 2;
            // Shown the other way round in the dialog: several marks allowed means "single mark
            // only" is unchecked, which in turn keeps the "only last mark" box enabled.
            Response.fMultiMark = true;
            Response.fTakeLast = true;
            Response.fInitialScore = 1.5f;
            Response.fThreshold = 0.5f;
            // Counts from 1, since 0 is the blank entry at the top of the group list: 1 is
            // "History" and 2 "Examination".
            Response.fImportance = 2;
            Response.fPrintText = true;
            Response.fPrintFirstOnly = true;
        }

        // The dialog works on the members through the pointers given here, so the station must
        // outlive it. Tests declare the station first, which makes C++ destroy it last. The data,
        // modes and labels are all set before the dialog is shown; a label check, where a test
        // needs one, is set before this call.
        void Open(TfrmRespScores& dialog, bool special = false, bool prePrinted = false, bool readOnly = false)
        {
            dialog.SetResponse(&Response);
            dialog.SetStationDetail(&Detail);
            dialog.SetStationItems(&Items);
            dialog.SetSpecial(special);
            dialog.SetPrePrinted(prePrinted);
            dialog.SetReadOnly(readOnly);
            dialog.SetItemLabel(QStringLiteral("Response"));
            dialog.SetStationLabel(QStringLiteral("Station"));
            dialog.show();
        }

        TOSCEStationDetail Detail;
        // Stays empty in these tests; the dialog is given it as the list of the station's items.
        TCustomItemList<TCustomOSCEItem> Items;
        TCustomOSCEResponse Response;
    };
} // namespace

// The Scores dialog of a response.
class TTestRespScores : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void showsTheResponse();
    void enabling_data();
    void enabling();
    void gradeKindSwapsTheScales();
    void groupChangeKeepsAnOwnScale();
    void newInitialScoreStoresTheDialog();
    void okStoresTheGrid();
    void boxSizeLabelFallsBack_data();
    void boxSizeLabelFallsBack();
    void pastedScoreKeepsTheDialogOpen();
    void labelsThatCannotFitAreToldOnOk();
    void labelsThatPrintAlikeAreToldOnOk();
};

void TTestRespScores::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TMessageBox::ResetCounters();
}

void TTestRespScores::showsTheResponse()
{
    TStation station;
    TfrmRespScores dialog;
    dialog.SetEnhancedScoring(false);
    station.Open(dialog);
    // Rows gives one text for each grid row, its cells joined by a bar, so texts and scores are
    // compared together.
    QCOMPARE(Rows(FindChild<QTableWidget>(&dialog, "sgdScores")), Texts({"No|0", "Yes|1"}));
    QVERIFY(FindChild<QCheckBox>(&dialog, "chkPrint")->isChecked());
    QVERIFY(FindChild<QCheckBox>(&dialog, "chkFirstOnly")->isChecked());
    QCOMPARE(FindChild<QSpinBox>(&dialog, "speBoxSize")->value(), 2);
    QVERIFY(!FindChild<QCheckBox>(&dialog, "chkSingle")->isChecked());
    QVERIFY(FindChild<QCheckBox>(&dialog, "chkOnlyLast")->isChecked());
    QCOMPARE(FindChild<QLineEdit>(&dialog, "edtInitial")->text(), QStringLiteral("1.5"));
    auto* groups = FindChild<QComboBox>(&dialog, "cbxRespGroup");
    // The two groups plus the blank entry. The current text follows from fImportance being 2.
    QCOMPARE(groups->count(), 3);
    QCOMPARE(groups->currentText(), QStringLiteral("Examination"));
    QVERIFY(!FindChild<QWidget>(&dialog, "pnlEnhancedScoring")->isVisible());
    QVERIFY(!FindChild<QCheckBox>(&dialog, "chkDouble")->isVisible());
    // The captions are put together from the labels passed in Open, "Response" and "Station", so a
    // program that calls these things by other names sees its own words here.
    QCOMPARE(FindChild<QLabel>(&dialog, "lblRespGroup")->text(), QStringLiteral("Response Group"));
    QCOMPARE(FindChild<QLabel>(&dialog, "lblScoring")->text(), QStringLiteral("Response &Scoring"));
    QCOMPARE(FindChild<QCheckBox>(&dialog, "chkGrade")->text(),
             QStringLiteral("to mark an Overall Grade for this Station"));
    QCOMPARE(FindChild<QCheckBox>(&dialog, "chkDouble")->text(),
             QStringLiteral("to mark the Alternate Station in a Double Station"));
    QCOMPARE(FindChild<QCheckBox>(&dialog, "chkScoringDisabled")->text(), QStringLiteral("Do not score this Response"));

    // "Single mark only" allows "take only the last mark" only while it is unchecked.
    ClickBox(FindChild<QCheckBox>(&dialog, "chkSingle"));
    QVERIFY(!FindChild<QCheckBox>(&dialog, "chkOnlyLast")->isEnabled());
}

void TTestRespScores::enabling_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("prePrinted");
    QTest::addColumn<bool>("special");
    // Counts through all eight combinations of the three modes, one bit each: 4 for read-only, 2
    // for pre-printed, 1 for special. Mask 5 gives the row "RpX", read-only and special but not
    // pre-printed, a capital meaning that the mode is on.
    for (int mask = 0; mask < 8; ++mask) {
        const bool r = (mask & 4) != 0;
        const bool p = (mask & 2) != 0;
        const bool x = (mask & 1) != 0;
        QTest::addRow("%s%s%s", r ? "R" : "r", p ? "P" : "p", x ? "X" : "x") << r << p << x;
    }
}

void TTestRespScores::enabling()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, prePrinted);
    QFETCH(bool, special);
    TStation station;
    TfrmRespScores dialog;
    station.Open(dialog, special, prePrinted, readOnly);
    const bool r = readOnly;
    const bool p = prePrinted;
    const bool x = special;
    // Pre-printed locks the scale and its kind, while the print options below stay open; read-only
    // locks these too.
    QCOMPARE(FindChild<QWidget>(&dialog, "sgdScores")->isEnabled(), !p && !r);
    QCOMPARE(FindChild<QWidget>(&dialog, "chkGrade")->isEnabled(), !p && !r);
    QCOMPARE(FindChild<QWidget>(&dialog, "chkPrint")->isEnabled(), !r);
    QCOMPARE(FindChild<QWidget>(&dialog, "chkFirstOnly")->isEnabled(), !r);
    // Special locks how the response is marked and grouped, whether or not it is pre-printed.
    for (const char* name : {"chkSingle", "edtInitial", "lblInitial", "edtThreshold", "cbxRespGroup", "lblRespGroup"}) {
        QCOMPARE(FindChild<QWidget>(&dialog, name)->isEnabled(), !x && !r);
    }
    for (const char* name : {"chkPositive", "chkNegative", "chkScoringDisabled"}) {
        QCOMPARE(FindChild<QWidget>(&dialog, name)->isEnabled(), !r);
    }
    // Pre-printed or special is enough to lock the box size, so of the eight rows only the two
    // with neither and without read-only... must enable it.
    for (const char* name : {"speBoxSize", "lblBoxSize", "lblRows"}) {
        QCOMPARE(FindChild<QWidget>(&dialog, name)->isEnabled(), !p && !x && !r);
    }
    // The two grid buttons behave differently: Add disappears for a special response but stays
    // visible when read-only, while Delete stays in place and is disabled by any of the three
    // modes.
    QCOMPARE(FindChild<QWidget>(&dialog, "btnAdd")->isVisible(), !x);
    QCOMPARE(FindChild<QWidget>(&dialog, "btnDelete")->isEnabled(), !p && !x && !r);
    // Special does not matter here. The box also depends on "single mark only", which the station
    // leaves unchecked in every row.
    QCOMPARE(FindChild<QWidget>(&dialog, "chkOnlyLast")->isEnabled(), !r);
    const TfraButtons* buttons = dialog.findChild<TfraButtons*>();
    QCOMPARE(buttons->btnOK->isVisible(), !r);
    // A read-only dialog has nothing to store, so OK is hidden and the remaining button says
    // Close.
    QCOMPARE(buttons->btnCancel->text(), r ? QStringLiteral("&Close") : QStringLiteral("&Cancel"));
}

void TTestRespScores::gradeKindSwapsTheScales()
{
    TStation station;
    station.Detail.ScoreDetail().SetPrintStationScore(true);
    // The scale compares as whole texts ignoring case.
    station.Response.fTextList = Texts({"NO", "yes"});
    TfrmRespScores dialog;
    station.Open(dialog);
    auto* grid = FindChild<QTableWidget>(&dialog, "sgdScores");

    // The click takes effect in the response at once, without OK. Because the texts equal the
    // default response scale apart from case, they are replaced by the station's grade scale.
    ClickBox(FindChild<QCheckBox>(&dialog, "chkGrade"));
    QCOMPARE(station.Response.fKind, rtGrade);
    QCOMPARE(station.Response.fTextList, Texts({"Fail", "Borderline", "Pass"}));
    QCOMPARE(Rows(grid), Texts({"Fail|0", "Borderline|1", "Pass|2"}));
    // A grade takes the station's print options as well as its own.
    QVERIFY(FindChild<QCheckBox>(&dialog, "chkPrintScore")->isChecked());

    // Going back brings the station's own default texts, "No" and "Yes", not the "NO" and "yes"
    // the response began with.
    ClickBox(FindChild<QCheckBox>(&dialog, "chkGrade"));
    QCOMPARE(station.Response.fKind, rtNormal);
    QCOMPARE(station.Response.fTextList, Texts({"No", "Yes"}));
    QCOMPARE(station.Response.fScoreList, Texts({"0", "1"}));
    QCOMPARE(Rows(grid), Texts({"No|0", "Yes|1"}));
}

void TTestRespScores::groupChangeKeepsAnOwnScale()
{
    TStation station;
    // This scale matches neither of the station's scales, so the dialog must treat it as the
    // response's own and never replace it.
    station.Response.fTextList = Texts({"Poor", "Good"});
    station.Response.fScoreList = Texts({"0", "3"});
    TfrmRespScores dialog;
    station.Open(dialog);
    auto* groups = FindChild<QComboBox>(&dialog, "cbxRespGroup");
    groups->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt sends only for a choice made
    // by the user. The signal is therefore emitted by hand to reach the dialog's handler.
    emit groups->activated(1);
    QCOMPARE(station.Response.fImportance, 1);
    ClickBox(FindChild<QCheckBox>(&dialog, "chkGrade"));
    QCOMPARE(station.Response.fKind, rtGrade);
    // The kind has changed to a grade, but the own texts stay, unlike in the test above where a
    // default scale is swapped.
    QCOMPARE(station.Response.fTextList, Texts({"Poor", "Good"}));
}

void TTestRespScores::newInitialScoreStoresTheDialog()
{
    TStation station;
    TfrmRespScores dialog;
    station.Open(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A control can take the keyboard focus only in an active window, and this test depends on the
    // focus leaving the box.
    dialog.activateWindow();
    auto* initial = FindChild<QLineEdit>(&dialog, "edtInitial");
    initial->setFocus();
    QTRY_VERIFY(initial->hasFocus());
    // The box size serves as a witness: it is changed in the control only, so fBoxSize tells
    // whether the whole dialog has been stored, 2 for not yet and 4 for stored.
    FindChild<QSpinBox>(&dialog, "speBoxSize")->setValue(4);
    initial->setText(QStringLiteral("1.5"));
    // Moving the focus to another box ends the edit of the initial score, which is when the dialog
    // compares it with the stored value.
    FindChild<QLineEdit>(&dialog, "edtThreshold")->setFocus();
    QCOMPARE(station.Response.fBoxSize, 2);
    // The same value stores nothing.

    initial->setFocus();
    QTRY_VERIFY(initial->hasFocus());
    initial->setText(QStringLiteral("3"));
    FindChild<QLineEdit>(&dialog, "edtThreshold")->setFocus();
    // The new value 3 differs from 1.5, so leaving the box stores it and the waiting box size with
    // it.
    QCOMPARE(station.Response.fInitialScore, 3.0f);
    QCOMPARE(station.Response.fBoxSize, 4);
}

void TTestRespScores::okStoresTheGrid()
{
    TStation station;
    TfrmRespScores dialog;
    station.Open(dialog);
    auto* grid = FindChild<QTableWidget>(&dialog, "sgdScores");
    // The new third row gets a text but no score. Unlike the item's dialog, this one keeps such a
    // row on OK and gives it a score, here "3".
    grid->setRowCount(3);
    grid->setItem(2, 0, new QTableWidgetItem(QStringLiteral("Good")));
    ClickBox(FindChild<QCheckBox>(&dialog, "chkScoringDisabled"));
    // A threshold that is no number is refused; a cleared one stores 0.
    auto* threshold = FindChild<QLineEdit>(&dialog, "edtThreshold");
    threshold->setText(QStringLiteral("none"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    QTest::mouseClick(dialog.findChild<TfraButtons*>()->btnOK, Qt::LeftButton);
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid score in score box"));
    QVERIFY(dialog.result() != QDialog::Accepted);
    // The refused OK has not touched the response, so the threshold is still the 0.5 set by
    // TStation.
    QCOMPARE(station.Response.fThreshold, 0.5f);
    threshold->clear();
    QTest::mouseClick(dialog.findChild<TfraButtons*>()->btnOK, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(station.Response.fTextList, Texts({"No", "Yes", "Good"}));
    QCOMPARE(station.Response.fScoreList, Texts({"0", "1", "3"}));
    QCOMPARE(station.Response.fThreshold, 0.0f);
    QCOMPARE(station.Response.fScoring, orsDisabled);
    // The group and the kind were not edited and must survive the storing of everything else.
    QCOMPARE(station.Response.fImportance, 2);
    QCOMPARE(station.Response.fKind, rtNormal);
}

void TTestRespScores::boxSizeLabelFallsBack_data()
{
    QTest::addColumn<QString>("itemLabel");
    QTest::addColumn<QString>("caption");
    QTest::addRow("short_label") << QStringLiteral("Item") << QStringLiteral("Item &Box Size");
    QTest::addRow("design_label") << QStringLiteral("Response") << QStringLiteral("Response &Box Size");
    // The caption is normally the item label followed by "Box Size". A label too long for the
    // space is left out altogether rather than cut.
    QTest::addRow("long_label_falls_back")
        << QStringLiteral("Observed Candidate Behaviour") << QStringLiteral("&Box Size");
}

void TTestRespScores::boxSizeLabelFallsBack()
{
    QFETCH(QString, itemLabel);
    QFETCH(QString, caption);
    TStation station;
    TfrmRespScores dialog;
    station.Open(dialog);
    // Open has already shown the dialog with the label "Response", so it is hidden, given the new
    // label and shown again to have its caption worked out afresh.
    dialog.hide();
    dialog.SetItemLabel(itemLabel);
    dialog.show();
    QCOMPARE(FindChild<QLabel>(&dialog, "lblBoxSize")->text(), caption);
    // The spin box must keep a usable width next to whichever caption was chosen.
    QVERIFY(FindChild<QSpinBox>(&dialog, "speBoxSize")->width() >= 41);
}

void TTestRespScores::pastedScoreKeepsTheDialogOpen()
{
    TStation station;
    TfrmRespScores dialog;
    station.Open(dialog);
    // Written straight into the cell, as a paste would, so the check on OK is the one that has to
    // refuse "1x".
    FindChild<QTableWidget>(&dialog, "sgdScores")->item(1, 1)->setText(QStringLiteral("1x"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    dialog.accept();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid score in score grid"));
    QVERIFY(dialog.isVisible());
    // The response still has its old scores, since the check comes before anything is stored.
    QCOMPARE(station.Response.fScoreList, Texts({"0", "1"}));
}

// Labels set that cannot print whole on the station's sheet (as the sheet's layout answers for the response as
// edited): OK names them, with "Go Back", which leaves the dialog open, and "Keep Anyway", which keeps them.
void TTestRespScores::labelsThatCannotFitAreToldOnOk()
{
    TStation station;
    TfrmRespScores dialog;
    QStringList asked;
    // Stands in for the sheet's layout. It records the texts it is asked about and reports those
    // containing "without" as not fitting, so "No" passes and the long label does not.
    dialog.SetLabelCheck([&asked](TCustomOSCEResponse& response) {
        asked = response.fTextList;
        return TLabelFit {response.fTextList.filter(QStringLiteral("without")), {}};
    });
    station.Open(dialog);
    auto* grid = FindChild<QTableWidget>(&dialog, "sgdScores");
    grid->item(1, 0)->setText(QStringLiteral("Performed competently without prompting"));
    TMessageBox::ResetCounters();
    // No is the answer behind "Go Back", and Yes, used further down, the one behind "Keep Anyway".
    TMessageBox::SetNextAnswers({QMessageBox::No});
    QTest::mouseClick(dialog.findChild<TfraButtons*>()->btnOK, Qt::LeftButton);
    // The check was given the text just typed into the grid, not the "Yes" the station started
    // with.
    QCOMPARE(asked, Texts({"No", "Performed competently without prompting"}));
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QVERIFY(TMessageBox::LastText().contains(QStringLiteral("\"Performed competently without prompting\"")));
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.result() != QDialog::Accepted);

    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    QTest::mouseClick(dialog.findChild<TfraButtons*>()->btnOK, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Keeping the labels stores them in full; the warning shortens nothing.
    QCOMPARE(station.Response.fTextList, Texts({"No", "Performed competently without prompting"}));

    // Labels that fit close the dialog without a word.
    TfrmRespScores fitting;
    // An empty TLabelFit means no complaint. The response still holds the long label from above,
    // so the silence comes from the check's answer and not from shorter texts. No answer is
    // queued, as no box may appear.
    fitting.SetLabelCheck([](TCustomOSCEResponse&) { return TLabelFit(); });
    station.Open(fitting);
    TMessageBox::ResetCounters();
    QTest::mouseClick(fitting.findChild<TfraButtons*>()->btnOK, Qt::LeftButton);
    QCOMPARE(TMessageBox::ShownCount(), 0);
    QCOMPARE(fitting.result(), int(QDialog::Accepted));
}

// Two labels that print alike on the station's sheet (as its layout answers for the response as edited): OK names
// them together with what both print, before the labels that do not fit, with "Go Back" the default, which leaves
// the dialog open; "Keep Anyway" keeps them.
void TTestRespScores::labelsThatPrintAlikeAreToldOnOk()
{
    const QString prompted = QStringLiteral("Performed with prompting from the examiner");
    const QString competent = QStringLiteral("Performed competently without prompting");
    TStation station;
    TfrmRespScores dialog;
    // Complains only while both long labels are in the edited response. They are reported twice,
    // as not fitting and as a pair that prints the same "Perfor- med", so the test can check how
    // the two complaints are combined.
    dialog.SetLabelCheck([&](TCustomOSCEResponse& response) {
        TLabelFit fit;
        if (response.fTextList.contains(prompted) && response.fTextList.contains(competent)) {
            fit.DoNotFit = {prompted, competent};
            fit.PrintAlike = {{{prompted, competent}, QStringLiteral("Perfor- med")}};
        }
        return fit;
    });
    station.Open(dialog);
    auto* grid = FindChild<QTableWidget>(&dialog, "sgdScores");
    grid->item(0, 0)->setText(prompted);
    grid->item(1, 0)->setText(competent);
    TMessageBox::ResetCounters();
    TMessageBox::SetNextAnswers({QMessageBox::No});
    QTest::mouseClick(dialog.findChild<TfraButtons*>()->btnOK, Qt::LeftButton);
    // Both complaints must share one box, so the user is asked once.
    QCOMPARE(TMessageBox::ShownCount(), 1);
    // Pressing Enter must not keep labels that cannot be told apart on paper, so going back is the
    // default.
    QCOMPARE(TMessageBox::LastDefaultButton(), QMessageBox::No);
    const QString text = TMessageBox::LastText();
    // Builds the sentence expected for the pair: both labels in quotes, in grid order, followed by
    // the text they share in print.
    const QString pair =
        u'"' + prompted + QStringLiteral("\" and \"") + competent + QStringLiteral("\" both print \"Perfor- med\"");
    QVERIFY2(text.startsWith(QStringLiteral("These labels print alike")), qPrintable(text));
    QVERIFY2(text.contains(pair), qPrintable(text));
    // A smaller index means earlier in the message: the pair has to be named before the labels
    // that do not fit.
    QVERIFY2(text.indexOf(pair) < text.indexOf(QStringLiteral("do not fit whole")), qPrintable(text));
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.result() != QDialog::Accepted);

    // The dialog was left open with its edits, so the same OK is pressed again, this time answered
    // with "Keep Anyway".
    TMessageBox::SetNextAnswers({QMessageBox::Yes});
    QTest::mouseClick(dialog.findChild<TfraButtons*>()->btnOK, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(station.Response.fTextList, QStringList({prompted, competent}));
}

VT_QTEST_MAIN(TTestRespScores)
#include "TestRespScores.moc"
