/*
 * Drives the reader settings dialog through its child widgets, found by object name, with an INI
 * file that belongs to the test environment. Qt Test calls init and cleanup around each test and
 * each data row, so a test that needs stored settings writes them before it constructs the dialog.
 * The model table is checked on the state of the widgets, the head test also on the value object
 * the dialog returns, and the OK test on the file, compared byte for byte and then read through
 * TOMRParams.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/RTSpinEdit.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "scanning/OMRParams.h"
#include "scanning/ui/frmOMRConfig.h"
#include "tests/scanning/ScanEnvironment.h"
#include "tests/support/QtTestMain.h"

// The reader dialog: the model rules on every change, the XR5's one head, and OK refusing a missing choice.
class TTestOMRConfig : public QObject
{
    Q_OBJECT

private slots:

    // The message box counters are static and so outlive a test; one test expects a count of
    // exactly 1, which holds only if counting starts again here.
    void init()
    {
        FEnvironment = std::make_unique<TScanEnvironment>();
        TMessageBox::ResetCounters();
    }

    void cleanup()
    {
        FEnvironment.reset();
    }

    void modelRules_data()
    {
        // heads, tracks, clock, dark, diff, add enabled; printer, swap, NCS standard, auto start shown
        QTest::addColumn<int>("model");
        // Each digit stands for one widget, in the order of the name lists in modelRules. For
        // 8X00, "110100" means heads, tracks and minimum darkness enabled, with clock track,
        // difference and addition disabled.
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("shown");
        QTest::addRow("NCS") << int(stNCSOpscan) << QStringLiteral("110110") << QStringLiteral("1111");
        QTest::addRow("DRS") << int(stDRS) << QStringLiteral("111111") << QStringLiteral("0100");
        QTest::addRow("XR5") << int(stXR5) << QStringLiteral("010000") << QStringLiteral("0010");
        QTest::addRow("Scanmark") << int(stScanmark) << QStringLiteral("110110") << QStringLiteral("1100");
        QTest::addRow("Axiome") << int(stAxiome) << QStringLiteral("000000") << QStringLiteral("0110");
        QTest::addRow("8X00") << int(st8400) << QStringLiteral("110100") << QStringLiteral("0000");
    }

    void modelRules()
    {
        QFETCH(int, model);
        QFETCH(QString, enabled);
        QFETCH(QString, shown);
        TfrmOMRConfig dialog;
        dialog.show();
        // From NCS, where everything is shown: the XR5 and the Axiome leave the NCS option as it was.
        Combo(dialog)->setCurrentIndex(stNCSOpscan);
        // The model value doubles as the combo index, so the entries must stay in the order of the
        // scanner type enumeration.
        Combo(dialog)->setCurrentIndex(model);
        QString isEnabled;
        for (const char* name : {"fraHeads", "fraTracks", "fraClockTrack", "spnMinDark", "spnMinDiff", "spnMinAdd"}) {
            isEnabled += dialog.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled() ? u'1' : u'0';
        }
        QCOMPARE(isEnabled, enabled);
        for (const char* name : {"lbMinDark", "lbMinDiff", "lbMinAdd"}) {
            // Cutting the two letters "lb" and putting "spn" in front turns "lbMinDark" into
            // "spnMinDark", so each label is compared with its own edit.
            const QString edit = QStringLiteral("spn") + QString::fromLatin1(name).mid(2);
            QCOMPARE(dialog.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled(),
                     dialog.findChild<QWidget*>(edit)->isEnabled());
        }
        QString isShown;
        for (const char* name : {"chkPrinter", "chkOutput", "chkNCSStandard", "chkAutoStart"}) {
            // isVisible is true only when the parents are shown as well, which is why the dialog
            // is shown before the models are chosen.
            isShown += dialog.findChild<QWidget*>(QString::fromLatin1(name))->isVisible() ? u'1' : u'0';
        }
        QCOMPARE(isShown, shown);
    }

    void theXR5HasOneHeadAtOnce()
    {
        QVERIFY(TScanEnvironment::WriteFile(FEnvironment->IniFileName(),
                                            "[Scanner]\r\nType=Scantron iNSIGHT/NCS OpScan\r\nHeads=2\r\n"));
        TfrmOMRConfig dialog;
        dialog.show();
        // Two heads must be selected at the start, or the check after the switch to the XR5 would
        // prove nothing.
        QVERIFY(Radio(dialog, "rbHeads2")->isChecked());
        Combo(dialog)->setCurrentIndex(stXR5);
        QVERIFY(Radio(dialog, "rbHeads1")->isChecked());
        QCOMPARE(dialog.OMRParams().Heads, 1);
        QVERIFY(!dialog.findChild<QGroupBox*>(QStringLiteral("fraHeads"))->isEnabled());
    }

    void okWithoutAChoiceRaisesBeforeAnythingIsSaved()
    {
        // Three heads match neither radio button, so the dialog opens without a choice in that
        // group. The bytes are kept to compare the whole file after the refused OK.
        const QByteArray stored = "[Scanner]\r\nType=DRS CD & OMR\r\nHeads=3\r\nTracks=40\r\n";
        QVERIFY(TScanEnvironment::WriteFile(FEnvironment->IniFileName(), stored));
        TfrmOMRConfig dialog;
        dialog.show();
        QVERIFY(!Radio(dialog, "rbHeads1")->isChecked() && !Radio(dialog, "rbHeads2")->isChecked());
        // This change is made before the refused OK. It must not reach the file then, yet must
        // still be in the dialog for the second OK, where SwapOutput is checked.
        dialog.findChild<QCheckBox*>(QStringLiteral("chkOutput"))->setChecked(true);
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        dialog.accept();
        QCOMPARE(TMessageBox::ShownCount(), 1);
        QCOMPARE(TMessageBox::LastText(), QStringLiteral("Choose one of \"Read Heads\"."));
        QVERIFY(dialog.isVisible());
        QCOMPARE(TScanEnvironment::ReadFile(FEnvironment->IniFileName()), stored);

        // Filling in the missing choice is enough for the same dialog to be accepted on the second
        // try.
        Radio(dialog, "rbHeads2")->setChecked(true);
        dialog.findChild<TRTSpinEdit*>(QStringLiteral("spnMinDark"))->SetValue(9);
        dialog.accept();
        QVERIFY(!dialog.isVisible());
        TOMRParams saved;
        saved.GetParams();
        QCOMPARE(saved.Scanner, stDRS);
        QCOMPARE(saved.Heads, 2);
        QCOMPARE(saved.MinDark, 9);
        QVERIFY(saved.SwapOutput);
    }

private:
    static QComboBox* Combo(TfrmOMRConfig& dialog)
    {
        return dialog.findChild<QComboBox*>(QStringLiteral("cboScanner"));
    }

    static QRadioButton* Radio(TfrmOMRConfig& dialog, const char* name)
    {
        return dialog.findChild<QRadioButton*>(QString::fromLatin1(name));
    }

    std::unique_ptr<TScanEnvironment> FEnvironment;
    // FPrompt must stay declared before FPromptScope, whose initializer takes it; members are
    // destroyed in reverse order, so the scope also goes first.
    TScriptedPrompt FPrompt;
    TPromptScope FPromptScope {FPrompt};
};

VT_QTEST_MAIN(TTestOMRConfig)
#include "TestOMRConfig.moc"
