/*
 * Checks that the scan-error dialog turns stored option bits into control states and back without
 * loss. A mask is stored through TScanErrorOptions, the dialog is shown, its controls are
 * condensed into a short text by Shown, and after OK the mask is read back. The other tests cover
 * the defaults, the log file edit that follows the logging box, and the choices that stay stored
 * while they are disabled.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/StandardFolders.h"
#include "foundation/ui/fraButtons.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "scanning/ScanErrorOptions.h"
#include "scanning/ui/frmScanOptions.h"
#include "tests/scanning/ScanEnvironment.h"
#include "tests/support/QtTestMain.h"

// The scan-error dialog: its controls against the stored bits, both ways.
class TTestScanOptions : public QObject
{
    Q_OBJECT

private slots:

    void init()
    {
        FEnvironment = std::make_unique<TScanEnvironment>();
    }

    void cleanup()
    {
        FEnvironment.reset();
    }

    void controlsAndBits_data()
    {
        // The three combos (0 stop, 1 reject, 2 save with errors), then stop always, automatic overwrite,
        // logging, error messages.
        QTest::addColumn<int>("stored");
        // In "mixed", 1 makes the first combo stop, 128 makes the second reject, and the third has
        // neither bit and shows 2, giving "012". The bits 8, 32 and 512 tick every box but
        // logging, giving "1101".
        QTest::addColumn<QString>("shown");
        // The -1 is no mask: it makes the test skip storing, and the mask saved by OK is then
        // expected to equal DefaultScanOptions.
        QTest::addRow("nothing stored") << -1 << QStringLiteral("000 0001");
        QTest::addRow("reject all") << (64 + 128 + 256) << QStringLiteral("111 0000");
        QTest::addRow("save with errors, log") << 16 << QStringLiteral("222 0010");
        QTest::addRow("mixed") << (1 + 128 + 8 + 32 + 512) << QStringLiteral("012 1101");
    }

    void controlsAndBits()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        if (stored >= 0) {
            TScanErrorOptions options;
            // Loading first keeps the other stored fields as they are; only the mask is replaced.
            options.GetScanErrorOptions();
            options.ScanOptions = TScanOptions::FromMask(static_cast<unsigned>(stored));
            options.SetScanErrorOptions();
        }
        TfrmScanOptions dialog;
        dialog.show();
        QCOMPARE(Shown(dialog), shown);
        dialog.findChild<TfraButtons*>()->btnOK->click();
        QVERIFY(!dialog.isVisible());
        TScanErrorOptions saved;
        saved.GetScanErrorOptions();
        QCOMPARE(saved.ScanOptions.Mask(), stored >= 0 ? static_cast<unsigned>(stored) : DefaultScanOptions);
    }

    void nothingStoredShowsTheDefaults()
    {
        TfrmScanOptions dialog;
        dialog.show();
        QCOMPARE(Combo(dialog, "cmbMulti")->currentText(), QStringLiteral("Stop and edit"));
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("edtLogFile"))->text(),
                 GetLocalAppDataDir(true) + QStringLiteral("scanlog.txt"));
        // Logging is off: the log file cannot be chosen.
        QVERIFY(!dialog.findChild<QLineEdit*>(QStringLiteral("edtLogFile"))->isEnabled());
        // click() also emits the clicked signal, as a user's press does, whereas setChecked would
        // emit only toggled.
        dialog.findChild<QCheckBox*>(QStringLiteral("cbLog"))->click();
        QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("edtLogFile"))->isEnabled());
    }

    void stopOnEverySheetDisablesTheChoicesButKeepsThem()
    {
        TfrmScanOptions dialog;
        dialog.show();
        Combo(dialog, "cmbMulti")->setCurrentIndex(1);
        Combo(dialog, "cmbMissingSpecial")->setCurrentIndex(2);
        dialog.findChild<QCheckBox*>(QStringLiteral("cbStopAlways"))->click();
        for (const char* name : {"cmbMulti", "cmbMissingResponse", "cmbMissingSpecial"}) {
            QVERIFY(!Combo(dialog, name)->isEnabled());
        }
        dialog.accept();
        TScanErrorOptions saved;
        saved.GetScanErrorOptions();
        // Index 1 gives soRejectMulti, and index 2 adds no bit for the special areas. The
        // missing-response stop and the error dialog come from the defaults, which the test left
        // alone, and soStopAlways from the click.
        QCOMPARE(saved.ScanOptions,
                 (TScanOptions {soRejectMulti, soStopOnMissingResponse, soStopAlways, soErrorDialog}));
    }

private:
    static QComboBox* Combo(TfrmScanOptions& dialog, const char* name)
    {
        return dialog.findChild<QComboBox*>(QString::fromLatin1(name));
    }

    static QString Shown(TfrmScanOptions& dialog)
    {
        QString text;
        for (const char* name : {"cmbMulti", "cmbMissingResponse", "cmbMissingSpecial"}) {
            // A combo without a selection would add "-1" and make the text longer, so it cannot
            // pass for a valid row.
            text += QString::number(Combo(dialog, name)->currentIndex());
        }
        text += u' ';
        for (const char* name : {"cbStopAlways", "cbAutoOverwrite", "cbLog", "cbErrorDialog"}) {
            text += dialog.findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked() ? u'1' : u'0';
        }
        return text;
    }

    std::unique_ptr<TScanEnvironment> FEnvironment;
    TScriptedPrompt FPrompt;
    TPromptScope FPromptScope {FPrompt};
};

VT_QTEST_MAIN(TTestScanOptions)
#include "TestScanOptions.moc"
