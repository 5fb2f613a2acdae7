/*
 * Runs whole scans through the scanning window while a timer plays the user. Each test hands Act a
 * step and then calls Scan, which builds the window and sheet and blocks in Execute; the timer
 * fires in the event loop running there, looks at the windows that are up and presses Done when
 * its condition is met. Scan then returns the result, the data file state and any detected port
 * for the test to check. The reader, the examination and the stored settings come from init and
 * are shared by the test and the scan.
 */
#include <functional>
#include <optional>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "foundation/TextUtils.h"
#include "foundation/ui/MessageBox.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "scanning/ComParams.h"
#include "scanning/OMRParams.h"
#include "scanning/OSCESheet.h"
#include "scanning/Scanner.h"
#include "scanning/ui/ScanningWindows.h"
#include "scanning/ui/frmBufferPreview.h"
#include "scanning/ui/frmScanForm.h"
#include "tests/scanning/AcceptanceExam.h"
#include "tests/scanning/NCSReader.h"
#include "tests/scanning/ScanEnvironment.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TestDatabase.h"

namespace
{
    // The simulated reader and the stored COM settings both use this number, so that the scan
    // finds the reader where the settings point.
    constexpr int ReaderPort = 4;

    QByteArray GoodDocument()
    {
        return TAcceptanceExam::Document(TAcceptanceExam::IdRow(1, 0, 1, 1), "    ", "  ", " S", " B AB  B    ");
    }

    // What the caller of a scan run reads afterwards.
    struct TScanOutcome
    {
        // Scan copies these values out while the window and the sheet still exist, so a test can
        // check them after both are destroyed.
        TScanErrorCode Result = seNoError;
        bool DataFileOpen = false;
        std::optional<TDetectedPort> Detected;
    };

    // The scanning window shown now, if any.
    TfrmScanForm* ShownScanForm()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The list of top-level widgets also holds hidden ones and other window classes, so
            // both the cast and the visibility are tested.
            if (auto* form = qobject_cast<TfrmScanForm*>(widget); form != nullptr && form->isVisible()) {
                return form;
            }
        }
        return nullptr;
    }

    QString Text(QWidget* form, const char* name)
    {
        return form->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }

    void PressDone(QWidget* form)
    {
        // The button's object name is btnCancel, although the tests treat it as Done.
        form->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    }
} // namespace

// The scanning window through the scanning port, set up as the Stations window sets it up, over an NCS reader on a
// pseudo-terminal and an examination on SQLite.
class TTestScanForm : public QObject
{
    Q_OBJECT

private slots:

    void init()
    {
        // The environment comes first because the settings stored below need it, and the database
        // comes before the examination, which is built on its connection.
        FEnvironment = std::make_unique<TScanEnvironment>();
        TMessageBox::ResetCounters();
        ResetScannerTimerTrigger();
        FDatabase = std::make_unique<TestSupport::TTestDatabase>(TSqlDialectKind::skSQLite);
        FExam = std::make_unique<TAcceptanceExam>(FDatabase->Db());
        FReader = std::make_unique<TNCSReader>(ReaderPort, ncsStandard);
        TOMRParams omr;
        omr.Scanner = stNCSOpscan;
        omr.Config = ncsStandard;
        omr.SetParams();
        TComParams com;
        com.Port = ReaderPort;
        // With detection off the scan uses the stored port, and the sheet test can expect that no
        // detected port is reported.
        com.AutoDetectPort = false;
        com.SetParams();
    }

    void cleanup()
    {
        // The timer stops first: a step that never reported that it was done would otherwise keep
        // firing, and the steps capture local variables of a test that has already returned. The
        // rest goes in reverse order of creation, so the examination is dropped before the
        // database it uses.
        FActions.stop();
        FReader.reset();
        FExam.reset();
        FDatabase.reset();
        FEnvironment.reset();
    }

    void doneBeforeTheFirstTickOpensNothing()
    {
        // The step has to be armed before Scan, because Execute does not return until the run ends
        // and only the timer can press Done meanwhile.
        Act([] {
            if (TfrmScanForm* form = ShownScanForm()) {
                PressDone(form);
                return true;
            }
            return false;
        });
        const TScanOutcome outcome = Scan(false);
        QCOMPARE(outcome.Result, seNoError);
        QVERIFY(!outcome.DataFileOpen);
        // Nothing received by the reader shows that the scan ended before any byte was sent to it.
        QVERIFY(FReader->Received().isEmpty());
        QCOMPARE(FPrompt.Count(), 0);
        QVERIFY(ShownScanForm() == nullptr);
    }

    void aSheetIsReadWithItsDumpShownAfterIt_data()
    {
        QTest::addColumn<bool>("showBuffer");
        QTest::addRow("with the dump") << true;
        QTest::addRow("without") << false;
    }

    void aSheetIsReadWithItsDumpShownAfterIt()
    {
        QFETCH(bool, showBuffer);
        FReader->QueueSheet(TNCSReader::Encode(ncsStandard, TAcceptanceExam::ReaderImage(GoodDocument())));
        QStringList dumps;
        bool closeRefused = false;
        QString badCount;
        // The step handles one situation per tick. An open dump is recorded and dismissed, and
        // false keeps the timer running; later ticks wait until the good count reads 1, and only
        // then is the window tested and Done pressed. The dump comes first because it is modal and
        // has to be closed before the run can end.
        Act([&] {
            if (auto* dump = qobject_cast<TBufferPreviewForm*>(QApplication::activeModalWidget())) {
                dumps << dump->Contents();
                dump->reject();
                return false;
            }
            TfrmScanForm* form = ShownScanForm();
            if (form == nullptr || Text(form, "txGoodCount") != QStringLiteral("1")) {
                return false;
            }
            // While the run goes on the window cannot be closed.
            form->close();
            // The visibility is recorded here and verified after Scan, since a failing check
            // inside the step would return from the step only and leave the window open.
            closeRefused = form->isVisible();
            badCount = Text(form, "txBadCount");
            PressDone(form);
            return true;
        });
        const TScanOutcome outcome = Scan(showBuffer);
        QCOMPARE(outcome.Result, seNoError);
        QVERIFY(closeRefused);
        QCOMPARE(badCount, QStringLiteral("0"));
        // One sheet gives one dump when the option is on and none when it is off. This also shows
        // that the step did not dismiss the same dump twice.
        QCOMPARE(dumps.size(), showBuffer ? 1 : 0);
        if (showBuffer) {
            QVERIFY(!dumps.first().isEmpty());
        }
        QCOMPARE(FExam->Rows(QStringLiteral("candref = 1 AND qnnumber = 1")), 4);
        QVERIFY(!outcome.DataFileOpen);
        QVERIFY(!outcome.Detected.has_value());
    }

    // A port the machine lacks (a reader's adapter unplugged): the box names the port of the settings, which are
    // put back to no port, and its Help is the window's port settings topic, which the guide gives the section on
    // connecting the reader. The window then no longer asks to wait for the reader.
    void aPortTheMachineLacksIsNamedAndTheRunSaysItStopped()
    {
        // Overrides the port that init stored. The simulated reader stays on port 4, so port 9 has
        // nothing behind it. Reading the settings first keeps the other fields as they were.
        TComParams com;
        com.GetParams();
        com.Port = 9;
        com.SetParams();
        QStringList texts;
        Act([this, &texts] {
            TfrmScanForm* form = ShownScanForm();
            // The count rises from 0 when the error box has been raised, so the texts are not
            // collected before the failure has been reported.
            if (form == nullptr || FPrompt.Count() == 0) {
                return false;
            }
            for (const char* name : {"pnlUserAction", "pnlScannerStatus", "txLastSheetStatus"}) {
                // Reading the text as a Qt property works for any widget class that has one, so
                // the three need not be cast to their own types.
                texts << form->findChild<QWidget*>(QString::fromLatin1(name))->property("text").toString();
            }
            PressDone(form);
            return true;
        });
        const TScanOutcome outcome = Scan(false);
        QCOMPARE(outcome.Result, seNoError);
        QCOMPARE(FPrompt.Count(), 1);
        const TPromptMessage& box = FPrompt.Messages().constFirst();
        QVERIFY2(box.Text.contains(QStringLiteral("\r\nThe port COM9 does not exist on this machine.\r\n")),
                 qPrintable(box.Text));
        QCOMPARE(box.HelpContext, HashString(QStringLiteral("TfrmScanForm_PortSettings")));
        // Read again from the settings, because the object still holds the 9 that the test put
        // there.
        com.GetParams();
        QCOMPARE(com.Port, 0);
        QCOMPARE(texts,
                 (QStringList {
                     QStringLiteral("Press Done"), QStringLiteral("Stopped"), QStringLiteral("Scanning stopped.")}));
    }

private:
    // Runs the step every few milliseconds while the windows are up, until it says it is done.
    void Act(std::function<bool()> step)
    {
        // Drops the step of an earlier call; without this, both steps would run on every tick.
        FActions.disconnect();
        FActions.setInterval(20);
        // The step is copied into the connection, so it outlives this call, but what it captured
        // by reference must live until Scan has returned.
        connect(&FActions, &QTimer::timeout, this, [this, step] {
            if (step()) {
                FActions.stop();
            }
        });
        FActions.start();
    }

    // The Stations window's set-up of a scan run, through the scanning port.
    TScanOutcome Scan(bool showBuffer)
    {
        TScanningWindows windows;
        std::unique_ptr<IScanWindow> window = windows.NewScanWindow(nullptr);
        std::unique_ptr<TOSCESheet> sheet = windows.NewSheet(TScanOptionsStore {});
        // The window gets a bare pointer while the sheet stays owned here, so the sheet must live
        // at least until Execute returns.
        window->SetSheet(sheet.get());
        sheet->SetDecodeList(TAcceptanceExam::DecodeLines());
        sheet->SetOSCE(&FExam->OSCE);
        sheet->SetSheetDef(&FExam->Def);
        sheet->SetStationList({FExam->Station.get()});
        sheet->SetCandTable(&FExam->Cands);
        sheet->OpenDataFile(QString(), dfmNoFile);
        sheet->SetShowBuffer(showBuffer);
        TScanOutcome outcome;
        // Blocks until the window is done. The data file state and the detected port are
        // meaningful only after it and must be read before the resets below.
        outcome.Result = window->Execute();
        outcome.DataFileOpen = sheet->DataFileOpen();
        outcome.Detected = window->DetectedPort();
        sheet.reset();
        window.reset();
        return outcome;
    }

    std::unique_ptr<TScanEnvironment> FEnvironment;
    std::unique_ptr<TestSupport::TTestDatabase> FDatabase;
    std::unique_ptr<TAcceptanceExam> FExam;
    std::unique_ptr<TNCSReader> FReader;
    TScriptedPrompt FPrompt;
    TPromptScope FPromptScope {FPrompt};
    QTimer FActions;
};

VT_QTEST_MAIN(TTestScanForm)
#include "TestScanForm.moc"
