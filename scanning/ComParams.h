#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// Parity of the serial line, in the order its ordinal is stored.
enum TParity
{
    pNone,
    pOdd,
    pEven,
    pMark,
    pSpace
};

// The serial port the reader hangs on: a machine setting kept in section [Communications] of the shared OMR
// settings file, read like the reader settings (file, machine key, user key).
class TComParams final
{
public:
    // Copies port, speed, parity, data and stop bits; not the auto-detect flag and not the port name.
    void Assign(const TComParams& other);

    // Reads from the first place that exists; always true. Raises EConvertError as TOMRParams::GetParams does.
    bool GetParams();
    // Rebuilds the port name from Port and writes [Communications]; failures are reported in a box headed
    // "Cannot save communications settings." and leave the file as it was.
    void SetParams();

    // "[Communications]", "File Path=" and the file's folder, then the section's "key=value" lines; nothing when
    // the file does not exist.
    std::optional<QStringList> ParameterList() const;

    // The port name as last read or saved ("COM" and a number; the machine key stores it without the number).
    QString Com() const;

    bool AutoDetectPort = true;
    int Port = 1;
    int Baud = 38400;
    TParity Parity = pNone;
    quint8 DataBits = 8;
    quint8 StopBits = 1;

private:
    QString FCom = QStringLiteral("COM1");
};
