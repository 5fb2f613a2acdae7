/*
 * Plays the reader's side of the serial dialogue. On the simulator's thread OnByte gathers bytes
 * into a command and OnCommand records it, picks the reply and queues it with Send. Tests queue
 * reads and inspect commands from their own thread, so FStateLock guards the lists and the status;
 * FCommand is touched by OnByte alone and needs no lock.
 */
#include "tests/scanning/ScantronReader.h"

#include <chrono>
#include <thread>

TScantronReader::TScantronReader(int comNumber)
    : TReaderSimulator(comNumber)
{}

TScantronReader::~TScantronReader()
{
    Stop();
}

void TScantronReader::QueueRead(const TRead& read)
{
    const std::lock_guard guard(FStateLock);
    FReads.append(read);
}

void TScantronReader::QueueSheet(const QByteArray& data)
{
    QueueRead(TRead {data, 0, 0, 0});
}

QList<QByteArray> TScantronReader::Commands() const
{
    const std::lock_guard guard(FStateLock);
    return FCommands;
}

bool TScantronReader::WaitForCommand(const QByteArray& command, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        {
            // The lock is held for the comparison only, so that OnCommand can record during the
            // sleep. Only the last command is looked at: one followed by another within the 5 ms
            // is missed.
            const std::lock_guard guard(FStateLock);
            if (!FCommands.isEmpty() && FCommands.last() == command) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

QList<QByteArray> TScantronReader::FormLines() const
{
    const std::lock_guard guard(FStateLock);
    return FFormLines;
}

void TScantronReader::OnByte(char byte)
{
    // An ESC starts a command afresh and drops an unfinished one; bytes outside a command are
    // ignored.
    if (byte == 27) {
        FCommand.clear();
        FCommand += byte;
        return;
    }
    if (FCommand.isEmpty()) {
        return;
    }
    if (byte != 13) {
        FCommand += byte;
        return;
    }
    const QByteArray command = FCommand.mid(1);
    FCommand.clear();
    // A silent reader does not even record the command, so Commands does not show it.
    if (!Silent) {
        OnCommand(command);
    }
}

// Byte 2 the error class, byte 3 the code + 32, bytes 8 to 11 the model, byte 9 the status bits, bytes 10 and 11
// the track counts + 32 (the model's last three digits give way to them in a "QSTS" line).
QByteArray TScantronReader::StatusLine() const
{
    // Called with FStateLock held, as it reads FStatus. With 48 front tracks and no rear ones,
    // byte 10 is 32 + 48 = 80, a "P", and byte 11 a space.
    QByteArray line(11, ' ');
    line[0] = 'S';
    line[1] = static_cast<char>('0' + FStatus.ErrorClass);
    line[2] = static_cast<char>(32 + FStatus.ErrorCode);
    line[8] = static_cast<char>(FStatus.StatusBits);
    line[9] = static_cast<char>(32 + FrontTracks);
    line[10] = static_cast<char>(32 + RearTracks);
    return line + '\r';
}

void TScantronReader::OnCommand(const QByteArray& command)
{
    std::unique_lock guard(FStateLock);
    FCommands.append(command);
    QByteArray reply = "\r";
    if (command == "SRST") {
        if (RefusedResets > 0) {
            --RefusedResets;
            reply = "\a\r";
        }
    } else if (command == "QREV") {
        if (Model == 0) {
            return;
        }
        // Three characters and four spaces put the model in bytes 8 to 11, where the status line
        // has it.
        reply = "R0 " + QByteArray(4, ' ') + QByteArray::number(Model.load()).rightJustified(4, '0') + '\r';
    } else if (command == "QSTS") {
        reply = StatusLine();
    } else if (command.startsWith("FRM=")) {
        FFormLines.append(command);
        // The line is already in the list, so its size is the line's number from 1, and a refused
        // line is kept as well. 0 refuses none.
        if (FFormLines.size() == RefusedFormLine) {
            reply = "\a\r";
        }
    } else if (command.startsWith("READ")) {
        if (FReads.isEmpty()) {
            return;
        }
        // The status stays until the next read is taken, so every "QSTS" in between reports on
        // this one.
        FStatus = FReads.takeFirst();
        reply = FStatus.Reply + '\r';
    } else if (!command.startsWith("EJCT") && !command.startsWith("NMK") && !command.startsWith("MMK")
               && !command.startsWith("THR") && !command.startsWith("PRN$")) {
        // A command not known here is recorded but gets no answer, like a "READ" with nothing
        // queued.
        return;
    }
    guard.unlock();
    Send(reply);
}
