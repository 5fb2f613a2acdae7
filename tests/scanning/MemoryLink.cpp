/*
 * Replaces the port by two byte arrays: Feed fills FInput, which GetChar empties byte by byte, and
 * PutChar gathers the driver's output in FSent. FRead is the index of the next unread byte and
 * stays between 0 and the size of FInput. The line settings are merely stored and returned.
 */
#include "tests/scanning/MemoryLink.h"

TMemoryLink::TMemoryLink(QObject* parent)
    : ISerialLink(parent)
{}

void TMemoryLink::Feed(const QByteArray& bytes)
{
    FInput.append(bytes);
    // Announces all unread bytes, not just the new ones: 3 left over and 5 fed give 8.
    emit DataAvailable(BytesWaiting());
}

QByteArray TMemoryLink::TakeSent()
{
    QByteArray sent;
    sent.swap(FSent);
    return sent;
}

const QByteArray& TMemoryLink::Sent() const
{
    return FSent;
}

void TMemoryLink::Fail(const QString& message)
{
    emit LinkError(message);
}

void TMemoryLink::Open()
{
    FOpen = true;
    ++Opened;
}

void TMemoryLink::Close()
{
    FOpen = false;
}

bool TMemoryLink::IsOpen() const
{
    return FOpen;
}

int TMemoryLink::PortNumber() const
{
    return FPortNumber;
}

void TMemoryLink::SetPortNumber(int number)
{
    FPortNumber = number;
}

int TMemoryLink::Baud() const
{
    return FBaud;
}

void TMemoryLink::SetBaud(int baud)
{
    FBaud = baud;
}

TParity TMemoryLink::Parity() const
{
    return FParity;
}

void TMemoryLink::SetParity(TParity parity)
{
    FParity = parity;
}

int TMemoryLink::DataBits() const
{
    return FDataBits;
}

void TMemoryLink::SetDataBits(int bits)
{
    FDataBits = bits;
}

int TMemoryLink::StopBits() const
{
    return FStopBits;
}

void TMemoryLink::SetStopBits(int bits)
{
    FStopBits = bits;
}

void TMemoryLink::PutChar(char byte)
{
    // Bytes sent while the link is closed are dropped and do not show up in Sent.
    if (FOpen) {
        FSent.append(byte);
    }
}

char TMemoryLink::GetChar()
{
    // An empty buffer also reads as '\0', so callers need BytesWaiting to tell it from a zero
    // byte.
    if (FRead >= FInput.size()) {
        return '\0';
    }
    const char byte = FInput.at(FRead++);
    if (FRead == FInput.size()) {
        FInput.clear();
        FRead = 0;
    }
    return byte;
}

int TMemoryLink::BytesWaiting() const
{
    return static_cast<int>(FInput.size() - FRead);
}

void TMemoryLink::FlushInBuffer()
{
    FInput.clear();
    FRead = 0;
}

void TMemoryLink::FlushOutBuffer() {}
