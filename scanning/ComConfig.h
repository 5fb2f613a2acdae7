#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TComParams;

// One serial port of the machine under its reader-program name.
struct TComPort
{
    QString Name;   // "COM" and the number, as the settings and the dialogs show it
    int Number = 0; // the number after "COM"; 0 when it is not a number
    QString Device; // the device path the serial link opens
};

// The machine's serial ports in text order of their names (COM10 before COM2). The administrator's map is the
// machine registry key "Hardware\DeviceMap\SerialComm": each value is named after a device path and holds its
// "COMn" name; entries whose device does not exist, or whose name does not begin with "COM", are left out. On a
// machine without that key the serial devices the system lists get COM1, COM2, ... in the order of their device
// names, which can change when devices come and go (so machines with several serial devices should have the map).
QList<TComPort> GetComPorts();

// The device path of the port with this number; empty when the machine has no such port.
QString ComPortDevice(int number);

// The refusal of a port number the machine has no port for.
QString MissingPortText(int number);

// Puts the offered speeds in front of what the list holds: 2400, 4800, 9600, 19200 and 38400 (starting at 115200
// instead of 38400 when highSpeeds is set). Returns the list's count.
int GetBaudRates(QStringList& rates, bool highSpeeds = false);

// Whether the stored port exists on the machine. When it does not and params is given, the stored port number
// becomes 0 (saved, which may show the refusal box) and so does params' Port.
bool CheckComPort(TComParams* params);
