#pragma once

#include <QHash>
#include <QObject>

#include "scanning/ComParams.h"

class QTimer;

// The serial line a reader hangs on, as the drivers use it: a port chosen by its COM number, the line settings,
// bytes in and out, and one-shot timer triggers counted in ticks. Every notice (bytes available, a trigger firing,
// the line failing) arrives on the GUI thread while events are processed.
class ISerialLink : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ISerialLink)

public:
    // The timer length of one tick of the reader component the drivers' time-outs are written in.
    static constexpr int DefaultTickMs = 55;

    ~ISerialLink() override;

    // Opens the port with the number's device and the line settings; raises EScannerError when it cannot.
    virtual void Open() = 0;
    // Closes the port; closing a closed port does nothing.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual int PortNumber() const = 0;
    virtual void SetPortNumber(int number) = 0;
    virtual int Baud() const = 0;
    virtual void SetBaud(int baud) = 0;
    virtual TParity Parity() const = 0;
    virtual void SetParity(TParity parity) = 0;
    virtual int DataBits() const = 0;
    virtual void SetDataBits(int bits) = 0;
    virtual int StopBits() const = 0;
    virtual void SetStopBits(int bits) = 0;

    // Sends one byte; nothing while the port is closed.
    virtual void PutChar(char byte) = 0;
    // The next byte received; NUL when none waits.
    virtual char GetChar() = 0;
    virtual int BytesWaiting() const = 0;
    virtual void FlushInBuffer() = 0;
    virtual void FlushOutBuffer() = 0;
    // Announces the bytes that arrived while a notice was being handled, which the port itself never announces
    // (a box shown by the handler, a wait inside that box); false when every byte waiting was announced.
    virtual bool AnnounceArrivals();

    // A new one-shot trigger, idle; its handle is above 0.
    int AddTimerTrigger();
    // Stops the trigger and, when active with ticks above 0, starts it to fire once after that many ticks.
    void SetTimerTrigger(int handle, int ticks, bool active);
    void RemoveAllTriggers();
    int TickMs() const;
    // Tests shorten the tick so that time-outs pass quickly.
    void SetTickMs(int milliseconds);

signals:
    // Bytes are waiting to be read.
    void DataAvailable(int count);
    // The trigger with this handle fired.
    void TimerTrigger(int handle);
    // The line failed (a device gone, a cable pulled); the port is closed.
    void LinkError(const QString& message);

protected:
    explicit ISerialLink(QObject* parent = nullptr);

private:
    QHash<int, QTimer*> FTriggers;
    int FNextHandle = 1;
    int FTickMs = DefaultTickMs;
};
