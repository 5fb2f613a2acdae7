#pragma once

#include <array>
#include <mutex>

#include <QList>

#include "scanning/OMRParams.h"
#include "tests/scanning/ReaderSimulator.h"

// An NCS reader on a pseudo-terminal, in either command set: it answers "s0" with its status bytes, takes the mode
// command into status byte 48, acknowledges the initialise command, starts on "r", and sends the next queued sheet
// on the request-sheet command. Sheets are built from darkness images as the reader sends them.
class TNCSReader final : public TReaderSimulator
{
public:
    TNCSReader(int comNumber, TNCSConfigType config);
    ~TNCSReader() override;

    // A sheet image: rows of 48 darkness characters ("0" to "F"), top row first, and bar codes as text.
    struct TImage
    {
        QList<QByteArray> Front;
        QList<QByteArray> Rear;
        QList<QByteArray> BarCodes;
    };

    // The sheet as the reader sends it: rows bottom first, runs of a darkness compressed with the escape, the
    // bar-code records, framed by the command set.
    static QByteArray Encode(TNCSConfigType config, const TImage& image);
    // The status reply for the 50 status bytes, framed by the command set.
    static QByteArray StatusReply(TNCSConfigType config, const QByteArray& status);
    // A row of 48 cells of one darkness.
    static QByteArray Row(char darkness = '0');

    // The sheet goes out at once when a request waits for paper, else on the next request.
    void QueueSheet(const QByteArray& reply);
    // Status byte n (0 to 49).
    void SetStatusByte(int n, char value);
    char StatusByte(int n) const;
    // Status replies wait this long.
    std::atomic<int> StatusDelayMs {0};
    // The acknowledgement of the initialise command waits this long.
    std::atomic<int> AckDelayMs {0};
    std::atomic<bool> Silent {false};
    // The next sheet sent breaks off after this many bytes with the cable pulled; below 0 it goes whole.
    std::atomic<int> CutNextSheetAfter {-1};

protected:
    void OnByte(char byte) override;
    void OnReconnected() override;

private:
    void OnCommand(const QByteArray& command);
    void SendSheet(const QByteArray& sheet);

    const TNCSConfigType FConfig;
    mutable std::mutex FStateLock;
    QByteArray FStatus;
    QList<QByteArray> FSheets;
    // A sheet request came while the hopper was empty: the reader waits for paper rather than forgetting it.
    bool FRequestWaiting = false;
    // The command being collected; under FStateLock.
    QByteArray FCommand;
};
