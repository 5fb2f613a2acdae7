/*
 * Checks the preview window on a small report that init runs once and records as three pages. The
 * window gets the recorded document, the report system and an output that merely stores what is
 * delivered to it. The tests then work its actions and zoom edit and read back the page label, the
 * page picture and the stored output. FRuns counts runs of the report and so shows whether the
 * window uses the recording or runs it again.
 */
#include <QAction>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include "platform/reportcanvas/ReportCanvas.h"
#include "platform/reportcanvas/ReportOutput.h"
#include "platform/reportcanvas/ReportSystem.h"
#include "reporting/ui/frmReportPreview.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // Keeps what it is given to print.
    class TRecordingOutput final : public IReportOutput
    {
    public:
        void Deliver(const TReportDocument& document, const TReportSystem& system) override
        {
            Documents << document;
            Printers << system.PrinterName;
        }

        QList<TReportDocument> Documents;
        QStringList Printers;
    };
} // namespace

class TTestReportPreview : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pagesInOrderWithTheirButtons();
    void zoomsToWidthPageAndPercent();
    void printsTheRecordedPagesWithoutRunningTheReportAgain();

private:
    TfrmReportPreview* Open();
    QAction* Action(const char* name) const;
    QString PageText() const;

    std::unique_ptr<TestSupport::TTempHome> FHome;
    TReportSystem FSystem;
    // Not emptied by init, so the count of one document holds as long as a single test prints.
    TRecordingOutput FPrinter;
    TReportDocument FDocument;
    int FRuns = 0;
    std::unique_ptr<TfrmReportPreview> FPreview;
};

void TTestReportPreview::init()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    // Set back before Execute below, which raises it to 1; that run is the one each test starts
    // with.
    FRuns = 0;
    FSystem.PrinterName = QStringLiteral("Laser");
    FSystem.OnPrint = [this](TReportCanvas& canvas) {
        ++FRuns;
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) {
                // The orientation is set before NewPage so that it applies to the page about to
                // begin: page 2 stays upright and page 3 is landscape. The first page exists from
                // the start and needs neither call.
                canvas.SetOrientation(page == 3 ? roLandscape : roPortrait);
                canvas.NewPage();
            }
            canvas.PrintLn(QStringLiteral("Page body %1").arg(page));
        }
    };
    FDocument = FSystem.Execute();
}

void TTestReportPreview::cleanup()
{
    FPreview.reset();
    FHome.reset();
}

TfrmReportPreview* TTestReportPreview::Open()
{
    FPreview = std::make_unique<TfrmReportPreview>(FDocument, FSystem, FPrinter);
    // A fixed size gives the zoom test a known amount of room for the page.
    FPreview->resize(800, 900);
    FPreview->show();
    return FPreview.get();
}

QAction* TTestReportPreview::Action(const char* name) const
{
    return FPreview->findChild<QAction*>(QString::fromLatin1(name));
}

QString TTestReportPreview::PageText() const
{
    return FPreview->findChild<QLabel*>(QStringLiteral("lblPage"))->text();
}

void TTestReportPreview::pagesInOrderWithTheirButtons()
{
    Open();
    QCOMPARE(FPreview->windowTitle(), QStringLiteral("Report Preview"));
    QCOMPARE(FPreview->PageCount(), 3);
    QCOMPARE(PageText(), QStringLiteral("Page 1 of 3"));
    // At either end the two buttons that lead further that way are disabled; on page 2 both ends
    // can be reached.
    QVERIFY(!Action("actFirst")->isEnabled() && !Action("actPrior")->isEnabled());
    Action("actNext")->trigger();
    QCOMPARE(FPreview->CurrentPage(), 2);
    QVERIFY(Action("actFirst")->isEnabled() && Action("actLast")->isEnabled());
    Action("actLast")->trigger();
    QCOMPARE(PageText(), QStringLiteral("Page 3 of 3"));
    QVERIFY(!Action("actNext")->isEnabled() && !Action("actLast")->isEnabled());
    const QPixmap landscape = FPreview->findChild<QLabel*>(QStringLiteral("imgPage"))->pixmap();
    // Page 3 is the landscape one, so a picture wider than high shows that the page drawn has
    // changed along with the label.
    QVERIFY(landscape.width() > landscape.height());
    Action("actPrior")->trigger();
    QCOMPARE(FPreview->CurrentPage(), 2);
    Action("actFirst")->trigger();
    QCOMPARE(FPreview->CurrentPage(), 1);
}

void TTestReportPreview::zoomsToWidthPageAndPercent()
{
    Open();
    auto* page = FPreview->findChild<QLabel*>(QStringLiteral("imgPage"));
    auto* zoom = FPreview->findChild<QSpinBox*>(QStringLiteral("speZoom"));
    zoom->setValue(50);
    QCOMPARE(FPreview->Zoom(), 50);
    const int half = page->pixmap().width();
    zoom->setValue(100);
    // Doubling the zoom doubles the width but for rounding: a half of 400 pixels allows 798 to
    // 802.
    QVERIFY(qAbs(page->pixmap().width() - 2 * half) <= 2);
    Action("actZoomPage")->trigger();
    const QSize room = FPreview->findChild<QWidget*>(QStringLiteral("sbxPage"))->size();
    QVERIFY(page->pixmap().height() <= room.height());
    Action("actZoomWidth")->trigger();
    QVERIFY(page->pixmap().width() <= room.width());
    // The lower bound keeps a page that stayed small from passing as fitted to the width.
    QVERIFY(page->pixmap().width() > room.width() / 2);
    zoom->setValue(5000);
    // A zoom beyond the range is cut to its upper limit of 800.
    QCOMPARE(FPreview->Zoom(), 800);
}

void TTestReportPreview::printsTheRecordedPagesWithoutRunningTheReportAgain()
{
    Open();
    Action("actPrint")->trigger();
    // The one run is that of init, so printing did not start another.
    QCOMPARE(FRuns, 1);
    QCOMPARE(FPrinter.Documents.size(), 1);
    QCOMPARE(FPrinter.Documents.first(), FDocument);
    QCOMPARE(FPrinter.Printers, QStringList {QStringLiteral("Laser")});
    Action("actClose")->trigger();
    QVERIFY(!FPreview->isVisible());
}

VT_QTEST_MAIN(TTestReportPreview)
#include "TestReportPreview.moc"
