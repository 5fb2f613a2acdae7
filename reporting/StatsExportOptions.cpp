/*
 * Loads and stores the export choices as Booleans in one section of a settings file. The keys are
 * captions built from the examination's labels, so Read and Write meet the same entries only when
 * given the same labels. A caption's place in its list is also the index of its choice in Objects
 * or Figures, which ties both lists to the enumerations.
 */
#include "reporting/StatsExportOptions.h"

#include "foundation/MemIniFile.h"
#include "model/ExamSettings.h"

namespace
{
    const QString StatsFieldNamesKey = QStringLiteral("Field Names");
} // namespace

QString TStatsExportOptions::Section()
{
    return QStringLiteral("Export Stats");
}

// With the station label "Station" the key is "Station Statistics". After a change of label the
// choice is looked up under a new key and reads as false until it is written again.
QStringList TStatsExportOptions::ObjectCaptions(const TExamSettings& labels)
{
    const QString statistics = QStringLiteral(" Statistics");
    return {labels.ExamLabel + statistics,
            labels.StationLabel + statistics,
            labels.QuestionLabel + statistics,
            labels.ItemLabel + statistics};
}

// A new figure needs its caption here at the place of its enumerator, since Read and Write index
// this list up to FigureCount.
QStringList TStatsExportOptions::FigureCaptions(const TExamSettings& labels)
{
    return {QStringLiteral("Number of ") + labels.CandLabel + QStringLiteral("s"),
            QStringLiteral("Number of ") + labels.CandLabel + QStringLiteral("s who Passed"),
            QStringLiteral("Mean Score"),
            QStringLiteral("Facility"),
            QStringLiteral("Standard Deviation"),
            QStringLiteral("Correlation Coefficient")};
}

void TStatsExportOptions::Read(const TMemIniFile& ini, const TExamSettings& labels)
{
    const QStringList objects = ObjectCaptions(labels);
    // A missing key sets the choice to false, so values held before the call do not survive it.
    for (int index = 0; index < ObjectCount; ++index) {
        Objects[static_cast<std::size_t>(index)] = ini.ReadBool(Section(), objects[index], false);
    }
    const QStringList figures = FigureCaptions(labels);
    for (int index = 0; index < FigureCount; ++index) {
        Figures[static_cast<std::size_t>(index)] = ini.ReadBool(Section(), figures[index], false);
    }
    FieldNames = ini.ReadBool(Section(), StatsFieldNamesKey, false);
}

void TStatsExportOptions::Write(TMemIniFile& ini, const TExamSettings& labels) const
{
    const QStringList objects = ObjectCaptions(labels);
    for (int index = 0; index < ObjectCount; ++index) {
        ini.WriteBool(Section(), objects[index], Objects[static_cast<std::size_t>(index)]);
    }
    const QStringList figures = FigureCaptions(labels);
    for (int index = 0; index < FigureCount; ++index) {
        ini.WriteBool(Section(), figures[index], Figures[static_cast<std::size_t>(index)]);
    }
    ini.WriteBool(Section(), StatsFieldNamesKey, FieldNames);
}
