/*
 * Manages the examination database connection named dbOSCEMain, from the data-link text to the
 * live connection, together with eight datasets bound to it. Connect opens it and then hands the
 * same connection to the bank and user modules; CloseMain makes the other modules let go of it
 * before removing it, and OpenMain starts with that step. Two statistics queries are copied into
 * memory just before an attached examination or station dataset opens, and the calculated-field
 * handlers fill each row from those copies, so no query runs per row.
 */
#include "data/dmOSCEADOData.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "platform/sql/SqlDialect.h"
#include "foundation/FileUtils.h"
#include "foundation/InOutError.h"
#include "foundation/StandardFolders.h"
#include "data/ConnectInteraction.h"
#include "data/ConnectionString.h"
#include "data/DatasetRoutines.h"
#include "data/LocksLeftBehind.h"
#include "data/dmBNADOData.h"
#include "data/dmOSCECandData.h"
#include "data/dmOSCEData.h"
#include "data/dmUser.h"
#include "data/twQuery.h"
#include "data/twTable.h"

namespace
{
    TdmOSCEADOData* CurrentOSCEADOData = nullptr;

    // Per examination: its stations, candidates, examiners, and the percentage of (candidate, station, sheet)
    // response sets present out of candidates times distinct (station, person) pairs; NULL without candidates
    // or items.
    const QStringList ExamStatsSql {
        QStringLiteral("SELECT examno, "),
        QStringLiteral("(SELECT COUNT(1) FROM osce o WHERE o.examno = exams.examno) AS stncount,"),
        QStringLiteral("(SELECT COUNT(1) FROM cands c WHERE c.examno = exams.examno) AS candcount,"),
        QStringLiteral("(SELECT COUNT(1) FROM examiners e WHERE e.examno = exams.examno) AS examinercount,"),
        QStringLiteral(
            "100.0 * (SELECT COUNT(*) FROM (SELECT DISTINCT examno, candref, qnnumber, CASE WHEN sheettype < 1 "
            "THEN 1 ELSE sheettype END AS sheet FROM candresps cr WHERE cr.examno = exams.examno) crq) / "
            "NULLIF((SELECT (SELECT COUNT(1) FROM cands c WHERE c.examno = exams.examno) * COUNT(1) FROM "
            "(SELECT DISTINCT examno, qnnumber, CASE WHEN language < 1 THEN 1 ELSE language END AS language "
            "FROM osceit i WHERE i.examno = exams.examno) q), 0) AS complete"),
        QStringLiteral(" FROM exams")};

    // The stations of which some response lacks its first or last response number: changed since their sheets
    // were laid out. A station's own special responses (item number below 0, kind 3, the special kind) are read
    // from the special boxes by their place in the list and never get response numbers, so they do not count.
    const QStringList StationStatsSql {
        QStringLiteral("SELECT DISTINCT r.examno, r.qnnumber FROM osceresp r "
                       "WHERE NOT (COALESCE(r.itemnumber, 0) < 0 AND COALESCE(r.kind, 0) = 3) "
                       "AND (COALESCE(r.firstresp, 0) <= 0 OR COALESCE(r.lastresp, 0) <= 0)")};

    // The order matters: ReloadExamStats stores the values in this order and the handler in
    // AttachExamColumns reads them back by the same index. The names must match both the aliases
    // in ExamStatsSql and the calculated fields.
    const QStringList ExamStatColumns {QStringLiteral("stncount"),
                                       QStringLiteral("candcount"),
                                       QStringLiteral("examinercount"),
                                       QStringLiteral("complete")};

    QString YesNo(bool value)
    {
        return value ? QStringLiteral("Yes") : QStringLiteral("No");
    }

    // A one-character flag: true for a first character T, t, Y or y.
    bool FlagValue(const QVariant& value)
    {
        const QString text = value.toString();
        // The empty test comes first because at(0) needs a character, so NULL and empty text give
        // false. "Yes" and "true" give true, "N" and "1" give false.
        return !text.isEmpty() && QStringLiteral("TtYy").contains(text.at(0));
    }

    void AddCalculatedFields(TtwDataset& dataset, const QList<QPair<QString, QMetaType::Type>>& fields)
    {
        for (const auto& [name, type] : fields) {
            // Names the dataset already has are skipped, so attaching the columns twice to one
            // dataset does not add them twice.
            if (!dataset.HasCalculatedField(name)) {
                dataset.AddCalculatedField(name, type);
            }
        }
    }
} // namespace

TdmOSCEADOData::TdmOSCEADOData(QObject* parent)
    : QObject(parent)
    , FExam(new TtwTable(dtADO, this))
    , FStation(new TtwTable(dtADO, this))
    , FItem(new TtwTable(dtADO, this))
    , FResponse(new TtwTable(dtADO, this))
    , FConfig(new TtwTable(dtADO, this))
    , FSheets(new TtwTable(dtADO, this))
    , FExamStats(new TtwQuery(dtADO, this))
    , FStationStats(new TtwQuery(dtADO, this))
{
    FExam->SetTableName(QStringLiteral("exams"));
    FStation->SetTableName(QStringLiteral("osce"));
    FItem->SetTableName(QStringLiteral("osceit"));
    FResponse->SetTableName(QStringLiteral("osceresp"));
    FConfig->SetTableName(QStringLiteral("config"));
    FSheets->SetTableName(QStringLiteral("sheets"));
    FExamStats->SQL() = ExamStatsSql;
    FStationStats->SQL() = StationStatsSql;
    AttachExamColumns(*FExam);
    AttachStationColumns(*FStation);
    // The datasets are bound to the connection by name only; the connection itself is opened
    // later, by Connect.
    for (TtwDataset* dataset : Datasets()) {
        dataset->SetDatabaseName(dbOSCEMain());
    }
    CurrentOSCEADOData = this;
}

TdmOSCEADOData::~TdmOSCEADOData()
{
    // CloseMain closes the tables of the other modules but not these, so they are closed before it
    // removes the connection.
    for (TtwDataset* dataset : Datasets()) {
        dataset->Close();
    }
    CloseMain();
    if (CurrentOSCEADOData == this) {
        CurrentOSCEADOData = nullptr;
    }
}

TdmOSCEADOData* TdmOSCEADOData::Instance()
{
    return CurrentOSCEADOData;
}

QString TdmOSCEADOData::dbOSCEMain()
{
    return QStringLiteral("dbOSCEMain");
}

QList<TtwDataset*> TdmOSCEADOData::Datasets() const
{
    // The constructor, destructor and CloseDatabase all work through this list. A dataset left out
    // would get no connection name from the constructor and would not be closed with the rest.
    return {FExam, FStation, FItem, FResponse, FConfig, FSheets, FExamStats, FStationStats};
}

QString TdmOSCEADOData::DataLinkFileName() const
{
    return fDataLinkFileName;
}

void TdmOSCEADOData::SetDataLinkFileName(const QString& fileName)
{
    // Either kind of slash counts as a folder: "C:\Data\a.udl" is kept as it stands, while "a.udl"
    // is joined to the common data folder.
    const bool hasFolder = fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'));
    fDataLinkFileName = hasFolder ? fileName : JoinPath(GetCommonAppDataDir(true), fileName);
    // Going through SetConnection means that choosing another file also drops a live connection;
    // nothing connects again until Connect is called.
    SetConnection(DataLinkConnection(fDataLinkFileName));
}

QString TdmOSCEADOData::Connection() const
{
    return fConnection;
}

void TdmOSCEADOData::SetConnection(const QString& connection)
{
    fConnection = connection;
    // An open connection still belongs to the old text, so it is closed here and the new text
    // takes effect at the next OpenMain. One that is registered but not open can stay, because
    // OpenMain removes it first.
    if (Connected()) {
        CloseMain();
    }
}

QString TdmOSCEADOData::ReadDataLinkValue(const QString& key, bool untilLineEnd) const
{
    QFile file(fDataLinkFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(fDataLinkFileName, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    // The content is taken as UTF-16, two bytes to a code unit: 200 bytes give 100 units, and an
    // odd last byte is dropped.
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    // The first match counts, and case matters. In "Data Source=SRV1;Initial Catalog=EXAMS" the
    // key "Source=" gives "SRV1", and "Catalog=" gives "EXAMS" because no ";" follows and the
    // value runs to the end of the text. A missing key gives an empty string, not an error.
    const qsizetype start = text.indexOf(key);
    if (start < 0) {
        return QString();
    }
    const qsizetype from = start + key.size();
    qsizetype end = text.indexOf(QLatin1Char(';'), from);
    // The line end is tried only when no ";" follows the key anywhere in the rest of the text.
    if (end < 0 && untilLineEnd) {
        end = text.indexOf(QLatin1Char('\r'), from);
    }
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

QString TdmOSCEADOData::ServerName() const
{
    return ReadDataLinkValue(QStringLiteral("Source="), true);
}

QString TdmOSCEADOData::DatabaseName() const
{
    return ReadDataLinkValue(QStringLiteral("Catalog="), false);
}

void TdmOSCEADOData::OpenMain()
{
    // Any earlier connection of this name goes first, along with the tables that use it, so that
    // OpenSqlConnection starts with the name free.
    CloseMain();
    OpenSqlConnection(ConnectionParamsOf(fConnection), dbOSCEMain());
}

void TdmOSCEADOData::CloseMain()
{
    // When the connection was never opened or is already removed, the other modules are left
    // untouched as well. This makes repeated calls harmless, as when a failed OpenMain is followed
    // by the CloseMain in Connect.
    if (!QSqlDatabase::contains(dbOSCEMain())) {
        return;
    }
    // The examination and candidate modules keep their tables open: a connection removed while a table still holds
    // it leaves that table dead, writing through statements prepared on it, and Qt warns that it is still in use. The
    // bank module's datasets are on it too while that module serves the examination database, and the user module's
    // always (Connect opens them again).
    if (TdmBNADOData* bank = TdmBNADOData::Instance(); bank != nullptr && bank->ConnectionName() == dbOSCEMain()) {
        bank->CloseDatabase();
    }
    if (TdmUser* users = TdmUser::Instance(); users != nullptr && users->Connection() == dbOSCEMain()) {
        users->SetActive(false);
    }
    if (TdmOSCEData* examTables = TdmOSCEData::Instance()) {
        examTables->CloseTables();
    }
    if (TdmOSCECandData* candTables = TdmOSCECandData::Instance()) {
        candTables->CloseTables();
    }
    CloseSqlConnection(dbOSCEMain());
}

bool TdmOSCEADOData::Connect()
{
    // Each pass is a complete attempt. A failure in a later step, such as the bank or user module
    // joining the connection, is handled like a failed open and starts again from the beginning.
    for (;;) {
        IConnectInteraction& interaction = ConnectInteraction();
        try {
            if (interaction.EditRequested()) {
                interaction.EditDataLink(fDataLinkFileName);
            }
            // Lets pending events, such as repaints, be handled before OpenMain holds up this
            // thread.
            QCoreApplication::processEvents();
            OpenMain();
            SetMainConnectionName(dbOSCEMain());
            // The bank side serves the examination database through this connection: the schema check and upgrade
            // run on it, and no second connection to the same database reads the schema again. A bank command whose
            // window is open across a reconnect keeps its bank database.
            if (TdmBNADOData* bank = TdmBNADOData::Instance()) {
                bank->ConnectAgain(dbOSCEMain());
            }
            if (TdmUser* user = TdmUser::Instance()) {
                // The name is set before the module is activated, so that it opens on this
                // connection and not on an earlier one.
                user->SetConnection(dbOSCEMain());
                user->SetActive(true);
            }
            // Connected again after a loss: the locks the lost session could not release no longer refuse the user.
            QSqlDatabase db = Database();
            ReleaseLocksLeftBehind(db);
            return true;
        } catch (const std::exception& error) {
            // The failure may have come after dbOSCEMain was opened, so the half-finished
            // connection is removed before the user is asked.
            CloseMain();
            const QString reason = QString::fromUtf8(error.what());
            // Leaving the switch starts the next attempt, so caConfigure edits the data link and
            // tries again. The other two answers end the loop with dbOSCEMain closed; the throw
            // leaves Connect because it is raised in the handler, outside the try block.
            switch (interaction.AskConnectFailed(reason)) {
            case IConnectInteraction::caConfigure:
                interaction.EditDataLink(fDataLinkFileName);
                break;
            case IConnectInteraction::caUpgrade:
                return false;
            case IConnectInteraction::caEnd:
                throw EConnectionAbandoned(reason);
            }
        }
    }
}

void TdmOSCEADOData::CloseDatabase()
{
    // Unlike CloseMain, this closes the bank and user modules whatever connection they are using,
    // and this module's own datasets too.
    if (TdmBNADOData* bank = TdmBNADOData::Instance()) {
        bank->CloseDatabase();
    }
    if (TdmUser* user = TdmUser::Instance()) {
        user->SetActive(false);
    }
    for (TtwDataset* dataset : Datasets()) {
        dataset->Close();
    }
    CloseMain();
}

bool TdmOSCEADOData::Connected() const
{
    return QSqlDatabase::contains(dbOSCEMain()) && Database().isOpen();
}

QSqlDatabase TdmOSCEADOData::Database() const
{
    // The false argument keeps Qt from opening a closed connection during the lookup, so Connected
    // can test the state without changing it.
    return QSqlDatabase::database(dbOSCEMain(), false);
}

// Runs the statistics query once and keeps its rows by examination number. With 10 candidates, 4
// distinct station and sheet pairs and 30 response sets, complete is 100.0 * 30 / (10 * 4) = 75.
void TdmOSCEADOData::ReloadExamStats()
{
    // Emptied first, so that examinations deleted since the last run do not linger.
    FExamStatRows.clear();
    FExamStats->SetDatabaseName(dbOSCEMain());
    FExamStats->Open();
    for (FExamStats->First(); !FExamStats->Eof(); FExamStats->Next()) {
        QVariantList values;
        for (const QString& column : ExamStatColumns) {
            values.append(FExamStats->FieldByName(column).Value());
        }
        FExamStatRows.insert(FExamStats->FieldByName(QStringLiteral("examno")).Value().toInt(), values);
    }
    FExamStats->Close();
}

void TdmOSCEADOData::ReloadStationStats()
{
    FModifiedStations.clear();
    FStationStats->SetDatabaseName(dbOSCEMain());
    FStationStats->Open();
    for (FStationStats->First(); !FStationStats->Eof(); FStationStats->Next()) {
        // Being in the set is the whole result: a station that the query does not return counts as
        // unmodified. The pair has the same order, examination then station, as the one looked up
        // in AttachStationColumns.
        FModifiedStations.insert({FStationStats->FieldByName(QStringLiteral("examno")).Value().toInt(),
                                  FStationStats->FieldByName(QStringLiteral("qnnumber")).Value().toInt()});
    }
    FStationStats->Close();
}

// The handlers hold a pointer to this module, so an attached dataset must not open or calculate
// rows after the module is gone. TdmOSCEData attaches its own examination table here as well.
void TdmOSCEADOData::AttachExamColumns(TtwDataset& dataset)
{
    AddCalculatedFields(dataset,
                        {{QStringLiteral("stncount"), QMetaType::Int},
                         {QStringLiteral("candcount"), QMetaType::Int},
                         {QStringLiteral("examinercount"), QMetaType::Int},
                         {QStringLiteral("complete"), QMetaType::Double}});
    // The rows are shared by all attached datasets, so opening one of them refreshes the figures
    // that the others use the next time they calculate.
    dataset.SetBeforeOpen([this](TtwDataset&) { ReloadExamStats(); });
    dataset.SetOnCalcFields([this](TtwDataset& rows) {
        const auto found = FExamStatRows.constFind(rows.FieldByName(QStringLiteral("examno")).Value().toInt());
        // An examination added after the figures were loaded has no entry, and its computed
        // columns are left unset.
        if (found == FExamStatRows.constEnd()) {
            return;
        }
        for (int i = 0; i < ExamStatColumns.size(); ++i) {
            rows.FieldByName(ExamStatColumns.at(i)).SetValue(found->at(i));
        }
    });
}

void TdmOSCEADOData::AttachStationColumns(TtwDataset& dataset)
{
    AddCalculatedFields(dataset,
                        {{QStringLiteral("Double"), QMetaType::QString},
                         {QStringLiteral("Linked"), QMetaType::QString},
                         {QStringLiteral("StyleName"), QMetaType::QString},
                         {QStringLiteral("modified"), QMetaType::QString}});
    dataset.SetBeforeOpen([this](TtwDataset&) { ReloadStationStats(); });
    dataset.SetOnCalcFields([this](TtwDataset& rows) {
        const int style = rows.FieldByName(QStringLiteral("stnstyle")).Value().toInt();
        // A NULL style reads as 0 and takes the first name. A style outside the list, or a list
        // not set yet, gives an empty name.
        rows.FieldByName(QStringLiteral("stylename")).SetValue(FStationStyleNames.value(style));
        // The columns were added as "Linked", "Double" and "StyleName" but are looked up in lower
        // case, which needs FieldByName to ignore case.
        rows.FieldByName(QStringLiteral("linked"))
            .SetValue(YesNo(FlagValue(rows.FieldByName(QStringLiteral("linkedstn")).Value())));
        // Stricter than the linked flag: just the exact text "Y" gives Yes.
        rows.FieldByName(QStringLiteral("double"))
            .SetValue(YesNo(rows.FieldByName(QStringLiteral("doublestn")).Value().toString() == QStringLiteral("Y")));
        const QPair<int, int> station {rows.FieldByName(QStringLiteral("examno")).Value().toInt(),
                                       rows.FieldByName(QStringLiteral("qnnumber")).Value().toInt()};
        rows.FieldByName(QStringLiteral("modified")).SetValue(YesNo(FModifiedStations.contains(station)));
    });
}

void TdmOSCEADOData::SetStationStyleNames(const QStringList& names)
{
    // This recalculates nothing; the handler reads the list each time it fills a row, so later
    // calculations use the new names.
    FStationStyleNames = names;
}

// This and the following accessors return datasets that exist from construction on, so they need
// no check like CheckCreated in the other modules. The connection may still be closed.
TtwTable& TdmOSCEADOData::dsADOExam()
{
    return *FExam;
}

TtwTable& TdmOSCEADOData::dsADOStation()
{
    return *FStation;
}

TtwTable& TdmOSCEADOData::dsADOItem()
{
    return *FItem;
}

TtwTable& TdmOSCEADOData::dsADOResponse()
{
    return *FResponse;
}

TtwTable& TdmOSCEADOData::dsADOConfig()
{
    return *FConfig;
}

TtwTable& TdmOSCEADOData::dsADOSheets()
{
    return *FSheets;
}

// ReloadExamStats opens, reads and closes this same query, so a caller reading it loses its place
// when an attached examination dataset opens.
TtwQuery& TdmOSCEADOData::dsADOExamStats()
{
    return *FExamStats;
}

TtwQuery& TdmOSCEADOData::dsADOStationStats()
{
    return *FStationStats;
}
