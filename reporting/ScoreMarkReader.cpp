#include "reporting/ScoreMarkReader.h"

#include <algorithm>

#include <QString>

#include "foundation/Rounding.h"
#include "data/twQuery.h"
#include "model/ExtraFields.h"
#include "model/MainWindowPort.h"
#include "reporting/ReportInteraction.h"
#include "reporting/ScoreInput.h"

namespace
{
    // The grade column holds one character: a row is a grade when it starts with T or Y, in either case.
    bool IsGradeText(const QString& text)
    {
        return !text.isEmpty() && QStringLiteral("TtYy").contains(text.at(0));
    }
} // namespace

void ReadScoreMarks(int examNo,
                    const TExtraFields* sheetExtraFields,
                    const QString& caption,
                    IReportProgress* progress,
                    const std::function<void(const TScoreMark&)>& eachMark)
{
    if (progress) {
        progress->SetValue(0);
    }
    TtwQuery query;
    query.SQL() << QStringLiteral("SELECT * FROM candresps WHERE examno = ?")
                << QStringLiteral("ORDER BY candref, qnnumber, sheettype, examinerno, itemnumber, responseno");
    query.Params() << examNo;
    query.Open();
    const int count = query.RecordCount();
    if (progress) {
        progress->SetMaxValue(count);
    }
    // The bar moves every hundredth of the rows.
    const int step = std::max(1, count / 100);
    TExtraFields extraFields;
    if (sheetExtraFields) {
        extraFields.Assign(*sheetExtraFields);
    }

    TScoreMark mark;
    int k = 1;
    for (query.First(); !query.Eof(); query.Next(), ++k) {
        if (progress) {
            progress->SetValue(k);
        }
        if (k % step == 0 || k == count) {
            const auto percent = RoundHalfEvenToInt(static_cast<double>(k) * 100 / count);
            MainWindowPort().SetStatus(QStringLiteral("%1 (%2%). Please Wait...").arg(caption).arg(percent));
        }
        mark.CandRef = query.FieldByName(QStringLiteral("candref")).AsInteger();
        mark.StationNo = query.FieldByName(QStringLiteral("qnnumber")).AsInteger();
        mark.PersonType = query.FieldByName(QStringLiteral("sheettype")).AsInteger();
        mark.ExaminerNo = query.FieldByName(QStringLiteral("examinerno")).AsInteger();
        mark.ItemNumber = query.FieldByName(QStringLiteral("itemnumber")).AsInteger();
        mark.ResponseNo = query.FieldByName(QStringLiteral("responseno")).AsInteger();
        mark.Score = static_cast<float>(query.FieldByName(QStringLiteral("score")).AsFloat());
        mark.Text = query.FieldByName(QStringLiteral("text")).AsString();
        mark.Responses = query.FieldByName(QStringLiteral("responses")).AsString();
        mark.Grade = IsGradeText(query.FieldByName(QStringLiteral("grade")).AsString());
        mark.ExtraValues.clear();
        if (extraFields.Count() > 0) {
            extraFields.LoadFromFile(query);
            for (int f = 0; f < extraFields.Count(); ++f) {
                mark.ExtraValues << extraFields.Items(f)->fValue;
            }
        }
        eachMark(mark);
    }
}
