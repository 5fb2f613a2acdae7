#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "reporting/OSCEReport.h"

class TCandidate;
class TOSCEStation;

// The examiners' check lists: for every marked station and every group of candidates who sit together (centre,
// date, session and circuit), a page of the candidates in the order in which they reach the station, with a box to
// tick and room for comments, headed by the group, the station and the examiner.
class TCheckListReport final : public TOSCEReport
{
public:
    TCheckListReport(TOSCE* osce, TReportSystem* reportSystem, TGlobals& session);
    ~TCheckListReport() override;

    // Started from the examiner list: the examiner choice instead of the station choice.
    void SetExaminers(bool value);
    // A written examination: candidates of all sessions together, the session in the first column.
    void SetAllSessions(bool value);

protected:
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;

private:
    // The conditions of the candidate query beyond the examination.
    struct TCondition
    {
        QString Column;
        QString Value;
    };

    // Asks for the examiner when the current examiner row has a start station; false after Cancel. Fills the
    // conditions of the examiner chosen.
    bool ChooseExaminer(std::vector<TCondition>& conditions);
    bool ChooseStation();
    void LoadCandidates(const std::vector<TCondition>& conditions);
    void PrintGroup(TReportCanvas& canvas, const TOSCEStation& station, const std::vector<TCandidate*>& group);
    void LookUpExaminer(const TOSCEStation& station, const TCandidate& first);
    void PrintCheckList(TReportCanvas& canvas, const TOSCEStation& station, const std::vector<TCandidate*>& list);
    void PrintHeading(TReportCanvas& canvas, const TOSCEStation& station, const TCandidate& first);

    std::vector<std::unique_ptr<TCandidate>> fLocalCandList;
    bool fAllSessions = false;
    bool fExaminers = false;
    QString fExaminerName;
    QString fExaminerNo;
    // No check list has been printed yet in this run of the pages.
    bool fFirstList = true;
};
