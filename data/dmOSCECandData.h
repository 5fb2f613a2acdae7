#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class IExtraFieldSource;
class TtwDataset;
class TtwExamCandTable;
class TtwExamTable;

// The candidate tables of the current examination: candidates (ordered by name), candidate responses and
// examiners. Candidates and candidate responses show the extra fields of the current client definition as
// columns of their own; the examiners do not.
class TdmOSCECandData final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdmOSCECandData)

public:
    explicit TdmOSCECandData(QObject* parent = nullptr);
    ~TdmOSCECandData() override;

    static TdmOSCECandData* Instance();

    // The Qt SQL connection of the tables; the first setting creates them.
    QString Connection() const;
    void SetConnection(const QString& connectionName);
    // The examination the tables show; an equal number changes nothing.
    int ExamNo() const;
    void SetExamNo(int examNo);

    // Closes the tables (when created), so that none holds the connection.
    void CloseTables();

    // Where the extra fields come from (not owned; nullptr for none). Read each time a table opens.
    void SetExtraFieldSource(const IExtraFieldSource* source);

    // Created by the first SetConnection; raise EDatabaseError before.
    TtwExamTable& dsCand();
    TtwExamCandTable& dsCandResp();
    TtwExamTable& dsExaminer();

private:
    void CheckCreated() const;
    void PrepareExtraFields(TtwDataset& dataset, bool withExtraFields);

    TtwExamTable* FCand = nullptr;
    TtwExamCandTable* FCandResp = nullptr;
    TtwExamTable* FExaminer = nullptr;
    const IExtraFieldSource* FExtraFieldSource = nullptr;
    // The extra columns each table was given when it last opened.
    QHash<const TtwDataset*, QStringList> FExtraColumns;
    QString fConnection;
    int fExamNo = 0;
};
