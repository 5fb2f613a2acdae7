/*
 * Tests how serial ports are listed from the machine's port map, how a stored port is checked
 * against that map, and which speeds are offered. Pseudo-terminals stand in for serial devices, so
 * the tests need no hardware. Each mapping is written to the registry inside the fixture's
 * temporary home before the functions under test read it.
 */
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <QFile>

#include "scanning/ComConfig.h"
#include "scanning/ComParams.h"
#include "tests/scanning/ScanningFixture.h"

namespace
{
    const QString DeviceMapKey = QStringLiteral("Hardware\\DeviceMap\\SerialComm");

    // A pseudo-terminal whose slave stands for a serial device of the machine.
    class TPtyDevice final
    {
    public:
        TPtyDevice()
        {
            // openpty is not told the size of this buffer, so it has to be large enough for any
            // slave's path.
            char name[256] = {};
            // On failure the path stays empty, which a test can check, and both descriptors keep
            // -1.
            if (openpty(&FMaster, &FSlave, name, nullptr, nullptr) == 0) {
                FPath = QString::fromLocal8Bit(name);
            }
        }

        ~TPtyDevice()
        {
            // The slave's device file goes away with the pair, so the object has to live for as
            // long as its path is looked up.
            close(FSlave);
            close(FMaster);
        }

        TPtyDevice(const TPtyDevice&) = delete;
        TPtyDevice& operator=(const TPtyDevice&) = delete;

        QString Path() const
        {
            return FPath;
        }

    private:
        int FMaster = -1;
        int FSlave = -1;
        QString FPath;
    };

    class TComConfigTest : public TScanningFixture
    {
    };
} // namespace

TEST_F(TComConfigTest, TheMapListsExistingDevicesInTextOrder)
{
    const TPtyDevice com1;
    const TPtyDevice com2;
    const TPtyDevice com10;
    ASSERT_FALSE(com10.Path().isEmpty());
    SetMachineValue(DeviceMapKey, com2.Path(), QStringLiteral("COM2"));
    SetMachineValue(DeviceMapKey, com10.Path(), QStringLiteral("COM10"));
    SetMachineValue(DeviceMapKey, com1.Path(), QStringLiteral("COM1"));
    // Neither of the last two entries may be listed: this device does not exist, and the home
    // folder below exists but its name is not that of a COM port. Of five entries three are left.
    SetMachineValue(DeviceMapKey, QStringLiteral("/dev/no-such-serial-device"), QStringLiteral("COM3"));
    SetMachineValue(DeviceMapKey, Home(), QStringLiteral("LPT1"));

    const QList<TComPort> ports = GetComPorts();
    ASSERT_EQ(ports.size(), 3);
    EXPECT_EQ(ports.at(0).Name, QStringLiteral("COM1"));
    // Names are compared as text: "COM10" comes before "COM2" because "1" sorts before "2".
    EXPECT_EQ(ports.at(1).Name, QStringLiteral("COM10"));
    EXPECT_EQ(ports.at(2).Name, QStringLiteral("COM2"));
    EXPECT_EQ(ports.at(0).Number, 1);
    EXPECT_EQ(ports.at(1).Number, 10);
    EXPECT_EQ(ports.at(2).Number, 2);
    EXPECT_EQ(ports.at(1).Device, com10.Path());
    EXPECT_EQ(ComPortDevice(10), com10.Path());
    // COM3 is in the map, but its device does not exist, so it gives an empty path just like the
    // unmapped number 0.
    EXPECT_TRUE(ComPortDevice(3).isEmpty());
    EXPECT_TRUE(ComPortDevice(0).isEmpty());
}

TEST_F(TComConfigTest, AStoredPortMissingFromTheMapIsStoredAsZero)
{
    const TPtyDevice com1;
    SetMachineValue(DeviceMapKey, com1.Path(), QStringLiteral("COM1"));
    WriteFile(IniFileName(), "[Communications]\r\nPort=COM1\r\nPortNo=1\r\nBaud=9600\r\n");
    TComParams shown;
    shown.GetParams();
    EXPECT_TRUE(CheckComPort(&shown));
    EXPECT_EQ(shown.Port, 1);

    WriteFile(IniFileName(), "[Communications]\r\nPort=COM5\r\nPortNo=5\r\nBaud=9600\r\n");
    shown.GetParams();
    // Without parameters the check only reports the missing port; the file still holds PortNo=5
    // afterwards. Given parameters, the next call also sets the port to 0 and stores it.
    EXPECT_FALSE(CheckComPort(nullptr));
    EXPECT_EQ(TScanningFixture::ReadFile(IniFileName()).count("PortNo=5"), 1);
    EXPECT_FALSE(CheckComPort(&shown));
    EXPECT_EQ(shown.Port, 0);
    // A second object reads the file again, which shows that the zero was written there and that
    // the speed was kept.
    TComParams stored;
    stored.GetParams();
    EXPECT_EQ(stored.Port, 0);
    EXPECT_EQ(stored.Com(), QStringLiteral("COM0"));
    EXPECT_EQ(stored.Baud, 9600);
}

TEST(ComConfig, SpeedsGoInFrontOfWhatTheListHeld)
{
    QStringList rates {QStringLiteral("held")};
    // The 6 matches the whole list here: five speeds and the entry it held before.
    EXPECT_EQ(GetBaudRates(rates), 6);
    EXPECT_EQ(rates,
              QStringList({QStringLiteral("2400"),
                           QStringLiteral("4800"),
                           QStringLiteral("9600"),
                           QStringLiteral("19200"),
                           QStringLiteral("38400"),
                           QStringLiteral("held")}));
    // This list starts empty, so its first and last entries are both speeds that the call put in.
    QStringList high;
    EXPECT_EQ(GetBaudRates(high, true), 6);
    EXPECT_EQ(high.first(), QStringLiteral("3600"));
    EXPECT_EQ(high.last(), QStringLiteral("115200"));
}
