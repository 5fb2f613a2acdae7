#include "scanning/AxiomeConversion.h"

#include <utility>
#include <vector>

#include "foundation/AnsiCodec.h"
#include "scanning/Decode.h"
#include "scanning/DecodeRecordWalk.h"
#include "scanning/DecodeRoutines.h"

namespace
{
    // Buffer position p lives at reader address p + 1999; the side lengths just before the first.
    constexpr int AddressBase = 1999;
    constexpr int LengthsAddress = 1994;
    constexpr int FirstWorkAddress = 1000;
    constexpr int FirstLabel = 10;

    const char* const HeaderBytes[] = {"20", "00", "2D", "00", "00", "04", "03", "00", "01", "01", "00", "00",
                                       "00", "00", "00", "01", "00", "00", "00", "00", "52", "00", "00", "4C",
                                       "00", "47", "42", "00", "1B", "56", "50", "00", "00", "00"};

    QByteArray Number(int value)
    {
        return QByteArray::number(value);
    }

    struct TAxiomeMarkDefn
    {
        int Side = 1;
        int Row = 0;
        int Track = 0;
    };

    class TAxiomeConversion final
    {
    public:
        explicit TAxiomeConversion(const TDecode& decode)
            : FDecode(decode)
        {}

        QList<QByteArray> Run(const std::function<bool()>& cancelled)
        {
            bool stopped = false;
            WalkDecodeRecords(FDecode.DecodeFile(), [&](const QString& record) {
                if (cancelled && cancelled()) {
                    stopped = true;
                    return false;
                }
                if (record.startsWith(QLatin1Char('P')) && ++FPages == 1) {
                    StartProgram();
                } else if (FPages == 0) {
                    FCommonRecords.append(record);
                } else {
                    Record(record);
                }
                return true;
            });
            if (stopped) {
                return {};
            }
            Flush();
            const QByteArray end = Number(FDecode.TotalLength() + AddressBase);
            Add({"SEND " + Number(LengthsAddress) + ' ' + end, "", "@DEFINITION", ""});
            for (const QByteArray& table : std::as_const(FTables)) {
                const int number = static_cast<int>(&table - FTables.constData()) + 1;
                if (table.startsWith('A')) {
                    Add({"TABLEA " + Number(number) + ",*", ' ' + table.mid(1).replace(' ', '*'), ""});
                } else {
                    QByteArray values;
                    for (const char c : table.mid(1)) {
                        values += (values.isEmpty() ? "" : ",") + QByteArray(1, c);
                    }
                    Add({"TABLEN " + Number(number), ' ' + values, ""});
                }
            }
            FLines.append("@END");
            return FLines;
        }

    private:
        void Add(std::initializer_list<QByteArray> lines)
        {
            for (const QByteArray& line : lines) {
                FLines.append(line);
            }
        }

        void StartProgram()
        {
            // Split so that no compiler takes "??(" for a trigraph.
            Add({QByteArray("\x1b??"
                            "?()"),
                 "",
                 "",
                 "@AXF",
                 "",
                 "01 FF FF FF",
                 "02 FF FF FF",
                 "0D 0A 03 FF",
                 "04 FF FF FF",
                 "15 FF FF FF",
                 "0D 0A 03 FF"});
            for (const char* const byte : HeaderBytes) {
                FLines.append(QByteArray(byte));
            }
            const QByteArray end = Number(FDecode.TotalLength() + AddressBase);
            Add({"",
                 "@PROGRAM",
                 "",
                 "NAME '" + StringToAnsi(FDecode.DecodeName()) + "'",
                 " FILL FROM " + Number(LengthsAddress) + " TO " + end + " WITH 20",
                 " CLOCK " + Number(LengthsAddress) + " 1",
                 " CLOCK " + Number(LengthsAddress + 3) + " 2"});
            ClearFlags();
            FPosition = 0;
            FLastPosition = 0;
            FSide = 1;
            for (const QString& record : std::as_const(FCommonRecords)) {
                Record(record);
            }
            Flush();
            FLines.append(" IFERROR 0 NO 3E 0 0 0 0 0 0 IGNORE");
        }

        void ClearFlags()
        {
            FSkew = false;
            FBlack = false;
            FWhite = false;
            FAdditive = false;
        }

        void Record(const QString& record)
        {
            switch (record.at(0).toLatin1()) {
            case 'A':
                // The modifier is for the field that follows, as in the decode's own reading.
                FAdditiveNext = true;
                break;
            case 'B':
                UpdateDecodePosition(record, FPosition);
                if (FPosition > FLastPosition) {
                    Flush();
                    FLastPosition = FPosition;
                }
                break;
            case 'C':
                BarCode(record);
                break;
            case 'F':
                FSide = 1;
                break;
            case 'U':
                FSide = 2;
                break;
            case 'H':
            case 'V':
                MarkField(record);
                break;
            default:
                break;
            }
        }

        void MoveTo(const QString& record)
        {
            UpdateDecodePosition(record, FPosition);
            if (FLastPosition > 0 && FLastPosition != FPosition) {
                Flush();
            }
        }

        void BarCode(const QString& record)
        {
            MoveTo(record);
            const QString padded = record.leftJustified(11, QLatin1Char(' '));
            FLines +=
                "BARCODE " + Number(FPosition + AddressBase) + ' ' + StringToAnsi(padded.mid(6, 2).trimmed()) + " N";
            FPosition += DecodeColumnNumber(padded, 9, 11) - 1;
            FLastPosition = FPosition;
        }

        void MarkField(const QString& record)
        {
            MoveTo(record);
            FLastPosition = FPosition;
            FFieldLine = record.leftJustified(13, QLatin1Char(' '));
            FFieldSide = FSide;
            FAdditive = FAdditive || FAdditiveNext;
            FAdditiveNext = false;
            const TRLine& r = FDecode.RLineParams;
            const int skewStart = r.DocCodeLen + 1;
            const int blackStart = skewStart + r.SkewMarks;
            const int whiteStart = blackStart + r.BlackTests;
            if (FPosition >= skewStart && FPosition < blackStart) {
                FSkew = true;
            } else if (FPosition >= blackStart && FPosition < whiteStart) {
                FBlack = true;
            } else if (FPosition >= whiteStart && FPosition <= r.CommonAreaLen) {
                FWhite = true;
            }
            const bool vertical = record.at(0) == QLatin1Char('V');
            const int row = DecodeColumnNumber(FFieldLine, 7, 9);
            const int track = DecodeColumnNumber(FFieldLine, 10, 12);
            const QString values = FFieldLine.mid(13);
            for (int i = 1; i <= values.size(); ++i) {
                if (values.at(i - 1) == QLatin1Char(' ')) {
                    continue;
                }
                if (vertical) {
                    FMarks.push_back(TAxiomeMarkDefn {FSide, row - i + 1, track});
                } else {
                    FMarks.push_back(TAxiomeMarkDefn {FSide, row, FSide == 1 ? track - i + 1 : track + i - 1});
                }
            }
        }

        // The number of the value table with the text; a text used again (in any letter case) keeps its number.
        int Table(const QByteArray& text)
        {
            for (qsizetype n = 0; n < FTables.size(); ++n) {
                if (FTables.at(n).compare(text, Qt::CaseInsensitive) == 0) {
                    return static_cast<int>(n) + 1;
                }
            }
            FTables.append(text);
            return static_cast<int>(FTables.size());
        }

        void Flush()
        {
            if (FMarks.empty()) {
                return;
            }
            const QByteArray address = Number(FLastPosition + AddressBase);
            if (!FSkew && !FBlack && !FWhite) {
                const QByteArray values = StringToAnsi(FFieldLine.mid(13));
                const bool vertical = FFieldLine.startsWith(QLatin1Char('V'));
                FLines += " FIELD " + address + " 1 " + Number(DecodeColumnNumber(FFieldLine, 7, 9)) + ' '
                          + Number(DecodeColumnNumber(FFieldLine, 10, 12) + 50 * (FFieldSide - 1)) + ' '
                          + Number(static_cast<int>(values.size())) + " 1 "
                          + Number(Table((FAdditive ? "N" : "A") + values)) + " 20 "
                          + (vertical ? "VER RIGHT" : "HOR DOWN") + " 0 0 1 0 1";
            } else {
                // Found a mark where none may be (skew, black) or none where one must be (white): "B" or "W".
                const bool white = !FSkew && !FBlack;
                const QByteArray fill = white ? "2D" : "42";
                const QByteArray verdict = white ? "\"W\"" : "\"B\"";
                const int first = FWorkAddress;
                const int count = static_cast<int>(FMarks.size());
                const int table = Table("ABW-");
                FLines += " FILL FROM " + Number(first) + " TO " + Number(first + count - 1) + " WITH " + fill;
                for (const TAxiomeMarkDefn& mark : FMarks) {
                    FLines += " FIELD " + Number(FWorkAddress++) + " 1 " + Number(mark.Row) + ' '
                              + Number(mark.Track + 50 * (mark.Side - 1)) + " 1 1 " + Number(table) + ' ' + fill
                              + " HOR DOWN 0 0 1 1 " + (white ? "2" : "3");
                }
                const int label = FLabel;
                FLabel += 2;
                FLines += " IFFOUND " + verdict + " INTO " + Number(first) + " LENGTH " + Number(count) + " GOTO "
                          + Number(label);
                FLines += " GOTO " + Number(label + 1);
                FLines += "LABEL " + Number(label);
                FLines += " WRITEC " + address + ' ' + verdict;
                FLines += "LABEL " + Number(label + 1);
            }
            FMarks.clear();
            ClearFlags();
        }

        const TDecode& FDecode;
        QList<QByteArray> FLines;
        QStringList FCommonRecords;
        QList<QByteArray> FTables;
        int FPages = 0;
        int FPosition = 0;
        int FLastPosition = 0;
        int FSide = 1;
        QString FFieldLine;
        int FFieldSide = 1;
        std::vector<TAxiomeMarkDefn> FMarks;
        bool FSkew = false;
        bool FBlack = false;
        bool FWhite = false;
        bool FAdditive = false;
        bool FAdditiveNext = false;
        int FWorkAddress = FirstWorkAddress;
        int FLabel = FirstLabel;
    };
} // namespace

QList<QByteArray> ConvertToAxiomeProgram(const TDecode& decode, const std::function<bool()>& cancelled)
{
    return TAxiomeConversion(decode).Run(cancelled);
}
