#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/reportcanvas/ReportDocument.h"
#include "platform/reportcanvas/ReportOutput.h"
#include "platform/reportcanvas/ReportSystem.h"
#include "foundation/ui/RTSpinEdit.h"
#include "model/OverprintSheet.h"
#include "sheets/OverprintPrint.h"
#include "sheets/OvpAlignPictures.h"
#include "sheets/ui/frmOvpAlign.h"
#include "tests/model/StandInPrinters.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // Where test pages went.
    class TRecordingOutput final : public IReportOutput
    {
    public:
        // Copies the title and the printer name at the moment of delivery, one entry in each list
        // per document, so equal indexes belong to the same page. The printer name has to be taken
        // here because the report system is only lent for the call.
        void Deliver(const TReportDocument& document, const TReportSystem& system) override
        {
            Titles << document.Title;
            PrinterNames << system.PrinterName;
        }

        QStringList Titles;
        QStringList PrinterNames;
    };

    // The current printer's set has four values that all differ from the defaults (0, 0, 1000,
    // 1000), so a reset or a lost value shows up. Scales are in thousandths: 1010 means 101.0 per
    // cent. The [Scanner] section is foreign to the alignment and has to survive a save.
    const QString StoredSet = QStringLiteral("[Scanner]\nModel=NCS\n\n[Printer Alignment HP LaserJet]\nPrinter=HP "
                                             "LaserJet\nLeft Offset=5\nTop Offset=-3\nAcross Scale=1010\nDown "
                                             "Scale=990\n");
} // namespace

class TTestOvpAlign : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void offsetClickRecordsWhereTheMarkWasSeen();
    void scaleClickRecordsTheFarCorner();
    void scalesAreTypedInPerCent();
    void resetShowsTheDefaults();
    void okWithoutChangesWritesNothing();
    void anotherPrinterCountsAsAChange();
    void cancelKeepsTheStoredValues();
    void testPageGoesToThePrinterChosenInTheSetUp();
    void markWithoutWidthTurnsThePicturesOff();

private:
    TfrmOvpAlign* Open();
    template <typename T> T* Child(const char* name) const;
    QString StoreText() const;

    std::unique_ptr<TestSupport::TTempHome> FHome;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TStandInPrinters> FPrinters;
    std::unique_ptr<TOverprintSheet> FSheet;
    std::unique_ptr<TReportSystem> FSystem;
    std::unique_ptr<TOverprintPrint> FEngine;
    std::unique_ptr<TfrmOvpAlign> FDialog;
    // Belongs to the test object, so it lives through all the tests and cleanup() does not empty
    // it. The counts checked below hold because a single test prints; another one that prints
    // would have to clear the lists first.
    TRecordingOutput FOutput;
    QString FStore;
};

// Qt Test runs this before each test function. If the QVERIFY fails, the test function itself is
// skipped, so no test runs without its ini file.
void TTestOvpAlign::init()
{
    FHome = std::make_unique<TestSupport::TTempHome>();
    FDir = std::make_unique<QTemporaryDir>();
    FStore = FDir->filePath(QStringLiteral("tarnomr.ini"));
    QFile file(FStore);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(StoredSet.toUtf8());
    // Closing flushes the text to disk before the engine is given the path.
    file.close();
    FPrinters = std::make_unique<TStandInPrinters>(
        QStringList {QStringLiteral("HP LaserJet"), QStringLiteral("Brother")}, QStringLiteral("HP LaserJet"));
    FSheet = std::make_unique<TOverprintSheet>();
    FSystem = std::make_unique<TReportSystem>();
    FEngine = std::make_unique<TOverprintPrint>();
    FEngine->AlignIniFile = FStore;
    FEngine->ReportSystem = FSystem.get();
    FEngine->OverprintSheet = FSheet.get();
}

// Tears down in reverse order of use: the dialog holds plain pointers to the engine and the sheet,
// and the engine to the report system and the sheet, so each user goes before what it points to.
void TTestOvpAlign::cleanup()
{
    FDialog.reset();
    FEngine.reset();
    FSystem.reset();
    FSheet.reset();
    FPrinters.reset();
    FDir.reset();
    FHome.reset();
}

// Builds the dialog on the fixture's engine and sheet and keeps ownership in FDialog; the returned
// pointer is valid until cleanup() or the next Open(). Test pages are routed to FOutput, so
// nothing reaches a real printer.
TfrmOvpAlign* TTestOvpAlign::Open()
{
    FDialog = std::make_unique<TfrmOvpAlign>();
    FDialog->SetOpAlign(FEngine.get());
    FDialog->SetOsAlign(FSheet.get());
    FDialog->SetTestPageOutput(&FOutput);
    FDialog->show();
    return FDialog.get();
}

// Looks a widget up by object name and type, which ties the tests to the names set in the dialog.
// A wrong name or type gives a null pointer, and so does nothing to report it before the caller
// uses it. Open() must have run.
template <typename T> T* TTestOvpAlign::Child(const char* name) const
{
    return FDialog->findChild<T*>(QString::fromLatin1(name));
}

// Reads the file anew on each call, so it shows what is really on disk. A missing file gives an
// empty string, which makes a check for absent text pass as well.
QString TTestOvpAlign::StoreText() const
{
    QFile file(FStore);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TTestOvpAlign::offsetClickRecordsWhereTheMarkWasSeen()
{
    Open();
    QCOMPARE(FDialog->size(), QSize(700, 521));
    // One picture pixel stands for 0.32 offset units; the click distances below are multiplied by
    // this.
    QCOMPARE(FDialog->MarkScale(), 0.32);
    auto* picture = Child<QWidget>("pbOffset");
    const QRect reference = TOvpAlignPictures(*FEngine, *FSheet).MarkPictureRect(picture->size(), 1, 2);
    QCOMPARE(reference.size(), QSize(50, 25));
    // 10 pixels left of and 5 above the reference: Round(3.2) and Round(1.6).
    QTest::mouseClick(picture, Qt::LeftButton, {}, reference.topLeft() - QPoint(10, 5));
    QCOMPARE(FEngine->LeftOffset, 3);
    QCOMPARE(FEngine->TopOffset, 2);
    QCOMPARE(Child<TRTSpinEdit>("speXStart")->text(), QStringLiteral("3"));
    QCOMPARE(Child<TRTSpinEdit>("speYStart")->text(), QStringLiteral("2"));
    // The mark is painted where the offsets put it: 3 / 0.32 and 2 / 0.32 pixels up and left of its place.
    const QImage shot = picture->grab().toImage();
    if (!qEnvironmentVariableIsEmpty("VT_SCREENSHOT")) {
        FDialog->grab().save(qEnvironmentVariable("VT_SCREENSHOT"));
    }
    // The shifts 9.375 and 6.25 are cut to whole pixels, giving 9 and 6. The centre must then be
    // dark, and a point 4 pixels beyond the lower right corner must be light paper.
    const QRect mark = TOvpAlignPictures(*FEngine, *FSheet).MarkRect(picture->size()).translated(-9, -6);
    QVERIFY(qGray(shot.pixel(mark.center())) < 230);
    QVERIFY(qGray(shot.pixel(mark.bottomRight() + QPoint(4, 4))) > 230);
}

void TTestOvpAlign::scaleClickRecordsTheFarCorner()
{
    Open();
    auto* picture = Child<QWidget>("pbScale");
    const QRect reference = TOvpAlignPictures(*FEngine, *FSheet).MarkPictureRect(picture->size(), 1, 2);
    QTest::mouseClick(picture, Qt::LeftButton, {}, reference.topLeft() - QPoint(10, 5));
    // (3.2 + 827 - 5) x 1000 / 827 and (1.6 + 1169 + 3) x 1000 / 1169, with the stored offsets 5 and -3.
    QCOMPARE(FEngine->AcrossScale, 998);
    QCOMPARE(FEngine->DownScale, 1004);
    QCOMPARE(Child<TRTSpinEdit>("speXScale")->text(), QStringLiteral("99.8"));
}

void TTestOvpAlign::scalesAreTypedInPerCent()
{
    Open();
    // The edit shows per cent with one decimal while the engine counts thousandths, so 100.5
    // becomes 1005. The entry in the list of sets has to follow together with the engine's own
    // field.
    Child<TRTSpinEdit>("speXScale")->setText(QStringLiteral("100.5"));
    QCOMPARE(FEngine->AcrossScale, 1005);
    QCOMPARE(FEngine->AlignSets().Objects(0)->Across, 1005);
}

void TTestOvpAlign::resetShowsTheDefaults()
{
    Open();
    QCOMPARE(Child<TRTSpinEdit>("speXStart")->text(), QStringLiteral("5"));
    QTest::mouseClick(Child<QPushButton>("btnReset"), Qt::LeftButton);
    QCOMPARE(Child<TRTSpinEdit>("speXStart")->text(), QStringLiteral("0"));
    QCOMPARE(Child<TRTSpinEdit>("speYStart")->text(), QStringLiteral("0"));
    QCOMPARE(Child<TRTSpinEdit>("speXScale")->text(), QStringLiteral("100.0"));
    QCOMPARE(Child<TRTSpinEdit>("speYScale")->text(), QStringLiteral("100.0"));
    // Confirmed, the printer's set is default and leaves the store.
    QTest::mouseClick(Child<QPushButton>("bDone"), Qt::LeftButton);
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    QVERIFY(!StoreText().contains(QStringLiteral("Printer Alignment")));
    // Also proves that the file still exists, since the check above would pass on an empty text
    // too.
    QVERIFY(StoreText().contains(QStringLiteral("[Scanner]")));
}

void TTestOvpAlign::okWithoutChangesWritesNothing()
{
    Open();
    QCOMPARE(Child<QLabel>("lblLastAlignedPrinter")->text(), QStringLiteral("HP LaserJet"));
    QCOMPARE(Child<QLabel>("lblPMarkPos")->text(), QStringLiteral("Top Left"));
    QVERIFY(!Child<QComboBox>("cobTrays")->isVisible());
    // With the file gone, any write would create it again, so its absence afterwards proves that
    // OK saved nothing. An unchanged dialog reports Rejected even though OK was pressed.
    QFile::remove(FStore);
    QTest::mouseClick(Child<QPushButton>("bDone"), Qt::LeftButton);
    QCOMPARE(FDialog->result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(FStore));
}

void TTestOvpAlign::anotherPrinterCountsAsAChange()
{
    Open();
    // Index 1 is Brother, which has no stored set, so the offset falls from 5 to the default 0.
    // Choosing it is enough for OK to accept, write the file and make Brother the current printer.
    Child<QComboBox>("cobPrinters")->setCurrentIndex(1);
    QCOMPARE(FEngine->PrinterName, QStringLiteral("Brother"));
    QCOMPARE(FEngine->LeftOffset, 0);
    QFile::remove(FStore);
    QTest::mouseClick(Child<QPushButton>("bDone"), Qt::LeftButton);
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    QVERIFY(QFile::exists(FStore));
    QCOMPARE(FPrinters->CurrentPrinter(), QStringLiteral("Brother"));
}

void TTestOvpAlign::cancelKeepsTheStoredValues()
{
    Open();
    Child<TRTSpinEdit>("speXStart")->setText(QStringLiteral("42"));
    // The typed value is live in the engine before any confirmation, so Cancel has to put the old
    // one back.
    QCOMPARE(FEngine->LeftOffset, 42);
    QTest::mouseClick(Child<QPushButton>("bCancel"), Qt::LeftButton);
    QCOMPARE(FDialog->result(), int(QDialog::Rejected));
    // What a print run takes next is the stored value, not the cancelled one.
    QCOMPARE(FEngine->LeftOffset, 5);
    QCOMPARE(FEngine->AlignSets().Objects(0)->Left, 5);
    QVERIFY(StoreText().contains(QStringLiteral("Left Offset=5")));
}

void TTestOvpAlign::testPageGoesToThePrinterChosenInTheSetUp()
{
    Open();
    QStringList offered;
    // Stands in for the printer set-up window. It notes which printer it was offered, answers
    // Brother the first time and returns no value from then on, which counts as cancelled.
    FDialog->SetPrinterSetup([&](QWidget*, const QString& printer) -> std::optional<QString> {
        offered << printer;
        return offered.size() == 1 ? std::optional<QString>(QStringLiteral("Brother")) : std::nullopt;
    });
    Child<TRTSpinEdit>("speXStart")->setText(QStringLiteral("7"));
    QTest::mouseClick(Child<QPushButton>("bPrint"), Qt::LeftButton);
    QCOMPARE(offered, QStringList {QStringLiteral("HP LaserJet")});
    QCOMPARE(FOutput.Titles, QStringList {QStringLiteral("Printer Alignment Test")});
    QCOMPARE(FOutput.PrinterNames, QStringList {QStringLiteral("Brother")});
    // A cancelled set-up prints nothing.
    QTest::mouseClick(Child<QPushButton>("bPrint"), Qt::LeftButton);
    QCOMPARE(FOutput.Titles.size(), 1);
    QVERIFY(Child<QPushButton>("bPrint")->isEnabled());
    QVERIFY(Child<QLabel>("lblProgress")->text().isEmpty());
    // Printing left the change standing: OK writes it.
    QTest::mouseClick(Child<QPushButton>("bDone"), Qt::LeftButton);
    QCOMPARE(FDialog->result(), int(QDialog::Accepted));
    QVERIFY(StoreText().contains(QStringLiteral("Left Offset=7")));
    // The report system has its own destination back.
    QCOMPARE(FSystem->Output, nullptr);
}

void TTestOvpAlign::markWithoutWidthTurnsThePicturesOff()
{
    // Must be set before Open(). Without a mark width there is no scale to turn pixels into
    // offsets, so MarkScale() is 0 and both pictures are disabled.
    FSheet->fOMRMarkWidth = 0;
    Open();
    QCOMPARE(FDialog->MarkScale(), 0.0);
    QVERIFY(!Child<QWidget>("pbOffset")->isEnabled());
    QVERIFY(!Child<QWidget>("pbScale")->isEnabled());
    // The click on the disabled picture leaves the stored 5 alone, while typing still works and
    // takes negative values.
    QTest::mouseClick(Child<QWidget>("pbOffset"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(FEngine->LeftOffset, 5);
    Child<TRTSpinEdit>("speXStart")->setText(QStringLiteral("-4"));
    QCOMPARE(FEngine->LeftOffset, -4);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
VT_QTEST_MAIN(TTestOvpAlign)
#include "TestOvpAlign.moc"
