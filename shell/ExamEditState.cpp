/*
 * Moves an examination into a plain record for its editor and back, with the checks that come
 * between. Loading first settles the status and start number on the examination itself, then fills
 * the record, turning scores into text in the user's format. The checks compare the record with
 * the examination as it still stands, so they must run before storing, which overwrites the values
 * they compare. Storing parses the texts again, and a text that is no number gets a fallback or
 * leaves the old value instead of raising an error.
 */
#include "shell/ExamEditState.h"

#include <cmath>
#include <limits>

#include "foundation/NumberFormat.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/OSCE.h"
#include "model/SheetDef.h"
#include "shell/ExamAreas.h"

namespace
{
    // Scores are shown with up to four decimals in the user's format, a score not set as an empty box.
    QString Formatted(float value)
    {
        return FormatFloatText(value, 4);
    }

    float BoxNumberOr(const QString& text, float fallback)
    {
        // Text that gives no number takes the fallback, so the caller decides what an unfilled box
        // means for its field.
        return UserFloatNumber(text).value_or(fallback);
    }

    // The last moment of a day as the time pickers hold it: 0.99999 of the day.
    const QTime EndOfDay = QTime(0, 0).addMSecs(86399136);
} // namespace

TExamEditState LoadExamEditState(TOSCE& exam, bool newExam)
{
    if (newExam || exam.fStatus == esNone) {
        exam.fStatus = esInactive;
    }
    if (exam.fStartQn <= 0) {
        exam.fStartQn = 1;
    }
    const TOSCEScoreDetail& scores = exam.ScoreDetail();
    const TOSCEBorderDetail& borders = exam.BorderDetail();
    // Sheet and Client stay null here, for the caller to set from its lists; stored as null, they
    // leave the examination's own definitions in place.
    TExamEditState state;
    state.Number = QString::number(exam.fExamNo);
    state.Name = exam.fName;
    state.Description = exam.fDescription;
    state.Rubric = exam.fRubric;
    state.BNExamNo = QString::number(exam.fBNExamNo);
    state.Style = exam.fStyle;
    state.Status = exam.fStatus;
    state.ScanCandidates = exam.fScanCandidates;
    state.QnNumbering = exam.fQnNumbering;
    state.QnSeparator = exam.fQnSeparator;
    state.ItemNumbering = exam.fItemNumbering;
    state.ItemSeparator = exam.fItemSeparator;
    state.MaxScore = Formatted(exam.MaxScore());
    state.LowWeight = Formatted(exam.fLowWeight);
    state.HighWeight = Formatted(exam.fHighWeight);
    state.OSCEGradeScore = exam.fOSCEGradeScore;
    state.OSCEGradeText = exam.fOSCEGradeText;
    // Any method but pmStations shows as a result on score, and storing it again writes pmScore.
    state.ResultOnScore = exam.fPassMarkMethod != pmStations;
    state.PassMarkScore = exam.fPassMarkScore;
    // Written with as many digits as the value needs, where the other scores are held to four
    // decimals, so storing an untouched box does not round the pass mark to four.
    state.PassMarkValue = UserNumberFormat().toString(exam.fPassMarkValue, 'g', QLocale::FloatingPointShortest);
    state.PassMarkSingle = exam.fPassMarkSingle;
    state.PassMarkDouble = exam.fPassMarkDouble;
    state.StnMaxScore = Formatted(exam.fStnMaxScore);
    state.StnWeighted = Formatted(exam.fStnWeightedScore);
    state.StnBonusScore = Formatted(exam.fStnBonusScore);
    state.StnPredictedMark = Formatted(exam.fStnPredictedMark);
    state.StnPassMark = Formatted(exam.fStnPassMark);
    state.UsesGrade = exam.fStnPassMarkUsesGrade;
    state.HeaderBorder = borders.fHeaderBorder;
    state.BorderlineRating = scores.fBorderlineRating;
    state.StationText = scores.fStationText;
    state.StationScore = scores.fStationScore;
    state.PrintStation = scores.PrintStation();
    state.PrintStationScore = scores.PrintStationScore();
    state.StationFirstOnly = scores.StationFirstOnly();
    state.QuestionBorder = borders.fQuestionBorder;
    state.QnMaxScore = scores.fQnMaxScore;
    state.QnWeightedScore = scores.fQnWeightedScore;
    state.QnPassMark = scores.fQnPassMark;
    state.GradeText = scores.fGradeText;
    state.GradeScore = scores.fGradeScore;
    state.PrintGrade = scores.PrintGrade();
    state.PrintGradeScore = scores.PrintGradeScore();
    state.GradeFirstOnly = scores.GradeFirstOnly();
    state.ResponseBorder = borders.fResponseBorder;
    state.RespBorderLine = borders.fRespBorderLine;
    state.RespBorderWidth = borders.fRespBorderWidth;
    state.ResponseText = scores.fResponseText;
    state.ResponseScore = scores.fResponseScore;
    state.PrintResponse = scores.PrintResponse();
    state.PrintRespScore = scores.PrintRespScore();
    state.RespFirstOnly = scores.RespFirstOnly();
    state.ImportanceText = scores.fImportanceText;
    state.ImportanceScore = scores.fImportanceScore;
    state.ImportanceDefault = scores.fImportanceDefault;
    state.FirstDate = exam.fExamDate;
    // A new examination's own last date and times are not read. Its times run from 00:00 to
    // 23:59:59.136 of the examination date, as 86399136 ms is 0.864 s short of midnight.
    if (newExam) {
        state.LastDate = exam.fExamDate;
        state.FirstTime = QDateTime(exam.fExamDate.date(), QTime(0, 0));
        state.LastTime = QDateTime(exam.fExamDate.date(), EndOfDay);
    } else {
        state.LastDate = exam.fLastDate;
        state.FirstTime = exam.fFirstTime;
        state.LastTime = exam.fLastTime;
    }
    state.ExamDuration = exam.fExamDuration;
    state.QuestionDuration = exam.fQuestionDuration;
    state.StartQn = exam.fStartQn;
    state.GiveFeedback = exam.fGiveFeedback;
    return state;
}

std::optional<int> ValidExamNumber(const QString& text, bool examTemplate)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // The lower bound moves with the template flag: "0" passes only for the template, " 12 " gives
    // 12 for both, and "-1", "1.5", an empty text or a number too large for int give nothing.
    if (!ok || number < (examTemplate ? 0 : 1)) {
        return std::nullopt;
    }
    return number;
}

bool ExamNumberNeedsCheck(const TOSCE& exam, int number, bool newExam)
{
    return newExam || number != exam.fExamNo;
}

std::optional<QString> SheetChangeQuestion(const TOSCE& exam, const TExamEditState& state)
{
    const TClientDef* chosen = state.Client;
    const TClientDef& current = *exam.fClientDef;
    // The style tested is the one the examination has now, not state.Style. A definition is
    // identified by its file name without regard to case, so choosing the current type again asks
    // nothing.
    if (chosen == nullptr || exam.fStyle == osNone
        || chosen->fFileName.compare(current.fFileName, Qt::CaseInsensitive) == 0) {
        return std::nullopt;
    }
    if (chosen->fExaminerSheet == current.fExaminerSheet && chosen->fRolePlayerSheet == current.fRolePlayerSheet) {
        return std::nullopt;
    }
    const auto change = [](bool added) {
        // The chosen type's flag is enough, since this is called only where the two types differ:
        // an examiner sheet in the chosen type then means the current one has none, which gives "
        // Sheet added."
        return added ? QStringLiteral(" Sheet added.") : QStringLiteral(" Sheet removed.");
    };
    // The labels are the session's; the defaults stand in without one.
    const TExamSettings& terms = CurrentExamTerms();
    QString lines;
    if (chosen->fExaminerSheet != current.fExaminerSheet) {
        lines += QStringLiteral("\r\n") + terms.ExaminerLabel + change(chosen->fExaminerSheet);
    }
    if (chosen->fRolePlayerSheet != current.fRolePlayerSheet) {
        lines += QStringLiteral("\r\n") + terms.RolePlayerLabel + change(chosen->fRolePlayerSheet);
    }
    // The four texts go into one arg call, which fills the placeholders in a single pass, so a
    // description that itself contains "%1" is left as it is. The lines are joined on afterwards
    // and are not searched for placeholders.
    return QStringLiteral("Number of supported Sheets is different for selected %1 Type (%2) compared to original %3 "
                          "Type (%4):\r\n")
               .arg(terms.ExamLabel, chosen->fDescription, terms.ExamLabel, current.fDescription)
           + lines + QStringLiteral("\r\n\r\nDo you want to continue ?");
}

void StoreExamEditState(const TExamEditState& state, TOSCE& exam)
{
    // Text that is no number would become 0 here, the template's number, so ValidExamNumber must
    // have accepted it first.
    exam.fExamNo = state.Number.trimmed().toInt();
    exam.fName = state.Name;
    exam.fDescription = state.Description;
    exam.fRubric = state.Rubric;
    bool bankNumberOk = false;
    const int bankNumber = state.BNExamNo.trimmed().toInt(&bankNumberOk);
    // An unreadable bank number keeps the stored one, so emptying the box does not remove it.
    if (bankNumberOk) {
        exam.fBNExamNo = bankNumber;
    }
    exam.fStyle = state.Style;
    if (state.Sheet != nullptr) {
        exam.fSheetDef->Assign(*state.Sheet);
    }
    // With style osNone a chosen type is ignored and the examination keeps the client definition
    // it has.
    if (state.Client != nullptr && state.Style != osNone) {
        exam.fClientDef->Assign(*state.Client);
    }
    // Runs after both assignments because it works on the final pair; it also runs when neither
    // was replaced.
    CompleteClientAreas(*exam.fClientDef, *exam.fSheetDef);

    exam.fStatus = state.Status;
    exam.fQnNumbering = state.QnNumbering;
    exam.fItemNumbering = state.ItemNumbering;
    exam.fQnSeparator = state.QnSeparator;
    exam.fItemSeparator = state.ItemSeparator;

    exam.SetMaxScore(BoxNumberOr(state.MaxScore, 0));
    exam.fLowWeight = BoxNumberOr(state.LowWeight, 0);
    exam.fHighWeight = BoxNumberOr(state.HighWeight, 100);
    exam.fOSCEGradeScore = state.OSCEGradeScore;
    exam.fOSCEGradeText = state.OSCEGradeText;
    // Only the chosen method's settings are written; those of the other keep their stored values,
    // whatever the record holds for them.
    if (state.ResultOnScore) {
        exam.fPassMarkMethod = pmScore;
        exam.fPassMarkScore = static_cast<TPassMarkScore>(state.PassMarkScore);
        exam.fPassMarkValue = BoxNumberOr(state.PassMarkValue, 0);
    } else {
        exam.fPassMarkMethod = pmStations;
        exam.fPassMarkSingle = state.PassMarkSingle;
        exam.fPassMarkDouble = state.PassMarkDouble;
    }

    // An unfilled maximum is stored as NaN, not 0, so that loading shows an empty box again
    // instead of a score of 0.
    exam.fStnMaxScore = BoxNumberOr(state.StnMaxScore, std::numeric_limits<float>::quiet_NaN());
    exam.fStnBonusScore = BoxNumberOr(state.StnBonusScore, 0);
    exam.fStnWeightedScore = BoxNumberOr(state.StnWeighted, 0);
    exam.fStnPassMark = BoxNumberOr(state.StnPassMark, 0);
    exam.fStnPassMarkUsesGrade = state.UsesGrade;
    exam.fStnPredictedMark = BoxNumberOr(state.StnPredictedMark, 0);

    // The print options are views of one mode per scale, so they are set in this order.
    TOSCEScoreDetail& scores = exam.ScoreDetail();
    TOSCEBorderDetail& borders = exam.BorderDetail();
    borders.fHeaderBorder = state.HeaderBorder;
    scores.fBorderlineRating = state.BorderlineRating;
    scores.fStationText = state.StationText;
    scores.fStationScore = state.StationScore;
    scores.SetPrintStation(state.PrintStation);
    scores.SetPrintStationScore(state.PrintStationScore);
    scores.SetStationFirstOnly(state.StationFirstOnly);
    borders.fQuestionBorder = state.QuestionBorder;
    scores.fQnMaxScore = state.QnMaxScore;
    scores.fQnWeightedScore = state.QnWeightedScore;
    scores.fQnPassMark = state.QnPassMark;
    scores.fGradeText = state.GradeText;
    scores.fGradeScore = state.GradeScore;
    scores.SetPrintGrade(state.PrintGrade);
    scores.SetPrintGradeScore(state.PrintGradeScore);
    scores.SetGradeFirstOnly(state.GradeFirstOnly);
    borders.fResponseBorder = state.ResponseBorder;
    borders.fRespBorderLine = state.RespBorderLine;
    borders.fRespBorderWidth = state.RespBorderWidth;
    scores.fResponseText = state.ResponseText;
    scores.fResponseScore = state.ResponseScore;
    scores.SetPrintResponse(state.PrintResponse);
    scores.SetPrintRespScore(state.PrintRespScore);
    scores.SetRespFirstOnly(state.RespFirstOnly);
    scores.fImportanceText = state.ImportanceText;
    scores.fImportanceScore = state.ImportanceScore;
    scores.fImportanceDefault = state.ImportanceDefault;

    // Dates are cut to midnight, while the first and last time are stored with the date part they
    // carry.
    exam.fExamDate = QDateTime(state.FirstDate.date(), QTime(0, 0));
    exam.fLastDate = QDateTime(state.LastDate.date(), QTime(0, 0));
    exam.fFirstTime = state.FirstTime;
    exam.fLastTime = state.LastTime;
    exam.fStartQn = state.StartQn;
    exam.fExamDuration = state.ExamDuration;
    exam.fQuestionDuration = state.QuestionDuration;
    exam.fScanCandidates = state.ScanCandidates;
    exam.fGiveFeedback = state.GiveFeedback;
    exam.fChangeDate = QDateTime(QDate::currentDate(), QTime(0, 0));
}
