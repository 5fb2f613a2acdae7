#pragma once

#include <atomic>
#include <mutex>

#include <QList>

#include "tests/scanning/ReaderSimulator.h"

// A Scantron or Scanmark reader on a pseudo-terminal: it takes ESC, a command and a carriage return, acknowledges
// with a carriage return (BEL first for a form line it refuses), answers "QREV" and "QSTS" with status lines, keeps
// the "FRM=" lines downloaded, and answers "READ" with the next queued reply.
class TScantronReader final : public TReaderSimulator
{
public:
    explicit TScantronReader(int comNumber);
    ~TScantronReader() override;

    // What the next read answers and the status the "QSTS" after it reports.
    struct TRead
    {
        QByteArray Reply; // without the closing carriage return
        int ErrorClass = 0;
        int ErrorCode = 0;
        quint8 StatusBits = 0;
    };

    void QueueRead(const TRead& read);
    // A sheet read well: its data bytes.
    void QueueSheet(const QByteArray& data);
    QList<QByteArray> Commands() const;
    // Waits (without events) until the last command received is this one.
    bool WaitForCommand(const QByteArray& command, int timeoutMs = 60000) const;
    QList<QByteArray> FormLines() const;

    // 0: "QREV" goes unanswered.
    std::atomic<int> Model {8400};
    std::atomic<int> FrontTracks {48};
    std::atomic<int> RearTracks {0};
    // The form line with this number (from 1) is refused with a BEL.
    std::atomic<int> RefusedFormLine {0};
    // This many resets are refused before one is acknowledged.
    std::atomic<int> RefusedResets {0};
    std::atomic<bool> Silent {false};

protected:
    void OnByte(char byte) override;

private:
    void OnCommand(const QByteArray& command);
    QByteArray StatusLine() const;

    mutable std::mutex FStateLock;
    QByteArray FCommand;
    QList<QByteArray> FCommands;
    QList<QByteArray> FFormLines;
    QList<TRead> FReads;
    TRead FStatus;
};
