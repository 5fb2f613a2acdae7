#include "reporting/ScoreMarkReader.h"

#include <algorithm>
#include <array>

#include <QString>
#include <QThread>

#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlRowStream.h"
#include "foundation/ProgressPace.h"
#include "foundation/ReadAhead.h"
#include "foundation/Rounding.h"
#include "data/DatasetRoutines.h"
#include "data/FieldValue.h"
#include "model/ExtraFields.h"
#include "model/MainWindowPort.h"
#include "reporting/PackedMarkRows.h"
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

    // A text value's UTF-8 bytes, valid until the next row: the row's own where the stream gives them, else the
    // value as the field routines read it, written into the spare.
    QByteArrayView TextBytesAt(const TSqlRowStream& rows, int column, QByteArray& spare)
    {
        QByteArrayView bytes;
        switch (rows.Kind(column)) {
        case TSqlRowStream::vkNull:
            return {};
        case TSqlRowStream::vkText:
            if (rows.TextBytes(column, bytes)) {
                return bytes;
            }
            [[fallthrough]];
        default:
            spare = FieldValueAsString(rows.Value(column)).toUtf8();
            return spare;
        }
    }

    // The examination's rows, counted for the progress bar's maximum. Where the table holds no other examination's
    // rows, as in a database of one examination, all of them are counted: the database takes that count from its
    // pages, where counting the examination's rows steps through each (several times as long). Both in one
    // statement, so that both read the same rows.
    int ExaminationRowCount(QSqlDatabase& db, int examNo)
    {
        return static_cast<int>(FieldValueAsLargeInt(
            SqlScalar(db,
                      QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM candresps WHERE examno < ?) "
                                     "OR EXISTS (SELECT 1 FROM candresps WHERE examno > ?) "
                                     "THEN (SELECT COUNT(*) FROM candresps WHERE examno = ?) "
                                     "ELSE (SELECT COUNT(*) FROM candresps) END"),
                      {examNo, examNo, examNo})));
    }

    // Rows packed at a time: enough that the two threads seldom wait for each other (waking a thread that waits costs
    // far more than a row), few enough that the calculation starts at once and that the blocks in flight stay in the
    // cores' caches.
    constexpr std::size_t PackedRows = 8192;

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

    // The row's values but its texts.
    TPackedMarkRows::TFields FieldsAt(const TSqlRowStream& rows)
    {
        TPackedMarkRows::TFields fields;
        // The six keys are integers in nearly every row: taken in one call, each on its own only otherwise.
        std::array<qint64, KeyColumns> keys;
        if (rows.IntegersInto(mcCandRef, KeyColumns, keys.data())) {
            fields.CandRef = static_cast<int>(keys[mcCandRef]);
            fields.StationNo = static_cast<int>(keys[mcStationNo]);
            fields.PersonType = static_cast<int>(keys[mcPersonType]);
            fields.ExaminerNo = static_cast<int>(keys[mcExaminerNo]);
            fields.ItemNumber = static_cast<int>(keys[mcItemNumber]);
            fields.ResponseNo = static_cast<int>(keys[mcResponseNo]);
        } else {
            fields.CandRef = IntegerAt(rows, mcCandRef);
            fields.StationNo = IntegerAt(rows, mcStationNo);
            fields.PersonType = IntegerAt(rows, mcPersonType);
            fields.ExaminerNo = IntegerAt(rows, mcExaminerNo);
            fields.ItemNumber = IntegerAt(rows, mcItemNumber);
            fields.ResponseNo = IntegerAt(rows, mcResponseNo);
        }
        fields.Score = static_cast<float>(FloatAt(rows, mcScore));
        fields.Grade = GradeAt(rows, mcGrade);
        return fields;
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

    // Each row is taken into one mark, filled again for every row: its texts keep their buffers unless the calculation
    // kept a copy. The extra fields' values change with the sheet, not with the row, and are taken apart only when
    // their text does. Read on a thread of its own, the rows are packed a block at a time and taken from the block.
    bool ended = false;
    std::array<QByteArray, 3> spares;
    const auto readBlock = [&rows, &ended, &spares, withExtraFields](TPackedMarkRows& block) {
        block.Clear();
        while (!ended && block.Count() < PackedRows) {
            if (!rows.Next()) {
                ended = true;
                break;
            }
            block.Append(FieldsAt(rows),
                         TextBytesAt(rows, mcText, spares[0]),
                         TextBytesAt(rows, mcResponses, spares[1]),
                         withExtraFields ? TextBytesAt(rows, mcExtraFields, spares[2]) : QByteArrayView());
        }
        return block.Count() > 0;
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
    TScoreMark mark;
    QString extraText;
    const auto takeRow = [&]() {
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
            if (!extraValuesRead || extraText != lastExtraText) {
                extraFields.LoadFromText(extraText);
                extraValues.clear();
                for (int f = 0; f < extraFields.Count(); ++f) {
                    extraValues << extraFields.Items(f)->fValue;
                }
                lastExtraText = extraText;
                extraValuesRead = true;
            }
            mark.ExtraValues = extraValues;
        }
        eachMark(mark);
    };
    const auto takeBlock = [&](TPackedMarkRows& block) {
        TPackedMarkRows::TCursor cursor(block);
        while (cursor.Next(mark, extraText)) {
            takeRow();
        }
    };
    // A second thread pays only where the process may run on two cores at once: on one, its hand-over is all cost.
    if (rows.HasOwnConnection() && QThread::idealThreadCount() > 1) {
        ReadAhead<TPackedMarkRows>(1, readBlock, takeBlock);
    } else {
        while (rows.Next()) {
            FieldsAt(rows).Into(mark);
            TextAt(rows, mcText, mark.Text);
            TextAt(rows, mcResponses, mark.Responses);
            if (withExtraFields) {
                TextAt(rows, mcExtraFields, extraText);
            }
            takeRow();
        }
    }
    status.Finish();
}
