#pragma once

#include <memory>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TDecode;
class TScanner;

// Decode records in their fixed columns, for tests that build a family line by line, and the decodes made of them.
namespace DecodeLines
{
    struct TPage
    {
        int PageNo = 1;
        int Front = 40;
        int Rear = 0;
        int Skew = 0;
        int Black = 0;
        int White = 0;
        int Start = 1;
        int Length = 10;
        int DocCodeField = 0;
        int DocCodeCount = 0;
        int PageNoField = 0;
        int PageNoCount = 0;
        QString Code; // DocCodeCount + PageNoCount digits
    };

    QString P(const TPage& page);
    QString R(int docCodeLen, int skewMarks, int blackTests, int whiteTests, int commonAreaLen, bool doubleSided);
    // A mark field record: H or V, the position column, row, track and the position characters.
    QString Field(char letter, const QString& position, int row, int track, const QString& chars);
    QString BarCode(const QString& position, int number, int length, char fill = ' ');
    QString GroupEnd(int count, int rowStep, int trackStep);

    // A decode of the lines, processed.
    std::unique_ptr<TDecode> Processed(const QStringList& lines);
    // The fixture decode golden.dec, processed.
    std::unique_ptr<TDecode> Golden();
    // The bytes of a reader's program file: each line ended by CR LF.
    QByteArray FileBytes(const QList<QByteArray>& lines);
    // The values of the decode's fields as the driver reads them from its sheet buffer, then "/" and its first bar
    // code's value.
    QByteArray DecodedValues(TScanner& driver, const TDecode& decode);
} // namespace DecodeLines
