#pragma once

#include <QByteArray>
#include <QString>

class TStatistics;

// The figures of one station, question or response as the bank product's records hold them.
struct TBankStatsFigures
{
    int Cands = 0;
    int Passed = 0;
    float Mean = 0;
    float StdDev = 0;
    float Facility = 0;
    float CorrCoeff = 0;
};

TBankStatsFigures BankStatsFiguresOf(const TStatistics& stats);

// The examination record's contents.
struct TBankStatsExam
{
    int Number = 0;
    // Already formatted; at most 10 characters are written.
    QString Date;
    // At most 255 characters are written.
    QString Name;
    int Cands = 0;
    int Stations = 0;
    bool IncludeTest = false;
};

// The statistics file that the bank product reads (".exp"), built in memory as a sequence of records: packed, with
// no padding, integers little-endian, text in the ANSI code page (short strings after their length byte), singles
// copied as they are (a missing figure stays the NaN it is), every byte not written zero. The caller adds the
// records in the order the product expects. A station number above 65535 does not fit its record and raises.
class TBankStatsFile final
{
public:
    static constexpr int HeaderSize = 265;
    static constexpr int ExamSize = 540;
    static constexpr int StationSize = 287;
    static constexpr int StationStatsSize = 278;
    static constexpr int PersonSize = 264;
    static constexpr int QuestionSize = 290;
    static constexpr int ResponseSize = 290;

    void AddHeader();
    void AddExam(const TBankStatsExam& exam);
    // count: the number of person records that follow, or when there are none the shown candidate questions.
    void AddStation(int number, const QString& bankName, int bankNumber, int count, float mean, float stdDev);
    void AddStationStats(int number, int persons, const TBankStatsFigures& figures);
    void AddPerson(int number, int person, int shownQuestions);
    // position: the question's place in its person's list, from 1.
    void AddQuestion(int number, int position, int responses, const TBankStatsFigures& figures);
    void AddResponse(int number, int question, int position, const TBankStatsFigures& figures);

    const QByteArray& Bytes() const;

private:
    QByteArray FBytes;
};
