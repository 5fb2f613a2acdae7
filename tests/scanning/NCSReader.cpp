/*
 * Builds sheet and status replies in the framing of the chosen command set and answers the
 * driver's commands with them. OnByte collects bytes into a command under FStateLock and hands it
 * to OnCommand, which updates the status bytes or sends a reply. A sheet goes out when a request
 * and a queued sheet meet: QueueSheet serves a request already waiting, OnCommand serves one that
 * finds a sheet queued. The lock is released before anything is sent.
 */
#include "tests/scanning/NCSReader.h"

#include <utility>

#include "scanning/NCSScanner.h"

namespace
{
    // Indexed by the command set, so the values of TNCSConfigType must be 0 and 1.
    const char Escape[] = {'#', 21};

    // Runs of four or more equal characters go as the escape, 64 + the count and the character.
    QByteArray Compress(TNCSConfigType config, const QByteArray& cells)
    {
        QByteArray out;
        for (qsizetype i = 0; i < cells.size();) {
            qsizetype run = 1;
            // The cap of 63 keeps the count byte at 127 or below, within seven bits. A run of 100
            // goes as 63 and then 37.
            while (i + run < cells.size() && cells.at(i + run) == cells.at(i) && run < 63) {
                ++run;
            }
            // The coded form takes three bytes, so a run has to reach four to gain anything:
            // "000005" becomes the escape, "E" (64 + 5) and "0", followed by a plain "5".
            if (run >= 4) {
                out += Escape[config];
                out += static_cast<char>(64 + run);
                out += cells.at(i);
            } else {
                out += cells.mid(i, run);
            }
            i += run;
        }
        return out;
    }

    QByteArray Frame(TNCSConfigType config, const QByteArray& body)
    {
        return TNCSScanner::ConfigEntry(config, 0) + body + TNCSScanner::ConfigEntry(config, 1)
               + TNCSScanner::ConfigEntry(config, 2);
    }
} // namespace

TNCSReader::TNCSReader(int comNumber, TNCSConfigType config)
    : TReaderSimulator(comNumber)
    , FConfig(config)
    , FStatus(50, '0')
{
    // Byte 48 holds the mode letter, which the mode command overwrites.
    FStatus[48] = 'i';
}

TNCSReader::~TNCSReader()
{
    // Ends the thread that calls OnByte while FCommand, FStatus and the lock still exist.
    Stop();
}

QByteArray TNCSReader::Row(char darkness)
{
    return QByteArray(TNCSScanner::Tracks, darkness);
}

QByteArray TNCSReader::Encode(TNCSConfigType config, const TImage& image)
{
    QByteArray body;
    for (auto row = image.Front.crbegin(); row != image.Front.crend(); ++row) {
        body += 'a' + Compress(config, *row);
    }
    for (auto row = image.Rear.crbegin(); row != image.Rear.crend(); ++row) {
        body += 'b' + Compress(config, *row);
    }
    for (const QByteArray& barCode : image.BarCodes) {
        body += "c00" + Compress(config, barCode) + 'd';
    }
    return Frame(config, body);
}

QByteArray TNCSReader::StatusReply(TNCSConfigType config, const QByteArray& status)
{
    return Frame(config, status);
}

void TNCSReader::QueueSheet(const QByteArray& reply)
{
    std::unique_lock guard(FStateLock);
    // A request waits only while no sheet is queued, so sending this one directly cannot overtake
    // an earlier sheet.
    if (FRequestWaiting) {
        FRequestWaiting = false;
        guard.unlock();
        SendSheet(reply);
        return;
    }
    FSheets.append(reply);
}

void TNCSReader::OnReconnected()
{
    const std::lock_guard guard(FStateLock);
    // A request made over the old line is forgotten, so a sheet queued afterwards waits until the
    // driver asks again.
    FRequestWaiting = false;
    // The bytes of a command the old line carried part of never make a command with the new line's.
    FCommand.clear();
}

void TNCSReader::SendSheet(const QByteArray& sheet)
{
    // The exchange puts back -1, so a cut applies to one sheet only. A value of 0 pulls the cable
    // before any byte goes out.
    if (const int cut = CutNextSheetAfter.exchange(-1); cut >= 0) {
        SendAndCut(sheet, cut);
    } else {
        Send(sheet);
    }
}

void TNCSReader::SetStatusByte(int n, char value)
{
    const std::lock_guard guard(FStateLock);
    FStatus[n] = value;
}

char TNCSReader::StatusByte(int n) const
{
    const std::lock_guard guard(FStateLock);
    return FStatus.at(n);
}

void TNCSReader::OnByte(char byte)
{
    if (Silent) {
        return;
    }
    // The reset byte, a reject prefix and the eject stand alone; "s0" and the framed commands are collected.
    const QByteArray terminator =
        TNCSScanner::ConfigEntry(FConfig, 1).isEmpty() ? QByteArray(1, '\x04') : TNCSScanner::ConfigEntry(FConfig, 1);
    // Filled under the lock but handled after it, because OnCommand locks FStateLock itself.
    QByteArray command;
    {
        // The command being collected is dropped by a reconnect, on the test's thread.
        const std::lock_guard guard(FStateLock);
        // These bytes are commands only when nothing is being collected; inside a framed command
        // they are part of its content.
        if (FCommand.isEmpty() && (byte == 14 || byte == 18 || byte == 27 || byte == 'r' || byte == 6 || byte == 17)) {
            command = QByteArray(1, byte);
        } else {
            FCommand += byte;
            if (FCommand == "s0" || FCommand.endsWith(terminator)) {
                command = std::exchange(FCommand, QByteArray());
            }
        }
    }
    if (!command.isEmpty()) {
        OnCommand(command);
    }
}

void TNCSReader::OnCommand(const QByteArray& command)
{
    std::unique_lock guard(FStateLock);
    if (command == "s0") {
        // Built while the lock is held, so a delayed reply shows the status at the time of the
        // command, not at the time of sending.
        const QByteArray reply = StatusReply(FConfig, FStatus);
        guard.unlock();
        Send(reply, StatusDelayMs);
    } else if (command.contains('e') && command.contains('\x04')) {
        // The mode command: the letter after "e".
        FStatus[48] = command.at(command.indexOf('e') + 1);
    } else if (command == "r") {
        FStatus[9] = '0';
    } else if (command == QByteArray(1, '\x11') && FStatus.at(34) == 'I') {
        // Byte 34 leaves 'I' here, so a repeated command gets no second acknowledgement until a
        // test sets the byte to 'I' again.
        FStatus[34] = '0';
        guard.unlock();
        Send("OK\r\n", AckDelayMs);
    } else if (command == QByteArray(1, TNCSScanner::ConfigEntry(FConfig, 5).front())) {
        if (FSheets.isEmpty()) {
            // This is a flag, not a count: several requests without a sheet are satisfied by the
            // next single sheet.
            FRequestWaiting = true;
            return;
        }
        const QByteArray sheet = FSheets.takeFirst();
        guard.unlock();
        SendSheet(sheet);
    }
}
