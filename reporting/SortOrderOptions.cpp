/*
 * Lists the candidate details open to a report and keeps the choice among them, with sort order
 * and style, in one ini section. A detail's caption is also its ini key, so AllDetails and
 * OfferedDetails build captions through the same helpers. OfferedDetails narrows the list to the
 * columns in use and Read takes its choices for the captions it is given. Write goes through the
 * full list it receives, so that details not offered are stored too, as not shown.
 */
#include "reporting/SortOrderOptions.h"

#include <algorithm>

#include "foundation/MemIniFile.h"
#include "model/ClientDef.h"
#include "model/ExamSettings.h"
#include "model/ExtraFields.h"
#include "model/OSCE.h"
#include "model/UsedPersonColumns.h"

namespace
{
    // Since the caption is the ini key, a changed description leaves the choice stored under the
    // old one unread.
    QString DetailCaption(const TExtraField& field)
    {
        return field.fDescription.isEmpty() ? field.fName : field.fDescription;
    }

    // The captions of the fixed candidate columns, by column name.
    QList<QPair<QString, QString>> FixedColumns(const TExamSettings& settings)
    {
        // The first of each pair is matched against the used columns, the second is shown and
        // stored. The order here is the order in both lists of details. Captions made from a label
        // change with the settings, and their ini keys with them.
        return {
            {QStringLiteral("candname"), settings.CandLabel + QStringLiteral(" Name")},
            {QStringLiteral("centre"), QStringLiteral("Centre")},
            {QStringLiteral("examday"), QStringLiteral("Date")},
            {QStringLiteral("session"), settings.SessionLabel},
            {QStringLiteral("circuit"), settings.CircuitLabel},
        };
    }

    QString NumberCaption(const TExamSettings& settings)
    {
        return settings.CandLabel + QStringLiteral(" Number");
    }

    QString StartCaption(const TExamSettings& settings)
    {
        return QStringLiteral("Start ") + settings.StationLabel;
    }
} // namespace

QString TSortOrderOptions::Section()
{
    return QStringLiteral("Candidate Report Options");
}

QStringList TSortOrderOptions::AllDetails(const TOSCE& osce, const TExamSettings& settings)
{
    // The number leads both lists and is offered whether or not its column is in use.
    QStringList captions {NumberCaption(settings)};
    for (const auto& column : FixedColumns(settings)) {
        captions << column.second;
    }
    captions << StartCaption(settings);
    if (osce.fClientDef) {
        for (const auto& field : osce.fClientDef->ExtraFields()) {
            captions << DetailCaption(*field);
        }
    }
    return captions;
}

QStringList
TSortOrderOptions::OfferedDetails(const TOSCE& osce, const TExamSettings& settings, const QString& connection)
{
    QStringList captions {NumberCaption(settings)};
    // Null without a client definition; the extra fields are then left out here as in AllDetails.
    const TExtraFields* extraFields = osce.fClientDef ? &osce.fClientDef->ExtraFields() : nullptr;
    const TUsedPersonColumns used =
        TUsedPersonColumns::Read(connection, QStringLiteral("cands"), osce.fExamNo, extraFields);
    // An examination without candidates offers the number alone.
    if (!used.HasRows) {
        return captions;
    }
    for (const auto& column : FixedColumns(settings)) {
        if (used.Columns.contains(column.first)) {
            captions << column.second;
        }
    }
    if (used.Columns.contains(QStringLiteral("startstn"))) {
        captions << StartCaption(settings);
    }
    if (extraFields != nullptr) {
        for (const auto& field : *extraFields) {
            // Use is looked up by field name, while the list takes the caption.
            if (used.ExtraFields.contains(field->fName)) {
                captions << DetailCaption(*field);
            }
        }
    }
    return captions;
}

void TSortOrderOptions::Read(const TMemIniFile& ini, const QStringList& offered)
{
    const int order = ini.ReadInteger(Section(), QStringLiteral("Sort Order"), cstNumber);
    // The number is checked before the cast, so a damaged or foreign value becomes cstNumber
    // rather than an enum value that nothing handles.
    SortOrder = order >= cstNone && order <= cstRank ? static_cast<TCandSortType>(order) : cstNumber;
    const int style = ini.ReadInteger(Section(), QStringLiteral("ReportStyle"), rsScore);
    // A negative number, or one equal to ReportStyleCount or above, falls back to rsScore.
    Style = style >= 0 && style < ReportStyleCount ? static_cast<TReportStyle>(style) : rsScore;
    Details.clear();
    for (const QString& caption : offered) {
        // Details follow the order of the offered captions, and one without a stored choice starts
        // as not shown.
        Details.append({caption, ini.ReadBool(Section(), caption, false)});
    }
    StationStats = ini.ReadBool(Section(), QStringLiteral("Station Stats"), false);
    // Unlike the other switches, this one is on when the file has no entry for it.
    ShadedInteractive = ini.ReadBool(Section(), QStringLiteral("Shaded Interactive"), true);
}

void TSortOrderOptions::Write(TMemIniFile& ini, const QStringList& allDetails) const
{
    // Order and style are stored as numbers, so renumbering either enum would change what existing
    // files mean.
    ini.WriteInteger(Section(), QStringLiteral("Sort Order"), SortOrder);
    ini.WriteInteger(Section(), QStringLiteral("ReportStyle"), Style);
    for (const QString& caption : allDetails) {
        const auto detail = std::find_if(
            Details.cbegin(), Details.cend(), [&caption](const TCandidateDetail& d) { return d.Caption == caption; });
        // A caption missing from Details is written as false, replacing a true stored earlier.
        ini.WriteBool(Section(), caption, detail != Details.cend() && detail->Shown);
    }
    // Station statistics are stored as on only with the score style: chosen under another style,
    // they read back as off, though the member itself keeps its value here.
    ini.WriteBool(Section(), QStringLiteral("Station Stats"), StationStats && Style == rsScore);
    ini.WriteBool(Section(), QStringLiteral("Shaded Interactive"), ShadedInteractive);
}
