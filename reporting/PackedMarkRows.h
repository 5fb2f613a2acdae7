#pragma once

#include <cstddef>
#include <vector>

#include <QByteArrayView>
#include <QString>

struct TScoreMark;

// Mark rows packed one after another into one buffer, each row's numbers followed by its texts' UTF-8 bytes: written
// on the reading thread and read, in order, on the calculation's. Handed from one core to the other, a row moves as
// the few bytes it takes, in the order they are read, rather than as a row object and a buffer for each of its texts,
// which the two cores would pass back and forth line by line.
class TPackedMarkRows final
{
public:
    // A row's values but its texts.
    struct TFields
    {
        int CandRef = 0;
        int StationNo = 0;
        int PersonType = 0;
        int ExaminerNo = 0;
        int ItemNumber = 0;
        int ResponseNo = 0;
        float Score = 0;
        bool Grade = false;

        void Into(TScoreMark& mark) const;
    };

    // Empties the rows; the buffer is kept for the next ones.
    void Clear();
    std::size_t Count() const;
    void Append(const TFields& fields, QByteArrayView text, QByteArrayView responses, QByteArrayView extraText);

    // The rows in the order appended.
    class TCursor final
    {
    public:
        explicit TCursor(const TPackedMarkRows& rows);
        // The next row into the mark and the extra fields' text, each text written into its own buffer where it can
        // be; false after the last row.
        bool Next(TScoreMark& mark, QString& extraText);

    private:
        const char* FAt;
        const char* FEnd;
    };

private:
    std::vector<char> FBytes;
    std::size_t FUsed = 0;
    std::size_t FCount = 0;
};
