#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "model/CustomOSCEItem.h"
#include "model/CustomOSCEResponse.h"
#include "model/ModelDefs.h"

class TOSCE;

// One station of an examination: per person type its items and its special responses, and the score
// and grade figures that printing, scanning, scoring and the reports ask of it.
class TOSCEStation final
{
public:
    // The examination is kept, not owned; it must outlive the station.
    explicit TOSCEStation(const TOSCE* osce);
    TOSCEStation(const TOSCEStation&) = delete;
    TOSCEStation& operator=(const TOSCEStation&) = delete;

    TCustomOSCEItem& AddItem(TPersonType person);
    TCustomOSCEResponse& AddSpecial(TPersonType person);

    // The items' highest scores plus those of the normal and special special responses of the person
    // (the scoring flag of special responses is not consulted).
    float GetPersonHighScore(TPersonType person) const;
    float GetPersonLowScore(TPersonType person) const;
    // The candidate sheet's figure, replaced by the examiner sheet's when the client definition has
    // examiner sheets, plus the role-player sheet's when it has role-player sheets.
    float HighestScore() const;
    float LowestScore() const;
    bool HasGrade(TPersonType person) const;
    // Sum of the highest (lowest) scores of the scoring grade responses of the person (ptAll: every
    // sheet) and item (below -1: any; -1: the special responses) and response (below 0: any).
    float GetPersonHighGrade(TPersonType person, int itemNo, int responseNo) const;
    float GetPersonLowGrade(TPersonType person, int itemNo, int responseNo) const;
    // The same over the sheets that count for the station.
    float GetHighestGrade(int itemNo, int responseNo) const;
    float GetLowestGrade(int itemNo, int responseNo) const;

    int fNumber = -1;
    int fVersion = -1;
    QString fTitle;
    // Bank of a bank copy.
    QString fBankName;
    int fExamNo = 0;
    // The bank question the station was taken from or saved to.
    QString fBNBankName;
    int fBNBankNumber = -1;
    bool fTestQn = false;
    int fCategory = -1;
    std::array<std::vector<std::unique_ptr<TCustomOSCEItem>>, PersonTypeCount> fItems;
    std::array<std::vector<std::unique_ptr<TCustomOSCEResponse>>, PersonTypeCount> fSpecials;

private:
    float SumOverSheets(const std::function<float(TPersonType)>& personFigure) const;
    float SumGradeResponses(TPersonType person,
                            int itemNo,
                            int responseNo,
                            float (TCustomOSCEResponse::*figure)() const) const;

    const TOSCE* FOSCE;
};
