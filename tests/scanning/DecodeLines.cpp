/*
 * Builds decode records as fixed-column text and turns such lines, or the golden fixture, into
 * processed TDecode objects. The numbers go through Right, which pads on the left but does not
 * cut, so a value wider than its column shifts everything after it. DecodedValues then runs a
 * driver over a decode to collect what it reads.
 */
#include "tests/scanning/DecodeLines.h"

#include "scanning/Decode.h"
#include "scanning/Scanner.h"

namespace DecodeLines
{
    namespace
    {
        QString Right(int value, int width)
        {
            return QString::number(value).rightJustified(width, QLatin1Char(' '));
        }
    } // namespace

    QString P(const TPage& page)
    {
        // The first call fills %1 to %9 and leaves %10 to %12 to the second. No blanks separate
        // Start, Length and DocCodeField, whose widths 4, 4 and 2 alone keep them apart.
        return QStringLiteral("P %1 %2 %3 %4 %5 %6 %7%8%9 %10 %11 %12 ")
                   .arg(Right(page.PageNo, 2),
                        Right(page.Front, 3),
                        Right(page.Rear, 2),
                        Right(page.Skew, 2),
                        Right(page.Black, 2),
                        Right(page.White, 2),
                        Right(page.Start, 4),
                        Right(page.Length, 4),
                        Right(page.DocCodeField, 2))
                   .arg(Right(page.DocCodeCount, 2), Right(page.PageNoField, 2), Right(page.PageNoCount, 2))
               + page.Code;
    }

    QString R(int docCodeLen, int skewMarks, int blackTests, int whiteTests, int commonAreaLen, bool doubleSided)
    {
        // With values that fit, the record is 26 characters long; the blank for a single-sided
        // sheet keeps that length.
        return QStringLiteral("R") + Right(1, 2) + Right(docCodeLen, 3) + Right(skewMarks, 3) + Right(blackTests, 3)
               + Right(whiteTests, 3) + Right(commonAreaLen, 4) + Right(0, 6)
               + (doubleSided ? QStringLiteral("D") : QStringLiteral(" "));
    }

    QString Field(char letter, const QString& position, int row, int track, const QString& chars)
    {
        // The position characters start at index 13: row 5, track 12 and "AB" at position "1" give
        // "H 1     5 12 AB".
        return QString(QLatin1Char(letter)) + QLatin1Char(0x20) + position.leftJustified(4, QLatin1Char(' '))
               + Right(row, 3) + Right(track, 3) + QLatin1Char(' ') + chars;
    }

    QString BarCode(const QString& position, int number, int length, char fill)
    {
        return QStringLiteral("C ") + position.leftJustified(4, QLatin1Char(' ')) + Right(number, 2) + Right(length, 3)
               + QLatin1Char(fill);
    }

    QString GroupEnd(int count, int rowStep, int trackStep)
    {
        // A count of 10 with steps 2 and 0 gives "E  10   2  0".
        return QStringLiteral("E") + Right(count, 4) + QLatin1Char(' ') + Right(rowStep, 3) + Right(trackStep, 3);
    }

    std::unique_ptr<TDecode> Processed(const QStringList& lines)
    {
        auto decode = std::make_unique<TDecode>();
        // The lines must be in place before Process works on them.
        decode->SetDecodeFile(lines);
        decode->Process();
        return decode;
    }

    std::unique_ptr<TDecode> Golden()
    {
        auto decode = std::make_unique<TDecode>(QStringLiteral(VT_SCANNING_FIXTURES "/golden.dec"));
        decode->Process();
        return decode;
    }

    QByteArray FileBytes(const QList<QByteArray>& lines)
    {
        QByteArray bytes;
        for (const QByteArray& line : lines) {
            bytes += line + "\r\n";
        }
        return bytes;
    }

    QByteArray DecodedValues(TScanner& driver, const TDecode& decode)
    {
        QByteArray values;
        for (const auto& field : decode.Fields()) {
            // The result is left in the field object itself, so a call changes the decode's fields
            // although the decode is passed as const.
            driver.DecodeField(*field, 0);
            values.append(field->fValue);
        }
        // The decode must have at least one bar code, since front() on an empty list is undefined.
        TBufferBarCodeField& barCode = *decode.BarCodes().front();
        driver.DecodeBarCode(barCode);
        return values + '/' + barCode.fValue;
    }
} // namespace DecodeLines
