/*
 * Builds the header lines of a report from the scoring options, the axis and the examination's own
 * labels. The scoring line joins up to two parts, the axis name and the way examiners' scores are
 * combined, and either part may be empty.
 */
#include "reporting/ReportHeaderText.h"

#include "foundation/Plurals.h"
#include "model/ExamSettings.h"

namespace
{
    QString AxisName(TScoreAxis axis)
    {
        switch (axis) {
        case saRaw:
            return QStringLiteral("Raw Score");
        case saPercent:
            return QStringLiteral("Percentage Score");
        case saCapped:
            return QStringLiteral("Capped Score");
        case saCappedPercent:
            return QStringLiteral("Capped Percentage Score");
        case saCount:
            return QStringLiteral("Passed Count");
        // saNone has no name; it leaves the switch and gives the empty string, which the caller
        // takes as nothing to show.
        case saNone:
            break;
        }
        return {};
    }

    QString ExaminerActionText(TMultipleAction action, const QString& examinerLabel)
    {
        switch (action) {
        case maAdd:
            return QStringLiteral("Add ") + Pluralise(examinerLabel) + QStringLiteral("' Scores");
        case maMean:
            return QStringLiteral("Mean of ") + Pluralise(examinerLabel) + QStringLiteral("' Scores");
        case maHighest:
            return QStringLiteral("Highest ") + examinerLabel + QStringLiteral("'s Score");
        case maLowest:
            return QStringLiteral("Lowest ") + examinerLabel + QStringLiteral("'s Score");
        // Any other action gives an empty string, which ScoringHeaderLine tests before it adds the
        // separator.
        default:
            return {};
        }
    }
} // namespace

QString ScoringHeaderLine(TScoreSelectionOptions options, TScoreAxis axis, const TExamSettings& settings)
{
    QString line;
    if (options.Contains(ssoShowScoreHeader)) {
        line = AxisName(axis);
    }
    // The examiner part needs an axis as well as the option, since with saNone there is no score
    // to combine. With saRaw, maHighest and the label "Examiner", both options give "Raw Score -
    // Highest Examiner's Score"; without ssoShowScoreHeader the line is just "Highest Examiner's
    // Score".
    if (options.Contains(ssoShowExaminerHeader) && axis != saNone && settings.MultipleExaminers) {
        const QString action = ExaminerActionText(settings.ExaminerAction, settings.ExaminerLabel);
        // An action without a name (one examiner's marks only) adds no dangling separator to the axis.
        if (!line.isEmpty() && !action.isEmpty()) {
            line += QStringLiteral(" - ");
        }
        line += action;
    }
    return line;
}

QString TestStationsHeaderLine(const TExamSettings& settings)
{
    // Only the station label is made plural; the marker label goes in front of it as it stands.
    return settings.MarkerLabel + QLatin1Char(' ') + Pluralise(settings.StationLabel) + QStringLiteral(" Included");
}
