#include "reporting/ScoreMarkReader.h"

#include <algorithm>
#include <array>

#include <QString>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlRowStream.h"
#include "foundation/ProgressPace.h"
#include "foundation/ReadAhead.h"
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
    const QLatin1StringView GradeLetters("TtYy");

    bool IsGradeText(const QString& text)
    {
        return !text.isEmpty() && GradeLetters.contains(text.at(0));
    }

    // The columns the calculation takes, in the order the query names them; the extra fields' text last, read only
    // for a sheet that has extra fields.
    enum TMarkColumn : int
    {
        mcCandRef,
        mcStationNo,
        mcPersonType,
        mcExaminerNo,
        mcItemNumber,
        mcResponseNo,
        mcScore,
        mcText,
        mcResponses,
        mcGrade,
        mcExtraFields
    };

    // The key columns, from mcCandRef to mcResponseNo.
    constexpr int KeyColumns = mcResponseNo + 1;

    // Each value as the field routines read it; the plain kinds straight from the row, without a copy.
    int IntegerAt(const TSqlRowStream& rows, int column)
    {
        switch (rows.Kind(column)) {
        case TSqlRowStream::vkInteger:
            return static_cast<int>(rows.Integer(column));
        case TSqlRowStream::vkNull:
            return 0;
        default:
            return static_cast<int>(FieldValueAsLargeInt(rows.Value(column)));
        }
    }

    double FloatAt(const TSqlRowStream& rows, int column)
    {
        switch (rows.Kind(column)) {
        case TSqlRowStream::vkFloat:
        case TSqlRowStream::vkInteger:
            return rows.Float(column);
        case TSqlRowStream::vkNull:
            return 0.0;
        default:
            return FieldValueAsFloat(rows.Value(column));
        }
    }

    void TextAt(const TSqlRowStream& rows, int column, QString& text)
    {
        switch (rows.Kind(column)) {
        case TSqlRowStream::vkText:
            rows.TextInto(column, text);
            break;
        case TSqlRowStream::vkNull:
            text.clear();
            break;
        default:
            text = FieldValueAsString(rows.Value(column));
            break;
        }
    }

    // The examination's rows, counted for the progress bar's maximum. Where the table holds no other examination's
    // rows, as in a database of one examination, all of them are counted: the database takes that count from its
    // pages, where counting the examination's rows steps through each (several times as long). Both in one
    // statement, so that both read the same rows.
    int ExaminationRowCount(QSqlDatabase& db, int examNo)
    {
        return static_cast<int>(FieldValueAsLargeInt(SqlScalar(
            db,
            QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM candresps WHERE examno < ?) "
                           "OR EXISTS (SELECT 1 FROM candresps WHERE examno > ?) "
                           "THEN (SELECT COUNT(*) FROM candresps WHERE examno = ?) "
                           "ELSE (SELECT COUNT(*) FROM candresps) END"),
            {examNo, examNo, examNo})));
    }

    // A row as read, before its extra fields' text is taken apart.
    struct TMarkRow
    {
        TScoreMark Mark;
        QString ExtraText;
    };

    // Rows handed from the reading thread to the calculation at a time: enough that the hand-over costs little,
    // few enough that the calculation starts at once.
    constexpr std::size_t ReadAheadRows = 2048;

    bool GradeAt(const TSqlRowStream& rows, int column)
    {
        switch (rows.Kind(column)) {
        case TSqlRowStream::vkText:
            return rows.TextStartsWithAnyOf(column, GradeLetters);
        case TSqlRowStream::vkNull:
            return false;
        default:
            return IsGradeText(FieldValueAsString(rows.Value(column)));
        }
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
    TExtraFields extraFields;
    if (sheetExtraFields) {
        extraFields.Assign(*sheetExtraFields);
    }
    const bool withExtraFields = extraFields.Count() > 0;
    // The rows are read once, forward, and none is kept: an examination has a row for every response of every
    // sheet, which a dataset would hold all at once. An index follows the order, so that the database reads the
    // rows in it instead of sorting them.
    QSqlDatabase db = QSqlDatabase::database(MainConnectionName(), false);
    int count = ExaminationRowCount(db, examNo);
    // Where the database allows, the rows are read on a thread of their own while the calculation takes the rows
    // read before: reading and calculating take about as long as each other.
    TSqlRowStream rows(db,
                       QStringLiteral("SELECT candref, qnnumber, sheettype, examinerno, itemnumber, responseno, score, "
                                      "text, responses, grade%1 FROM candresps WHERE examno = ? ORDER BY candref, "
                                      "qnnumber, sheettype, examinerno, itemnumber, responseno")
                           .arg(withExtraFields ? QStringLiteral(", extrafields") : QString()),
                       {examNo},
                       TSqlRowStream::cuOwnWherePossible);
    if (progress) {
        progress->SetMaxValue(count);
    }
    // The bar moves every hundredth of the rows.
    const int step = std::max(1, count / 100);

    // Each mark is filled again for every row it carries: its texts keep their buffers unless the calculation kept a
    // copy. The extra fields' values change with the sheet, not with the row, and are taken apart only when their
    // text does.
    const auto readRow = [&rows, withExtraFields](TMarkRow& row) {
        if (!rows.Next()) {
            return false;
        }
        TScoreMark& mark = row.Mark;
        // The six keys are integers in nearly every row: taken in one call, each on its own only otherwise.
        std::array<qint64, KeyColumns> keys;
        if (rows.IntegersInto(mcCandRef, KeyColumns, keys.data())) {
            mark.CandRef = static_cast<int>(keys[mcCandRef]);
            mark.StationNo = static_cast<int>(keys[mcStationNo]);
            mark.PersonType = static_cast<int>(keys[mcPersonType]);
            mark.ExaminerNo = static_cast<int>(keys[mcExaminerNo]);
            mark.ItemNumber = static_cast<int>(keys[mcItemNumber]);
            mark.ResponseNo = static_cast<int>(keys[mcResponseNo]);
        } else {
            mark.CandRef = IntegerAt(rows, mcCandRef);
            mark.StationNo = IntegerAt(rows, mcStationNo);
            mark.PersonType = IntegerAt(rows, mcPersonType);
            mark.ExaminerNo = IntegerAt(rows, mcExaminerNo);
            mark.ItemNumber = IntegerAt(rows, mcItemNumber);
            mark.ResponseNo = IntegerAt(rows, mcResponseNo);
        }
        mark.Score = static_cast<float>(FloatAt(rows, mcScore));
        TextAt(rows, mcText, mark.Text);
        TextAt(rows, mcResponses, mark.Responses);
        mark.Grade = GradeAt(rows, mcGrade);
        if (withExtraFields) {
            TextAt(rows, mcExtraFields, row.ExtraText);
        }
        return true;
    };
    QString lastExtraText;
    QStringList extraValues;
    bool extraValuesRead = false;
    // The status bar at the pace of the progress, its last figure shown when the rows end.
    TProgressPace status([&caption, &count](qint64 row) {
        const auto percent = RoundHalfEvenToInt(static_cast<double>(row) * 100 / count);
        MainWindowPort().SetStatus(QStringLiteral("%1 (%2%). Please Wait...").arg(caption).arg(percent));
    });
    int k = 0;
    const auto takeRow = [&](TMarkRow& row) {
        if (++k > count) {
            // Rows another session added after they were counted: the total grows with them.
            count = k;
            if (progress) {
                progress->SetMaxValue(count);
            }
        }
        if (k % step == 0 || k == count) {
            if (progress) {
                progress->SetValue(k);
            }
            status.Report(k);
        }
        if (withExtraFields) {
            if (!extraValuesRead || row.ExtraText != lastExtraText) {
                extraFields.LoadFromText(row.ExtraText);
                extraValues.clear();
                for (int f = 0; f < extraFields.Count(); ++f) {
                    extraValues << extraFields.Items(f)->fValue;
                }
                lastExtraText = row.ExtraText;
                extraValuesRead = true;
            }
            row.Mark.ExtraValues = extraValues;
        }
        eachMark(row.Mark);
    };
    if (rows.HasOwnConnection()) {
        ReadAhead<TMarkRow>(ReadAheadRows, readRow, takeRow);
    } else {
        TMarkRow row;
        while (readRow(row)) {
            takeRow(row);
        }
    }
    status.Finish();
}
