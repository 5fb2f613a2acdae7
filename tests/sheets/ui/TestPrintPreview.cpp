/*
 * Exercises the print preview window on pages of plain grey, through its actions, edits and page
 * label as a user would, and through its public setters. Open() draws and shows the pages, and
 * cleanup() deletes the window after each test. Each page has its own grey level, so one pixel
 * tells which page is shown or was saved. Dialogs that would wait for a user are answered by code
 * prepared before the action that opens them.
 */
#include <stdexcept>

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "foundation/ui/MessageBox.h"
#include "sheets/ui/frmPrintPreview.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WhenShown.h"

class TTestPrintPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void zoomEditTakesOnlyZoomsFromElevenTo799();
    void enterInTheZoomOrPageEditKeepsThePreviewOpen();
    void zoomButtonsEnableWithinTheirLimits();
    void pageWidthOnANarrowWindowMayGoBelowTwenty();
    void pagingButtonsFollowThePageShown();
    void textLabelsSwitchTheButtonSizes();
    void substitutionCodesAndPrintNeedAHandler();
    void infoEditNeverTakesTheTextCursor();
    void savesEveryPage_data();
    void savesEveryPage();
    void unwritableTargetWarnsAndSavesNothing();
    void clickHandlerStopsTheClickZoom();
    void failingMoveHandlerLeavesTheWindowWorking();

private:
    // A preview with the given number of pages, each filled with its own grey, shown.
    TfrmPrintPreview* Open(int pages);
    QAction* Action(const char* name) const;
    QLineEdit* Edit(const char* name) const;
    // Accepts the save dialog with a file and filter once it is shown.
    void AnswerSaveDialog(const QString& fileName, const QString& filter);

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<QTemporaryDir> FDir;
    // Owned by the test and deleted in cleanup(). One test closes the window and then still asks
    // whether it is visible, so closing must not delete it. Call Open() once per test, as a second
    // call would overwrite this pointer.
    TfrmPrintPreview* FPreview = nullptr;
};

// The message box counters are shared by the whole process, so they are reset here to let each
// test count from 0.
void TTestPrintPreview::init()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDir = std::make_unique<QTemporaryDir>();
    TMessageBox::ResetCounters();
}

void TTestPrintPreview::cleanup()
{
    delete FPreview;
    FPreview = nullptr;
    FDir.reset();
    FHome.reset();
}

// Page n is filled with grey n x 40: 40, 80, 120 and so on. Six pages (240) is the limit, since a
// seventh would need 280, beyond the 255 a colour channel can hold.
TfrmPrintPreview* TTestPrintPreview::Open(int pages)
{
    FPreview = new TfrmPrintPreview();
    FPreview->setWindowTitle(QStringLiteral("Station"));
    // The layout draws each page on the bitmap and ends all but the last; showing keeps the last one.
    for (int page = 1; page <= pages; ++page) {
        FPreview->Bitmap().fill(QColor(page * 40, page * 40, page * 40));
        // NewPage() ends the page just drawn, so n pages take n - 1 calls; an extra call after the
        // last one would add a page.
        if (page < pages) {
            FPreview->NewPage();
        }
    }
    FPreview->resize(700, 600);
    FPreview->show();
    // Waits until the window is on screen, so that focus and mouse events have somewhere to go.
    // The result is dropped on purpose: a timeout does not fail the test here.
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(FPreview);
    return FPreview;
}

QAction* TTestPrintPreview::Action(const char* name) const
{
    return FPreview->findChild<QAction*>(QString::fromLatin1(name));
}

QLineEdit* TTestPrintPreview::Edit(const char* name) const
{
    return FPreview->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Must be called before the save action is triggered, because the reaction has to be in place when
// the dialog appears. The strings are captured by value since the function returns before they are
// used.
void TTestPrintPreview::AnswerSaveDialog(const QString& fileName, const QString& filter)
{
    TestSupport::WhenShown<QFileDialog>([fileName, filter](QFileDialog& dialog) {
        // The proposal is checked before it is changed: JPEG is the preset filter and the file
        // name comes from the window title. A failed check leaves only this lambda, so the dialog
        // is then not accepted here.
        QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("JPEG Files (*.jpg)"));
        QVERIFY(dialog.selectedFiles().value(0).endsWith(QStringLiteral("/Station.jpg")));
        dialog.selectNameFilter(filter);
        dialog.selectFile(fileName);
        // QFileDialog makes done() protected while it is public in QDialog, hence the cast. The
        // call is virtual and still reaches the file dialog's own version.
        static_cast<QDialog&>(dialog).done(QDialog::Accepted);
    });
}

void TTestPrintPreview::zoomEditTakesOnlyZoomsFromElevenTo799()
{
    Open(1);
    QLineEdit* zoom = Edit("edZoom");
    QCOMPARE(zoom->text(), QStringLiteral("100"));
    zoom->setFocus();
    zoom->selectAll();
    // The zoom is applied with each key. A lone 5 is below 11, so the scale stays at 100 until the
    // 0 makes it 50.
    QTest::keyClicks(zoom, QStringLiteral("5"));
    QCOMPARE(FPreview->Scale(), 100);
    QTest::keyClicks(zoom, QStringLiteral("0"));
    QCOMPARE(FPreview->Scale(), 50);
    QCOMPARE(FPreview->findChild<QLabel*>(QStringLiteral("imgMain"))->width(), FPreview->Bitmap().width() / 2);
    zoom->selectAll();
    // The letter is refused by the edit and the 9 remains, which is too small to apply, so 50
    // stays in force.
    QTest::keyClicks(zoom, QStringLiteral("x9"));
    QCOMPARE(zoom->text(), QStringLiteral("9"));
    QCOMPARE(FPreview->Scale(), 50);
    // A value past the limit is ignored and not cut to 799, as the scale remains 50.
    FPreview->SetScale(800);
    QCOMPARE(FPreview->Scale(), 50);
    FPreview->SetScale(799);
    QCOMPARE(FPreview->Scale(), 799);
}

// Typing a zoom or a page and pressing Enter applies it; it does not close the preview (and with it the layout being
// edited) as if Close had been pressed. Escape and Close still close it.
void TTestPrintPreview::enterInTheZoomOrPageEditKeepsThePreviewOpen()
{
    Open(3);
    QLineEdit* zoom = Edit("edZoom");
    zoom->setFocus();
    zoom->selectAll();
    QTest::keyClicks(zoom, QStringLiteral("50"));
    // Return on the main keyboard and Enter on the number pad are separate key codes in Qt, so one
    // is tried in each edit.
    QTest::keyClick(zoom, Qt::Key_Return);
    QVERIFY(FPreview->isVisible());
    QCOMPARE(FPreview->Scale(), 50);
    QLineEdit* page = Edit("edPage");
    page->setFocus();
    page->selectAll();
    QTest::keyClicks(page, QStringLiteral("2"));
    QTest::keyClick(page, Qt::Key_Enter);
    QVERIFY(FPreview->isVisible());
    QCOMPARE(FPreview->CurrentPage(), 2);
    QTest::keyClick(page, Qt::Key_Escape);
    QVERIFY(!FPreview->isVisible());
}

void TTestPrintPreview::zoomButtonsEnableWithinTheirLimits()
{
    Open(1);
    // 20 is the lowest scale for the zoom-out button. The buttons move in steps of 10, so one step
    // in gives 30 and one step out leads back to the limit.
    FPreview->SetScale(20);
    QVERIFY(!Action("actZoomOut")->isEnabled());
    QVERIFY(Action("actZoomIn")->isEnabled());
    Action("actZoomIn")->trigger();
    QCOMPARE(FPreview->Scale(), 30);
    QVERIFY(Action("actZoomOut")->isEnabled());
    Action("actZoomOut")->trigger();
    QCOMPARE(FPreview->Scale(), 20);
}

void TTestPrintPreview::pageWidthOnANarrowWindowMayGoBelowTwenty()
{
    Open(1);
    // The page box as narrow as on a narrow window (the tool bar keeps the window itself wider).
    auto* box = FPreview->findChild<QScrollArea*>(QStringLiteral("sbMain"));
    box->setFixedWidth(150);
    // The new width may arrive only after pending events have run, and the fit below depends on
    // it, so the test waits for it.
    QTRY_COMPARE(box->width(), 150);
    Action("actViewWidth")->trigger();
    // Fitting to the width is not bound by the button's limit of 20. The zoom-out button must then
    // be off, as the scale is already below its limit.
    QVERIFY2(FPreview->Scale() < 20, qPrintable(QString::number(FPreview->Scale())));
    QVERIFY(!Action("actZoomOut")->isEnabled());
    Action("actViewPage")->trigger();
    QVERIFY(FPreview->Scale() > 0);
}

void TTestPrintPreview::pagingButtonsFollowThePageShown()
{
    Open(3);
    QCOMPARE(FPreview->LastPage(), 3);
    // Page 3 was drawn last, yet the preview opens on page 1.
    QCOMPARE(FPreview->CurrentPage(), 1);
    QCOMPARE(FPreview->findChild<QLabel*>(QStringLiteral("lblPageCount"))->text(), QStringLiteral(" of 3"));
    QVERIFY(!Action("actFirstPage")->isEnabled());
    QVERIFY(!Action("actPrevPage")->isEnabled());
    QVERIFY(Action("actNextPage")->isEnabled());
    Action("actNextPage")->trigger();
    QCOMPARE(FPreview->CurrentPage(), 2);
    // Page 2 is 2 x 40 = 80, which shows that the bitmap holds the new page's content and not just
    // its number.
    QCOMPARE(FPreview->Bitmap().pixelColor(5, 5), QColor(80, 80, 80));
    QVERIFY(Action("actFirstPage")->isEnabled());
    QVERIFY(Action("actLastPage")->isEnabled());
    Action("actLastPage")->trigger();
    QCOMPARE(FPreview->CurrentPage(), 3);
    QVERIFY(!Action("actNextPage")->isEnabled());
    QVERIFY(!Action("actLastPage")->isEnabled());
    QCOMPARE(Edit("edPage")->text(), QStringLiteral("3"));
    Edit("edPage")->selectAll();
    // There is no page 9, so typing it leaves page 3 shown.
    QTest::keyClicks(Edit("edPage"), QStringLiteral("9"));
    QCOMPARE(FPreview->CurrentPage(), 3);
    // A number below the first page is raised to 1. Only after Clear(), with no pages left, is the
    // current page 0.
    FPreview->SetCurrentPage(0);
    QCOMPARE(FPreview->CurrentPage(), 1);
    FPreview->Clear();
    QCOMPARE(FPreview->LastPage(), 0);
    QCOMPARE(FPreview->CurrentPage(), 0);
}

void TTestPrintPreview::textLabelsSwitchTheButtonSizes()
{
    Open(1);
    auto* toolBar = FPreview->findChild<QToolBar*>(QStringLiteral("tbMain"));
    QWidget* button = toolBar->widgetForAction(Action("actZoomIn"));
    // The bar is 4 pixels higher than its buttons in both modes: 39 + 4 = 43 with labels and 25 +
    // 4 = 29 without. A change to a button size has to keep this sum.
    QCOMPARE(button->size(), QSize(51, 39));
    QCOMPARE(toolBar->height(), 43);
    QAction* labels = Action("actTextLabels");
    QCOMPARE(labels->text(), QStringLiteral("Text &Labels"));
    QVERIFY(labels->isChecked());
    labels->trigger();
    QVERIFY(!FPreview->ShowButtonText());
    QCOMPARE(button->size(), QSize(26, 25));
    QCOMPARE(toolBar->height(), 29);
    QCOMPARE(toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

void TTestPrintPreview::substitutionCodesAndPrintNeedAHandler()
{
    Open(1);
    QCOMPARE(FPreview->windowTitle(), QStringLiteral("Station"));
    QCOMPARE(Action("actSave")->toolTip(), QStringLiteral("Save Preview to File"));
    QCOMPARE(Action("actViewPage")->text(), QStringLiteral("&Height"));
    QVERIFY(!Action("actCodes")->isVisible());
    QVERIFY(!Action("actPrint")->isVisible());
    int codes = 0;
    FPreview->SetOnShowCodes([&codes] { ++codes; });
    // An empty handler is enough, because its presence alone makes the print action visible. It is
    // not triggered here.
    FPreview->SetPrintHandler([] {});
    QVERIFY(Action("actCodes")->isVisible());
    QVERIFY(Action("actPrint")->isVisible());
    Action("actCodes")->trigger();
    QCOMPARE(codes, 1);
}

void TTestPrintPreview::infoEditNeverTakesTheTextCursor()
{
    Open(1);
    QLineEdit* info = Edit("OsceStationInfoEdit");
    QVERIFY(!info->isVisible());
    FPreview->SetOsceStationInfoVisible(true);
    FPreview->SetMessage(QStringLiteral("Station 3, Examiner"));
    QVERIFY(info->isVisible());
    QCOMPARE(info->text(), QStringLiteral("Station 3, Examiner"));
    // A click is the usual way for an edit to gain focus, so it is tried for real before the
    // read-only flag and focus policy are checked.
    QTest::mouseClick(info, Qt::LeftButton);
    QVERIFY(!info->hasFocus());
    QVERIFY(info->isReadOnly());
    QCOMPARE(info->focusPolicy(), Qt::NoFocus);
}

// Qt Test finds this table by its name, the test's name plus _data, and runs the test once per
// row. A single page keeps the chosen name, while several get " Page n" before the extension. In
// the bitmap row the name typed is still Station.jpg, so the .bmp ending must come from the
// filter.
void TTestPrintPreview::savesEveryPage_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("files");
    QTest::addRow("one page as JPEG") << 1 << QStringLiteral("JPEG Files (*.jpg)")
                                      << QStringList {QStringLiteral("Station.jpg")};
    QTest::addRow("three pages as JPEG") << 3 << QStringLiteral("JPEG Files (*.jpg)")
                                         << QStringList {QStringLiteral("Station Page 1.jpg"),
                                                         QStringLiteral("Station Page 2.jpg"),
                                                         QStringLiteral("Station Page 3.jpg")};
    QTest::addRow("three pages as bitmaps") << 3 << QStringLiteral("Bitmap Files (*.bmp)")
                                            << QStringList {QStringLiteral("Station Page 1.bmp"),
                                                            QStringLiteral("Station Page 2.bmp"),
                                                            QStringLiteral("Station Page 3.bmp")};
}

void TTestPrintPreview::savesEveryPage()
{
    QFETCH(int, pages);
    QFETCH(QString, filter);
    QFETCH(QStringList, files);
    Open(pages);
    // With three pages this moves to page 2, so the check at the end proves that saving goes back
    // to the page the user was on. The number is read and not assumed, because the one-page row
    // has no next page.
    Action("actNextPage")->trigger();
    const int shown = FPreview->CurrentPage();
    AnswerSaveDialog(FDir->filePath(QStringLiteral("Station.jpg")), filter);
    Action("actSave")->trigger();
    // The listing is sorted by name, so the expected names in the table must be in that order too.
    // Comparing the whole folder also catches stray files.
    QCOMPARE(QDir(FDir->path()).entryList(QDir::Files, QDir::Name), files);
    for (int page = 1; page <= pages; ++page) {
        const QImage saved(FDir->filePath(files.at(page - 1)));
        QCOMPARE(saved.size(), FPreview->Bitmap().size());
        // JPEG is lossy, so a grey may be off by up to 3: page 3 passes from 117 to 123. The pages
        // are 40 apart, so a mix-up between them still fails.
        QVERIFY(qAbs(qGray(saved.pixel(10, 10)) - page * 40) <= 3);
    }
    QCOMPARE(FPreview->CurrentPage(), shown);
    QCOMPARE(TMessageBox::ShownCount(), 0);
}

void TTestPrintPreview::unwritableTargetWarnsAndSavesNothing()
{
    Open(2);
    // The answer has to be queued before saving, as the warning appears while the save action is
    // still running.
    TMessageBox::SetNextAnswers({QMessageBox::Ok});
    AnswerSaveDialog(FDir->filePath(QStringLiteral("missing/Station.jpg")), QStringLiteral("JPEG Files (*.jpg)"));
    Action("actSave")->trigger();
    // Two pages were to be saved, but the user gets one warning and not one per page.
    QCOMPARE(TMessageBox::ShownCount(), 1);
    QVERIFY(TMessageBox::LastText().startsWith(QStringLiteral("Cannot write to: ")));
    QVERIFY(TMessageBox::LastText().endsWith(
        QStringLiteral("Please check if you have sufficient permissions to write to this file.")));
    // Folders are listed as well, so the test also fails if the preview creates the "missing"
    // folder itself.
    QVERIFY(QDir(FDir->path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

void TTestPrintPreview::clickHandlerStopsTheClickZoom()
{
    Open(1);
    auto* page = FPreview->findChild<QLabel*>(QStringLiteral("imgMain"));
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(5, 5));
    // Without a handler a left click zooms in by 10 and a right click zooms out by 10, which
    // brings the scale back to 100 for the next part.
    QCOMPARE(FPreview->Scale(), 110);
    QTest::mouseClick(page, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(FPreview->Scale(), 100);
    QList<QPoint> clicks;
    // Once a handler is set it gets the click and the scale stays put. The position it sees is
    // relative to the page label, so a click at (7, 9) arrives as (7, 9).
    FPreview->SetMouseClickEvent([&clicks](QMouseEvent& event) { clicks.append(event.position().toPoint()); });
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(7, 9));
    QCOMPARE(FPreview->Scale(), 100);
    QCOMPARE(clicks, (QList<QPoint> {QPoint(7, 9)}));
}

void TTestPrintPreview::failingMoveHandlerLeavesTheWindowWorking()
{
    Open(1);
    auto* page = FPreview->findChild<QLabel*>(QStringLiteral("imgMain"));
    int moves = 0;
    // Qt does not support exceptions passing through its event handling, so the preview has to
    // stop this one itself before it reaches the event loop.
    FPreview->SetMouseMoveEvent([&moves](QMouseEvent&) {
        ++moves;
        throw std::runtime_error("handler failed");
    });
    QTest::mouseMove(page, QPoint(20, 20));
    QTest::mouseMove(page, QPoint(30, 30));
    // Moves may arrive late or be merged into one, so the test waits for at least one and does not
    // count on two.
    QTRY_VERIFY(moves >= 1);
    // A zoom step that still works, from 100 to 110, shows that the window handles actions
    // normally after the exception.
    Action("actZoomIn")->trigger();
    QCOMPARE(FPreview->Scale(), 110);
    QVERIFY(FPreview->isVisible());
}

VT_QTEST_MAIN(TTestPrintPreview)
#include "TestPrintPreview.moc"
