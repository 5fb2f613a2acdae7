/*
 * Finds the machine's serial ports and ties their COM names to device paths. GetComPorts reads the
 * registry map anew on each call and turns to the system's own list only when the key cannot be
 * opened. ComPortDevice and CheckComPort search that fresh result, so a port that comes or goes is
 * noticed at the next call.
 */
#include "scanning/ComConfig.h"

#include <algorithm>

#include <QFileInfo>
#include <QSerialPortInfo>

#include "platform/registry/RegistryKey.h"
#include "scanning/ComParams.h"

namespace
{
    const QString DeviceMapKey = QStringLiteral("Hardware\\DeviceMap\\SerialComm");

    // Reads what follows the first three characters: "COM12" gives 12, "COMA" gives 0.
    int PortNumber(const QString& name)
    {
        bool ok = false;
        const int number = name.mid(3).toInt(&ok);
        return ok ? number : 0;
    }

    QList<TComPort> SystemPorts()
    {
        QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
        std::sort(infos.begin(), infos.end(), [](const QSerialPortInfo& a, const QSerialPortInfo& b) {
            return a.systemLocation() < b.systemLocation();
        });
        QList<TComPort> ports;
        for (const QSerialPortInfo& info : std::as_const(infos)) {
            const int number = static_cast<int>(ports.size()) + 1;
            ports.append(TComPort {QStringLiteral("COM") + QString::number(number), number, info.systemLocation()});
        }
        return ports;
    }
} // namespace

QList<TComPort> GetComPorts()
{
    const std::optional<TRegistryKey> map = TRegistryKey::Open(TRegistryRoot::rrLocalMachine, DeviceMapKey);
    if (!map) {
        return SystemPorts();
    }
    QList<TComPort> ports;
    for (const QString& device : map->ValueNames()) {
        const QString name = map->ReadString(device).value_or(QString());
        if (name.startsWith(QLatin1String("COM")) && QFileInfo::exists(device)) {
            ports.append(TComPort {name, PortNumber(name), device});
        }
    }
    // Among equal names the stable sort keeps the map's order.
    std::stable_sort(ports.begin(), ports.end(), [](const TComPort& a, const TComPort& b) { return a.Name < b.Name; });
    return ports;
}

QString ComPortDevice(int number)
{
    for (const TComPort& port : GetComPorts()) {
        // Number 0 marks a name without a usable number, so asking for port 0 must not find such
        // an entry.
        if (port.Number == number && number > 0) {
            return port.Device;
        }
    }
    return QString();
}

QString MissingPortText(int number)
{
    return QStringLiteral("The port COM%1 does not exist on this machine.").arg(number);
}

int GetBaudRates(QStringList& rates, bool highSpeeds)
{
    // Prepending while halving leaves the speeds in rising order; from 38400 the loop ends when
    // 2400 is halved to 1200.
    for (int rate = highSpeeds ? 115200 : 38400; rate >= 2400; rate /= 2) {
        rates.prepend(QString::number(rate));
    }
    return static_cast<int>(rates.size());
}

bool CheckComPort(TComParams* params)
{
    // The check looks at the stored settings, not at the port that params holds; params only
    // receives the reset.
    TComParams stored;
    stored.GetParams();
    const QString name = QStringLiteral("COM") + QString::number(stored.Port);
    const QList<TComPort> ports = GetComPorts();
    const bool found =
        std::any_of(ports.cbegin(), ports.cend(), [&name](const TComPort& port) { return port.Name == name; });
    if (!found && params != nullptr) {
        // SetParams writes the whole section, so the values read above go back with it and the
        // port alone changes.
        stored.Port = 0;
        stored.SetParams();
        params->Port = 0;
    }
    return found;
}
