#pragma once

#include <vector>

#include <QByteArray>

class TDecode;

// One command of a decode download to a DRS reader, as it goes on the line.
struct TDRSDecodeCommand
{
    QByteArray Text;
    // The reader acknowledges the command (digits, then a carriage return) before the next may follow.
    bool AwaitReply = true;
    // A field of the rear side: "+U" goes first.
    bool RearSide = false;
};

// What a DRS reader is sent to decode a family itself: the decode's field records renumbered to absolute buffer
// positions, groups unrolled, bar codes as their character ranges, and the reader's own M and T commands. The
// positions follow the decode's own expansion, so the reader delivers each field where the sheet decoder reads it.
struct TDRSDecodeProgram
{
    std::vector<TDRSDecodeCommand> Commands;
    // Per buffer position (the index), true when a front-side field or bar code writes it.
    std::vector<bool> FrontSide;
};

// mirrorRear: the family is double-sided and the reader reads one side per pass, so rear-side fields are sent as
// the rear side appears when the sheet is fed turned over: rows counted from the other end, characters reversed.
TDRSDecodeProgram MakeDRSDecodeProgram(const TDecode& decode, bool mirrorRear);
