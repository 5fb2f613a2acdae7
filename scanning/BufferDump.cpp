/*
 * Turns a sheet's decoded buffer, and for image drivers the raw rows behind it, into lines of
 * text. BufferDumpLines cuts out the requested stretch and prints it, then appends the image rows
 * through RawRow when the scanner proves to be a TNCSScanner. Both parts number their lines
 * through LineNumber.
 */
#include "scanning/BufferDump.h"

#include <algorithm>

#include "scanning/NCSScanner.h"

namespace
{
    constexpr int MaxDumpLength = 8192;
    constexpr int PerLine = 10;

    QString LineNumber(int number)
    {
        return QString::number(number).leftJustified(8, QLatin1Char(' ')) + QLatin1Char(' ');
    }

    // One raw row: the 48 tracks falling (front) or rising (rear), with a space at every tenth track.
    QString RawRow(const QByteArray& image, int bufferRow, bool rising)
    {
        QString text;
        for (int i = 0; i < TNCSScanner::Tracks; ++i) {
            const int track = rising ? i + 1 : TNCSScanner::Tracks - i;
            if (!rising && track % 10 == 0 && track < TNCSScanner::Tracks) {
                text += QLatin1Char(' ');
            }
            // Row and track both count from 1, so with 48 tracks row 2, track 3 is byte 48 + 3 - 1
            // = 50 of the image.
            text += QLatin1Char(image.at((bufferRow - 1) * TNCSScanner::Tracks + track - 1));
            if (rising && track % 10 == 0) {
                text += QLatin1Char(' ');
            }
        }
        return text;
    }
} // namespace

QStringList BufferDumpLines(const TScanner& scanner, const QByteArray& buffer, int start, int length)
{
    const QByteArray data = buffer.mid(start - 1, std::clamp(length, 0, MaxDumpLength));
    QStringList lines {QStringLiteral("Decoded buffer: "), QString()};
    for (qsizetype at = 0; at < data.size(); at += PerLine) {
        const QByteArray part = data.mid(at, PerLine);
        QString hex = QString::fromLatin1(part.toHex().toUpper());
        // A short last line is filled up so that its characters stay in the column of the lines
        // above: 3 bytes give six digits and seven "xx".
        hex += QStringLiteral("xx").repeated(PerLine - part.size());
        QString characters;
        for (const char byte : part) {
            // The unsigned cast keeps bytes of 128 and more, which a signed char holds as negative
            // numbers, from being shown as dots.
            characters += static_cast<unsigned char>(byte) < 32 ? QLatin1Char('.') : QLatin1Char(byte);
        }
        lines.append(LineNumber(start + static_cast<int>(at)) + hex + QLatin1Char(' ') + characters);
    }
    const auto* imageDriver = dynamic_cast<const TNCSScanner*>(&scanner);
    if (imageDriver == nullptr) {
        return lines;
    }
    const QByteArray image = imageDriver->GetBuffer();
    lines << QString() << QStringLiteral("Raw buffer: ") << QString();
    const int front = std::clamp(scanner.SheetLength(), 0, TNCSScanner::SideRows);
    // The last row is printed first while the line numbers still count up from 1.
    for (int row = front, number = 1; row >= 1; --row, ++number) {
        lines.append(LineNumber(number) + RawRow(image, row, false));
    }
    if (scanner.IsDoubleSided()) {
        const int rear = std::clamp(scanner.SheetLengthRear(), 0, TNCSScanner::SideRows);
        for (int row = rear, number = 1; row >= 1; --row, ++number) {
            // In the image the rear rows follow all SideRows rows of the front, however short the
            // sheet is.
            lines.append(LineNumber(number) + RawRow(image, TNCSScanner::SideRows + row, true));
        }
    }
    return lines;
}
