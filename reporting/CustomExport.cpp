/*
 * Writes scores as comma-separated lines, one per marked response, for the single layout that
 * LayoutName() gives. WriteFile walks the attended candidates, their stations, the kinds of
 * person, each examiner's entry and then its questions and responses, gathering all text in one
 * list. The heading joins that list only when the first response turns up, so a run without
 * responses adds no heading. The finished list goes to SaveLines in one call, and the success
 * message depends on what that returns.
 */
#include "reporting/CustomExport.h"

#include <cmath>

#include "model/ExtraField.h"
#include "model/Globals.h"
#include "model/ModelPrompt.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/RichTextTools.h"
#include "reporting/ExportColumnTable.h"
#include "reporting/ReportCandList.h"
#include "reporting/StationScores.h"

namespace
{
    // The response's text is cut to this many characters.
    constexpr int ResponseTextLength = 50;
    // A short header name keeps this many characters of a label.
    constexpr int ShortLength = 8;
} // namespace

QString TCustomExport::CustomName() const
{
    return fCustomName;
}

void TCustomExport::SetCustomName(const QString& value)
{
    fCustomName = value;
}

QString TCustomExport::LayoutName()
{
    return QStringLiteral("TELVARO");
}

QString TCustomExport::Header(const TReportCand& first) const
{
    const TExamSettings& labels = fSession.ExamSettings();
    const TExtraFields& extras = first.fCand->fExtraFields;
    const QString extra = extras.Count() > 0 ? extras.Items(0)->fDescription : QString();
    QStringList names;
    // Short names cut each label to 8 characters and drop the endings such as " No.", so
    // "Candidate" becomes "Candidat". Both lists must keep eight names, one for each value
    // WriteFile puts on a line.
    if (fShortNames) {
        names = {labels.StationLabel.left(ShortLength),
                 QStringLiteral("Date"),
                 labels.ExamLabel.left(ShortLength),
                 labels.CandLabel.left(ShortLength),
                 extra.left(ShortLength),
                 labels.ExaminerLabel.left(ShortLength),
                 labels.QuestionLabel.left(ShortLength),
                 labels.ItemLabel.left(ShortLength)};
    } else {
        names = {labels.StationLabel,
                 QStringLiteral("Date"),
                 labels.ExamLabel,
                 labels.CandLabel + QStringLiteral(" No."),
                 extra,
                 labels.ExaminerLabel + QStringLiteral(" No."),
                 labels.QuestionLabel + QStringLiteral(" Text"),
                 labels.ItemLabel + QStringLiteral("/Score")};
    }
    QStringList quoted;
    for (const QString& name : names) {
        quoted << TExportColumnTable::QuotedText(name);
    }
    return quoted.join(u',');
}

bool TCustomExport::WriteFile(int station)
{
    // The comparison is exact, case included, and comes before any work, so another name leaves no
    // file and no message.
    if (fCustomName != LayoutName()) {
        return false;
    }
    QStringList lines;
    for (const TReportCand* candidate : fCandList->Items()) {
        if (!candidate->fAttended) {
            continue;
        }
        const TCandidate& cand = *candidate->fCand;
        for (int index = 0; index < static_cast<int>(fStationList.size()); ++index) {
            // The same index picks the candidate's scores and the station's definition, so the two
            // lists must stay in step.
            const TStationScores* copy = candidate->StationScores(index);
            if (copy == nullptr || !Included(index, station)) {
                continue;
            }
            const TStationScores& definition = *fStationList[static_cast<std::size_t>(index)];
            const QString title = definition.fStation ? definition.fStation->Header().fTitle : QString();
            for (const TPersonType person : {ptCandidate, ptExaminer, ptRolePlayer, ptTotal, ptAll}) {
                const auto& entries = copy->fExaminerScores[static_cast<std::size_t>(person)];
                // Entry 0 holds the combined scores, which the essentials report reads; starting
                // at 1 leaves only the single examiners' entries, and a list with just entry 0
                // gives no line.
                for (std::size_t c = 1; c < entries.size(); ++c) {
                    const TExaminerScores& entry = *entries[c];
                    const QString examinerNo = ExaminerNumber(entry.fExaminerRef);
                    for (std::size_t k = 0; k < entry.QuestionCount(); ++k) {
                        const TQuestionScores question = entry.Question(k);
                        for (std::size_t r = 0; r < question.ResponseCount(); ++r) {
                            const TResponseScores response = question.Response(r);
                            // The empty list marks the first response of the run. With field names
                            // off an empty string takes the heading's place, so the data begin at
                            // the second entry either way and this test succeeds only once.
                            if (lines.isEmpty()) {
                                lines << (fFieldNames ? Header(*candidate) : QString());
                            }
                            const QString text = GetTextLine(response.Def().Description, ResponseTextLength);
                            QStringList values;
                            for (const QString& value :
                                 {title, cand.fDate, fOSCE->fName, cand.fCandNo, cand.fCandName, examinerNo, text}) {
                                values << TExportColumnTable::QuotedText(value);
                            }
                            // The fraction is cut off, not rounded: 3.9 gives 3 and -2.7 gives -2.
                            // A NaN score survives trunc and must be caught before the cast, so it
                            // is written as 0. The number is the only value on the line without
                            // quotes.
                            const double score = std::trunc(static_cast<double>(response.Score()));
                            values << QString::number(std::isnan(score) ? 0 : static_cast<qint64>(score));
                            lines << values.join(u',');
                        }
                    }
                }
            }
        }
    }
    if (SaveLines(lines).isEmpty()) {
        return false;
    }
    TPromptMessage message;
    message.Kind = pkInformation;
    message.Text = QStringLiteral("Export File '") + fExportFileName + QStringLiteral("' created");
    ModelPrompt().Show(message);
    return true;
}
