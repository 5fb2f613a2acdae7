#include "reporting/ScoreMarkReader.h"

#include <algorithm>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

#include "platform/sql/SqlExec.h"
#include "foundation/Rounding.h"
#include "data/DatasetRoutines.h"
#include "data/FieldValue.h"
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
    // The rows are read once, forward, and none is kept: an examination has a row for every response of every
    // sheet, which a dataset would hold all at once.
    QSqlDatabase db = QSqlDatabase::database(MainConnectionName(), false);
    int count = static_cast<int>(FieldValueAsLargeInt(
        SqlScalar(db, QStringLiteral("SELECT COUNT(*) FROM candresps WHERE examno = ?"), {examNo})));
    QSqlQuery query = ExecSql(db,
                              QStringLiteral("SELECT * FROM candresps WHERE examno = ? ORDER BY candref, qnnumber, "
                                             "sheettype, examinerno, itemnumber, responseno"),
                              {examNo});
    if (progress) {
        progress->SetMaxValue(count);
    }
    // The bar moves every hundredth of the rows.
    const int step = std::max(1, count / 100);
    TExtraFields extraFields;
    if (sheetExtraFields) {
        extraFields.Assign(*sheetExtraFields);
    }

    const QSqlRecord columns = query.record();
    const auto column = [&columns](const char* name) { return columns.indexOf(QLatin1String(name)); };
    const int candRef = column("candref");
    const int stationNo = column("qnnumber");
    const int personType = column("sheettype");
    const int examinerNo = column("examinerno");
    const int itemNumber = column("itemnumber");
    const int responseNo = column("responseno");
    const int score = column("score");
    const int text = column("text");
    const int responses = column("responses");
    const int grade = column("grade");
    const auto integer = [&query](int at) { return static_cast<int>(FieldValueAsLargeInt(query.value(at))); };

    TScoreMark mark;
    int k = 1;
    for (; query.next(); ++k) {
        if (k > count) {
            // Rows another session added after they were counted: the total grows with them.
            count = k;
            if (progress) {
                progress->SetMaxValue(count);
            }
        }
        if (progress) {
            progress->SetValue(k);
        }
        if (k % step == 0 || k == count) {
            const auto percent = RoundHalfEvenToInt(static_cast<double>(k) * 100 / count);
            MainWindowPort().SetStatus(QStringLiteral("%1 (%2%). Please Wait...").arg(caption).arg(percent));
        }
        mark.CandRef = integer(candRef);
        mark.StationNo = integer(stationNo);
        mark.PersonType = integer(personType);
        mark.ExaminerNo = integer(examinerNo);
        mark.ItemNumber = integer(itemNumber);
        mark.ResponseNo = integer(responseNo);
        mark.Score = static_cast<float>(FieldValueAsFloat(query.value(score)));
        mark.Text = FieldValueAsString(query.value(text));
        mark.Responses = FieldValueAsString(query.value(responses));
        mark.Grade = IsGradeText(FieldValueAsString(query.value(grade)));
        mark.ExtraValues.clear();
        if (extraFields.Count() > 0) {
            extraFields.LoadFromRecord(query.record());
            for (int f = 0; f < extraFields.Count(); ++f) {
                mark.ExtraValues << extraFields.Items(f)->fValue;
            }
        }
        eachMark(mark);
    }
}
