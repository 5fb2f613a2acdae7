/*
 * Plays the reader's end of the line byte by byte: OnByte, called from the base class's thread,
 * sorts bytes into single-letter commands and program lines and sends the replies. Tests queue
 * reads and look at what arrived from their own thread, so FStateLock guards the state both sides
 * use. It is released before each Send.
 */
#include "tests/scanning/AxiomeReader.h"

namespace
{
    QByteArray AxiomeThree(int value)
    {
        return QByteArray::number(value).rightJustified(3, '0');
    }
} // namespace

TAxiomeReader::TAxiomeReader(int comNumber)
    : TReaderSimulator(comNumber)
{}

TAxiomeReader::~TAxiomeReader()
{
    // The thread calls OnByte, which uses members of this class, so it must be joined before they
    // are destroyed.
    Stop();
}

void TAxiomeReader::QueueSheet(int front, int rear, const QByteArray& data)
{
    const std::lock_guard guard(FStateLock);
    FReads.append("\x01SH" + AxiomeThree(front) + AxiomeThree(rear) + data + '\x04');
}

void TAxiomeReader::QueueError(int number)
{
    const std::lock_guard guard(FStateLock);
    FReads.append('\x15' + QByteArray::number(number).rightJustified(2, '0') + '\x03');
}

void TAxiomeReader::SetProgram(const QByteArray& name)
{
    const std::lock_guard guard(FStateLock);
    FProgram = name;
}

QByteArray TAxiomeReader::Program() const
{
    const std::lock_guard guard(FStateLock);
    return FProgram;
}

QByteArray TAxiomeReader::Commands() const
{
    const std::lock_guard guard(FStateLock);
    return FCommands;
}

QList<QByteArray> TAxiomeReader::ProgramLines() const
{
    const std::lock_guard guard(FStateLock);
    return FProgramLines;
}

void TAxiomeReader::OnByte(char byte)
{
    if (Silent) {
        return;
    }
    std::unique_lock guard(FStateLock);
    // Outside a download, "V", "L" and "G" are commands; anything else starts a program line.
    if (FLine.isEmpty() && !FInProgram && (byte == 'V' || byte == 'L' || byte == 'G')) {
        FCommands += byte;
        QByteArray reply;
        if (byte == 'V') {
            reply = FProgram.leftJustified(16, ' ') + '\x03';
        } else if (byte == 'L' && !FReads.isEmpty()) {
            reply = FReads.takeFirst();
        }
        guard.unlock();
        if (!reply.isEmpty()) {
            Send(reply);
        }
        return;
    }
    if (byte != '\r') {
        FLine += byte;
        FInProgram = true;
        return;
    }
    FProgramLines.append(FLine);
    // The size is at least 1 here, so a RefusedLine of 0 refuses nothing. The count runs over all
    // downloads, as the list is not cleared.
    const bool refused = FProgramLines.size() == RefusedLine;
    if (FLine.startsWith("NAME '")) {
        // Drops the six characters before the name and the closing quote: "NAME 'ABC'" has 10
        // characters, so 3 are taken from index 6.
        FProgram = FLine.mid(6, FLine.size() - 7);
    }
    if (FLine == "@END" || refused) {
        FInProgram = false;
    }
    FLine.clear();
    guard.unlock();
    Send(refused ? "\x02NO\x03" : "\x02OK\x03");
}
