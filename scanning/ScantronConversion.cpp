/*
 * Turns a decode into the lines of a reader form in one pass over its records. Run keeps the
 * records before the first page record, and StartPage replays them for every page. Record moves a
 * position through the sheet buffer, and MarkField collects the marks of one position in FMarks
 * until Flush writes them as one line. Flush compares FPosition with FLastPosition to see which
 * positions need filler, so a method that takes a field must leave FLastPosition at that field's
 * last position.
 */
#include "scanning/ScantronConversion.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/AnsiCodec.h"
#include "scanning/Decode.h"
#include "scanning/DecodeRecordWalk.h"
#include "scanning/DecodeRoutines.h"
#include "scanning/ScanningErrors.h"

namespace
{
    constexpr int MaxLineLength = 2000;
    constexpr int MaxGap = 99;

    // The defaults are the filler mark "/1 1 1 0", which MarkField stores for a check field the
    // page does not use.
    struct TScantronMarkDefn
    {
        quint8 Side = 1;
        quint8 Row = 1;
        quint8 Track = 1;
        char Value = '0';
    };

    struct TFormID
    {
        int Side = 0;
        bool Vertical = false;
        int Row = 0;
        int Track = 0;
        char Value = '0';
        QByteArray IDString;
    };

    class TScantronConversion final
    {
    public:
        TScantronConversion(const TDecode& decode, int tracks, bool readerDoubleSided)
            : FDecode(decode)
            , FTracks(tracks)
            , FReaderDoubleSided(readerDoubleSided)
        {}

        // Call it once per object, since FPage, FLines and the common records are not reset. A
        // decode without a page record gives "FRM=LS" alone, because only StartPage replays the
        // common records.
        QList<QByteArray> Run(const std::function<bool()>& cancelled)
        {
            bool stopped = false;
            WalkDecodeRecords(FDecode.DecodeFile(), [&](const QString& record) {
                if (cancelled && cancelled()) {
                    stopped = true;
                    return false;
                }
                if (record.startsWith(QLatin1Char('P'))) {
                    StartPage();
                } else if (FPage == 0) {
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
            Write(QByteArrayLiteral("FRM=LS"));
            return FLines;
        }

    private:
        const TPageLine& Page() const
        {
            return FDecode.Page(std::clamp(FPage, 1, std::max<int>(FDecode.NPLines, 1)));
        }

        void Write(const QByteArray& line)
        {
            FLines.append(line);
        }

        void ClearFlags()
        {
            FDocCode = false;
            FSkew = false;
            FBlack = false;
            FWhite = false;
        }

        bool AreaFlag() const
        {
            return FSkew || FBlack || FWhite;
        }

        // FPage is already raised when the old page is flushed; this works because Flush uses only
        // collected state and never Page(). Positions restart at 0 on each page, and the flush
        // after the common records keeps their last field apart from the page's first.
        void StartPage()
        {
            ++FPage;
            if (FPage > 1) {
                Flush();
                Write(QByteArrayLiteral("FRM=LS"));
            }
            const TPageLine& page = Page();
            Write(QByteArrayLiteral("FRM=FS ") + QByteArray::number(page.FrontLength) + ' '
                  + QByteArray::number(page.RearLength) + ' ' + QByteArray::number(FTracks) + ' '
                  + (FReaderDoubleSided ? 'Y' : 'N') + QByteArrayLiteral(" N N 0"));
            ClearFlags();
            FPosition = 0;
            FLastPosition = 0;
            FSide = 1;
            for (const QString& record : std::as_const(FCommonRecords)) {
                Record(record);
            }
            Flush();
            ClearFlags();
        }

        void Record(const QString& record)
        {
            switch (record.at(0).toLatin1()) {
            case 'A':
                if (!AreaFlag()) {
                    Flush();
                }
                FAdditive = true;
                break;
            case 'B':
                UpdateDecodePosition(record, FPosition);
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
            case 'I':
                if (!AreaFlag()) {
                    Flush();
                }
                break;
            default:
                break;
            }
        }

        // The position must be updated before the flush, because Flush writes the old field's
        // marks and then fills up to the new FPosition: with FLastPosition 5 and a new position 9
        // it declares 6 to 8. A record at an unchanged position adds its marks to the field being
        // collected.
        void MoveTo(const QString& record)
        {
            UpdateDecodePosition(record, FPosition);
            if (FLastPosition != 0 && FLastPosition != FPosition) {
                Flush();
            }
        }

        // Columns count from 1: 9 to 11 hold the length, and the character in column 12 goes out
        // as its code, so a missing one gives 32. The line is written at once, and both positions
        // move to the last one the bar code fills: length 10 at position 20 gives 29.
        void BarCode(const QString& record)
        {
            MoveTo(record);
            const QString padded = record.leftJustified(11, QLatin1Char(' '));
            const int length = DecodeColumnNumber(padded, 9, 11);
            const char fill = record.size() > 11 ? StringToAnsi(record.mid(11, 1)).at(0) : ' ';
            Write(QByteArrayLiteral("FRM=BC ") + StringToAnsi(padded.mid(6, 2).trimmed()) + ' '
                  + StringToAnsi(padded.mid(8, 3).trimmed()) + QByteArrayLiteral(" 0 N ")
                  + QByteArray::number(static_cast<uchar>(fill)));
            FPosition += length - 1;
            FLastPosition = FPosition;
        }

        // Whether the field at offset (from 1) of a check area is the one the page tests.
        bool Tested(int offset, int pagePos, int areaCount) const
        {
            // With pagePos 2 in an area of 4 fields, field 2 is tested on a one-sided page, and
            // fields 2 and 3 when the page has a rear side.
            return offset == pagePos || (Page().RearLength > 0 && areaCount > 1 && offset == pagePos + 1);
        }

        // The common area holds document code, skew marks, black tests and white tests in this
        // order. With DocCodeLen 4, SkewMarks 2 and BlackTests 2 they start at positions 1, 5, 7
        // and 9, the last running to CommonAreaLen. A position beyond that is an ordinary field
        // and sets no flag.
        void MarkField(const QString& record)
        {
            MoveTo(record);
            FLastPosition = FPosition;
            const TRLine& r = FDecode.RLineParams;
            const TPageLine& page = Page();
            const int skewStart = r.DocCodeLen + 1;
            const int blackStart = skewStart + r.SkewMarks;
            const int whiteStart = blackStart + r.BlackTests;
            bool included = true;
            if (FPosition >= 1 && FPosition < skewStart) {
                FDocCode = true;
                included = FPosition >= page.DocCodeField && FPosition < page.DocCodeField + page.DocCodeCount;
            } else if (FPosition >= skewStart && FPosition < blackStart) {
                FSkew = true;
                included = Tested(FPosition - skewStart + 1, page.SkewPos, r.SkewMarks);
            } else if (FPosition >= blackStart && FPosition < whiteStart) {
                FBlack = true;
                included = Tested(FPosition - blackStart + 1, page.BlackPos, r.BlackTests);
            } else if (FPosition >= whiteStart && FPosition <= r.CommonAreaLen) {
                FWhite = true;
                included = Tested(FPosition - whiteStart + 1, page.WhitePos, r.WhiteTests);
            }
            const QString padded = record.leftJustified(13, QLatin1Char(' '));
            const bool vertical = record.at(0) == QLatin1Char('V');
            const int row = DecodeColumnNumber(padded, 7, 9);
            const int track = DecodeColumnNumber(padded, 10, 12);
            const QByteArray values = StringToAnsi(padded.mid(13));
            // The form counts rows from the other end: on a side of 50 rows, row 1 becomes 50 and
            // row 50 becomes 1.
            const int w = (FSide == 1 ? page.FrontLength : page.RearLength) - row + 1;
            if (FDocCode) {
                const QByteArray code = QByteArray::number(page.DocCode);
                // Position n takes digit n of the page's code, so the code 123 fails at position 4
                // of its area.
                if (FPosition > code.size()) {
                    throw EDecodeError(QStringLiteral("The document code %1 of page %2 of the decode %3 has fewer "
                                                      "digits than the document-code area.")
                                           .arg(page.DocCode)
                                           .arg(FPage)
                                           .arg(FDecode.DecodeName()));
                }
                FFormID = TFormID {FSide, vertical, w, track, code.at(FPosition - 1), values};
            }
            const bool area = AreaFlag();
            // A blank value gives no mark but still uses up its place. From track 10, four
            // horizontal values lie on tracks 10, 9, 8, 7 on the front and 10, 11, 12, 13 on the
            // rear; vertical values go down from row w.
            for (int i = 1; i <= values.size(); ++i) {
                const char value = values.at(i - 1);
                if (value == ' ') {
                    continue;
                }
                TScantronMarkDefn mark;
                // A field left out still gets its filler marks, so its line is written and the
                // later fields keep their buffer positions.
                if (included) {
                    mark.Side = static_cast<quint8>(FSide);
                    if (vertical) {
                        mark.Row = static_cast<quint8>(w - i + 1);
                        mark.Track = static_cast<quint8>(track);
                    } else {
                        mark.Row = static_cast<quint8>(w);
                        mark.Track = static_cast<quint8>(FSide == 1 ? track - i + 1 : track + i - 1);
                    }
                    mark.Value = area ? '1' : value;
                }
                FMarks.push_back(mark);
            }
        }

        // Each value is a bit weight tested against the code's digit: for digit 5 the values 1, 2,
        // 4, 8 give "1010". Leading X's cover the tracks or rows before the field. On the front
        // horizontal values run towards lower tracks, so they are reversed: track 10 with four
        // values gives six X's and then tracks 7 to 10.
        QByteArray IDPattern() const
        {
            const TFormID& id = FFormID;
            const int n = static_cast<int>(id.IDString.size());
            int lead = id.Vertical ? id.Row - 1 : (id.Side == 1 ? id.Track - n : id.Track - 1);
            QByteArray pattern(std::max(lead, 0), 'X');
            QByteArray values = id.IDString;
            if (!id.Vertical && id.Side == 1) {
                std::reverse(values.begin(), values.end());
            }
            // Values that are all zero carry no weight to test, so the whole field becomes X.
            const bool allZero = values.count('0') == values.size();
            const int digit = id.Value - '0';
            for (const char c : std::as_const(values)) {
                if (allZero || c < '0' || c > '9') {
                    pattern += 'X';
                } else {
                    pattern += ((c - '0') & digit) != 0 ? '1' : '0';
                }
            }
            return pattern;
        }

        void Flush()
        {
            if (FDocCode && FFormID.Side > 0) {
                Write(QByteArrayLiteral("FRM=ID ") + QByteArray::number(FFormID.Side) + ' '
                      + (FFormID.Vertical ? QByteArrayLiteral("C ") + QByteArray::number(FFormID.Track)
                                          : QByteArrayLiteral("L ") + QByteArray::number(FFormID.Row))
                      + ' ' + IDPattern());
            }
            if (!FMarks.empty()) {
                QByteArray line;
                if (AreaFlag() || FAdditive) {
                    const int count = static_cast<int>(FMarks.size());
                    // The additive flag wins over the area flags. Three marks of a skew or black
                    // area end the header with "3 3", a white area with "0 0" and an additive
                    // field with "0 9".
                    const auto [e, f] = FAdditive           ? std::pair {0, 9}
                                        : (FSkew || FBlack) ? std::pair {count, count}
                                                            : std::pair {0, 0};
                    line = QByteArrayLiteral("FRM=RSE N 1 ") + QByteArray::number(e) + ' ' + QByteArray::number(f);
                } else {
                    line = QByteArrayLiteral("FRM=RI N N 1");
                }
                for (const TScantronMarkDefn& mark : FMarks) {
                    line += '/' + QByteArray::number(mark.Side) + ' ' + QByteArray::number(mark.Row) + ' '
                            + QByteArray::number(mark.Track) + ' ' + mark.Value;
                    // ConvertDecode in the driver recognises this error by the start of its text
                    // and shows it unchanged, so the two wordings must stay the same.
                    if (line.size() > MaxLineLength) {
                        throw EDecodeError(QStringLiteral("Decode Line too long.\r\n") + AnsiToString(line.left(20)));
                    }
                }
                Write(line);
                FMarks.clear();
                // Cleared only once marks were written: an A record sets the flag before its field
                // arrives, and the empty flush of MoveTo in between must not lose it.
                FAdditive = false;
            }
            FMarks.clear();
            ClearFlags();
            if (FPosition - FLastPosition - 1 <= 0) {
                return;
            }
            // A gap of 250 positions becomes three lines of 99, 99 and 52 blanks.
            for (int gap = FPosition - FLastPosition - 1; gap > 0; gap -= MaxGap) {
                const int k = std::min(gap, MaxGap);
                Write(QByteArrayLiteral("FRM=IN ") + QByteArray::number(k) + ' ' + QByteArray(k, ' '));
            }
            // Declared once: a later flush before the same field (after an A or I record) adds no second gap.
            FLastPosition = FPosition - 1;
        }

        const TDecode& FDecode;
        const int FTracks;
        const bool FReaderDoubleSided;
        QList<QByteArray> FLines;
        QStringList FCommonRecords;
        int FPage = 0;
        int FPosition = 0;
        // The last position covered by a field or by filler; 0 until the page has its first one,
        // and MoveTo does not flush while it is 0.
        int FLastPosition = 0;
        int FSide = 1;
        std::vector<TScantronMarkDefn> FMarks;
        TFormID FFormID;
        bool FDocCode = false;
        bool FSkew = false;
        bool FBlack = false;
        bool FWhite = false;
        bool FAdditive = false;
    };
} // namespace

QList<QByteArray>
ConvertToScantronForm(const TDecode& decode, int tracks, bool readerDoubleSided, const std::function<bool()>& cancelled)
{
    return TScantronConversion(decode, tracks, readerDoubleSided).Run(cancelled);
}
