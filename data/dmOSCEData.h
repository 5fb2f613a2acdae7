#pragma once

#include <cstdint>

#include <QObject>
#include <QString>

class TtwExamTable;
class TtwTable;

// The tables of the current examination: examinations, and its stations, items and responses. The examination
// and station tables carry the computed columns of the examination and station lists.
class TdmOSCEData final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdmOSCEData)

public:
    explicit TdmOSCEData(QObject* parent = nullptr);
    ~TdmOSCEData() override;

    static TdmOSCEData* Instance();

    // The Qt SQL connection of the tables; the first setting creates them.
    QString Connection() const;
    void SetConnection(const QString& connectionName);
    // The examination the station, item and response tables show; an equal number changes nothing.
    int ExamNo() const;
    void SetExamNo(int examNo);

    // Closes the tables (when created), so that none holds the connection.
    void CloseTables();

    // Created by the first SetConnection; raise EDatabaseError before.
    TtwTable& dsExam();
    TtwExamTable& dsStation();
    TtwExamTable& dsItem();
    TtwExamTable& dsResponse();

    // Which kinds of rows exist, as bits: candidates, candidate responses and examiners exist for the examination
    // (every examination for 0 or less) and the candidate (every candidate for 0 or less). Raises ESqlError
    // when the statement fails.
    std::uint8_t ExamRecords(int examNo, int candRef) const;
    static constexpr std::uint8_t HasCands = 1;
    static constexpr std::uint8_t HasCandResps = 2;
    static constexpr std::uint8_t HasExaminers = 4;

private:
    void CheckCreated() const;

    TtwTable* FExam = nullptr;
    TtwExamTable* FStation = nullptr;
    TtwExamTable* FItem = nullptr;
    TtwExamTable* FResponse = nullptr;
    QString fConnection;
    int fExamNo = 0;
};
