#pragma once

#include <QHash>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TtwDataset;
class TtwQuery;
class TtwTable;

// The examination database's main connection (dbOSCEMain) and the datasets of the examination lists. It connects
// through the program's data-link file, asking the user what to do when that fails (see ConnectInteraction.h).
// The examination list shows per examination its stations, candidates, examiners and how complete its responses
// are; the station list shows each station's style name and whether it is linked, double or modified.
class TdmOSCEADOData final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdmOSCEADOData)

public:
    explicit TdmOSCEADOData(QObject* parent = nullptr);
    ~TdmOSCEADOData() override;

    // The module the program created (the last one alive), or none.
    static TdmOSCEADOData* Instance();
    // The Qt SQL connection name of dbOSCEMain.
    static QString dbOSCEMain();

    // A name without a folder is placed in the common data folder of all versions; the connection becomes
    // "File Name=" and the full name.
    QString DataLinkFileName() const;
    void SetDataLinkFileName(const QString& fileName);
    // The connection text; setting it disconnects dbOSCEMain.
    QString Connection() const;
    void SetConnection(const QString& connection);

    // Read from the data-link file at each call: the text after "Source=" and after "Catalog=" up to the next ";".
    // Raise EInOutError when the file cannot be read.
    QString ServerName() const;
    QString DatabaseName() const;

    // Connects dbOSCEMain and dbADOMain (schema check and upgrade), gives the user module the main connection and
    // releases the locks a lost connection left in this database (LocksLeftBehind.h), asking again after each failure.
    // True when connected; false when the user chose to convert a legacy database. Raises EConnectionAbandoned when the
    // user chose to end the program.
    bool Connect();
    // Closes the bank connection, the user module and every dataset here, and disconnects dbOSCEMain.
    void CloseDatabase();
    bool Connected() const;
    QSqlDatabase Database() const;

    TtwTable& dsADOExam();
    TtwTable& dsADOStation();
    TtwTable& dsADOItem();
    TtwTable& dsADOResponse();
    TtwTable& dsADOConfig();
    TtwTable& dsADOSheets();
    TtwQuery& dsADOExamStats();
    TtwQuery& dsADOStationStats();

    // Gives a dataset over exams the computed columns stncount, candcount, examinercount and complete.
    void AttachExamColumns(TtwDataset& dataset);
    // Gives a dataset over osce the computed columns stylename, linked, double and modified.
    // The style names, by the station style's ordinal, come from the model (SetStationStyleNames).
    void AttachStationColumns(TtwDataset& dataset);
    void SetStationStyleNames(const QStringList& names);

private:
    void OpenMain();
    void CloseMain();
    QList<TtwDataset*> Datasets() const;
    void ReloadExamStats();
    void ReloadStationStats();
    QString ReadDataLinkValue(const QString& key, bool untilLineEnd) const;

    TtwTable* FExam = nullptr;
    TtwTable* FStation = nullptr;
    TtwTable* FItem = nullptr;
    TtwTable* FResponse = nullptr;
    TtwTable* FConfig = nullptr;
    TtwTable* FSheets = nullptr;
    TtwQuery* FExamStats = nullptr;
    TtwQuery* FStationStats = nullptr;
    // The rows of the two statistics, keyed by examination (and station).
    QHash<int, QVariantList> FExamStatRows;
    QSet<QPair<int, int>> FModifiedStations;

    QStringList FStationStyleNames;
    QString fConnection;
    QString fDataLinkFileName;
};
