/*
 * Builds stations from a sheet's layout and writes stations to the osce table. CreatePageStations
 * makes one station per predefined page, has AddSheetResponses fill it, and stores it through
 * InsertNewStation, which refuses a number already taken; InsertStationWithNextNumber draws a
 * number instead. Both inserts take the examination's number lock inside a transaction before they
 * look at the numbers, and reread the table afterwards. The remaining two functions find a station
 * loaded from a bank earlier and write over an existing row.
 */
#include "shell/StationCreation.h"

#include <algorithm>

#include <QScopeGuard>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "data/SqlUtilities.h"
#include "data/twDataset.h"
#include "model/ClientDef.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/OSCEStationRows.h"
#include "model/PageDef.h"
#include "model/PageDefs.h"
#include "model/SheetDef.h"

namespace
{
    // A response printed as the station's default response scale is.
    TCustomOSCEResponse& NewResponse(TCustomOSCEItem& item, const TOSCEScoreDetail& scores, bool multiMark)
    {
        TCustomOSCEResponse& response = item.AddResponse();
        // The new response is already in the list, so its index is the count less one: the first
        // gets 0.
        response.CreateResponse(item.Responses().Count() - 1);
        response.fPrintText = scores.PrintResponse();
        response.fPrintScore = scores.PrintRespScore();
        response.fPrintFirstOnly = scores.RespFirstOnly();
        response.fMultiMark = multiMark;
        return response;
    }

    TCustomOSCEItem& NewItem(TOSCEStation& station)
    {
        TCustomOSCEItem& item = station.AddItem(ptCandidate);
        item.CreateItem(0);
        return item;
    }
} // namespace

// The sheet decides between three layouts: one item with a given number of responses, one item
// with a response per printed area, or grade responses outside any item. Without a sheet the
// station is left as it is. The station's score detail must be set beforehand, because its scales
// are copied into the responses here.
void AddSheetResponses(TOSCEStation& station, const TOSCE& osce, int responses, const TPageDef* page)
{
    const TSheetDef* sheet = osce.fSheetDef.get();
    if (sheet == nullptr) {
        return;
    }
    const TOSCEScoreDetail& scores = station.StationDetail().ScoreDetail();
    const bool multiMark = osce.fStyle == osExtended;
    if (sheet->fResponsesOnly) {
        TCustomOSCEItem& item = NewItem(station);
        // A count of 0 or less still gives one response, so the item is never empty.
        for (int i = 0; i < std::max(1, responses); ++i) {
            TCustomOSCEResponse& response = NewResponse(item, scores, multiMark);
            response.fScoreList = scores.fResponseScore;
            response.fTextList = scores.fResponseText;
        }
        return;
    }
    const TSheetAreas& areas = sheet->fSheetAreas;
    if (sheet->fPrePrinted) {
        TCustomOSCEItem& item = NewItem(station);
        for (int i = 0; i < areas.Count(); ++i) {
            const TSheetArea& area = *areas.Items(i);
            // Areas without a response rectangle have nothing to read and are passed over. List
            // index and sheet number can therefore differ: if areas 1, 2 and 3 are responses and 2
            // has no rectangle, indexes 0 and 1 carry the numbers 1 and 3.
            if ((area.fAreaKind != akResponse && area.fAreaKind != akGrade) || IsZeroRect(area.fRespRect)) {
                continue;
            }
            TCustomOSCEResponse& response = NewResponse(item, scores, multiMark);
            response.fText = area.fText;
            const bool grade = area.fAreaKind == akGrade;
            if (grade) {
                response.fKind = rtGrade;
            }
            // The station's scale is the fallback; grades use the station scores, other responses
            // the response scores.
            response.fScoreList = grade ? scores.fStationScore : scores.fResponseScore;
            response.fTextList = grade ? scores.fStationText : scores.fResponseText;
            // The page's own scale for this response, where it has one.
            const QStringList* pageScores = page == nullptr ? nullptr : grade ? &page->fGradeList : &page->fScoreList;
            // The scores alone decide whether the page's scale applies, and the texts are then
            // taken from the page with them. This keeps scores and texts from coming from
            // different scales.
            if (pageScores != nullptr && TPageDef::HasScores(*pageScores, area.fResponseNo)) {
                TPageDef::GetScores(*pageScores, &response.fScoreList, area.fResponseNo);
                TPageDef::GetScores(grade ? page->fGradeText : page->fScoreText, &response.fTextList, area.fResponseNo);
            }
            response.fFirstResp = area.fResponseNo;
            response.fLastResp = area.fResponseNo;
            response.fPage = 1;
        }
        return;
    }
    // On any other sheet only grade areas lead to responses, so one without them adds nothing.
    if (sheet->AreaCount()[akGrade] <= 0) {
        return;
    }
    const bool examinerSheet = osce.fClientDef != nullptr && osce.fClientDef->fExaminerSheet;
    // The grade belongs to the examiner where the client definition has an examiner sheet, and
    // otherwise to the candidate.
    const TPersonType person = examinerSheet ? ptExaminer : ptCandidate;
    for (int i = 0; i < areas.Count(); ++i) {
        const TSheetArea& area = *areas.Items(i);
        if (area.fAreaKind != akGrade) {
            continue;
        }
        TOSCEResponse& response = station.AddSpecial(person);
        response.fText = area.fText;
        response.fPrintText = false;
        response.fPrintScore = false;
        response.fPrintFirstOnly = false;
        response.fKind = rtGrade;
        response.fScoreList = scores.fStationScore;
        response.fTextList = scores.fStationText;
        response.fMultiMark = multiMark;
        response.fFirstResp = area.fResponseNo;
        response.fLastResp = area.fResponseNo;
        response.fPage = 1;
        response.fPreDefined = true;
    }
}

bool InsertNewStation(TtwDataset& table, TOSCEStation& station)
{
    QSqlDatabase db = table.Database();
    // Shows what is stored, also when the insert failed.
    const auto refresh = qScopeGuard([&table] { table.RefreshOrClose(); });
    // Declared after the refresh guard and so destroyed before it: the table is reread once the
    // transaction is over, not in the middle of it.
    TSqlTransaction transaction(db);
    // Another user may have added a station of this number since the list was read; two adding at once take
    // turns, so that only one of them gets the number. The unique index on the number stands behind this check,
    // which gives the dialog its message instead of a database error.
    LockNumberDraw(db, QStringLiteral("osce"), QString::number(station.fExamNo));
    if (SqlScalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM osce WHERE examno = ? AND qnnumber = ?"),
                  {station.fExamNo, station.Header().fNumber})
            .toInt()
        > 0) {
        return false;
    }
    table.Append();
    SaveStationRow(station, table);
    transaction.Commit();
    return true;
}

// Returns the numbers of the stations stored, which may be fewer than the pages. Sheets that are
// not pre-printed give an empty list.
QList<int>
CreatePageStations(TtwDataset& table, const TOSCE& osce, const QString& stationLabel, const QString& userName)
{
    QList<int> created;
    const TSheetDef* sheet = osce.fSheetDef.get();
    if (sheet == nullptr || !sheet->fPrePrinted) {
        return created;
    }
    const TPageDefs& pages = sheet->PageDefs();
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // Entry 0 gets no station, so 4 entries give the numbers 1 to 3. The station number is the
    // index, while the short title shows the page's own number.
    for (int index = 1; index < pages.Count(); ++index) {
        const TPageDef& page = *pages.Items(index);
        TOSCEStation station(&osce);
        station.CreateQuestion(osce, ptCandidate);
        station.fExamNo = osce.fExamNo;
        station.Header().fNumber = index;
        station.StationDetail().fShortTitle = stationLabel + u' ' + QString::number(page.fNumber);
        station.StationDetail().fStnStyle = page.fStyle;
        station.SetTitle(page.fTitle);
        TOSCEScoreDetail& scores = station.StationDetail().ScoreDetail();
        // Number 0 selects the page's scale for the station as a whole. It has to be in place
        // before AddSheetResponses, which uses it for responses that have no scale of their own on
        // the page.
        if (TPageDef::HasScores(page.fScoreList, 0)) {
            TPageDef::GetScores(page.fScoreList, &scores.fResponseScore, 0);
            TPageDef::GetScores(page.fScoreText, &scores.fResponseText, 0);
        }
        if (TPageDef::HasScores(page.fGradeList, 0)) {
            TPageDef::GetScores(page.fGradeList, &scores.fStationScore, 0);
            TPageDef::GetScores(page.fGradeText, &scores.fStationText, 0);
        }
        AddSheetResponses(station, osce, 0, &page);
        station.Header().fCreatedDate = today;
        station.Header().fChangedDate = today;
        station.Header().fChanger = userName;
        station.fPrinting = sheet->fPrePrinted;
        // A number already in use skips that page and the loop goes on. Each station has its own
        // transaction, so those stored earlier remain.
        if (InsertNewStation(table, station)) {
            created.append(index);
        }
    }
    return created;
}

std::optional<TLoadedBankStation>
FindLoadedBankStation(TtwDataset& table, int examNo, const QString& bankName, int bankNumber)
{
    QSqlDatabase db = table.Database();
    // The same bank station may be in the examination more than once; the order makes the lowest
    // number the one reported.
    QSqlQuery query = ExecSql(db,
                              QStringLiteral("SELECT qnnumber, version FROM osce WHERE bankname = ? AND banknumber = ? "
                                             "AND examno = ? ORDER BY qnnumber"),
                              {bankName, bankNumber, examNo});
    if (!NextSqlRow(query)) {
        return std::nullopt;
    }
    return TLoadedBankStation {query.value(0).toInt(), query.value(1).toInt()};
}

void InsertStationWithNextNumber(TtwDataset& table, TOSCEStation& station)
{
    QSqlDatabase db = table.Database();
    const auto refresh = qScopeGuard([&table] { table.RefreshOrClose(); });
    TSqlTransaction transaction(db);
    // Two programs loading at once take turns drawing the number; the unique station index stands behind this.
    LockNumberDraw(db, QStringLiteral("osce"), QString::number(station.fExamNo));
    // Drawn only after the lock is taken, or two programs could get the same number. It is written
    // into the caller's station, which can read it from there afterwards.
    station.Header().fNumber = GetNextId(
        db, QStringLiteral("osce"), QStringLiteral("qnnumber"), QStringLiteral("examno = ?"), {station.fExamNo});
    table.Append();
    SaveStationRow(station, table);
    transaction.Commit();
}

void OverwriteStation(TtwDataset& table, TOSCEStation& station)
{
    // Number, version and language together identify the row. If it is not found, nothing is
    // written and the caller is not told.
    if (!station.FindQuestion(&table, station.Header().fNumber, station.Header().fVersion, station.fLanguage)) {
        return;
    }
    // Edit changes the row the table stands on, which is why the search has to come first.
    table.Edit();
    SaveStationRow(station, table);
}
