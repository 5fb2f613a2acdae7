#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class QSqlDatabase;
struct TReportSheet;

// What was read of each candidate's sheets, from the examination's candidate-response rows read once: which
// responses have rows, how many examiners' copies of each were read, and which scanned rows hold a missing or
// multiple mark. The missing-papers report asks it per candidate and printed sheet.
class TSheetReadIndex final
{
public:
    // Reads the examination's rows in two statements: the examiners per response and the rows themselves.
    void Load(QSqlDatabase& db, int examNo);

    // The sheet's first response has a row for the candidate, of any examiner.
    bool Found(int candRef, const TReportSheet& sheet) const;
    // The examiners whose copy of the sheet's first response was read (0 when none was).
    int ExaminerCount(int candRef, const TReportSheet& sheet) const;
    // A scanned row of the sheet holds a missing or multiple mark. The sheet's rows are those of its items, less the
    // responses of its first item before its first response; with endsInsideItem (the next page begins in the
    // sheet's last item) also less those after its last response.
    bool HasErrors(int candRef, const TReportSheet& sheet, bool endsInsideItem) const;

private:
    struct TResponseRead
    {
        int Item = 0;
        int Response = 0;
        int Examiners = 0;
    };

    struct TResponseMark
    {
        int Item = 0;
        int Response = 0;
    };

    // The rows of one candidate's sheet of one person at one station.
    struct TSheetRows
    {
        // Sorted by item and response.
        std::vector<TResponseRead> Reads;
        std::vector<TResponseMark> Errors;
    };

    static std::uint64_t Key(int candRef, int station, int person);
    const TSheetRows* Rows(int candRef, const TReportSheet& sheet) const;
    const TResponseRead* FirstRead(int candRef, const TReportSheet& sheet) const;

    std::unordered_map<std::uint64_t, TSheetRows> FSheets;
};
