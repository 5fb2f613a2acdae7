/*
 * Runs the score and grade frames as live widgets and checks what they show, what they read back
 * and how they react to keys, clicks and focus changes. A typical test puts a frame in a host
 * window, binds string lists to it by address, changes the grid or a box, and reads through the
 * frame, which rewrites the caller's lists. The locale and the message box counters are global, so
 * init resets both before each run. Tests that depend on focus wait for the window to be exposed,
 * and queue the message box answer before they move the focus away.
 */
#include <cmath>
#include <limits>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "foundation/TwTupleList.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwStringGrid.h"
#include "model/ui/fraOSCEGrade.h"
#include "model/ui/fraQuestionGrades.h"
#include "model/ui/fraQuestionScores.h"
#include "model/ui/fraResponseGroup.h"
#include "model/ui/fraResponseScore.h"
#include "model/ui/fraStationGrades.h"
#include "tests/model/ui/DialogControls.h"
#include "tests/support/QtTestMain.h"

namespace
{
    // NaN is unequal even to itself, so results that may be NaN are checked with std::isnan.
    const float NaN = std::numeric_limits<float>::quiet_NaN();

    // A window holding the frame under test and a box to move the focus to.
    template <class TFrame> class THost
    {
    public:
        // Frame and Other are children of Window, which deletes them; the raw pointers must not be
        // deleted here.
        THost()
            : Frame(new TFrame(&Window))
            , Other(new QLineEdit(&Window))
        {
            auto* layout = new QVBoxLayout(&Window);
            layout->addWidget(Frame);
            layout->addWidget(Other);
            Window.resize(400, 360);
            // show() returns before the window is necessarily on screen, so tests that need focus
            // still wait for exposure themselves.
            Window.show();
        }

        // Looks a child up by object name and type and gives nullptr if there is none, so renaming
        // a control in a frame breaks the tests that use it. The template keyword is needed
        // because the type of Frame depends on TFrame.
        template <class T> T* Find(const char* name) const
        {
            return Frame->template findChild<T*>(QString::fromLatin1(name));
        }

        // Must stay the first member: members are initialised in order of declaration, and the
        // other two take its address as their parent.
        QWidget Window;
        TFrame* Frame;
        QLineEdit* Other;
    };
} // namespace

// The score and grade frames of the examination and station editors, each in a small host window.
class TTestScoreFrames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // QtTest finds the rows for a test through the slot of the same name with _data added, so the
    // two must be renamed together.
    void questionScores_data();
    void questionScores();
    void scaleFramesWriteAndRead_data();
    void scaleFramesWriteAndRead();
    void printBoxes_data();
    void printBoxes();
    void questionGradesHidePrintBoxesButReadThem();
    void borderlineRating_data();
    void borderlineRating();
    void rowButtonsKeepOneRowAndFocusTheGrid();
    void scoreColumnTakesNumberKeysOnly();
    void pastedScoreRefusedWhenTheGridIsLeft();
    void pastedScoreRefusedWhenTheBoxIsLeft();
    void commaUserSeesCommas();
    void responseGroupsDefaultCountsCompleteRows();
    void responseGroupsRecordMoves();
    void responseGroupsRebuildDefaultListOnFocus();
    void overallGradeTakesAMissingList();
};

// Runs before each data row as well as each plain test, so message counts start afresh and the
// decimal separator is the point unless a test changes it.
void TTestScoreFrames::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TMessageBox::ResetCounters();
}

// Also runs after a failed check, so the German locale of one test does not reach the next.
void TTestScoreFrames::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

void TTestScoreFrames::questionScores_data()
{
    QTest::addColumn<float>("written");
    QTest::addColumn<QString>("shown");
    // A null string leaves the box as the setter wrote it, while an empty but non-null string
    // clears it; the test tells them apart with isNull.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("maxScore");
    QTest::addColumn<float>("weighted");
    QTest::addColumn<float>("passMark");
    QTest::addRow("whole") << 10.0f << QStringLiteral("10") << QString() << 10.0f << 10.0f << 10.0f;
    // The box keeps four decimals and reading goes through its text, so 2.12345 is shown as 2.1235
    // and comes back as 2.1235, not as the number written.
    QTest::addRow("four_decimals") << 2.12345f << QStringLiteral("2.1235") << QString() << 2.1235f << 2.1235f
                                   << 2.1235f;
    // NaN becomes 0 here, unlike in the borderline rating box, where it empties the box and reads
    // back as NaN.
    QTest::addRow("nan_shows_0") << NaN << QStringLiteral("0") << QString() << 0.0f << 0.0f << 0.0f;
    // The fallback differs by box: 0 for the maximum and the pass mark, but 100 for the weighted
    // score.
    QTest::addRow("empty_box_gives_defaults")
        << 1.0f << QStringLiteral("1") << QStringLiteral("") << 0.0f << 100.0f << 0.0f;
    // The text is not read in part: "x1" gives the defaults and not 1.
    QTest::addRow("not_a_number_gives_defaults")
        << 1.0f << QStringLiteral("1") << QStringLiteral("x1") << 0.0f << 100.0f << 0.0f;
}

void TTestScoreFrames::questionScores()
{
    QFETCH(float, written);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(float, maxScore);
    QFETCH(float, weighted);
    QFETCH(float, passMark);
    THost<TfraQuestionScores> host;
    host.Frame->SetMaxScore(written);
    host.Frame->SetWeightedScore(written);
    host.Frame->SetPassMark(written);
    for (const char* name : {"edtMaxScore", "edtWeightedScore", "edtPassMark"}) {
        QCOMPARE(host.Find<QLineEdit>(name)->text(), shown);
        if (!typed.isNull()) {
            // setText bypasses the filter on typed keys, so text such as "x1" can get into the
            // box.
            host.Find<QLineEdit>(name)->setText(typed);
        }
    }
    QCOMPARE(host.Frame->MaxScore(), maxScore);
    QCOMPARE(host.Frame->WeightedScore(), weighted);
    QCOMPARE(host.Frame->PassMark(), passMark);
}

void TTestScoreFrames::scaleFramesWriteAndRead_data()
{
    // The number picks the frame class in the test's switch; 2 is handled by its default branch.
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("gridName");
    QTest::addRow("question_grades") << 0 << QStringLiteral("sgdQuestionGrades");
    QTest::addRow("station_grades") << 1 << QStringLiteral("sgdStationGrades");
    QTest::addRow("response_scoring") << 2 << QStringLiteral("sgdResponseScores");
}

void TTestScoreFrames::scaleFramesWriteAndRead()
{
    QFETCH(int, frame);
    QFETCH(QString, gridName);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // The three frames share this base class, so the same steps run on each of them. The window
    // passed as parent owns the frame.
    TfraScoreScale* scale = nullptr;
    switch (frame) {
    case 0:
        scale = new TfraQuestionGrades(&window);
        break;
    case 1:
        scale = new TfraStationGrades(&window);
        break;
    default:
        scale = new TfraResponseScore(&window);
        break;
    }
    layout->addWidget(scale);
    window.resize(400, 300);
    window.show();
    // The column widths checked at the end depend on the grid having its laid-out size.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    TTwStringGrid* grid = scale->Grid();
    QCOMPARE(grid->objectName(), gridName);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Text"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Score"));
    // A new grid has one data row.
    QCOMPARE(grid->rowCount(), 1);

    QStringList texts = {QStringLiteral("Fail"), QStringLiteral("Pass")};
    QStringList scores = {QStringLiteral("0"), QStringLiteral("1")};
    // The frame keeps the address, not a copy, so both lists must stay alive while it is read.
    scale->SetText(&texts);
    scale->SetScore(&scores);
    QCOMPARE(Rows(grid), QStringList({QStringLiteral("Fail|0"), QStringLiteral("Pass|1")}));

    // The Part's fill-in: a text without score takes the row's number, a score without text becomes the text.
    SetCell(grid, 1, 1, QString());
    grid->setRowCount(3);
    SetCell(grid, 2, 1, QStringLiteral("3"));
    // Reading fills the gaps first. Row 1 has "Pass" without a score and gets its one-based
    // number, "2"; row 2 has only the score "3" and gets "3" as its text. The pointer returned is
    // the one that was bound.
    QCOMPARE(scale->Score(), &scores);
    QCOMPARE(scores, QStringList({QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(*scale->Text(), QStringList({QStringLiteral("Fail"), QStringLiteral("Pass"), QStringLiteral("3")}));
    // The caller's list itself was rebuilt.
    QCOMPARE(texts.size(), 3);
    // The filled-in values also appear in the grid, so display and lists agree after reading.
    QCOMPARE(Rows(grid), QStringList({QStringLiteral("Fail|0"), QStringLiteral("Pass|2"), QStringLiteral("3|3")}));

    // Column 1 takes a quarter of the width, the scroll bar always subtracted; column 0 the rest.
    const int available =
        grid->width() - 2 * grid->frameWidth() - grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    // With a grid 400 wide, a frame of 1 and a scroll bar of 17, 381 remain, and a quarter, 95.25,
    // rounds to 95.
    QCOMPARE(grid->columnWidth(1), int(std::lround(0.25 * available)));
    QVERIFY(grid->columnWidth(0) > grid->columnWidth(1));
    // The user can drag this column border; in the overall grade grid the same section is fixed.
    QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

void TTestScoreFrames::printBoxes_data()
{
    // Writes (t: PrintText, s: PrintScore, f: FirstOnly) or clicks (T, S, F), then the three boxes and whether
    // "first only" is enabled.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("printText");
    QTest::addColumn<bool>("printScore");
    QTest::addColumn<bool>("firstOnly");
    QTest::addColumn<bool>("firstOnlyEnabled");
    QTest::addRow("new") << QString() << false << false << false << false;
    QTest::addRow("write_text_enables_first_only") << QStringLiteral("t") << true << false << false << true;
    // The t checks the text box and enables "first only", f checks that, and s then unchecks the
    // text, which both clears and disables "first only".
    QTest::addRow("write_score_unchecks_text") << QStringLiteral("tfs") << false << true << false << false;
    QTest::addRow("write_text_unchecks_score") << QStringLiteral("st") << true << false << false << true;
    // Writing the value does not depend on the text box: "first only" becomes checked although it
    // stays disabled.
    QTest::addRow("write_first_only_alone") << QStringLiteral("f") << false << false << true << false;
    QTest::addRow("click_text_then_first") << QStringLiteral("TF") << true << false << true << true;
    // The second T unchecks the text, and "first only" must not stay checked without it.
    QTest::addRow("click_text_off_clears_first") << QStringLiteral("TFT") << false << false << false << false;
    QTest::addRow("click_score_unchecks_text") << QStringLiteral("TFS") << false << true << false << false;
    QTest::addRow("click_text_unchecks_score") << QStringLiteral("ST") << true << false << false << true;
}

void TTestScoreFrames::printBoxes()
{
    QFETCH(QString, steps);
    QFETCH(bool, printText);
    QFETCH(bool, printScore);
    QFETCH(bool, firstOnly);
    QFETCH(bool, firstOnlyEnabled);
    THost<TfraResponseScore> host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.Window));
    auto* text = host.Find<QCheckBox>("chkTextPrint");
    auto* score = host.Find<QCheckBox>("chkScorePrint");
    auto* first = host.Find<QCheckBox>("chkFirstOnly");
    QCOMPARE(text->text(), QStringLiteral("Print Text on Sheet"));
    for (const QChar step : steps) {
        // Small letters go through the setters and capitals through clicks, because both ways must
        // keep text and score exclusive. The default branch stands for F, so a new letter needs
        // its own case above it.
        switch (step.toLatin1()) {
        case 't':
            host.Frame->SetPrintText(true);
            break;
        case 's':
            host.Frame->SetPrintScore(true);
            break;
        case 'f':
            host.Frame->SetFirstOnly(true);
            break;
        case 'T':
            ClickBox(text);
            break;
        case 'S':
            ClickBox(score);
            break;
        default:
            ClickBox(first);
            break;
        }
    }
    QCOMPARE(host.Frame->PrintText(), printText);
    QCOMPARE(host.Frame->PrintScore(), printScore);
    QCOMPARE(host.Frame->FirstOnly(), firstOnly);
    QCOMPARE(first->isEnabled(), firstOnlyEnabled);
}

void TTestScoreFrames::questionGradesHidePrintBoxesButReadThem()
{
    THost<TfraQuestionGrades> host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.Window));
    QCOMPARE(host.Frame->Label()->text(), QStringLiteral("Default Question Grades"));
    for (const char* name : {"chkTextPrint", "chkScorePrint", "chkFirstOnly"}) {
        // A child of a window that is not shown is also invisible, so this check means something
        // only because the host is on screen.
        QVERIFY(!host.Find<QCheckBox>(name)->isVisible());
    }
    // The hidden boxes still hold the state, so values written to the frame are kept and can be
    // read back.
    host.Frame->SetPrintText(true);
    host.Frame->SetFirstOnly(true);
    QVERIFY(host.Frame->PrintText());
    QVERIFY(host.Frame->FirstOnly());
    QVERIFY(!host.Frame->PrintScore());
}

void TTestScoreFrames::borderlineRating_data()
{
    QTest::addColumn<float>("written");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("read");
    QTest::addRow("value") << 2.5f << QStringLiteral("2.5") << QString() << 2.5f;
    // 2.125 is exact in binary, so this is a true half, and it goes up to 2.13 and not to the even
    // 2.12. Reading gives the rounded value.
    QTest::addRow("rounded_to_two_decimals") << 2.125f << QStringLiteral("2.13") << QString() << 2.13f;
    // The null string in the shown column matches an empty box, since QString equality does not
    // separate null from empty.
    QTest::addRow("nan_empties_the_box") << NaN << QString() << QString() << NaN;
    QTest::addRow("empty_reads_nan") << 3.0f << QStringLiteral("3") << QStringLiteral("") << NaN;
    // A lone minus is what the box holds while a negative number is being typed; it counts as no
    // rating and not as zero.
    QTest::addRow("minus_alone_reads_nan") << 3.0f << QStringLiteral("3") << QStringLiteral("-") << NaN;
}

void TTestScoreFrames::borderlineRating()
{
    QFETCH(float, written);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(float, read);
    THost<TfraStationGrades> host;
    auto* edit = host.Find<QLineEdit>("edBorderlineRating");
    // A new frame reads NaN.
    QVERIFY(std::isnan(host.Frame->BorderlineRating()));
    host.Frame->SetBorderlineRating(written);
    QCOMPARE(edit->text(), shown);
    if (!typed.isNull()) {
        edit->setText(typed);
    }
    const float value = host.Frame->BorderlineRating();
    // The expected value decides the kind of check, as a comparison with == could not confirm NaN.
    if (std::isnan(read)) {
        QVERIFY(std::isnan(value));
    } else {
        QCOMPARE(value, read);
    }
}

void TTestScoreFrames::rowButtonsKeepOneRowAndFocusTheGrid()
{
    THost<TfraStationGrades> host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.Window));
    TTwStringGrid* grid = host.Frame->Grid();
    QStringList texts = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    QStringList scores = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    host.Frame->SetText(&texts);
    host.Frame->SetScore(&scores);
    // Focus starts outside the grid, so the later check proves that the button moved it there.
    host.Other->setFocus();

    // Starts in column 1 to show that Insert moves to column 0. The blank row takes the place of
    // row 1 and pushes B and C down.
    grid->setCurrentCell(1, 1);
    QTest::mouseClick(host.Find<QPushButton>("btnGradeInsert"), Qt::LeftButton);
    QCOMPARE(Rows(grid),
             QStringList({QStringLiteral("A|1"), QStringLiteral("|"), QStringLiteral("B|2"), QStringLiteral("C|3")}));
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 0);
    // Focus may be on the grid or on the cell editor inside it, and may arrive only after events
    // are handled, hence the retry and the two conditions.
    QTRY_VERIFY(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));

    host.Other->setFocus();
    // Add ignores the current row, 1 at this point, and appends: four rows become five and the new
    // one, index 4, is current.
    QTest::mouseClick(host.Find<QPushButton>("btnGradeAdd"), Qt::LeftButton);
    QCOMPARE(grid->rowCount(), 5);
    QCOMPARE(grid->currentRow(), 4);
    QTRY_VERIFY(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));

    auto* remove = host.Find<QPushButton>("btnGradeDelete");
    // Four clicks bring five rows down to one, the fifth empties that row, and the sixth shows
    // that a further delete changes nothing.
    for (int i = 0; i < 6; ++i) {
        grid->setCurrentCell(0, 0);
        QTest::mouseClick(remove, Qt::LeftButton);
    }
    // The last row is emptied and kept.
    QCOMPARE(Rows(grid), QStringList({QStringLiteral("|")}));
}

void TTestScoreFrames::scoreColumnTakesNumberKeysOnly()
{
    THost<TfraResponseScore> host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.Window));
    host.Window.activateWindow();
    TTwStringGrid* grid = host.Frame->Grid();
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    // The cell editor opens as the cell becomes current and takes the keys.
    grid->setCurrentCell(0, 1);
    // The keys go to whichever widget has the focus, so the editor must have it before anything is
    // typed.
    QTRY_VERIFY(grid->isAncestorOf(QApplication::focusWidget()));
    // The x is dropped as it is typed, while the digits and the point pass, which leaves "1.5".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1x.5"));
    // Changing the current cell closes the editor and commits its text; before that, the cell
    // would not yet hold it.
    grid->setCurrentCell(0, 0);
    QCOMPARE(CellText(grid, 0, 1), QStringLiteral("1.5"));

    QTRY_VERIFY(grid->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ax1"));
    grid->setCurrentCell(0, 1);
    // The text column takes any key.
    QCOMPARE(CellText(grid, 0, 0), QStringLiteral("Ax1"));

    THost<TfraQuestionScores> scores;
    auto* edit = scores.Find<QLineEdit>("edtPassMark");
    edit->clear();
    // With the UK locale the comma is not a decimal separator, so it is dropped together with the
    // letter, and "-2a,5" ends as "-25".
    QTest::keyClicks(edit, QStringLiteral("-2a,5"));
    QCOMPARE(edit->text(), QStringLiteral("-25"));
}

void TTestScoreFrames::pastedScoreRefusedWhenTheGridIsLeft()
{
    THost<TfraResponseScore> host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.Window));
    host.Window.activateWindow();
    TTwStringGrid* grid = host.Frame->Grid();
    grid->setRowCount(2);
    SetCell(grid, 0, 1, QStringLiteral("1"));
    // Written straight into the cell, as a paste would do, so the key filter does not stop it. The
    // bad score is in row 1 while the current cell is in row 0, so the frame has to search the
    // whole column.
    SetCell(grid, 1, 1, QStringLiteral("two"));
    grid->setCurrentCell(0, 0);
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));

    // The answer must be queued first, because the message opens while the focus is changing,
    // inside the setFocus call below.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    host.Other->setFocus();
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid score in score grid"));
    // The frame moves to the offending cell, from (0, 0) to (1, 1), and then takes the focus back.
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 1);
    QTRY_VERIFY(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
}

void TTestScoreFrames::pastedScoreRefusedWhenTheBoxIsLeft()
{
    THost<TfraQuestionScores> host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.Window));
    host.Window.activateWindow();
    auto* edit = host.Find<QLineEdit>("edtMaxScore");
    edit->setFocus();
    // Without the focus here the box could not lose it later, and the check on leaving would not
    // run.
    QTRY_VERIFY(edit->hasFocus());
    // setText stands in for a paste, since typed letters would be filtered out.
    edit->setText(QStringLiteral("ten"));
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    host.Other->setFocus();
    QCOMPARE(TMessageBox::LastText(), QStringLiteral("Invalid score in score box"));
    // The refusal returns the focus to the same box, so the user cannot move on with "ten" in it.
    QTRY_VERIFY(edit->hasFocus());
}

void TTestScoreFrames::commaUserSeesCommas()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    THost<TfraResponseScore> host;
    QStringList texts = {QStringLiteral("Half")};
    QStringList scores = {QStringLiteral("2.5")};
    host.Frame->SetText(&texts);
    host.Frame->SetScore(&scores);
    QCOMPARE(CellText(host.Frame->Grid(), 0, 1), QStringLiteral("2,5"));
    // Only the display uses the comma: "1,75" in the cell has to reach the caller's list as
    // "1.75".
    SetCell(host.Frame->Grid(), 0, 1, QStringLiteral("1,75"));
    QCOMPARE(*host.Frame->Score(), QStringList({QStringLiteral("1.75")}));

    THost<TfraQuestionScores> boxes;
    boxes.Frame->SetMaxScore(2.5f);
    QCOMPARE(boxes.Find<QLineEdit>("edtMaxScore")->text(), QStringLiteral("2,5"));
    // Reading parses the text with the same locale that wrote it, so "2,5" comes back as 2.5.
    QCOMPARE(boxes.Frame->MaxScore(), 2.5f);
}

void TTestScoreFrames::responseGroupsDefaultCountsCompleteRows()
{
    THost<TfraResponseGroup> host;
    TTwStringGrid* grid = host.Frame->Grid();
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Description"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Proportion"));
    TTwTupleList changes;
    QStringList texts = {QStringLiteral("History"), QStringLiteral("Examination")};
    QStringList scores = {QStringLiteral("2"), QStringLiteral("1")};
    // Bound before the texts, because SetText empties the list of changes.
    host.Frame->SetChanges(&changes);
    host.Frame->SetText(&texts);
    host.Frame->SetScore(&scores);
    // Default numbers are one-based, so 2 selects the second entry, "Examination", at combo index
    // 1.
    host.Frame->SetDefault(2);
    auto* combo = host.Find<QComboBox>("cbxDefaultGroup");
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), QStringLiteral("Examination"));
    QCOMPARE(host.Frame->Default(), 2);

    // A first row with a name but no proportion: offered, but not a group.
    grid->setCurrentCell(0, 0);
    QTest::mouseClick(host.Find<QPushButton>("btnInsertGroup"), Qt::LeftButton);
    SetCell(grid, 0, 0, QStringLiteral("Named only"));
    // The combo now holds "Named only", "History" and "Examination", but only the last two are
    // numbered as groups. Number 2 must therefore select index 2, not index 1.
    host.Frame->SetDefault(2);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QStringLiteral("Examination"));
    QCOMPARE(host.Frame->Default(), 2);
    // The incomplete row is left out when reading, whereas the scale frames fill in the missing
    // half.
    QCOMPARE(*host.Frame->Text(), QStringList({QStringLiteral("History"), QStringLiteral("Examination")}));
    QCOMPARE(*host.Frame->Score(), QStringList({QStringLiteral("2"), QStringLiteral("1")}));
    combo->setCurrentIndex(0);
    // A row without proportion names no stored group.
    QCOMPARE(host.Frame->Default(), 0);
    // 0 stands for no default group and clears the selection.
    host.Frame->SetDefault(0);
    QCOMPARE(combo->currentIndex(), -1);
}

void TTestScoreFrames::responseGroupsRecordMoves()
{
    THost<TfraResponseGroup> host;
    TTwStringGrid* grid = host.Frame->Grid();
    TTwTupleList changes;
    // An entry left from earlier use, to show that binding new texts empties the caller's list.
    changes.Add(5, 6);
    QStringList texts = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    QStringList scores = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
    host.Frame->SetChanges(&changes);
    host.Frame->SetText(&texts);
    QCOMPARE(changes.Count(), 0);
    host.Frame->SetScore(&scores);
    QCOMPARE(host.Frame->Changes(), &changes);

    grid->setCurrentCell(0, 0);
    QTest::mouseClick(host.Find<QPushButton>("btnInsertGroup"), Qt::LeftButton);
    // Inserting above three groups moves each of them by one, so there are three entries of old
    // number and new number.
    QCOMPARE(changes.Count(), 3);
    // The last group is recorded first: 3 becomes 4, and 1 becomes 2 at the end. Applied in this
    // order, no group lands on a number that another still holds.
    QCOMPARE(changes.GetTuple(0).Item, 3);
    QCOMPARE(changes.GetTuple(0).Value, 4);
    QCOMPARE(changes.GetTuple(2).Item, 1);
    QCOMPARE(changes.GetTuple(2).Value, 2);
    // The default list follows the rows.
    QCOMPARE(host.Find<QComboBox>("cbxDefaultGroup")->count(), 4);

    grid->setCurrentCell(0, 0);
    QTest::mouseClick(host.Find<QPushButton>("btnDeleteGroup"), Qt::LeftButton);
    // Deleting the inserted row puts the groups back on their first numbers, so the moves cancel
    // out and no entry such as 1 to 1 remains.
    QCOMPARE(changes.Count(), 0);
    QCOMPARE(host.Find<QComboBox>("cbxDefaultGroup")->count(), 3);
}

void TTestScoreFrames::responseGroupsRebuildDefaultListOnFocus()
{
    THost<TfraResponseGroup> host;
    QVERIFY(QTest::qWaitForWindowExposed(&host.Window));
    host.Window.activateWindow();
    QStringList texts = {QStringLiteral("A")};
    QStringList scores = {QStringLiteral("1")};
    host.Frame->SetText(&texts);
    host.Frame->SetScore(&scores);
    host.Frame->SetDefault(1);
    // The cell changes after the combo was filled, so the old name stays in the list until the box
    // gets the focus.
    SetCell(host.Frame->Grid(), 0, 0, QStringLiteral("Renamed"));
    auto* combo = host.Find<QComboBox>("cbxDefaultGroup");
    // Gaining the focus rebuilds the list from the grid. The selection is kept by position, so the
    // default follows the renamed row.
    combo->setFocus();
    QTRY_COMPARE(combo->currentText(), QStringLiteral("Renamed"));
}

void TTestScoreFrames::overallGradeTakesAMissingList()
{
    THost<TfraOSCEGrade> host;
    TTwStringGrid* grid = host.Frame->Grid();
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Result"));
    // Fixed means the user cannot drag this column, in contrast to the score scale grids.
    QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QStringList texts = {QStringLiteral("Fail"), QStringLiteral("Pass")};
    host.Frame->SetGradeText(&texts);
    // A null score list is accepted and reduces the grid to one row, so "Pass" disappears and
    // "Fail" remains with an empty score.
    host.Frame->SetGradeScore(nullptr);
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(Rows(grid), QStringList({QStringLiteral("Fail|")}));
    // Null comes back as null; the frame does not create a list of its own.
    QCOMPARE(host.Frame->GradeScore(), nullptr);
    // Reading rewrites the bound texts from the single row left, so the caller's list shrinks from
    // two entries to one.
    QCOMPARE(*host.Frame->GradeText(), QStringList({QStringLiteral("Fail")}));
}

VT_QTEST_MAIN(TTestScoreFrames)
#include "TestScoreFrames.moc"
