// The station's rows: the osce row and the station copy's rows in osceit and osceresp.
#include "model/OSCEStationRows.h"

#include <limits>
#include <utility>

#include <QMultiHash>
#include <QScopeGuard>
#include <QSqlDatabase>

#include "platform/sql/SqlTransaction.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/Exceptions.h"
#include "data/DatasetRoutines.h"
#include "data/twDataset.h"
#include "data/twField.h"
#include "data/twQuery.h"
#include "model/ModelFields.h"
#include "model/OSCE.h"
#include "model/OSCEItem.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "model/StationFields.h"
#include "model/StationScoreFigures.h"

namespace
{
    // Above this level a load brings the items and special responses (the level read as 16 bits unsigned).
    constexpr int LevelHeaderOnly = 5;

    // The station's detail loads and saves against the examination's borders through this pointer;
    // a station that belongs to no examination hands over null instead.
    const TOSCEBorderDetail* ExamBorderDetail(const TOSCE* osce)
    {
        return osce != nullptr ? &osce->BorderDetail() : nullptr;
    }

    const TOSCEScoreDetail* ExamScoreDetail(const TOSCE* osce)
    {
        return osce != nullptr ? &osce->ScoreDetail() : nullptr;
    }

    // The stored print map is a 16-bit column: a negative value stands for its sign bits, elements 16 to 32.
    quint32 PrintMapFromStored(qint64 stored)
    {
        // The narrowing to 32 bits keeps the sign, so a stored -32768 becomes 0xFFFF8000: elements
        // 16 to 32 on, 1 to 15 off. A stored 5 stays 5, elements 1 and 3.
        return static_cast<quint32>(static_cast<qint32>(stored));
    }

    qint64 PrintMapToStored(quint32 printMap)
    {
        // The unsigned map must pass through the signed 32-bit type before it widens: 0xFFFF8000
        // then gives -32768, where a direct widening would give 4294934528, far outside the
        // column.
        return static_cast<qint32>(printMap);
    }

    // Elements 1 to 15 fit the column freely; 16 to 32 only all together, as its sign bits. Anything else the
    // server would refuse, or an embedded database keep as a number no other program reads back alike.
    void CheckPrintMapFits(quint32 printMap)
    {
        // Worked cases: 0x7FFF gives 32767 and fits, 0xFFFFFFFF gives -1 and fits, but element 16
        // alone, 0x8000, gives 32768 and is refused.
        const qint64 stored = PrintMapToStored(printMap);
        if (stored < std::numeric_limits<qint16>::min() || stored > std::numeric_limits<qint16>::max()) {
            throw EDatabaseError(QStringLiteral("The station's print map cannot be saved: elements 16 to 32 can only "
                                                "be chosen all together."));
        }
    }

    // Fills the values column by column; WriteRow is its mirror, so a column added to one belongs
    // in the other as well. A NULL bank number or category is read as -1, and WriteRow later
    // stores that -1, not NULL.
    void ReadRow(TtwDataset& row, TOSCEStationValues& values)
    {
        const auto field = [&row](const char* name) -> TtwField& { return row.FieldByName(QLatin1String(name)); };
        values.fExamNo = field("examno").AsInteger();
        values.fBNBankName = field("bankname").AsString();
        values.fBNBankNumber = field("banknumber").IsNull() ? -1 : field("banknumber").AsInteger();
        values.fLanguage = field("language").AsInteger();
        values.fItemNumbering = static_cast<TNumberStyle>(field("itemstyle").AsInteger());
        values.fItemSeparator = field("itemsep").AsString();
        values.fLinkedStn = ReadFlag(field("linkedstn"));
        values.fPrintMap = PrintMapFromStored(field("printmap").AsInteger());
        values.fTestQn = ReadFlag(field("marker"));
        values.fCategory = field("category").IsNull() ? -1 : field("category").AsInteger();
        // All texts are emptied before the three columns are read, so that no entry keeps its text
        // from a row loaded earlier into the same station.
        values.fText.fill(QByteArray());
        values.fText[ptCandidate] = ReadRichText(field("text"));
        values.fText[ptExaminer] = ReadRichText(field("examiner"));
        values.fText[ptRolePlayer] = ReadRichText(field("roleplayer"));
        values.fFeedback = ReadRichText(field("feedback"));
        values.fNegFeedback = ReadRichText(field("negfeedback"));
    }

    void WriteRow(TtwDataset& row, const TOSCEStationValues& values)
    {
        const auto field = [&row](const char* name) -> TtwField& { return row.FieldByName(QLatin1String(name)); };
        field("examno").SetAsInteger(values.fExamNo);
        field("bankname").SetAsString(values.fBNBankName);
        field("banknumber").SetAsInteger(values.fBNBankNumber);
        field("language").SetAsInteger(values.fLanguage);
        field("itemstyle").SetAsInteger(values.fItemNumbering);
        // Only the stored text is cut to the column's width; a longer separator stays whole in
        // memory until the station is loaded again.
        field("itemsep").SetAsString(values.fItemSeparator.left(TOSCEStation::ItemSeparatorWidth));
        WriteYesNo(field("linkedstn"), values.fLinkedStn);
        field("printmap").SetAsInteger(PrintMapToStored(values.fPrintMap));
        WriteFlag(field("marker"), values.fTestQn);
        field("category").SetAsInteger(values.fCategory);
        WriteRichText(field("text"), values.fText[ptCandidate]);
        WriteRichText(field("examiner"), values.fText[ptExaminer]);
        WriteRichText(field("roleplayer"), values.fText[ptRolePlayer]);
        WriteRichText(field("feedback"), values.fFeedback);
        WriteRichText(field("negfeedback"), values.fNegFeedback);
    }

    // A statement on the dataset's connection over the rows of the station's copy in one of its tables: head
    // ("SELECT *", "DELETE"), FROM, WHERE, its values bound.
    std::unique_ptr<TtwQuery>
    CopyRows(const TOSCEStation& station, const TtwDataset& on, const QString& head, const QString& table)
    {
        auto query = std::make_unique<TtwQuery>();
        // Sharing the dataset's connection keeps these statements inside a transaction the caller
        // has opened on it, as ReplaceLists does.
        CopyDatasetConnection(on, *query);
        // An examination number of 1 or more marks an examination's copy, whose rows are told
        // apart by that number; otherwise the rows are found by the bank's name.
        const bool examCopy = station.fExamNo >= 1;
        // The WHERE clause is the last thing in the text, so callers can append further AND
        // conditions or an ORDER BY before they open the query.
        query->SQL() = QStringList {head + QStringLiteral(" FROM ") + table,
                                    QStringLiteral("WHERE qnnumber = ? AND version = ?"),
                                    examCopy ? QStringLiteral("AND examno = ?") : QStringLiteral("AND bank = ?")};
        // Values are bound by position: number, version, then the examination number or bank name,
        // in the order of the question marks above.
        query->Params() = QVariantList {station.Header().fNumber,
                                        station.Header().fVersion,
                                        examCopy ? QVariant(station.fExamNo) : QVariant(station.Header().fBankName)};
        return query;
    }

    // One query per table for every person type: the person types that have rows are those the rows show. The
    // items' responses come in one query too, each row going to the items of its person type and number.
    void LoadLists(TOSCEStation& station, const TtwDataset& on)
    {
        const std::unique_ptr<TtwQuery> items =
            CopyRows(station, on, QStringLiteral("SELECT *"), QStringLiteral("osceit"));
        items->SQL().append(QStringLiteral("ORDER BY language, itemnumber"));
        items->Open();
        // The hash only points at items that the station's lists own. It serves to hand out the
        // response rows below and is gone when the load ends.
        QMultiHash<std::pair<int, int>, TCustomOSCEItem*> byNumber;
        for (; !items->Eof(); items->Next()) {
            // The language column of these tables holds the person type, the index into the
            // station's lists; AppendStationLists writes it so. Rows with an index outside the
            // lists are skipped.
            const int person = items->FieldByName(QStringLiteral("language")).AsInteger();
            if (person < 0 || person >= PersonTypeCount) {
                continue;
            }
            auto item = std::make_unique<TOSCEItem>(station);
            // An item whose row does not load is still appended to the list, but it is not entered
            // in the hash and so receives no responses.
            if (item->LoadRowFromFile(items.get())) {
                byNumber.insert({person, item->fItemNo}, item.get());
            }
            // The pointer put into the hash stays good after the move, since the move hands over
            // ownership and leaves the item where it is on the heap.
            station.fItems[static_cast<std::size_t>(person)].Append(std::move(item));
        }
        const std::unique_ptr<TtwQuery> responses =
            CopyRows(station, on, QStringLiteral("SELECT *"), QStringLiteral("osceresp"));
        // Numbers from 0 up are responses of items; the special responses carry -1 and are fetched
        // by the next query. Ordering by responseno gives each item its responses in their stored
        // order.
        responses->SQL().append(QStringLiteral("AND itemnumber >= 0 ORDER BY language, itemnumber, responseno"));
        responses->Open();
        // The two fields are looked up once, before the loop, and read afresh for every row.
        TtwField& language = responses->FieldByName(QStringLiteral("language"));
        TtwField& itemNumber = responses->FieldByName(QStringLiteral("itemnumber"));
        for (; !responses->Eof(); responses->Next()) {
            // Items of one number, which a damaged copy may hold, each take the rows.
            const auto [first, last] = byNumber.equal_range({language.AsInteger(), itemNumber.AsInteger()});
            // A response whose person type and item number match no loaded item finds an empty
            // range and is passed over.
            for (auto owner = first; owner != last; ++owner) {
                (*owner)->LoadResponseFromFile(*responses);
            }
        }
        const std::unique_ptr<TtwQuery> specials =
            CopyRows(station, on, QStringLiteral("SELECT *"), QStringLiteral("osceresp"));
        specials->SQL().append(QStringLiteral("AND itemnumber = -1 ORDER BY language, responseno"));
        specials->Open();
        for (; !specials->Eof(); specials->Next()) {
            const int person = specials->FieldByName(QStringLiteral("language")).AsInteger();
            if (person < 0 || person >= PersonTypeCount) {
                continue;
            }
            station.fSpecials[static_cast<std::size_t>(person)]
                .Append(std::make_unique<TOSCEResponse>())
                .LoadFromFile(specials.get());
        }
    }

    // Every stored item and response of the examination copy goes first, whatever its number, so that no row
    // beyond a gap in the stored numbers comes back as an extra item on the next load. The lists are written whole
    // and their datasets dropped after: no insert needs to read its row back.
    void ReplaceLists(TOSCEStation& station, const TtwDataset& on)
    {
        QSqlDatabase db = on.Database();
        WithDatabaseErrors([&] {
            TSqlTransaction transaction(db);
            // The deletes run before the two SELECTs below are opened, so that the datasets start
            // without the old rows and only the new ones are appended.
            CopyRows(station, on, QStringLiteral("DELETE"), QStringLiteral("osceresp"))->ExecSQL();
            CopyRows(station, on, QStringLiteral("DELETE"), QStringLiteral("osceit"))->ExecSQL();

            const std::unique_ptr<TtwQuery> items =
                CopyRows(station, on, QStringLiteral("SELECT *"), QStringLiteral("osceit"));
            items->SetUpdateTable(QStringLiteral("osceit"));
            items->SetReadsBackInserts(false);
            items->Open();
            // This dataset takes the responses of the items as well as the special ones:
            // AppendStationLists receives it as its one responses table.
            const std::unique_ptr<TtwQuery> specials =
                CopyRows(station, on, QStringLiteral("SELECT *"), QStringLiteral("osceresp"));
            specials->SetUpdateTable(QStringLiteral("osceresp"));
            specials->SetReadsBackInserts(false);
            specials->Open();
            AppendStationLists(station, *items, *specials, station.fExamNo, QString(), station.Header().fNumber);
            transaction.Commit();
        });
    }
} // namespace

// Appends the station's lists under the given examination, bank and number, stamping these keys on
// the items and special responses in memory too. It deletes nothing and opens no transaction;
// ReplaceLists does both before calling it.
void AppendStationLists(TOSCEStation& station,
                        TtwDataset& items,
                        TtwDataset& responses,
                        int examNo,
                        const QString& bankName,
                        int number)
{
    for (int p = 0; p < PersonTypeCount; ++p) {
        auto& personItems = station.fItems[static_cast<std::size_t>(p)];
        for (int j = 0; j < personItems.Count(); ++j) {
            TCustomOSCEItem& item = personItems[j];
            items.Append();
            item.fExamNo = examNo;
            item.fBankName = bankName;
            item.fNumber = number;
            item.fVersion = station.Header().fVersion;
            item.fLanguage = p;
            // The position in the list becomes the number, so gaps close: items loaded as 0, 1 and
            // 3 are stored as 0, 1 and 2.
            item.fItemNo = j;
            item.fPrinting = station.fPrinting;
            // The item's responses go to the other dataset while the item's own row is still being
            // filled; that row is posted only afterwards.
            item.SaveToFileAppending(&items, responses);
            items.Post();
        }
        auto& personSpecials = station.fSpecials[static_cast<std::size_t>(p)];
        for (int j = 0; j < personSpecials.Count(); ++j) {
            TOSCEResponse& special = personSpecials[j];
            responses.Append();
            special.fNumber = number;
            special.fVersion = station.Header().fVersion;
            special.fLanguage = p;
            special.fBankName = bankName;
            // The number -1 marks a response as special, belonging to no item; LoadLists tells the
            // two kinds apart by it.
            special.fItemNo = -1;
            special.fResponseNo = j;
            special.fExamNo = examNo;
            // A special response keeps a printing flag of its own even when the station's is off,
            // whereas an item above simply takes the station's.
            special.fPrinting = special.fPrinting || station.fPrinting;
            special.SaveToFile(&responses);
            responses.Post();
        }
    }
}

void SaveStationRow(TOSCEStation& station, TtwDataset& table)
{
    // If saving or posting throws, the dataset would be left in the middle of an edit; the guard
    // cancels it. After a successful Post the dataset is browsing again and nothing is cancelled.
    const auto cancel = qScopeGuard([&table] {
        if (table.State() != dsBrowse) {
            table.Cancel();
        }
    });
    QSqlDatabase db = table.Database();
    WithDatabaseErrors([&] {
        // What SaveToFile writes on this connection and the posted row are committed together,
        // after both have succeeded.
        TSqlTransaction transaction(db);
        station.SaveToFile(&table);
        table.Post();
        transaction.Commit();
    });
}

bool TOSCEStation::LoadFromFile(TtwDataset* questionTable)
{
    return PartialLoadFromFile(questionTable, LevelAll);
}

bool TOSCEStation::PartialLoadFromFile(TtwDataset* table, int level)
{
    // The base class loads first; if it fails, the values and lists read below are left untouched.
    if (!TCustomQuestion::PartialLoadFromFile(table, level)) {
        return false;
    }
    TtwDataset& row = *Table();
    // Set before the detail is loaded, so that the load already works with the station's own
    // setting.
    fStationDetail->ScoreDetail().fNoInherit = OwnScores;
    fStationDetail->PartialLoadFromFile(&row, level, ExamBorderDetail(fOSCE), ExamScoreDetail(fOSCE));
    ReadRow(row, Values());
    // The lists are emptied at every level, so a load of the header alone does not leave the items
    // of an earlier load behind.
    for (auto& items : fItems) {
        items.Clear();
    }
    for (auto& specials : fSpecials) {
        specials.Clear();
    }
    // Level 5 and below stop at the row itself. Because of the unsigned reading a negative level
    // counts as high: -1 becomes 65535 and brings the lists.
    if (static_cast<quint16>(level) > LevelHeaderOnly) {
        LoadLists(*this, row);
    }
    // Runs after the lists are filled, since the scores are worked out from the items' responses.
    for (const auto& items : fItems) {
        fStationDetail->CalculateResponseScores(items);
    }
    return true;
}

bool TOSCEStation::PartialLoadFromDatabase(const QString& connectionName,
                                           int examNo,
                                           int qnNumber,
                                           int version,
                                           int language,
                                           int level)
{
    auto query = std::make_unique<TtwQuery>();
    query->SetDatabaseName(connectionName);
    query->SQL() = QStringList {QStringLiteral("SELECT * FROM osce WHERE"),
                                QStringLiteral("examno = ? AND qnnumber = ? AND version = ? AND language = ?")};
    query->Params() = QVariantList {examNo, qnNumber, version, language};
    query->Open();
    // The reference is taken before the query is moved away, because the pointer is empty after
    // AdoptTable.
    TtwQuery& rows = *query;
    AdoptTable(std::move(query));
    // With no matching row the result is false and nothing is loaded, though the station has
    // already taken over the empty query as its table.
    return !rows.IsEmpty() && PartialLoadFromFile(&rows, level);
}

void TOSCEStation::PartialSaveToFile(TtwDataset* table, int level)
{
    if (table == nullptr) {
        return;
    }
    // Checked before anything is written, so a print map that cannot be stored stops the save with
    // the stored lists still intact.
    CheckPrintMapFits(fPrintMap);
    SetTable(table);
    // Levels above 1 also write the items and responses, so the scores are shared out first,
    // before any row takes them. At level 1 or below the stored lists stay as they are.
    if (level > 1) {
        ShareImportanceScores(*this);
    }
    TCustomQuestion::PartialSaveToFile(table, level);
    TtwDataset& row = *Table();
    fStationDetail->SaveToFile(&row, ExamBorderDetail(fOSCE), ExamScoreDetail(fOSCE));
    WriteRow(row, Values());
    if (level > 1) {
        // The lists are replaced while the station's row is only filled in; SaveStationRow posts
        // that row afterwards, within its own transaction.
        ReplaceLists(*this, row);
    }
}

void TOSCEStation::Delete(TtwDataset* questionTable)
{
    if (questionTable == nullptr) {
        return;
    }
    SetTable(questionTable);
    // The dataset only lends its connection here: the rows are deleted by separate statements, not
    // through its current record.
    const TtwDataset& on = *Table();
    QSqlDatabase db = on.Database();
    WithDatabaseErrors([&] {
        TSqlTransaction transaction(db);
        // The examination copy only: a bank copy of the same number stays.
        for (const char* table : {"osce", "osceit", "osceresp"}) {
            auto query = std::make_unique<TtwQuery>();
            CopyDatasetConnection(on, *query);
            query->SQL() = QStringList {QStringLiteral("DELETE FROM ") + QLatin1String(table),
                                        QStringLiteral("WHERE qnnumber = ? AND version = ? AND examno = ?")};
            // Language is not part of the condition, so the station's rows go in every language
            // and for every person type.
            query->Params() = QVariantList {Header().fNumber, Header().fVersion, fExamNo};
            query->ExecSQL();
        }
        transaction.Commit();
    });
}

bool TOSCEStation::FindQuestion(TtwDataset* questionTable, int questionNo, int version, int language)
{
    // The dataset becomes the station's table whether or not the row is found; a null one ends in
    // false just below.
    SetTable(questionTable);
    if (Table() == nullptr) {
        return false;
    }
    // The examination number is not among the keys, so which examination's row is found depends on
    // the rows the dataset holds.
    return Table()->Locate(QStringLiteral("qnnumber;version;language"), QVariantList {questionNo, version, language});
}
