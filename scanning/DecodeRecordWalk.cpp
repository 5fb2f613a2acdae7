/*
 * Steps through a decode's lines and hands each record left over to the visit callback, unrolling
 * G to E groups on the way. Open groups sit on a stack, innermost last; an E record either closes
 * the innermost group or sends the line index back to just after its G. H and V records met inside
 * groups are rewritten with the row and track offsets of the groups open at that moment, so the
 * callback needs no knowledge of groups.
 */
#include "scanning/DecodeRecordWalk.h"

#include <algorithm>
#include <vector>

#include "scanning/DecodeRoutines.h"

namespace
{
    // NAME is accepted in any letter case, the other words only in capitals. Without this test a
    // PROMPT line would reach visit looking like a P record.
    bool IsHeaderLine(const QString& line)
    {
        return line.left(4).toUpper() == QLatin1String("NAME") || line.startsWith(QLatin1String("FIELD"))
               || line.startsWith(QLatin1String("INDEX")) || line.startsWith(QLatin1String("DATA"))
               || line.startsWith(QLatin1String("PROMPT"));
    }

    // Keeps the low byte, as an unsigned 8-bit row or track would: 260 becomes 4, written "004" at
    // width 3.
    QString Digits(int value, int width)
    {
        return QString::number(value & 0xFF).rightJustified(width, QLatin1Char('0'));
    }

    // GLine is the index of the G line to return to. The count and steps stand on the E line, so
    // they are unknown during the first pass; that does no harm, because Iteration 1 adds no
    // offset.
    struct TOpenRecordGroup
    {
        int GLine = 0;
        int Remaining = 0;
        int Iteration = 1;
        int RowStep = 0;
        int TrackStep = 0;
        bool CountRead = false;
    };
} // namespace

void WalkDecodeRecords(const QStringList& lines, const std::function<bool(const QString& record)>& visit)
{
    std::vector<TOpenRecordGroup> groups;
    int index = 0;
    while (index < lines.size()) {
        const QString& source = lines.at(index);
        const int next = index + 1;
        if (source.isEmpty() || source.startsWith(QLatin1Char(';')) || IsHeaderLine(source)) {
            index = next;
            continue;
        }
        // Without a semicolon indexOf gives -1, and left(-1) returns the whole line.
        QString line = source.left(source.indexOf(QLatin1Char(';'))).trimmed();
        if (line.isEmpty()) {
            index = next;
            continue;
        }
        const QChar letter = line.at(0);
        if (letter == QLatin1Char('G')) {
            // An inner G is met again on each pass of the outer group and pushes a fresh entry, so
            // its count and iteration start anew.
            groups.push_back(TOpenRecordGroup {index, 0, 1, 0, 0, false});
            index = next;
            continue;
        }
        if (letter == QLatin1Char('E')) {
            index = next;
            if (groups.empty()) {
                continue;
            }
            TOpenRecordGroup& group = groups.back();
            // Read at the first E only, or Remaining would be refilled on each pass and the group
            // would not end. A count of 3 goes 2, 1, 0: two jumps back, then the pop.
            if (!group.CountRead) {
                // A count of 0 is one pass, as in the decode's expansion.
                const QString padded = line.leftJustified(12, QLatin1Char(' '));
                group.Remaining = std::max(DecodeColumnNumber(padded, 2, 5), 1);
                group.RowStep = DecodeColumnNumber(padded, 7, 9);
                group.TrackStep = DecodeColumnNumber(padded, 10, 12);
                group.CountRead = true;
            }
            --group.Remaining;
            ++group.Iteration;
            if (group.Remaining <= 0) {
                groups.pop_back();
            } else {
                index = group.GLine + 1;
            }
            continue;
        }
        if (!groups.empty() && (letter == QLatin1Char('H') || letter == QLatin1Char('V'))) {
            const QString padded = line.leftJustified(13, QLatin1Char(' '));
            int row = DecodeColumnNumber(padded, 7, 9);
            int track = DecodeColumnNumber(padded, 10, 12);
            // Offsets of nested groups add up. Row 10 with a row step of 2 gives 10, 12 and 14
            // over three passes.
            for (const TOpenRecordGroup& group : groups) {
                row += (group.Iteration - 1) * group.RowStep;
                track += (group.Iteration - 1) * group.TrackStep;
            }
            line = padded.left(6) + Digits(row, 3) + QLatin1Char(' ') + Digits(track, 2) + QLatin1Char(' ')
                   + padded.mid(13);
            line = line.trimmed();
        }
        if (!visit(line)) {
            return;
        }
        index = next;
    }
}
