/*
 * Hides every field of the table, then shows those that the kind of list or the data calls for.
 * Titles and visibility are written to the table's own fields, while widths and alignment go back
 * only in the returned layout. The list of visible fields is gathered last, once the pass over the
 * rows has settled it.
 */
#include "shell/CandidateColumns.h"

#include <algorithm>
#include <vector>

#include <QScopeGuard>

#include "data/twDataset.h"
#include "model/Candidate.h"
#include "model/ExamSettings.h"
#include "model/ExtraFields.h"

namespace
{
    // An empty Label leaves the field's title as it is, and a Width of 0 puts no entry in the
    // layout's widths.
    struct TFixedColumn
    {
        const char* Field;
        QString Label;
        int Width;
        bool LeftAligned;
    };
} // namespace

TCandidateColumnLayout
ShowCandidateColumns(TtwDataset& table, bool examiners, const TExamSettings& terms, const TExtraFields* extraFields)
{
    TCandidateColumnLayout layout;
    if (!table.Active()) {
        return layout;
    }
    // Grids take the new columns when the controls come back.
    table.DisableControls();
    // The guard turns the controls on again on every way out, an exception included. It comes
    // after the check for a closed table, so each disable has its one enable.
    const auto enable = qScopeGuard([&table] { table.EnableControls(); });
    // Starting from hidden also clears what an earlier call showed for other rows.
    for (int i = 0; i < table.FieldCount(); ++i) {
        table.Fields(i).SetVisible(false);
    }
    const QString stationLabel = examiners ? terms.StationLabel : QStringLiteral("Start ") + terms.StationLabel;
    const TFixedColumn fixed[] = {
        {"examno", QString(), 0, true},
        {"printed", QStringLiteral("Printed"), 0, false},
        {"candref", QStringLiteral("Reference"), 0, true},
        {"candno", QStringLiteral("Number"), 10, true},
        {"candname", QStringLiteral("Name"), 30, false},
        {"centre", QStringLiteral("Centre"), 10, false},
        {"examday", QStringLiteral("Date"), 10, false},
        {"session", terms.SessionLabel, 10, false},
        {"circuit", terms.CircuitLabel, 10, false},
        {"startstn", stationLabel, 10, false},
    };
    for (const TFixedColumn& column : fixed) {
        TtwField* field = table.FindField(QString::fromLatin1(column.Field));
        if (field == nullptr) {
            continue;
        }
        if (!column.Label.isEmpty()) {
            field->SetDisplayLabel(column.Label);
        }
        if (column.Width > 0) {
            // The key is lower case whatever case the table uses; the two name lists keep the
            // field's own spelling.
            layout.Widths.insert(field->FieldName().toLower(), column.Width);
        }
        if (column.LeftAligned) {
            layout.LeftAligned << field->FieldName();
        }
    }
    const QString always[] = {QStringLiteral("candno")};
    const QString candidatesOnly[] = {QStringLiteral("printed"), QStringLiteral("candref")};
    for (const QString& name : always) {
        if (TtwField* field = table.FindField(name)) {
            field->SetVisible(true);
        }
    }
    for (const QString& name : candidatesOnly) {
        if (TtwField* field = table.FindField(name)) {
            field->SetVisible(!examiners);
        }
    }

    // The columns that show once a row uses them.
    std::vector<TtwField*> texts;
    // The start station is not among these, because it is tested as a number and not against the
    // "not used" text.
    for (const char* name : {"candname", "centre", "examday", "session", "circuit"}) {
        if (TtwField* field = table.FindField(QString::fromLatin1(name))) {
            texts.push_back(field);
        }
    }
    if (extraFields != nullptr) {
        for (int i = 0; i < extraFields->Count(); ++i) {
            const TExtraField& extra = *extraFields->Items(i);
            TtwField* field = table.FindField(extra.fName);
            if (field == nullptr) {
                continue;
            }
            // An extra field without a description is titled by its name. The first visibility
            // test reads the current row: RecNo 3 means row 2, and the lower bound keeps RecNo 0
            // on row 0. The pass below covers the other rows.
            field->SetDisplayLabel(extra.fDescription.isEmpty() ? extra.fName : extra.fDescription);
            // An empty list shows its extra fields, so that the user sees what can be filled.
            field->SetVisible(table.IsEmpty()
                              || table.ValueAt(std::max(table.RecNo() - 1, 0), field->Index()).toString()
                                     != CandidateNotUsed);
            texts.push_back(field);
        }
    }
    TtwField* startStation = table.FindField(QStringLiteral("startstn"));
    const int rows = table.RecordCount();
    for (int row = 0; row < rows; ++row) {
        for (TtwField* field : texts) {
            // A field already visible is not read again. Only the exact marker counts as unused,
            // so a blank value shows the column.
            if (!field->Visible() && table.ValueAt(row, field->Index()).toString() != CandidateNotUsed) {
                field->SetVisible(true);
            }
        }
        // A null or a text that is no number converts to 0 and leaves the column hidden.
        if (startStation != nullptr && !startStation->Visible()
            && table.ValueAt(row, startStation->Index()).toInt() > 0) {
            startStation->SetVisible(true);
        }
    }
    for (int i = 0; i < table.FieldCount(); ++i) {
        if (table.Fields(i).Visible()) {
            layout.Visible << table.Fields(i).FieldName();
        }
    }
    return layout;
}
