/*
 * Holds one sheet definition and moves it between memory and the sheets table with its detail
 * tables. The fields and areas load together, while pages, custom reports and extra fields load on
 * their own, on request or at the first call of a getter; FLoadOptions records which part is in.
 * Saving writes the sheets row first, because the details carry its id, and does it all in one
 * transaction. The order of fSheetAreas matters: the searches for first, last, next and hit areas
 * go by it.
 */
#include "model/SheetDef.h"

#include <algorithm>

#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QTextStream>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/CommaText.h"
#include "foundation/InOutError.h"
#include "data/SchemaDefinition.h"
#include "data/SqlUtilities.h"
#include "data/dmOSCEADOData.h"
#include "data/twQuery.h"
#include "data/twTable.h"
#include "model/SqlTextCipher.h"

namespace
{
    // Also the key for the column widths in WriteFields. DeleteSheet spells the table name out
    // itself, so a rename has to cover both.
    const QString SheetsTable = QStringLiteral("sheets");

    QStringList ReadList(TtwDataset& dataset, const QString& column)
    {
        return SplitCommaText(dataset.FieldByName(column).AsString());
    }

    int ReadInt(TtwDataset& dataset, const char* column)
    {
        return dataset.FieldByName(QString::fromLatin1(column)).AsInteger();
    }

    void WriteInt(TtwDataset& dataset, const char* column, int value)
    {
        dataset.FieldByName(QString::fromLatin1(column)).SetAsInteger(value);
    }

    // A query on the connection over one detail table's rows of a definition, in the given order.
    void OpenDetails(TtwQuery& query, const QString& table, int sheetId, const QString& order)
    {
        query.Close();
        query.SQL().clear();
        // Table and column names cannot be bound as parameters, so they go into the text and must
        // come from literals in the code; the id is bound.
        query.SQL() << QStringLiteral("SELECT * FROM %1 WHERE sheetid = ? ORDER BY %2").arg(table, order);
        query.Params() = {sheetId};
        query.Open();
    }

} // namespace

TSheetDef::TSheetDef(const QString& connectionName, const QString& questionLabel)
    : TSheetDef(dfSheet, connectionName, questionLabel)
{}

TSheetDef::TSheetDef(TDefinitionFile fileType, const QString& connectionName, const QString& questionLabel)
    : fConnection(connectionName)
    , FFileType(fileType)
{
    // The label belongs to the object, not to the loaded row: Clear and Assign leave it alone.
    FNumbering.QuestionLabel = questionLabel;
}

TSheetDef::~TSheetDef() = default;

TDefinitionFile TSheetDef::FileType() const
{
    return FFileType;
}

TSheetLoadOptions TSheetDef::LoadOptions() const
{
    return FLoadOptions;
}

const TAreaCounts& TSheetDef::AreaCount() const
{
    return FNumbering.Counts;
}

QString TSheetDef::QuestionLabel() const
{
    return FNumbering.QuestionLabel;
}

void TSheetDef::AddArea(std::unique_ptr<TSheetArea> area, bool legacyGradeName)
{
    FNumbering.LegacyGradeNames = legacyGradeName;
    AddSheetArea(fSheetAreas, std::move(area), FNumbering);
}

// Const, yet the first call may query the database and fill the lists, which are mutable. The
// caller gets the list itself and can change it; SaveParts then stores the pages it finds there.
TPageDefs& TSheetDef::PageDefs() const
{
    LoadMissingDetails();
    return FPageDefs;
}

TExtraFields& TSheetDef::ExtraFields() const
{
    LoadMissingDetails();
    return FExtraFields;
}

TCustomReports& TSheetDef::CustomReports() const
{
    LoadMissingDetails();
    return FCustomReports;
}

// A definition never saved has no stored details: its lists in memory are all there is.
void TSheetDef::LoadMissingDetails() const
{
    if (FLoadOptions.Contains(sloDetails)) {
        return;
    }
    if (fSheetID < 0) {
        // Marked as loaded so that a later call, after a save has given an id, does not fetch:
        // FetchDetails starts by clearing the lists and would drop entries added in memory.
        FLoadOptions.Include(sloDetails);
        return;
    }
    FetchDetails();
}

void TSheetDef::ClearDetails() const
{
    FExtraFields.Clear();
    FCustomReports.Clear();
    FPageDefs.Clear();
    FLoadOptions.Exclude(sloDetails);
}

void TSheetDef::FetchDetails() const
{
    ClearDetails();
    // The details count as loaded even after a failure, so a broken detail table is not read again and again.
    const auto recordOptions = qScopeGuard([this] { FLoadOptions.Include(sloDetails); });
    TtwQuery query;
    query.SetDatabaseName(fConnection);
    // An exception goes on to the caller; until the details are cleared or fetched anew, the
    // getters then return whatever was read before it.
    LoadDetails(query);
}

void TSheetDef::Clear(TSheetLoadOptions options)
{
    if (options.Contains(sloFields)) {
        fScoreList.clear();
        fScoreText.clear();
        fGradeList.clear();
        fGradeText.clear();
        fDecode.clear();
        fSheetAreas.Clear();
        // LoadAreas only raises Counter and adds to Counts, so without this reset a second load
        // could number too high and would count the earlier areas again.
        FNumbering.Counter = 1;
        FNumbering.Counts = {};
        FLoadOptions.Exclude(sloFields);
    }
    if (options.Contains(sloDetails)) {
        ClearDetails();
    }
}

void TSheetDef::LoadFromDatabase(TtwDataset* dataset, TSheetLoadOptions options)
{
    if (options.Contains(sloFields)) {
        Clear({sloFields});
        // The fields count as loaded even after a failure, as the details do.
        const auto recordOptions = qScopeGuard([this] { FLoadOptions.Include(sloFields); });
        // Without a dataset only the areas are read, for the id and connection the object already
        // has.
        if (dataset != nullptr) {
            // Areas now and details later are read over fConnection, so it has to follow the
            // dataset the row came from.
            fConnection = dataset->DatabaseName();
            ReadFields(*dataset);
        }
        TtwQuery query;
        query.SetDatabaseName(fConnection);
        // Comes after ReadFields, which sets the fSheetID the areas are selected by.
        LoadAreas(query);
    }
    if (options.Contains(sloDetails)) {
        FetchDetails();
    }
}

// Reads the dataset's current row and does not move it. WriteFields is its mirror: a column added
// to one belongs in the other, except the id, which SaveRow writes.
void TSheetDef::ReadFields(TtwDataset& dataset)
{
    fSheetID = ReadInt(dataset, "id");
    fFileName = dataset.FieldByName(QStringLiteral("filename")).AsString();
    fDescription = dataset.FieldByName(QStringLiteral("description")).AsString();
    fTitle = dataset.FieldByName(QStringLiteral("title")).AsString();
    fName = dataset.FieldByName(QStringLiteral("name")).AsString();
    fDecode = ReadList(dataset, QStringLiteral("decode"));
    // The image column holds the SQL text in enciphered bytes; EncipherSqlText in WriteFields is
    // the other half.
    fSQL = DecipherSqlText(dataset.FieldByName(QStringLiteral("image")).AsBytes());
    // Enumerations are stored as integers, so changing the values of TTwPaperSize, TMarkStyle or
    // TSheetStatus would change what existing rows mean.
    fSize = static_cast<TTwPaperSize>(ReadInt(dataset, "papersize"));
    fPageRect.Top = ReadInt(dataset, "margintop");
    fPageRect.Left = ReadInt(dataset, "marginleft");
    fPageRect.Bottom = ReadInt(dataset, "marginbottom");
    fPageRect.Right = ReadInt(dataset, "marginright");
    fOMRPos = ReadInt(dataset, "omrpos");
    fOverprint.PrimaryLeft = ReadInt(dataset, "primaryleft");
    fOverprint.PrimaryTop = ReadInt(dataset, "primarytop");
    fOverprint.PrimaryTrack = ReadInt(dataset, "primarytrack");
    fOverprint.PrimaryAlignTrack = ReadInt(dataset, "primaryaligntrack");
    fOverprint.SecondaryPos = ReadInt(dataset, "secondarypos");
    fOverprint.TertiaryAcross = ReadInt(dataset, "tertiaryacross");
    fOverprint.TertiaryDown = ReadInt(dataset, "tertiarydown");
    fOverprint.TracksPI = ReadInt(dataset, "trackspi");
    fOverprint.MarkWidth = ReadInt(dataset, "markwidth");
    fOverprint.MarkHeight = ReadInt(dataset, "markheight");
    fOverprint.MarkStyle = static_cast<TMarkStyle>(ReadInt(dataset, "markstyle"));
    fOverprint.TrackRight = dataset.FieldByName(QStringLiteral("trackright")).AsBoolean();
    fOverprint.RespOffsetX = ReadInt(dataset, "respoffsetx");
    fOverprint.RespOffsetY = ReadInt(dataset, "respoffsety");
    fDocCode = ReadInt(dataset, "doccode");
    fSheetIDLength = ReadInt(dataset, "sheetidlen");
    fCandNoLength = ReadInt(dataset, "candnolen");
    fExaminerNoLength = ReadInt(dataset, "examinernolen");
    fStationNoLength = ReadInt(dataset, "stationnolen");
    fNoOfColumns = ReadInt(dataset, "noofcols");
    fColumnWidth = ReadInt(dataset, "columnwidth");
    fNoOfSpecials = ReadInt(dataset, "noofspecials");
    fNoOfQuestions = ReadInt(dataset, "noofquestions");
    fResponsesOnly = dataset.FieldByName(QStringLiteral("responsesonly")).AsBoolean();
    fDecodeList = dataset.FieldByName(QStringLiteral("decodelist")).AsString().trimmed();
    fScoreList = ReadList(dataset, QStringLiteral("scorelist"));
    fScoreText = ReadList(dataset, QStringLiteral("scoretext"));
    fGradeList = ReadList(dataset, QStringLiteral("gradelist"));
    fGradeText = ReadList(dataset, QStringLiteral("gradetext"));
    fPrePrinted = dataset.FieldByName(QStringLiteral("preprinted")).AsBoolean();
    fSpecialTitle = dataset.FieldByName(QStringLiteral("specialtitle")).AsString();
    fSpecialList = ReadList(dataset, QStringLiteral("specialtext"));
    fStatus = static_cast<TSheetStatus>(ReadInt(dataset, "status"));
}

void TSheetDef::LoadAreas(TtwQuery& query)
{
    // Sorted by id, since the list order decides which area the searches return first.
    OpenDetails(query, QStringLiteral("areas"), fSheetID, QStringLiteral("id"));
    for (query.First(); !query.Eof(); query.Next()) {
        auto area = std::make_unique<TSheetArea>();
        area->LoadFromDatabase(query);
        // The rows are added as they are and only counted: they hold the repeats already, and
        // AddArea would repeat and rename them again. Stored numbers 1, 2 and 5 leave Counter at
        // 6.
        ++FNumbering.Counts[area->fAreaKind];
        // An area added later follows the numbers stored.
        FNumbering.Counter = std::max(FNumbering.Counter, area->fNumber + 1);
        fSheetAreas.Add(std::move(area));
    }
}

void TSheetDef::LoadDetails(TtwQuery& query) const
{
    // Sorted by page number rather than id, because Assign numbers the pages it copies by their
    // position in the list.
    OpenDetails(query, QStringLiteral("pages"), fSheetID, QStringLiteral("pageno"));
    for (query.First(); !query.Eof(); query.Next()) {
        auto page = std::make_unique<TPageDef>(fSheetID, query.FieldByName(QStringLiteral("pageno")).AsInteger());
        page->LoadFromDatabase(query);
        FPageDefs.Add(std::move(page));
    }
    OpenDetails(query, QStringLiteral("customreports"), fSheetID, QStringLiteral("id"));
    for (query.First(); !query.Eof(); query.Next()) {
        auto report = std::make_unique<TCustomReport>();
        report->LoadFromFile(query);
        FCustomReports.Add(std::move(report));
    }
    OpenDetails(query, QStringLiteral("extrafields"), fSheetID, QStringLiteral("id"));
    for (query.First(); !query.Eof(); query.Next()) {
        auto field = std::make_unique<TExtraField>();
        field->LoadFromDatabase(query);
        FExtraFields.Add(std::move(field));
    }
}

void TSheetDef::SaveToDatabase(TtwDataset& dataset, TSheetSaveOptions options)
{
    if (!dataset.Active()) {
        dataset.Open();
    }
    // The transaction runs on the dataset's own connection, the one SaveParts hands to the
    // details, so that row and details are stored together or not at all.
    QSqlDatabase db = dataset.Database();
    TSqlTransaction transaction(db);
    // A failure rolls the database back; the dataset's rows then follow what is stored again.
    auto resync = qScopeGuard([&dataset] {
        // The guard is destroyed before the transaction, so an unfinished edit is cancelled before
        // the rollback.
        if (dataset.State() == dsEdit || dataset.State() == dsInsert) {
            dataset.Cancel();
        }
    });
    SaveParts(dataset, options);
    transaction.Commit();
    resync.dismiss();
}

void TSheetDef::SaveParts(TtwDataset& dataset, TSheetSaveOptions options)
{
    // Comes first: for a new definition SaveRow draws the id that is stamped on each detail below.
    // With -1 turned into 12, pages, areas, extra fields and reports are all stored with sheet id
    // 12.
    if (options.Contains(ssoFields)) {
        SaveRow(dataset);
    }
    const QString connection = dataset.DatabaseName();
    if (options.Contains(ssoPages)) {
        for (const auto& page : PageDefs()) {
            page->fSheetID = fSheetID;
            page->SaveToDatabase(connection);
        }
    }
    if (options.Contains(ssoAreas)) {
        for (const auto& area : fSheetAreas) {
            area->fSheetID = fSheetID;
            area->SaveToDatabase(connection);
        }
    }
    if (options.Contains(ssoExtraFields)) {
        for (const auto& field : ExtraFields()) {
            field->fSheetID = fSheetID;
            field->SaveToDatabase(connection);
        }
    }
    if (options.Contains(ssoCustomReports)) {
        for (const auto& report : CustomReports()) {
            report->fSheetID = fSheetID;
            report->SaveToDatabase(connection);
        }
    }
}

void TSheetDef::SaveRow(TtwDataset& dataset)
{
    // The details are read before the row moves, so a new id never sends them looking for rows of another id.
    LoadMissingDetails();
    // Three cases: a negative id draws a new one and appends, an id the table lacks is appended
    // under that id, and an id with a row edits that row.
    if (fSheetID < 0) {
        QSqlDatabase db = dataset.Database();
        fSheetID = GetNextId(db, SheetsTable, QStringLiteral("id"));
        dataset.Append();
    } else if (dataset.IsEmpty() || !dataset.Locate(QStringLiteral("id"), fSheetID)) {
        dataset.Append();
    } else {
        dataset.Edit();
    }
    WriteInt(dataset, "id", fSheetID);
    WriteInt(dataset, "filetype", dfSheet);
    WriteFields(dataset);
    dataset.Post();
}

void TSheetDef::WriteFields(TtwDataset& dataset) const
{
    const auto writeText = [&dataset](const char* column, const QString& text) {
        const QString name = QString::fromLatin1(column);
        dataset.FieldByName(name).SetAsString(Schema::CutToWidth(SheetsTable, name, text));
    };
    writeText("filename", fFileName);
    writeText("description", fDescription);
    writeText("title", fTitle);
    writeText("name", fName);
    // Lists are stored whole: cut to the column's width, comma text would end mid-entry.
    const auto writeList = [&dataset](const char* column, const QStringList& entries) {
        dataset.FieldByName(QString::fromLatin1(column)).SetAsString(JoinCommaText(entries));
    };
    writeList("decode", fDecode);
    dataset.FieldByName(QStringLiteral("image")).SetAsBytes(EncipherSqlText(fSQL));
    WriteInt(dataset, "papersize", fSize);
    WriteInt(dataset, "margintop", fPageRect.Top);
    WriteInt(dataset, "marginleft", fPageRect.Left);
    WriteInt(dataset, "marginbottom", fPageRect.Bottom);
    WriteInt(dataset, "marginright", fPageRect.Right);
    WriteInt(dataset, "omrpos", fOMRPos);
    WriteInt(dataset, "primaryleft", fOverprint.PrimaryLeft);
    WriteInt(dataset, "primarytop", fOverprint.PrimaryTop);
    WriteInt(dataset, "primarytrack", fOverprint.PrimaryTrack);
    WriteInt(dataset, "primaryaligntrack", fOverprint.PrimaryAlignTrack);
    WriteInt(dataset, "secondarypos", fOverprint.SecondaryPos);
    WriteInt(dataset, "tertiaryacross", fOverprint.TertiaryAcross);
    WriteInt(dataset, "tertiarydown", fOverprint.TertiaryDown);
    WriteInt(dataset, "trackspi", fOverprint.TracksPI);
    WriteInt(dataset, "markwidth", fOverprint.MarkWidth);
    WriteInt(dataset, "markheight", fOverprint.MarkHeight);
    WriteInt(dataset, "markstyle", fOverprint.MarkStyle);
    dataset.FieldByName(QStringLiteral("trackright")).SetAsBoolean(fOverprint.TrackRight);
    WriteInt(dataset, "respoffsetx", fOverprint.RespOffsetX);
    WriteInt(dataset, "respoffsety", fOverprint.RespOffsetY);
    WriteInt(dataset, "doccode", fDocCode);
    WriteInt(dataset, "sheetidlen", fSheetIDLength);
    WriteInt(dataset, "candnolen", fCandNoLength);
    WriteInt(dataset, "examinernolen", fExaminerNoLength);
    WriteInt(dataset, "stationnolen", fStationNoLength);
    WriteInt(dataset, "noofcols", fNoOfColumns);
    WriteInt(dataset, "columnwidth", fColumnWidth);
    WriteInt(dataset, "noofspecials", fNoOfSpecials);
    WriteInt(dataset, "noofquestions", fNoOfQuestions);
    dataset.FieldByName(QStringLiteral("responsesonly")).SetAsBoolean(fResponsesOnly);
    writeText("decodelist", fDecodeList.trimmed());
    writeList("scorelist", fScoreList);
    writeList("scoretext", fScoreText);
    writeList("gradelist", fGradeList);
    writeList("gradetext", fGradeText);
    dataset.FieldByName(QStringLiteral("preprinted")).SetAsBoolean(fPrePrinted);
    writeText("specialtitle", fSpecialTitle);
    writeList("specialtext", fSpecialList);
    WriteInt(dataset, "status", fStatus);
}

// Looks the definition up by file type and file name. On success the dataset stands on the row,
// ready for LoadFromDatabase, and the id is taken over; nothing else is loaded. Otherwise the id
// stays as it was.
bool TSheetDef::Find(TtwDataset& dataset)
{
    if (!dataset.Active()) {
        dataset.Open();
    }
    if (dataset.IsEmpty()) {
        return false;
    }
    const bool found =
        dataset.Locate(QStringLiteral("filetype;filename"), QVariantList {static_cast<int>(FFileType), fFileName});
    if (found) {
        fSheetID = ReadInt(dataset, "id");
    }
    return found;
}

void TSheetDef::Delete()
{
    DeleteSheet(fConnection, fSheetID);
    // Reached only when the deletion did not throw. A later save then appends the definition under
    // a new id, as the fields are still in memory.
    fSheetID = -1;
}

void TSheetDef::DeleteSheet(const QString& connectionName, int sheetId)
{
    // An unsaved definition has no rows, so the database is not touched; 0 is turned away as well.
    if (sheetId <= 0) {
        return;
    }
    // The second argument keeps Qt from opening the connection, so it must be open already.
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    TSqlTransaction transaction(db);
    // Detail rows go before their sheets row, the order that foreign keys would demand; the
    // transaction keeps a failure from leaving half a definition.
    for (const char* table : {"extrafields", "customreports", "areas", "pages"}) {
        ExecSql(db, QStringLiteral("DELETE FROM %1 WHERE sheetid = ?").arg(QLatin1String(table)), {sheetId});
    }
    ExecSql(db, QStringLiteral("DELETE FROM sheets WHERE id = ?"), {sheetId});
    transaction.Commit();
}

void TSheetDef::CloseDatasets()
{
    if (TdmOSCEADOData* module = TdmOSCEADOData::Instance()) {
        module->dsADOSheets().Close();
    }
}

void TSheetDef::Assign(const TSheetDef& other)
{
    // Copying onto itself would lose data: FCustomReports.Clear() below would empty the source
    // too.
    if (&other == this) {
        return;
    }
    // The other's details are read through its getters, which may load them.
    FLoadOptions = other.FLoadOptions;
    // The id comes along, so saving the copy writes under the same id. Connection, file type and
    // question label stay this object's own.
    fSheetID = other.fSheetID;
    fFileName = other.fFileName;
    fDescription = other.fDescription;
    fSize = other.fSize;
    fTitle = other.fTitle;
    fName = other.fName;
    fLoaded = other.fLoaded;
    fPrePrinted = other.fPrePrinted;
    fStatus = other.fStatus;
    fSQL = other.fSQL;
    fScoreList = other.fScoreList;
    fScoreText = other.fScoreText;
    fGradeList = other.fGradeList;
    fGradeText = other.fGradeText;
    fSheetAreas.Assign(other.fSheetAreas);
    // Counter and Counts follow the copied areas, so that an area added later is numbered and
    // named after them.
    FNumbering.Counter = other.FNumbering.Counter;
    FNumbering.Counts = other.FNumbering.Counts;
    fPageRect = other.fPageRect;
    fOverprint = other.fOverprint;
    fOMRPos = other.fOMRPos;
    fDecodeFileName = other.fDecodeFileName;
    fDecode = other.fDecode;
    fDocCode = other.fDocCode;
    fSheetIDLength = other.fSheetIDLength;
    fNoOfColumns = other.fNoOfColumns;
    fColumnWidth = other.fColumnWidth;
    fNoOfSpecials = other.fNoOfSpecials;
    fSpecialTitle = other.fSpecialTitle;
    fSpecialList = other.fSpecialList;
    fNoOfQuestions = other.fNoOfQuestions;
    fResponsesOnly = other.fResponsesOnly;
    fDecodeList = other.fDecodeList;
    fCandNoLength = other.fCandNoLength;
    fExaminerNoLength = other.fExaminerNoLength;
    fStationNoLength = other.fStationNoLength;
    FExtraFields.Assign(other.ExtraFields());
    FCustomReports.Clear();
    FCustomReports.Assign(other.CustomReports());
    FPageDefs.Clear();
    const TPageDefs& pages = other.PageDefs();
    for (int i = 0; i < pages.Count(); ++i) {
        auto page = std::make_unique<TPageDef>(fSheetID, i);
        page->Assign(*pages.Items(i));
        FPageDefs.Add(std::move(page));
    }
    // The copies are complete: this definition's details must not be fetched over them.
    FLoadOptions.Include(sloDetails);
}

bool TSheetDef::Compare(const TSheetDef& other) const
{
    if (&other == this) {
        return true;
    }
    // Plain values and list sizes are compared first, and list contents only if those match.
    // ExtraFields() may query the database for either side, but && stops at the first difference
    // before it. The definition's own id is not compared, yet the areas' Compare includes their
    // ids, so the same layout stored twice differs.
    const bool headerEqual =
        fFileName == other.fFileName && fDescription == other.fDescription && fSize == other.fSize
        && fTitle == other.fTitle && fName == other.fName && fLoaded == other.fLoaded && fStatus == other.fStatus
        && fPrePrinted == other.fPrePrinted && fSheetAreas.Count() == other.fSheetAreas.Count()
        && fPageRect == other.fPageRect && fOverprint == other.fOverprint && fOMRPos == other.fOMRPos
        && fDecodeFileName == other.fDecodeFileName && JoinCommaText(fDecode) == JoinCommaText(other.fDecode)
        && fDocCode == other.fDocCode && fSheetIDLength == other.fSheetIDLength && fNoOfColumns == other.fNoOfColumns
        && fColumnWidth == other.fColumnWidth && fNoOfSpecials == other.fNoOfSpecials
        && fSpecialTitle == other.fSpecialTitle && fSpecialList.size() == other.fSpecialList.size()
        && fNoOfQuestions == other.fNoOfQuestions && fResponsesOnly == other.fResponsesOnly
        && fDecodeList == other.fDecodeList && fCandNoLength == other.fCandNoLength
        && fExaminerNoLength == other.fExaminerNoLength && fStationNoLength == other.fStationNoLength
        && ExtraFields().Count() == other.ExtraFields().Count() && fScoreList.size() == other.fScoreList.size()
        && fScoreText.size() == other.fScoreText.size() && fGradeList.size() == other.fGradeList.size()
        && fGradeText.size() == other.fGradeText.size()
        && fSQL.join(QStringLiteral("\r\n")) == other.fSQL.join(QStringLiteral("\r\n"));
    return headerEqual && fScoreList == other.fScoreList && fScoreText == other.fScoreText
           && fGradeList == other.fGradeList && fGradeText == other.fGradeText && fSheetAreas.Compare(other.fSheetAreas)
           && AreaCount() == other.AreaCount() && ExtraFields().Compare(other.ExtraFields())
           && CustomReports().Compare(other.CustomReports()) && fSpecialList == other.fSpecialList;
}

// Lays out optional specials at the top right, a wide response area beside them and response lines
// below. With withSpecials 3 and topOffset 0, the specials have tops 50, 90 and 130, the wide area
// reaches from 50 to 170, and 23 response lines follow from 170 to 170 + 23 * 40 = 1090. Without
// specials, 26 lines run from 50 to the same 1090.
void TSheetDef::CreateDefault(int withSpecials, int topOffset)
{
    // Resets the area numbering, which AddArea counts from; the id stays, so a stored definition
    // saved afterwards overwrites its row.
    Clear({sloFields, sloDetails});
    fFileName.clear();
    fTitle.clear();
    fName.clear();
    fDecodeFileName.clear();
    fDecodeList.clear();
    fDescription = QStringLiteral("Plain A4 Paper");
    fSize = twsA4;
    fStatus = ssActive;
    fPageRect = {50, 50, 50, 50};
    fColumnWidth = 100;
    fNoOfSpecials = 0;
    fNoOfQuestions = 32;
    fResponsesOnly = false;
    fPrePrinted = false;
    // The default's details are these and no others, also for a definition that has stored details.
    FPageDefs.Add(std::make_unique<TPageDef>(fSheetID, 0));
    FLoadOptions.Include(sloDetails);

    const auto defaultArea = [] {
        auto area = std::make_unique<TSheetArea>();
        area->CreateDefault();
        return area;
    };
    if (withSpecials > 0) {
        auto special = defaultArea();
        special->fRect = {580, 50 + topOffset, 780, 90 + topOffset};
        special->fQuestion = false;
        special->fAreaKind = akSpecial;
        special->fRepeatCount = withSpecials;
        AddArea(std::move(special));
        auto beside = defaultArea();
        beside->fRect = {60, 50 + topOffset, 575, 50 + topOffset + withSpecials * 40};
        // AddSheetArea adds one area even at 0. It is a response area like the lines below, so it
        // takes response count 1 and they go on from 2.
        beside->fRepeatCount = 0;
        AddArea(std::move(beside));
    }
    auto responses = defaultArea();
    const int top = 50 + withSpecials * 40 + topOffset;
    responses->fRect = {60, top, 780, top + 40};
    // Each special takes up the height of one line, 40, so one response line fewer is added for it
    // and the bottom edge stays put.
    responses->fRepeatCount = 26 - withSpecials;
    AddArea(std::move(responses));
}

// Writes only the SQL, enciphered as for the image column and passed through SqlTextFileLines;
// nothing else of the definition goes to the file.
void TSheetDef::SaveToFile(const QString& fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw EInOutError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    }
    const QByteArray text = SqlTextFileLines(EncipherSqlText(fSQL));
    // Flushing here makes a full disk show up as an error; left to the destructor of QFile, it
    // would go unnoticed. A short write counts as a failure too.
    if (file.write(text) != text.size() || !file.flush()) {
        throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
    }
}

// The list keeps ownership: the pointer is good until the areas are cleared, assigned or loaded
// again. Null when no area has fQuestion set. The other area searches follow the same rule.
TSheetArea* TSheetDef::FirstQuestionArea() const
{
    for (const auto& area : fSheetAreas) {
        if (area->fQuestion) {
            return area.get();
        }
    }
    return nullptr;
}

TSheetArea* TSheetDef::LastQuestionArea() const
{
    for (int i = fSheetAreas.Count() - 1; i >= 0; --i) {
        if (fSheetAreas.Items(i)->fQuestion) {
            return fSheetAreas.Items(i);
        }
    }
    return nullptr;
}

TSheetArea* TSheetDef::FirstSpecialArea() const
{
    for (const auto& area : fSheetAreas) {
        if (area->fAreaKind == akSpecial) {
            return area.get();
        }
    }
    return nullptr;
}

TSheetArea* TSheetDef::LastSpecialArea() const
{
    for (int i = fSheetAreas.Count() - 1; i >= 0; --i) {
        if (fSheetAreas.Items(i)->fAreaKind == akSpecial) {
            return fSheetAreas.Items(i);
        }
    }
    return nullptr;
}

// When several areas serve the same number, the first in the list wins. Asking for 0 gives the
// first area that serves no response.
TSheetArea* TSheetDef::GetResponseArea(int responseNo) const
{
    for (const auto& area : fSheetAreas) {
        if (area->fResponseNo == responseNo) {
            return area.get();
        }
    }
    return nullptr;
}

// Areas are matched by rectangle, not by address or id, so an area from a copy of the definition
// is found too. Where two share a rectangle, for example for different persons, the first one
// counts.
int TSheetDef::IndexOfRect(const TSheetRect& rect) const
{
    for (int i = 0; i < fSheetAreas.Count(); ++i) {
        if (fSheetAreas.Items(i)->fRect == rect) {
            return i;
        }
    }
    return -1;
}

TSheetArea* TSheetDef::NextArea(const TSheetArea& area) const
{
    const int index = IndexOfRect(area.fRect);
    if (index < 0) {
        return nullptr;
    }
    // Areas that are not questions are skipped: in the order question, special, question, the
    // first leads to the third.
    for (int i = index + 1; i < fSheetAreas.Count(); ++i) {
        if (fSheetAreas.Items(i)->fQuestion) {
            return fSheetAreas.Items(i);
        }
    }
    return nullptr;
}

TSheetArea* TSheetDef::NextSpecialArea(const TSheetArea& area) const
{
    const int index = IndexOfRect(area.fRect);
    // Only the directly following area is looked at, unlike in NextArea: a run of specials ends at
    // the first area of another kind.
    if (index < 0 || index + 1 >= fSheetAreas.Count()) {
        return nullptr;
    }
    TSheetArea* next = fSheetAreas.Items(index + 1);
    return next->fAreaKind == akSpecial ? next : nullptr;
}

bool TSheetDef::AreaFits(const TSheetArea& area, TOSCEStnStyle style, TPersonType person) const
{
    // The wildcards work on the area's side only: asking for ptAll finds just the areas that are
    // for every person.
    return (area.fStyle == ossNone || area.fStyle == style) && (area.fPerson == ptAll || area.fPerson == person);
}

TSheetArea* TSheetDef::PointToArea(TOSCEStnStyle style,
                                   TPersonType person,
                                   const QPoint& point,
                                   bool matchSpace,
                                   TSheetArea* defaultArea) const
{
    TSheetArea* result = nullptr;
    for (const auto& area : fSheetAreas) {
        if (AreaFits(*area, style, person) && area->fRect.Contains(point)) {
            // No early exit: where areas overlap, the last one in the list wins.
            result = area.get();
        }
    }
    // A point in a gap is given to the fitting area with the nearest top at or above it, as long
    // as some fitting area starts at or below it. With lines at tops 50 and 170, each 40 high, a
    // point at 120 goes to the first, while one at 300 has nothing below and gets defaultArea.
    if (result == nullptr && matchSpace) {
        TSheetArea* above = nullptr;
        bool anyBelow = false;
        for (const auto& area : fSheetAreas) {
            // Only the left edge is tested, so a point to the right of an area can still be given
            // to it.
            if (!AreaFits(*area, style, person) || area->fRect.Left > point.x()) {
                continue;
            }
            if (area->fRect.Top <= point.y() && (above == nullptr || area->fRect.Top > above->fRect.Top)) {
                above = area.get();
            }
            anyBelow = anyBelow || area->fRect.Top >= point.y();
        }
        result = anyBelow ? above : nullptr;
    }
    return result != nullptr ? result : defaultArea;
}

TSheetArea* TSheetDef::PointToRespArea(TOSCEStnStyle style, TPersonType person, const QPoint& point) const
{
    TSheetArea* result = nullptr;
    for (const auto& area : fSheetAreas) {
        // An all-zero response rectangle means the area takes no marks, so it is skipped. Here,
        // too, the last hit wins, but there is no fallback for points in gaps: the result is null.
        if (AreaFits(*area, style, person) && !IsZeroRect(area->fRespRect) && area->fRespRect.Contains(point)) {
            result = area.get();
        }
    }
    return result;
}
