/*
 * Builds the binary statistics file in memory, each Add method appending one record of fixed size
 * to FBytes. A temporary TRecord writes the fields in call order and, when it is destroyed at the
 * end of the statement, fills the rest of the record with zeros. The order of the chained calls is
 * therefore the file layout. Station numbers are checked before a record is begun, so a refused
 * one leaves the bytes unchanged.
 */
#include "reporting/BankStatsFile.h"

#include <cstring>

#include <QtEndian>

#include "platform/base/TwError.h"
#include "foundation/AnsiCodec.h"
#include "reporting/Statistics.h"

namespace
{
    constexpr char Signature[] = "HVtoZYRB";
    constexpr int Reserved = 256;

    // One record: its fields written one after the other, zero bytes up to its size.
    class TRecord
    {
    public:
        // The start offset is remembered so that only this record's own bytes count towards its
        // size. One record must be finished before the next begins.
        TRecord(QByteArray& bytes, int size)
            : FBytes(bytes)
            , FStart(bytes.size())
            , FSize(size)
        {}

        ~TRecord()
        {
            // Pads to the declared size: a person record writes 2 + 2 + 4 = 8 bytes, so 256 zeros
            // follow to make 264. The fields must not exceed the size, since nothing here cuts
            // them.
            FBytes.append(FSize - (FBytes.size() - FStart), '\0');
        }

        TRecord(const TRecord&) = delete;
        TRecord& operator=(const TRecord&) = delete;

        // The width written is that of T, so callers name the type or pass a variable of the exact
        // one; a wider type would shift every field after it.
        template <typename T> TRecord& Int(T value)
        {
            char raw[sizeof(T)];
            qToLittleEndian(value, raw);
            FBytes.append(raw, sizeof(T));
            return *this;
        }

        TRecord& Single(float value)
        {
            // The bit pattern is copied instead of converting the value, so a NaN passes through
            // and the byte order is handled by Int.
            quint32 bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            return Int(bits);
        }

        TRecord& Byte(quint8 value)
        {
            FBytes.append(char(value));
            return *this;
        }

        // A length byte, then at most max characters, then zeros up to max.
        TRecord& ShortString(const QString& text, int max)
        {
            // The cut is made after the conversion, so max counts bytes in the code page. It must
            // not exceed 255, the most the length byte can hold. "Abc" with max 10 gives 3, the
            // three letters and 7 zeros, 11 bytes in all.
            const QByteArray ansi = StringToAnsi(text).left(max);
            Byte(quint8(ansi.size()));
            return Chars(ansi, max);
        }

        // The characters, then zeros up to size.
        TRecord& Chars(const QByteArray& text, int size)
        {
            FBytes.append(text.left(size));
            // A text longer than size was cut above, and qMin then makes the padding zero rather
            // than negative.
            FBytes.append(size - qMin(int(text.size()), size), '\0');
            return *this;
        }

        TRecord& Figures(const TBankStatsFigures& figures)
        {
            return Int<qint32>(figures.Cands)
                .Int<qint32>(figures.Passed)
                .Single(figures.Mean)
                .Single(figures.StdDev)
                .Single(figures.Facility)
                .Single(figures.CorrCoeff);
        }

    private:
        QByteArray& FBytes;
        qsizetype FStart;
        int FSize;
    };

    // Without this check the cast would wrap silently: 65536 would be written as station 0.
    quint16 StationNumber(int number)
    {
        if (number < 0 || number > 0xFFFF) {
            throw ETwError(QStringLiteral("Station number %1 is out of range for the statistics file.").arg(number));
        }
        return quint16(number);
    }
} // namespace

TBankStatsFigures BankStatsFiguresOf(const TStatistics& stats)
{
    // Filled by position, so the order must match the members of TBankStatsFigures; two swapped
    // floats would still compile.
    return {stats.fNoOfCands, stats.fNoPassed, stats.fMean, stats.fStdDev, stats.fFacility, stats.fCorrCoeff};
}

void TBankStatsFile::AddHeader()
{
    TRecord(FBytes, HeaderSize).Chars(QByteArray(Signature), 8).Byte(1);
}

void TBankStatsFile::AddExam(const TBankStatsExam& exam)
{
    // The fields take 4 + 11 + 256 + 3 * 4 + 1 = 284 bytes, and padding brings them to 540.
    TRecord(FBytes, ExamSize)
        .Int<qint32>(exam.Number)
        .ShortString(exam.Date, 10)
        .ShortString(exam.Name, 255)
        .Int<qint32>(exam.Cands)
        .Int<qint32>(exam.Stations)
        .Int<qint32>(exam.Stations)
        .Byte(exam.IncludeTest ? 1 : 0);
}

void TBankStatsFile::AddStation(int number,
                                const QString& bankName,
                                int bankNumber,
                                int count,
                                float mean,
                                float stdDev)
{
    // Evaluated before TRecord exists; a throw inside the chain would leave a padded partial
    // record behind.
    const quint16 station = StationNumber(number);
    TRecord(FBytes, StationSize)
        .Int(station)
        .Chars(StringToAnsi(bankName.trimmed()), 8)
        .Int<qint32>(bankNumber)
        .Byte(2)
        .Int<qint32>(count)
        .Int<qint32>(0)
        .Single(mean)
        .Single(stdDev);
}

void TBankStatsFile::AddStationStats(int number, int persons, const TBankStatsFigures& figures)
{
    const quint16 station = StationNumber(number);
    // Mean and StdDev of the figures are not written here; the station record takes them as
    // arguments of its own.
    TRecord(FBytes, StationStatsSize)
        .Int(station)
        .Int<qint32>(persons)
        .Int<qint32>(figures.Cands)
        .Int<qint32>(figures.Passed)
        .Single(figures.Facility)
        .Single(figures.CorrCoeff);
}

void TBankStatsFile::AddPerson(int number, int person, int shownQuestions)
{
    const quint16 station = StationNumber(number);
    TRecord(FBytes, PersonSize).Int(station).Int<qint16>(qint16(person)).Int<qint32>(shownQuestions);
}

void TBankStatsFile::AddQuestion(int number, int position, int responses, const TBankStatsFigures& figures)
{
    const quint16 station = StationNumber(number);
    TRecord(FBytes, QuestionSize).Int(station).Int<qint32>(position).Int<qint32>(responses).Figures(figures);
}

void TBankStatsFile::AddResponse(int number, int question, int position, const TBankStatsFigures& figures)
{
    const quint16 station = StationNumber(number);
    // Same layout as a question record, 2 + 4 + 4 + 24 = 34 bytes of fields, but the two integers
    // are the question and the response's position.
    TRecord(FBytes, ResponseSize).Int(station).Int<qint32>(question).Int<qint32>(position).Figures(figures);
}

const QByteArray& TBankStatsFile::Bytes() const
{
    return FBytes;
}
