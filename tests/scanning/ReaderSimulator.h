#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <QByteArray>
#include <QString>

// A reader on the far side of a serial cable: a pseudo-terminal pair whose slave the port map gives a COM number,
// and a thread on the master that records every byte the driver sends and answers as a family's reader does.
// Replies are queued with a delay; faults are injected on the way: silence, a reply cut short, the cable pulled
// in the middle of a reply, garbage and unsolicited bytes, replies just inside or beyond a time-out.
class TReaderSimulator
{
public:
    // The slave becomes COM<comNumber> in the machine's port map.
    explicit TReaderSimulator(int comNumber);
    virtual ~TReaderSimulator();
    TReaderSimulator(const TReaderSimulator&) = delete;
    TReaderSimulator& operator=(const TReaderSimulator&) = delete;

    QString SlavePath() const;
    int ComNumber() const;

    // Every byte received from the driver so far.
    QByteArray Received() const;
    void ClearReceived();
    // Waits (without events: the simulator has its own thread) until the bytes received end with tail.
    bool WaitForReceived(const QByteArray& tail, int timeoutMs = 60000) const;

    // Queues bytes to send after delayMs (counted from when the bytes before them are sent).
    void Send(const QByteArray& bytes, int delayMs = 0);
    // Sends the first cutAfter bytes, then pulls the cable: the master closes and the slave fails.
    void SendAndCut(const QByteArray& bytes, int cutAfter);
    // Plugs the cable in again: a new pair whose slave takes the same COM number.
    void Reconnect();
    // Whether the queued replies have gone out.
    bool Idle() const;

protected:
    // Ends the simulator's thread; a simulator calls it first in its destructor, so that no byte reaches a half
    // destroyed reader. Calling it again does nothing.
    void Stop();
    // Called on the simulator's thread for each byte received; answers go through Send.
    virtual void OnByte(char byte) = 0;

    // Called once the cable is plugged in again: a request made over the old line is gone with it.
    virtual void OnReconnected() {}

    // The speed the driver set on the line, in baud; 0 when it cannot be read.
    int LineBaud() const;

private:
    struct TOutput
    {
        QByteArray Bytes;
        int DelayMs = 0;
        int CutAfter = -1;
    };

    void OpenPair();
    void Run();
    void WriteMaster(const QByteArray& bytes);
    // The bytes sent that the driver has not read yet.
    int SlaveWaiting() const;

    const int FComNumber;
    int FMaster = -1;
    int FSlave = -1;
    QString FSlavePath;
    int FWake[2] = {-1, -1};
    mutable std::mutex FLock;
    mutable std::condition_variable FChanged;
    QByteArray FReceived;
    std::deque<TOutput> FOutputs;
    std::chrono::steady_clock::time_point FNextSend {};
    bool FCut = false;
    std::atomic<bool> FStop {false};
    std::thread FThread;
};
