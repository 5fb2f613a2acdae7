#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtNumeric>

#include "model/CustomOSCEResponse.h"

// One scored line of a station's marking sheet with the response boxes a marker fills in.
class TCustomOSCEItem
{
public:
    TCustomOSCEItem() = default;
    TCustomOSCEItem(const TCustomOSCEItem&) = delete;
    TCustomOSCEItem& operator=(const TCustomOSCEItem&) = delete;
    virtual ~TCustomOSCEItem() = default;

    TCustomOSCEResponse& AddResponse();

    // Bonus marks plus the highest scores of the scoring normal and special responses.
    float HighestScore() const;
    // The lowest scores of the same responses; bonus marks never lower it.
    float LowestScore() const;
    // The highest and lowest scores of the scoring grade responses.
    float HighestGrade() const;
    float LowestGrade() const;
    // True when some response is a grade, scoring or not.
    bool HasGrade() const;
    // The number of normal responses.
    int ResponseCount() const;

    // Station number, station version and person type of the sheet.
    int fNumber = 0;
    int fVersion = 0;
    int fLanguage = 0;
    // Number of the item within its station and person type, from 0.
    int fItemNo = 0;
    int fExamNo = 0;
    QString fBankName;
    // Rich text.
    QByteArray fText;
    // NaN when the item gives none.
    float fBonusMarks = qQNaN();
    QStringList fGradeText;
    QStringList fGradeScore;
    int fTopic = 0;
    std::vector<std::unique_ptr<TCustomOSCEResponse>> fResponses;

private:
    template <typename Select> float SumResponses(Select select) const;
};
