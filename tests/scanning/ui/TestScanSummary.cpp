/*
 * Checks the summary shown before a scan in three ways: by the text of its lines, by the pixels it
 * paints, and by what it returns to its caller. The text test stores reader and scan-error
 * settings on top of the port settings from init, then compares the complete list of lines for
 * several models. The painting test replaces the list's contents with two lines of its own. The
 * last test opens the summary modally through TScanningWindows while a timer presses the buttons,
 * and compares the INI file before and after.
 */
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/fraButtons.h"
#include "scanning/ComParams.h"
#include "scanning/OMRParams.h"
#include "scanning/ScanErrorOptions.h"
#include "scanning/ui/ScanningWindows.h"
#include "scanning/ui/frmScanSummary.h"
#include "tests/scanning/ScanEnvironment.h"
#include "tests/support/QtTestMain.h"

namespace
{
    const QString Blank;

    QStringList PortLines()
    {
        // These lines mirror what init stores: port 2, 9600 baud and no detection. A tab parts
        // caption from value, and a change in init has to be made here too.
        return {QStringLiteral("COM Port\t2"),
                QStringLiteral("Speed (Baud)\t9600"),
                QStringLiteral("Autodetect Port\tNo"),
                Blank};
    }
} // namespace

// The summary before a scan: the settings the scan will use, as the reader and scan-error dialogs show them, and
// the choice not to see it again, which it leaves to its caller.
class TTestScanSummary : public QObject
{
    Q_OBJECT

private slots:

    void init()
    {
        FEnvironment = std::make_unique<TScanEnvironment>();
        TMessageBox::ResetCounters();
        TComParams com;
        com.Port = 2;
        com.Baud = 9600;
        com.AutoDetectPort = false;
        com.SetParams();
    }

    void cleanup()
    {
        FEnvironment.reset();
    }

    void theListNamesWhatTheDialogsShow_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<unsigned>("scanOptions");
        QTest::addColumn<QStringList>("lines");
        const QStringList scanErrors {
            QStringLiteral("Multiple marks:\tStop and edit"),
            QStringLiteral("Missing marks in response areas:\tReject without stopping"),
            QStringLiteral("Missing marks in special areas:\tSave with errors without stopping"),
            QStringLiteral("Display error messages\tYes"),
            QStringLiteral("Stop on every sheet\tNo"),
            QStringLiteral("Automatic Overwrite\tNo"),
            QStringLiteral("Enable logging\tNo")};
        // The enumerators are bit positions, so each is shifted into a mask. The mask holds one
        // case of each kind: stop for multiple marks, reject for missing responses, and neither
        // for special areas, which reads as "Save with errors without stopping".
        const unsigned mixed = (1u << soStopOnMulti) | (1u << soRejectMissingResponse) | (1u << soErrorDialog);
        // Darkness 6 and difference 5 are not set by the test; they come from a TOMRParams in
        // which only the scanner was changed. The same goes for the No and Yes values of the four
        // options that follow.
        QTest::addRow("NCS") << int(stNCSOpscan) << mixed
                             << PortLines()
                                    + QStringList {QStringLiteral("OMR\tScantron iNSIGHT/NCS OpScan"),
                                                   QStringLiteral("Minimum Darkness\t6"),
                                                   QStringLiteral("Minimum Difference\t5"),
                                                   QStringLiteral("Printer in use\tNo"),
                                                   QStringLiteral("Swap Output Hoppers\tNo"),
                                                   QStringLiteral("NCS Standard Configuration\tYes"),
                                                   QStringLiteral("Automatically Start Scanning\tNo"),
                                                   Blank}
                                    + scanErrors;
        // The XR5 gets no darkness or difference lines and only one option line, so the reader's
        // part shrinks to its name and the NCS configuration.
        QTest::addRow("XR5") << int(stXR5) << mixed
                             << PortLines()
                                    + QStringList {QStringLiteral("OMR\tKendata XR5"),
                                                   QStringLiteral("NCS Standard Configuration\tYes"),
                                                   Blank}
                                    + scanErrors;
        // Every sheet stops: the choices per error are not offered; logging names its file.
        const unsigned always = (1u << soStopAlways) | (1u << soLogErrors) | (1u << soAutoOverwrite);
        // Three things change in the last part: the lines for the kinds of error drop out,
        // "Display error messages" turns to No because its bit is not in the mask, and the log
        // file line is added because logging is on.
        QTest::addRow("stop always, logging") << int(stAxiome) << always
                                              << PortLines()
                                                     + QStringList {QStringLiteral("OMR\tAxiome AXM 900"),
                                                                    QStringLiteral("Swap Output Hoppers\tNo"),
                                                                    QStringLiteral("NCS Standard Configuration\tYes"),
                                                                    Blank,
                                                                    QStringLiteral("Display error messages\tNo"),
                                                                    QStringLiteral("Stop on every sheet\tYes"),
                                                                    QStringLiteral("Automatic Overwrite\tYes"),
                                                                    QStringLiteral("Enable logging\tYes"),
                                                                    QStringLiteral("Log File Name\t/tmp/scan.log")};
    }

    void theListNamesWhatTheDialogsShow()
    {
        QFETCH(int, model);
        QFETCH(unsigned, scanOptions);
        QFETCH(QStringList, lines);
        // Only the scanner is changed, so the other reader values are those a new TOMRParams
        // starts with, and the table above relies on them.
        TOMRParams omr;
        omr.Scanner = TScannerType(model);
        omr.SetParams();
        TScanErrorOptions options;
        options.GetScanErrorOptions();
        options.ScanOptions = TScanOptions::FromMask(scanOptions);
        // The path is stored for each row, but only the row with logging on expects to see it in
        // the list.
        options.ScanLogFile = QStringLiteral("/tmp/scan.log");
        options.SetScanErrorOptions();

        // The summary is constructed only after all settings are stored, so its list can reflect
        // them.
        TfrmScanSummary summary;
        // The two are opposites: showing the summary again means that the "hide" box is not
        // ticked.
        summary.SetShowSummary(true);
        summary.show();
        QCOMPARE(summary.Lines(), lines);
        QVERIFY(!summary.findChild<QCheckBox*>(QStringLiteral("cbHideSummary"))->isChecked());
        QVERIFY(summary.findChild<QWidget*>(QStringLiteral("pnlDummy"))->isHidden());
    }

    // A line shows its caption before the tab stop and its value after it, once: the caption's side of a line with a
    // value looks exactly like the caption alone, and only the line with a value draws after the tab stop.
    void aLineShowsItsCaptionAndItsValueOnce()
    {
        TfrmScanSummary summary;
        summary.show();
        // The test goes on to compare pixels, so it waits until the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&summary));
        auto* list = summary.findChild<QListWidget*>(QStringLiteral("lbParams"));
        // Both lines have the same caption and only the first has a value, so any difference
        // between the two rows must come from the value.
        list->clear();
        list->addItem(QStringLiteral("Speed (Baud)\t38400"));
        list->addItem(QStringLiteral("Speed (Baud)"));
        // A current or selected row would be painted with a highlight, and the two rows would then
        // differ for a reason that has nothing to do with the text.
        list->setCurrentRow(-1);
        list->clearSelection();
        // The list lays its items out when it next handles events.
        QApplication::processEvents();
        const QImage image = list->viewport()->grab().toImage();
        const QRect withValue = list->visualItemRect(list->item(0));
        const QRect captionOnly = list->visualItemRect(list->item(1));
        // Has to match the tab stop at which the list paints its values. The samples below reach
        // 60 pixels past it, so the row must be wider than 260 for them to lie inside it.
        constexpr int TabStop = 200;
        QVERIFY(withValue.width() > TabStop + 60);
        // Takes its offset from the left edge of the row, so the same numbers cut the same area
        // out of either line.
        const auto part = [&image](const QRect& row, int left, int width) {
            return image.copy(row.left() + left, row.top(), width, row.height());
        };
        // If the raw text were painted under the split text, or the value began too early, the
        // caption side of the first row would differ from the second.
        QCOMPARE(part(withValue, 0, TabStop), part(captionOnly, 0, TabStop));
        const auto hasInk = [](const QImage& area) {
            // The corner pixel serves as the background colour, which works as long as no text
            // reaches the corner. One pixel of another colour is enough to count as ink.
            const QRgb background = area.pixel(0, 0);
            for (int y = 0; y < area.height(); ++y) {
                for (int x = 0; x < area.width(); ++x) {
                    if (area.pixel(x, y) != background) {
                        return true;
                    }
                }
            }
            return false;
        };
        // Two blank areas would also have passed the comparison above, so this makes sure that the
        // caption was painted at all.
        QVERIFY(hasInk(part(withValue, 0, TabStop)));
        QVERIFY(hasInk(part(withValue, TabStop, 60)));
        // Shows that the ink found after the tab stop in the first row belongs to the value and is
        // not part of every row.
        QVERIFY(!hasInk(part(captionOnly, TabStop, 60)));
    }

    void okGivesTheChoiceAndCancelEndsTheScan_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("showSummary");
        QTest::addRow("OK") << true << false << true << true;
        QTest::addRow("OK, not again") << true << true << true << false;
        // The box is ticked here as well, yet the caller's flag is expected to stay true: a tick
        // counts only together with OK.
        QTest::addRow("Cancel") << false << true << false << true;
    }

    void okGivesTheChoiceAndCancelEndsTheScan()
    {
        QFETCH(bool, ok);
        QFETCH(bool, tick);
        QFETCH(bool, confirmed);
        QFETCH(bool, showSummary);
        // Taken after init has stored the port settings, so the later comparison covers a file
        // with contents.
        const QByteArray before = TScanEnvironment::ReadFile(FEnvironment->IniFileName());
        // Queued before the modal call, which blocks; the timer fires in the dialog's own event
        // loop, where the summary is the active modal widget. The captured references stay valid
        // because the call returns before this test does.
        QTimer::singleShot(0, [&] {
            auto* summary = qobject_cast<TfrmScanSummary*>(QApplication::activeModalWidget());
            QVERIFY(summary != nullptr);
            summary->findChild<QCheckBox*>(QStringLiteral("cbHideSummary"))->setChecked(tick);
            auto* buttons = summary->findChild<TfraButtons*>();
            (ok ? buttons->btnOK : buttons->btnCancel)->click();
        });
        TScanningWindows windows;
        // The flag goes in as true and comes back changed only when OK was pressed with the box
        // ticked; the return value says whether the scan should go on.
        bool show = true;
        QCOMPARE(windows.ShowScanSummary(nullptr, TScanOptionsStore {}, show), confirmed);
        QCOMPARE(show, showSummary);
        // It writes no settings itself.
        QCOMPARE(TScanEnvironment::ReadFile(FEnvironment->IniFileName()), before);
    }

private:
    std::unique_ptr<TScanEnvironment> FEnvironment;
};

VT_QTEST_MAIN(TTestScanSummary)
#include "TestScanSummary.moc"
