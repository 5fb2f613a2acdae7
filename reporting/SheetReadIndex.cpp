/*
 * Answers questions about printed sheets from memory, with one map entry per candidate, station
 * and person. Load comes first and replaces what an earlier load held. Its first statement gives
 * the examiner counts, sorted for the binary search on which Found and ExaminerCount rest; its
 * second gives the faulty marks that HasErrors narrows to a sheet's range. A sheet's question and
 * response positions are one below the numbers in the rows, hence the added ones.
 */
#include "reporting/SheetReadIndex.h"

#include <algorithm>
#include <tuple>

#include <QSqlDatabase>

#include "platform/sql/SqlExec.h"
#include "model/CandResp.h"
#include "reporting/ReportSheet.h"

namespace
{
    // COUNT(DISTINCT) passes over a null examiner, so a response whose rows name none still gets
    // an entry, with a count of 0: Found is then true and ExaminerCount 0.
    const QString CountsSql = QStringLiteral(
        "SELECT candref, qnnumber, sheettype, itemnumber, responseno, COUNT(DISTINCT examinerno) AS examiners "
        "FROM candresps WHERE examno = ? GROUP BY candref, qnnumber, sheettype, itemnumber, responseno");
    // The order keeps the rows of one sheet together, which lets Load reuse its last map entry.
    const QString RowsSql =
        QStringLiteral("SELECT candref, qnnumber, sheettype, itemnumber, responseno, scanned, responses "
                       "FROM candresps WHERE examno = ? ORDER BY candref, qnnumber, sheettype");

    // As the dataset layer reads a flag: a text by its first letter, anything else as a number.
    bool ScannedFlag(const QVariant& value)
    {
        if (value.isNull()) {
            return false;
        }
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString();
            // "Yes" and "t" count as set; an empty text and the text "1" do not.
            return !text.isEmpty() && QStringLiteral("TtYy").contains(text.at(0));
        }
        return value.typeId() == QMetaType::Bool ? value.toBool() : value.toDouble() != 0.0;
    }
} // namespace

std::uint64_t TSheetReadIndex::Key(int candRef, int station, int person)
{
    // The candidate fills the upper 32 bits, the station starts at bit 8 and the person takes the
    // lowest 8: candidate 5, station 3, person 1 give 5 * 2^32 + 769. Keys stay distinct for
    // stations from 0 to below 2^24 and persons from 0 to 255. The unsigned casts keep a negative
    // number's sign from spreading through the whole word.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(candRef)) << 32)
           ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(station)) << 8)
           ^ static_cast<std::uint64_t>(static_cast<std::uint8_t>(person));
}

void TSheetReadIndex::Load(QSqlDatabase& db, int examNo)
{
    FSheets.clear();
    QSqlQuery counts = ExecSql(db, CountsSql, {examNo});
    while (NextSqlRow(counts)) {
        TSheetRows& rows = FSheets[Key(counts.value(0).toInt(), counts.value(1).toInt(), counts.value(2).toInt())];
        rows.Reads.push_back({counts.value(3).toInt(), counts.value(4).toInt(), counts.value(5).toInt()});
    }
    for (auto& [key, rows] : FSheets) {
        // The statement promises no order, and FirstRead searches with this same comparison; the
        // two must change together.
        std::sort(rows.Reads.begin(), rows.Reads.end(), [](const TResponseRead& a, const TResponseRead& b) {
            return std::tie(a.Item, a.Response) < std::tie(b.Item, b.Response);
        });
    }

    QSqlQuery marks = ExecSql(db, RowsSql, {examNo});
    std::uint64_t lastKey = 0;
    // Stays valid while further sheets are added, as an unordered_map does not move its elements.
    // The null test below is needed because 0 can itself be a key.
    TSheetRows* last = nullptr;
    while (NextSqlRow(marks)) {
        if (!ScannedFlag(marks.value(5)) || !TCandResp::IsErrorInResponse(marks.value(6).toString())) {
            continue;
        }
        const std::uint64_t key = Key(marks.value(0).toInt(), marks.value(1).toInt(), marks.value(2).toInt());
        if (last == nullptr || key != lastKey) {
            last = &FSheets[key];
            lastKey = key;
        }
        // Several examiners' rows can enter the same response more than once; HasErrors only asks
        // whether one fits.
        last->Errors.push_back({marks.value(3).toInt(), marks.value(4).toInt()});
    }
}

const TSheetReadIndex::TSheetRows* TSheetReadIndex::Rows(int candRef, const TReportSheet& sheet) const
{
    const auto found = FSheets.find(Key(candRef, sheet.Station, sheet.PersonType));
    // The pointer holds until the next Load.
    return found != FSheets.end() ? &found->second : nullptr;
}

const TSheetReadIndex::TResponseRead* TSheetReadIndex::FirstRead(int candRef, const TReportSheet& sheet) const
{
    const TSheetRows* rows = Rows(candRef, sheet);
    if (rows == nullptr) {
        return nullptr;
    }
    // A sheet with FirstQuestion 4 and FirstResponse 0 looks for item 5, response 1. The examiner
    // count plays no part in the comparison.
    const TResponseRead wanted {sheet.FirstQuestion + 1, sheet.FirstResponse + 1, 0};
    const auto at = std::lower_bound(
        rows->Reads.begin(), rows->Reads.end(), wanted, [](const TResponseRead& a, const TResponseRead& b) {
            return std::tie(a.Item, a.Response) < std::tie(b.Item, b.Response);
        });
    // The search stops at the first entry not below the wanted one, which may be a later response,
    // so equality is checked too.
    return at != rows->Reads.end() && at->Item == wanted.Item && at->Response == wanted.Response ? &*at : nullptr;
}

bool TSheetReadIndex::Found(int candRef, const TReportSheet& sheet) const
{
    return FirstRead(candRef, sheet) != nullptr;
}

int TSheetReadIndex::ExaminerCount(int candRef, const TReportSheet& sheet) const
{
    const TResponseRead* read = FirstRead(candRef, sheet);
    return read != nullptr ? read->Examiners : 0;
}

bool TSheetReadIndex::HasErrors(int candRef, const TReportSheet& sheet, bool endsInsideItem) const
{
    const TSheetRows* rows = Rows(candRef, sheet);
    if (rows == nullptr) {
        return false;
    }
    const int firstItem = sheet.FirstQuestion + 1;
    const int lastItem = sheet.LastQuestion + 1;
    return std::any_of(rows->Errors.begin(), rows->Errors.end(), [&](const TResponseMark& mark) {
        if (mark.Item < firstItem || mark.Item > lastItem) {
            return false;
        }
        // With FirstResponse 2 the sheet starts at response 3, so responses 1 and 2 of its first
        // item are left out.
        if (mark.Item == firstItem && sheet.FirstResponse > 0 && mark.Response <= sheet.FirstResponse) {
            return false;
        }
        // With LastResponse 5, response 6 still counts and 7 does not. When the sheet lies within
        // a single item, this limit and the one above both apply to it.
        return !(mark.Item == lastItem && endsInsideItem && mark.Response > sheet.LastResponse + 1);
    });
}
