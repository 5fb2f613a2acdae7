/*
 * Passes bytes between a QSerialPort and its user, and emits a notice with the number of bytes
 * waiting. The line settings live in fields and reach the port when it opens or when one is
 * changed while it is open, so they may be set at any time. Two running positions, FConsumed and
 * FAnnounced, decide whether received bytes still need a notice. A lost line closes the port and
 * is reported through LinkError, while a failed Open throws.
 */
#include "scanning/QtSerialLink.h"

#include <QSerialPort>

#include "scanning/ComConfig.h"
#include "scanning/ScanningErrors.h"

namespace
{
    // The stored parity ordinals (none, odd, even, mark, space) in Qt's own order.
    QSerialPort::Parity ToQtParity(TParity parity)
    {
        switch (parity) {
        case pOdd:
            return QSerialPort::OddParity;
        case pEven:
            return QSerialPort::EvenParity;
        case pMark:
            return QSerialPort::MarkParity;
        case pSpace:
            return QSerialPort::SpaceParity;
        case pNone:
            break;
        }
        return QSerialPort::NoParity;
    }

    QSerialPort::DataBits ToQtDataBits(int bits)
    {
        switch (bits) {
        case 5:
            return QSerialPort::Data5;
        case 6:
            return QSerialPort::Data6;
        case 7:
            return QSerialPort::Data7;
        default:
            // Any count other than 5, 6 or 7 becomes 8 data bits.
            return QSerialPort::Data8;
        }
    }

    QString PortName(int number)
    {
        return QStringLiteral("COM") + QString::number(number);
    }
} // namespace

TQtSerialLink::TQtSerialLink(QObject* parent)
    : ISerialLink(parent)
    , FPort(new QSerialPort(this))
{
    connect(FPort, &QSerialPort::readyRead, this, [this] { Announce(); });
    connect(FPort, &QSerialPort::errorOccurred, this, [this] { OnPortError(); });
}

// The port is a child object of the link, so Qt deletes it and nothing is left to do here.
TQtSerialLink::~TQtSerialLink() = default;

void TQtSerialLink::Open()
{
    // Closing first lets Open serve as a reopen, and a failure below leaves the link closed, not
    // on the previous device.
    Close();
    const QString device = ComPortDevice(FPortNumber);
    if (device.isEmpty()) {
        throw EScannerError(MissingPortText(FPortNumber));
    }
    FPort->setPortName(device);
    if (!FPort->open(QIODevice::ReadWrite)) {
        throw EScannerError(QStringLiteral("The port %1 (%2) could not be opened: %3")
                                .arg(PortName(FPortNumber), device, FPort->errorString()));
    }
    ForgetReceived();
    // This must follow the opening, because ApplyLineSettings does nothing on a closed port.
    ApplyLineSettings();
}

void TQtSerialLink::Close()
{
    if (FPort->isOpen()) {
        FPort->close();
    }
    ForgetReceived();
}

bool TQtSerialLink::IsOpen() const
{
    return FPort->isOpen();
}

int TQtSerialLink::PortNumber() const
{
    return FPortNumber;
}

void TQtSerialLink::SetPortNumber(int number)
{
    FPortNumber = number;
}

int TQtSerialLink::Baud() const
{
    return FBaud;
}

void TQtSerialLink::SetBaud(int baud)
{
    FBaud = baud;
    ApplyLineSettings();
}

TParity TQtSerialLink::Parity() const
{
    return FParity;
}

void TQtSerialLink::SetParity(TParity parity)
{
    FParity = parity;
    ApplyLineSettings();
}

int TQtSerialLink::DataBits() const
{
    return FDataBits;
}

void TQtSerialLink::SetDataBits(int bits)
{
    FDataBits = bits;
    ApplyLineSettings();
}

int TQtSerialLink::StopBits() const
{
    return FStopBits;
}

void TQtSerialLink::SetStopBits(int bits)
{
    FStopBits = bits;
    ApplyLineSettings();
}

void TQtSerialLink::PutChar(char byte)
{
    if (FPort->isOpen()) {
        FPort->putChar(byte);
        // On the line now, not when events are next processed: the drivers pause between bytes.
        FPort->flush();
    }
}

char TQtSerialLink::GetChar()
{
    char byte = '\0';
    if (!FPort->isOpen()) {
        return byte;
    }
    if (FPort->getChar(&byte)) {
        // Only a byte really taken is counted. A '\0' is also the result when the port is closed
        // or nothing waits, so BytesWaiting is what tells that apart from a received zero byte.
        ++FConsumed;
    } else {
        byte = '\0';
    }
    return byte;
}

int TQtSerialLink::BytesWaiting() const
{
    return FPort->isOpen() ? static_cast<int>(FPort->bytesAvailable()) : 0;
}

void TQtSerialLink::FlushInBuffer()
{
    if (FPort->isOpen()) {
        // The count must be taken before the clear, which empties the buffer. With 10 bytes
        // announced, 4 taken and 6 dropped, FConsumed becomes 10 and the next byte makes 11, which
        // is announced; without it the sum would be 5 and the byte would stay unnoticed.
        FConsumed += FPort->bytesAvailable();
        FPort->clear(QSerialPort::Input);
    }
}

void TQtSerialLink::FlushOutBuffer()
{
    if (FPort->isOpen()) {
        FPort->clear(QSerialPort::Output);
    }
}

bool TQtSerialLink::AnnounceArrivals()
{
    if (!HasUnannouncedBytes()) {
        return false;
    }
    Announce();
    return true;
}

void TQtSerialLink::Announce()
{
    if (!FPort->isOpen()) {
        return;
    }
    const qint64 waiting = FPort->bytesAvailable();
    // The position is set before the notice goes out, so that bytes arriving during the handler
    // lie beyond it. With 5 consumed and 3 waiting it becomes 8; a handler that takes the 3 leaves
    // the sum at 8, and two new bytes raise it to 10.
    FAnnounced = FConsumed + waiting;
    if (waiting == 0) {
        return;
    }
    emit DataAvailable(static_cast<int>(waiting));
    // The port announces nothing that it read while its notice was being handled, not even afterwards: the bytes
    // would wait unseen until more came. They are announced once the handler has returned.
    if (HasUnannouncedBytes() && !FRecheckQueued) {
        FRecheckQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The flag allows one queued recheck at a time. It is cleared before announcing,
                // so that this announcement can queue the next recheck.
                FRecheckQueued = false;
                AnnounceArrivals();
            },
            Qt::QueuedConnection);
    }
}

bool TQtSerialLink::HasUnannouncedBytes() const
{
    // Consumed plus waiting is all that was received since the port opened. Taking a byte moves it
    // from one term to the other, so only new arrivals raise the sum.
    return FPort->isOpen() && FConsumed + FPort->bytesAvailable() > FAnnounced;
}

void TQtSerialLink::ForgetReceived()
{
    // Both positions restart together; an old FAnnounced would hide the first bytes of the next
    // opening.
    FConsumed = 0;
    FAnnounced = 0;
}

void TQtSerialLink::ApplyLineSettings()
{
    if (!FPort->isOpen()) {
        return;
    }
    FPort->setBaudRate(FBaud);
    FPort->setParity(ToQtParity(FParity));
    FPort->setDataBits(ToQtDataBits(FDataBits));
    FPort->setStopBits(FStopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    FPort->setFlowControl(QSerialPort::NoFlowControl);
}

void TQtSerialLink::OnPortError()
{
    const QSerialPort::SerialPortError error = FPort->error();
    const bool lineLost =
        error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError;
    // Errors on a port that is not open end here, as Open throws its own failure, and so do errors
    // that leave the line usable.
    if (!FPort->isOpen() || !lineLost) {
        return;
    }
    // A device that is gone keeps reporting; the port is closed so that nothing spins on it.
    const QString message = QStringLiteral("The port %1 failed: %2").arg(PortName(FPortNumber), FPort->errorString());
    // The message is built before this because clearing also resets the error text. The port is
    // closed before LinkError is emitted, so its handler finds IsOpen false and may open the link
    // again.
    FPort->clearError();
    FPort->close();
    ForgetReceived();
    emit LinkError(message);
}
