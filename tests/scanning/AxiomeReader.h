#pragma once

#include <atomic>
#include <mutex>

#include <QList>

#include "tests/scanning/ReaderSimulator.h"

// An Axiome reader on a pseudo-terminal: "V" answers the name of the program it runs, program lines (ended by a
// carriage return) are acknowledged with "OK" (or refused), and "L" answers the next queued read: a sheet with its
// side lengths and data, or a read error with its number.
class TAxiomeReader final : public TReaderSimulator
{
public:
    explicit TAxiomeReader(int comNumber);
    ~TAxiomeReader() override;

    void QueueSheet(int front, int rear, const QByteArray& data);
    void QueueError(int number);
    void SetProgram(const QByteArray& name);
    QByteArray Program() const;
    // The single-character commands received, in order.
    QByteArray Commands() const;
    QList<QByteArray> ProgramLines() const;

    // The program line with this number (from 1) is refused.
    std::atomic<int> RefusedLine {0};
    std::atomic<bool> Silent {false};

protected:
    void OnByte(char byte) override;

private:
    mutable std::mutex FStateLock;
    QByteArray FLine;
    QByteArray FCommands;
    QList<QByteArray> FProgramLines;
    QList<QByteArray> FReads;
    QByteArray FProgram;
    bool FInProgram = false;
};
