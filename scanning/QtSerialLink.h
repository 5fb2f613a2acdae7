#pragma once

#include "scanning/SerialLink.h"

class QSerialPort;

// The serial link over a serial device: the COM number is looked up in the machine's port map when the port opens,
// and the device path is opened directly (pseudo-terminals and devices the system does not list open too). A
// number the map lacks fails to open with an error naming the port; no other device is opened in its place.
class TQtSerialLink final : public ISerialLink
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQtSerialLink)

public:
    explicit TQtSerialLink(QObject* parent = nullptr);
    ~TQtSerialLink() override;

    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    int PortNumber() const override;
    void SetPortNumber(int number) override;
    int Baud() const override;
    void SetBaud(int baud) override;
    TParity Parity() const override;
    void SetParity(TParity parity) override;
    int DataBits() const override;
    void SetDataBits(int bits) override;
    int StopBits() const override;
    void SetStopBits(int bits) override;
    void PutChar(char byte) override;
    char GetChar() override;
    int BytesWaiting() const override;
    void FlushInBuffer() override;
    void FlushOutBuffer() override;
    bool AnnounceArrivals() override;

private:
    void ApplyLineSettings();
    void OnPortError();
    // Announces every byte waiting; bytes arriving while the notice is handled are announced after it.
    void Announce();
    bool HasUnannouncedBytes() const;
    void ForgetReceived();

    QSerialPort* FPort = nullptr;
    int FPortNumber = 1;
    int FBaud = 38400;
    TParity FParity = pNone;
    int FDataBits = 8;
    int FStopBits = 1;
    // Bytes taken or dropped since the port opened, and how far into what it received the last notice reached.
    qint64 FConsumed = 0;
    qint64 FAnnounced = 0;
    bool FRecheckQueued = false;
};
