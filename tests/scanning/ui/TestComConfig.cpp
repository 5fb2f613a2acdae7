/*
 * Checks that TfrmComConfig turns stored port settings into combo box selections and turns the
 * selections back into settings on OK. Each test gets a fresh environment with two mapped ports.
 * The data-driven test writes an ini file, opens the dialog, compares the selections, then accepts
 * and reads the result through TComParams. The other starts without stored settings, changes every
 * control and compares the written file byte for byte.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include "foundation/ui/MessageBox.h"
#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "scanning/ComParams.h"
#include "scanning/ui/frmComConfig.h"
#include "tests/scanning/ScanEnvironment.h"
#include "tests/support/QtTestMain.h"

// The port dialog: the stored settings and the list indexes, both ways.
class TTestComConfig : public QObject
{
    Q_OBJECT

private slots:

    void init()
    {
        FEnvironment = std::make_unique<TScanEnvironment>();
        // Two serial devices of the machine.
        for (const int number : {1, 3}) {
            // Empty files are enough to stand for the devices. Numbers 1 and 3 leave a gap, so a
            // list index cannot pass for a port number: index 1 is COM3.
            const QString device = FEnvironment->Home() + QStringLiteral("/ttyS%1").arg(number);
            QVERIFY(TScanEnvironment::WriteFile(device, QByteArray()));
            TScanEnvironment::MapPort(device, number);
        }
    }

    void cleanup()
    {
        FEnvironment.reset();
    }

    // Parity, dataBits and stopBits are list indexes, not stored values: data bits 8 and 7 are
    // indexes 0 and 1, stop bits 1 and 2 likewise. Keys left out of a row fall back to the
    // defaults, as in "even", which expects 8 data bits and 1 stop bit.
    void indexes_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("baud");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("stopBits");
        QTest::addRow("defaults") << QByteArray() << QStringLiteral("COM1") << QStringLiteral("38400") << 0 << 0 << 0;
        QTest::addRow("odd, 7 data bits, 2 stop bits")
            << QByteArray("PortNo=3\r\nBaud=2400\r\nParity=1\r\nDataBits=7\r\nStopBits=2\r\n") << QStringLiteral("COM3")
            << QStringLiteral("2400") << 1 << 1 << 1;
        QTest::addRow("even") << QByteArray("PortNo=1\r\nBaud=19200\r\nParity=2\r\n") << QStringLiteral("COM1")
                              << QStringLiteral("19200") << 2 << 0 << 0;
        // A port the machine lacks, a speed not offered: nothing selected; OK then stores 0.
        QTest::addRow("port 0") << QByteArray("PortNo=0\r\nBaud=115200\r\n") << QString() << QString() << 0 << 0 << 0;
    }

    void indexes()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, port);
        QFETCH(QString, baud);
        QFETCH(int, parity);
        QFETCH(int, dataBits);
        QFETCH(int, stopBits);
        // Written before the dialog exists, so that it finds the row's settings when it loads
        // them.
        QVERIFY(TScanEnvironment::WriteFile(FEnvironment->IniFileName(), "[Communications]\r\n" + stored));
        TfrmComConfig dialog;
        dialog.SetShowAutoDetect(true);
        dialog.SetShowParity(true);
        dialog.show();
        QCOMPARE(Combo(dialog, "cbxPort")->count(), 2);
        QCOMPARE(Combo(dialog, "cbxBaud")->count(), 5);
        QCOMPARE(Combo(dialog, "cbxPort")->currentText(), port);
        QCOMPARE(Combo(dialog, "cbxBaud")->currentText(), baud);
        QCOMPARE(Combo(dialog, "cbxParity")->currentIndex(), parity);
        QCOMPARE(Combo(dialog, "cbxDataBits")->currentIndex(), dataBits);
        QCOMPARE(Combo(dialog, "cbxStopBits")->currentIndex(), stopBits);

        // And back: what OK stores is what was shown.
        dialog.accept();
        TComParams saved;
        saved.GetParams();
        // Cuts off "COM" to get the number, COM3 giving 3; an empty selection must come back as 0.
        QCOMPARE(saved.Port, port.isEmpty() ? 0 : port.mid(3).toInt());
        QCOMPARE(saved.Baud, baud.isEmpty() ? 0 : baud.toInt());
        QCOMPARE(int(saved.Parity), parity);
        QCOMPARE(int(saved.DataBits), 8 - dataBits);
        QCOMPARE(int(saved.StopBits), stopBits + 1);
    }

    void okStoresTheChoices()
    {
        TfrmComConfig dialog;
        dialog.SetShowAutoDetect(true);
        dialog.SetShowParity(true);
        dialog.show();
        // Nothing has been stored yet, so this is the default; clearing the box next makes the 0
        // in the file a real change.
        QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("cbAutoDetect"))->isChecked());
        dialog.findChild<QCheckBox*>(QStringLiteral("cbAutoDetect"))->setChecked(false);
        Combo(dialog, "cbxPort")->setCurrentIndex(1);
        Combo(dialog, "cbxBaud")->setCurrentText(QStringLiteral("9600"));
        Combo(dialog, "cbxParity")->setCurrentIndex(2);
        Combo(dialog, "cbxDataBits")->setCurrentIndex(1);
        Combo(dialog, "cbxStopBits")->setCurrentIndex(1);
        dialog.accept();
        // The whole file is compared, so key order and CRLF line ends count too. The port is
        // stored twice, as a name and as a number.
        QCOMPARE(TScanEnvironment::ReadFile(FEnvironment->IniFileName()),
                 QByteArray("[Communications]\r\nAutoDetectPort=0\r\nPort=COM3\r\nPortNo=3\r\nBaud=9600\r\nParity=2\r\n"
                            "DataBits=7\r\nStopBits=2\r\n"));
    }

private:
    // The name must equal the widget's object name in the dialog; findChild returns null for an
    // unknown one, and the callers use the result directly.
    static QComboBox* Combo(TfrmComConfig& dialog, const char* name)
    {
        return dialog.findChild<QComboBox*>(QString::fromLatin1(name));
    }

    std::unique_ptr<TScanEnvironment> FEnvironment;
    // Must stay declared before FPromptScope: members are built in declaration order and the scope
    // is constructed from the prompt.
    TScriptedPrompt FPrompt;
    TPromptScope FPromptScope {FPrompt};
};

VT_QTEST_MAIN(TTestComConfig)
#include "TestComConfig.moc"
