/*
 * Translates a decode's text records into the commands for a DRS reader. TProgramWalk takes the
 * lines from the top and jumps back at the end of a group to repeat it. It carries the state that
 * the records depend on: buffer position, page, side and the stack of open groups. A record sends
 * a command, changes that state or does both, and the walk notes which side writes each position.
 * Run moves the result out, so a walk serves for one run.
 */
#include "scanning/DRSDecodeProgram.h"

#include <algorithm>

#include "foundation/AnsiCodec.h"
#include "scanning/Decode.h"
#include "scanning/DecodeRoutines.h"
#include "scanning/Scanner.h"

namespace
{
    QString Padded(const QString& line, int width)
    {
        return line.size() >= width ? line : line.leftJustified(width, QLatin1Char(' '));
    }

    QString ZeroPadded(int value, int width)
    {
        return QString::number(value).rightJustified(width, QLatin1Char('0'));
    }

    // A group being repeated. GLine is the index of its "G" record. The count and the steps stand
    // in the "E" record, so they are not known during the first pass, which needs no shift.
    struct TOpenGroup
    {
        int GLine = 0;
        int Remaining = 0;
        // Number of the pass under way, from 1; fields are shifted by Iteration - 1 steps.
        int Iteration = 1;
        int RowStep = 0;
        int TrackStep = 0;
        bool CountRead = false;
    };

    class TProgramWalk final
    {
    public:
        TProgramWalk(const TDecode& decode, bool mirrorRear)
            : FDecode(decode)
            , FMirrorRear(mirrorRear)
        {
            // Positions count from 1 and serve directly as the index, hence the extra element.
            FProgram.FrontSide.assign(ScanBufferSize + 1, false);
        }

        TDRSDecodeProgram Run()
        {
            const QStringList& lines = FDecode.DecodeFile();
            int index = 0;
            while (index < lines.size()) {
                QString line = lines.at(index);
                // Text from a semicolon on is a remark and must go before the record letter is
                // looked at.
                const qsizetype comment = line.indexOf(QLatin1Char(';'));
                if (comment >= 0) {
                    line.truncate(comment);
                }
                line = line.trimmed();
                // Record returns the index of the line to take next, which is an earlier one when
                // a group is repeated.
                index = line.isEmpty() ? index + 1 : Record(line, index);
            }
            return std::move(FProgram);
        }

    private:
        int Record(const QString& line, int index)
        {
            switch (line.at(0).toLatin1()) {
            case 'A':
            case 'I':
            case 'O':
                Send(line, QByteArray(), false);
                break;
            case 'B':
                // Nothing is sent for this record, because the fields that follow carry absolute
                // positions.
                UpdateDecodePosition(line, FPosition);
                break;
            case 'C':
                BarCode(line);
                break;
            case 'G':
                FGroups.push_back(TOpenGroup {index, 0, 1, 0, 0, false});
                break;
            case 'E':
                return GroupEnd(line, index);
            case 'F':
                FFront = true;
                break;
            case 'U':
                FFront = false;
                break;
            case 'P':
                // The count starts at 0, so the first "P" record makes it page 1.
                ++FPage;
                break;
            case 'H':
            case 'V':
                MarkField(line);
                break;
            case 'M':
                // The letter is replaced and the rest passed on: "M 5" goes out as "+& 5+".
                Send(QLatin1Char('&') + line.mid(1), QByteArrayLiteral("+"), true);
                break;
            case 'T':
                Send(QLatin1Char('t') + line.mid(1), QByteArrayLiteral("+"), false);
                break;
            default:
                break;
            }
            return index + 1;
        }

        void BarCode(const QString& line)
        {
            UpdateDecodePosition(line, FPosition);
            const int length = DecodeColumnNumber(line, 9, 11);
            // From position 41 a length of 10 covers 41 to 50. The position is then left on 50,
            // the last one used, as it is after a mark field.
            const int last = FPosition + length - 1;
            for (int position = FPosition; position <= last; ++position) {
                MarkSide(position);
            }
            Send(QStringLiteral("l 0 100 %1 %2").arg(FPosition).arg(last), QByteArrayLiteral("+"), true);
            FPosition = last;
        }

        void MarkField(const QString& source)
        {
            // Padding lets the fixed columns, and the single characters taken over below, be read
            // from a short record.
            QString line = Padded(source, 12);
            const bool horizontal = line.at(0) == QLatin1Char('H');
            int row = DecodeColumnNumber(line, 7, 9);
            int track = DecodeColumnNumber(line, 10, 12);
            QString chars = line.mid(13);
            if (FMirrorRear && !FFront) {
                // A field ahead of the first "P" record is treated as page 1. The inner max keeps
                // the bounds of the clamp in order when the decode has no pages.
                const int page = std::clamp(FPage, 1, std::max(FDecode.NPLines, 1));
                // Rows are counted from the other end: with a rear length of 60, row 5 becomes 56.
                row = FDecode.Page(page).RearLength - row + 1;
                const int n = static_cast<int>(chars.size());
                // The characters are reversed, so the field must start at the cell of its former
                // last character. Ten characters from track 5 now start at track 14, and a
                // vertical field of five whose first row became 56 starts at row 52.
                if (n > 1) {
                    if (horizontal) {
                        track += n - 1;
                    } else {
                        row -= n - 1;
                    }
                    std::reverse(chars.begin(), chars.end());
                }
            }
            // Shifts of nested groups add up: pass 3 of a group with a row step of 2 moves the
            // field 4 rows. They are applied after the mirroring, so the row step must already
            // have the mirrored direction.
            for (const TOpenGroup& group : FGroups) {
                row += (group.Iteration - 1) * group.RowStep;
                track += (group.Iteration - 1) * group.TrackStep;
            }
            UpdateDecodePosition(line, FPosition);
            MarkSide(FPosition);
            // The record is rebuilt with its absolute position, the row in three digits and the
            // track in two, so row 5, track 9 become "005" and "09". The characters at indexes 9
            // and 12 are taken over from the record.
            line = line.left(2) + QString::number(FPosition) + QLatin1Char(' ') + ZeroPadded(row, 3) + line.at(9)
                   + ZeroPadded(track, 2) + line.mid(12, 1) + chars;
            Send(line.trimmed(), QByteArrayLiteral("+"), true, !FFront);
        }

        int GroupEnd(const QString& line, int index)
        {
            // An "E" without an open group is passed over.
            if (FGroups.empty()) {
                return index + 1;
            }
            TOpenGroup& group = FGroups.back();
            if (!group.CountRead) {
                // The decode's own expansion reads the same columns; a count of 0 is one pass.
                const QString padded = Padded(line, 12);
                group.Remaining = std::max(DecodeColumnNumber(padded, 2, 5), 1);
                // Mirrored rows run the other way, so a step of 2 becomes -2.
                group.RowStep = DecodeColumnNumber(padded, 7, 9) * (FMirrorRear && !FFront ? -1 : 1);
                group.TrackStep = DecodeColumnNumber(padded, 10, 12);
                group.CountRead = true;
            }
            // With a count of 3, the first two "E" visits leave 2 and 1 and go back to the line
            // after "G", which keeps the group from being opened again. The third leaves 0, closes
            // the group and goes on.
            --group.Remaining;
            ++group.Iteration;
            if (group.Remaining <= 0) {
                FGroups.pop_back();
                return index + 1;
            }
            return group.GLine + 1;
        }

        void MarkSide(int position)
        {
            // A position outside the table is not noted. When both sides write the same position,
            // the last record decides.
            if (position >= 0 && position < static_cast<int>(FProgram.FrontSide.size())) {
                FProgram.FrontSide[static_cast<size_t>(position)] = FFront;
            }
        }

        void Send(const QString& line, const QByteArray& suffix, bool awaitReply, bool rearSide = false)
        {
            FProgram.Commands.push_back(TDRSDecodeCommand {'+' + StringToAnsi(line) + suffix, awaitReply, rearSide});
        }

        const TDecode& FDecode;
        const bool FMirrorRear;
        TDRSDecodeProgram FProgram;
        std::vector<TOpenGroup> FGroups;
        // As in the decode's own expansion, so that a first "+" is position 1.
        int FPosition = 0;
        int FPage = 0;
        bool FFront = true;
    };
} // namespace

TDRSDecodeProgram MakeDRSDecodeProgram(const TDecode& decode, bool mirrorRear)
{
    return TProgramWalk(decode, mirrorRear).Run();
}
