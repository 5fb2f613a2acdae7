#pragma once

#include "scanning/SerialLink.h"

// A serial link in memory for tests and benchmarks: bytes fed in arrive as the link delivers them (in chunks, with
// the data-available notice) and the bytes the driver sends are recorded.
class TMemoryLink final : public ISerialLink
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMemoryLink)

public:
    explicit TMemoryLink(QObject* parent = nullptr);

    // Makes bytes available and announces them at once, as one chunk.
    void Feed(const QByteArray& bytes);
    // Everything the driver sent since the last call.
    QByteArray TakeSent();
    const QByteArray& Sent() const;
    // The link fails as a pulled cable does.
    void Fail(const QString& message);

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

    // How often the port was opened.
    int Opened = 0;

private:
    QByteArray FInput;
    qsizetype FRead = 0;
    QByteArray FSent;
    bool FOpen = true;
    int FPortNumber = 1;
    int FBaud = 38400;
    TParity FParity = pNone;
    int FDataBits = 8;
    int FStopBits = 1;
};
