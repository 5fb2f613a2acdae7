#pragma once

#include <atomic>
#include <mutex>

#include <QList>

#include "tests/scanning/ReaderSimulator.h"

// A DRS reader on a pseudo-terminal: it answers the "+" commands as the reader does ("%" after a query, its model
// and checksum as digits before it, digits and a carriage return after each decode line), keeps the decode lines
// downloaded after "+Z", announces a queued sheet when armed and sends its data when asked for it.
class TDRSReader final : public TReaderSimulator
{
public:
    explicit TDRSReader(int comNumber);
    ~TDRSReader() override;

    // The sheet waiting in the feeder: the side lengths of the sheet reply and the data buffer (without "%").
    void QueueSheet(int front, int rear, const QByteArray& data);
    // The commands received, each as sent ("+" and suffix included); the wake-up pattern is left out.
    QList<QByteArray> Commands() const;
    // The commands since the last "+Z".
    QList<QByteArray> DecodeLines() const;

    std::atomic<int> Model {2250};
    std::atomic<int> CheckSum {0};
    // The reader's checksum once a decode has been downloaded.
    std::atomic<int> CheckSumAfterDownload {57};
    std::atomic<bool> Silent {false};
    // Deaf to the synchronisation until the wake-up pattern has come.
    std::atomic<bool> Asleep {false};
    // Data buffers are sent this many bytes longer than asked for, to overflow the driver's buffer.
    std::atomic<int> ExtraData {0};

protected:
    void OnByte(char byte) override;

private:
    void OnCommand(const QByteArray& command);
    void SendSheet();

    struct TSheet
    {
        int Front = 0;
        int Rear = 0;
        QByteArray Data;
    };

    mutable std::mutex FStateLock;
    QByteArray FCommand;
    QList<QByteArray> FCommands;
    QList<QByteArray> FDecodeLines;
    QList<TSheet> FSheets;
    QByteArray FData;
    bool FArmed = false;
    bool FDownloading = false;
};
