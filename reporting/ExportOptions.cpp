/*
 * Decides which column captions the export and report dialog can offer and moves the choices made
 * there to and from an ini store. Captions builds the list for AllColumns and OfferedColumns
 * alike; the two differ in whether facts about the examination's data narrow it. Read is given the
 * offered captions and Write the full list, so a column not offered this time is stored as false.
 * The captions serve as ini keys, so a changed label leads to a different key. Section chooses
 * where they are kept, so reading back what was written takes a mode with the same section.
 */
#include "reporting/ExportOptions.h"

#include <algorithm>
#include <exception>

#include "foundation/MemIniFile.h"
#include "foundation/Plurals.h"
#include "model/ClientDef.h"
#include "model/ExamSettings.h"
#include "model/ExtraFields.h"
#include "model/OSCE.h"
#include "model/UsedPersonColumns.h"

namespace
{
    // What the offered columns depend on; none of it known means every column the mode can have.
    struct TColumnFacts
    {
        bool Responses = false;
        // The columns any candidate or examiner uses.
        TUsedPersonColumns Used;
    };

    // A null facts switches off the tests that depend on data, settings of a field or grade texts,
    // but not those on the mode. The result then contains every caption that the same call with
    // facts would give, in the same order.
    QStringList
    Captions(const TExportMode& mode, const TOSCE& osce, const TExamSettings& labels, const TColumnFacts* facts)
    {
        QStringList captions;
        // The examiners' score mode has no column list, so it answers an empty one before any
        // label is used.
        if (mode.ExaminerScores()) {
            return captions;
        }
        const QString person = mode.Examiners ? labels.ExaminerLabel : labels.CandLabel;
        captions << person + QStringLiteral(" Number");
        // Without any person rows only the number column remains of the personal ones; score
        // columns further down depend on the responses instead.
        const bool records = facts == nullptr || facts->Used.HasRows;
        const auto used = [facts](const QString& column) {
            return facts == nullptr || facts->Used.Columns.contains(column);
        };
        if (records) {
            const QList<QPair<QString, QString>> fixed = {
                {QStringLiteral("candname"), person + QStringLiteral(" Name")},
                {QStringLiteral("centre"), QStringLiteral("Centre")},
                {QStringLiteral("examday"), QStringLiteral("Date")},
                {QStringLiteral("session"), labels.SessionLabel},
                {QStringLiteral("circuit"), labels.CircuitLabel},
            };
            for (const auto& column : fixed) {
                if (used(column.first)) {
                    captions << column.second;
                }
            }
            // Handled apart from the list above because the caption depends on the mode: examiners
            // have a station, candidates a start station.
            if (used(QStringLiteral("startstn"))) {
                captions << (mode.Examiners ? labels.StationLabel : QStringLiteral("Start ") + labels.StationLabel);
            }
            if (osce.fClientDef) {
                const TExtraFields& fields = osce.fClientDef->ExtraFields();
                for (int index = 0; index < fields.Count(); ++index) {
                    const TExtraField& field = *fields.Items(index);
                    // The mode decides which of the field's two marks counts. With facts known,
                    // the field needs both that mark and a use in the data; the sheet's fields
                    // below need only their export mark.
                    const bool marked = mode.Exporting ? field.fExport : field.fReport;
                    if (facts == nullptr || (marked && facts->Used.ExtraFields.contains(field.fName))) {
                        captions << field.fDescription;
                    }
                }
            }
            if (mode.Exporting && osce.fSheetDef) {
                const TExtraFields& fields = osce.fSheetDef->ExtraFields();
                for (int index = 0; index < fields.Count(); ++index) {
                    if (facts == nullptr || fields.Items(index)->fExport) {
                        captions << fields.Items(index)->fDescription;
                    }
                }
            }
            // Offered for candidates' exports only, and with facts known only when the sheet
            // definition gives the examiner number a length above 0.
            if (mode.Exporting && !mode.Examiners
                && (facts == nullptr || (osce.fSheetDef && osce.fSheetDef->fExaminerNoLength > 0))) {
                captions << labels.ExaminerLabel + QStringLiteral(" Number");
            }
        }
        const bool responses = facts == nullptr || facts->Responses;
        const QString station = labels.StationLabel;
        const QString exam = labels.ExamLabel;
        if (responses && mode.Exporting) {
            captions << labels.ItemLabel + QStringLiteral(" Scores") << labels.ItemLabel + QStringLiteral(" Text")
                     << labels.QuestionLabel + QStringLiteral(" Scores")
                     << labels.QuestionLabel + u' ' + Pluralise(labels.TopicsLabel)
                     << labels.QuestionLabel + QStringLiteral(" Grades") << station + QStringLiteral(" Scores")
                     << QStringLiteral("Individual ") + station + QStringLiteral(" Grades")
                     << QStringLiteral("Overall ") + station + QStringLiteral(" Grades");
            // The count of correct and incorrect items depends on the examination's style, the
            // count of passed and failed stations does not.
            if (facts == nullptr || osce.fStyle == osExtended) {
                captions << QStringLiteral("Count of Correct and Incorrect ") + labels.ItemLabel + u's';
            }
            captions << QStringLiteral("Count of Passed and Failed ") + station + u's';
        }
        if (responses && mode.Results) {
            captions << exam + QStringLiteral(" Score") << exam + QStringLiteral(" Raw Score")
                     << exam + QStringLiteral(" Percentage Score");
            // With facts known, a grade column needs grade texts to be defined for the
            // examination.
            if (facts == nullptr || !osce.fOSCEGradeText.isEmpty()) {
                captions << exam + QStringLiteral(" Grade");
            }
            captions << QStringLiteral("Capped ") + exam + QStringLiteral(" Raw Score")
                     << QStringLiteral("Capped ") + exam + QStringLiteral(" Percentage Score");
        }
        return captions;
    }

    const QString FieldNamesKey = QStringLiteral("Field Names");
    const QString ShortNamesKey = QStringLiteral("Short Names");
    const QString RestStationsKey = QStringLiteral("Rest Stations");
    const QString SeparateFilesKey = QStringLiteral("Separate Files");
    const QString ScoresKey = QStringLiteral("Scores");
    const QString ExamStatsKey = QStringLiteral("Exam Stats");
    const QString AbsenteesKey = QStringLiteral("Absentees");
} // namespace

// Works on a copy, so the caller's mode is unchanged. The outcome can move the section: a
// candidates' results list without responses goes from "Candidate Results Options" to "Candidate
// Report Options", so the same form of the mode should be used for Read and Write.
TExportMode TExportMode::Effective(TExamRecords records) const
{
    TExportMode mode = *this;
    if (Examiners || !records.Contains(erResps)) {
        mode.Results = false;
    }
    return mode;
}

bool TExportMode::ExaminerScores() const
{
    return Exporting && Scores;
}

QString TExportMode::Section() const
{
    // The order sets the priority: an export uses the export section even for examiners, and
    // Results matters only for candidates' lists.
    if (Exporting) {
        return QStringLiteral("Export Options");
    }
    if (Examiners) {
        return QStringLiteral("Examiner Report Options");
    }
    return Results ? QStringLiteral("Candidate Results Options") : QStringLiteral("Candidate Report Options");
}

void WriteAndSaveOptions(TMemIniFile& ini, const std::function<void(TMemIniFile&)>& write)
{
    // The exception is held as a pointer while the store is saved. Rethrowing it this way keeps
    // its type, so the caller's catch clauses still match.
    std::exception_ptr failure;
    try {
        write(ini);
    } catch (...) {
        failure = std::current_exception();
    }
    ini.UpdateFile();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QStringList TExportOptions::AllColumns(const TExportMode& mode, const TOSCE& osce, const TExamSettings& labels)
{
    return Captions(mode, osce, labels, nullptr);
}

QStringList TExportOptions::OfferedColumns(const TExportMode& mode,
                                           const TOSCE& osce,
                                           const TExamSettings& labels,
                                           TExamRecords records,
                                           const QString& connection)
{
    TColumnFacts facts;
    facts.Responses = records.Contains(erResps);
    // The used columns are read only where Captions needs them. Without records of the right kind
    // Used stays as constructed, and in the examiners' score mode the list is empty in any case.
    if (records.Contains(mode.Examiners ? erExaminers : erCands) && !mode.ExaminerScores()) {
        facts.Used = TUsedPersonColumns::Read(connection,
                                              mode.Examiners ? QStringLiteral("examiners") : QStringLiteral("cands"),
                                              osce.fExamNo,
                                              osce.fClientDef ? &osce.fClientDef->ExtraFields() : nullptr);
    }
    return Captions(mode, osce, labels, &facts);
}

void TExportOptions::Read(const TMemIniFile& ini, const TExportMode& mode, const QStringList& offered)
{
    const QString section = mode.Section();
    // The list is rebuilt from the offered captions, so an earlier choice does not survive a
    // second Read. A caption without a stored key starts as not chosen.
    Columns.clear();
    for (const QString& caption : offered) {
        Columns.append({caption, ini.ReadBool(section, caption, false)});
    }
    // Switches that the mode does not have are not touched and keep the values they held before
    // the call.
    if (mode.Exporting) {
        RestStations = ini.ReadBool(section, RestStationsKey, false);
        FieldNames = ini.ReadBool(section, FieldNamesKey, false);
        ShortNames = ini.ReadBool(section, ShortNamesKey, false);
        SeparateFiles = ini.ReadBool(section, SeparateFilesKey, false);
        // Only 0 and 1 are valid; a stored 2 or -1 is read as 0.
        Scores = ini.ReadInteger(section, ScoresKey, 0) == 1 ? 1 : 0;
    }
    if (mode.Results) {
        // The one switch here that is on when nothing is stored, like the member's own default.
        ExamStats = ini.ReadBool(section, ExamStatsKey, true);
    }
    Absentees = ini.ReadBool(section, AbsenteesKey, false);
}

void TExportOptions::Write(TMemIniFile& ini, const TExportMode& mode, const QStringList& allColumns) const
{
    const QString section = mode.Section();
    for (const QString& caption : allColumns) {
        // Captions are matched without regard to case, so a difference in case alone does not lose
        // a choice.
        const auto column = std::find_if(Columns.cbegin(), Columns.cend(), [&caption](const TExportColumn& c) {
            return c.Caption.compare(caption, Qt::CaseInsensitive) == 0;
        });
        ini.WriteBool(section, caption, column != Columns.cend() && column->Chosen);
    }
    if (mode.Exporting) {
        ini.WriteBool(section, FieldNamesKey, FieldNames);
        // Short names count only together with the header line: with FieldNames off, false is
        // stored whatever ShortNames holds. Read does not apply this rule, it takes both keys as
        // they are.
        ini.WriteBool(section, ShortNamesKey, FieldNames && ShortNames);
        ini.WriteBool(section, RestStationsKey, RestStations);
        ini.WriteBool(section, SeparateFilesKey, SeparateFiles);
        ini.WriteInteger(section, ScoresKey, Scores);
    }
    if (mode.Results) {
        ini.WriteBool(section, ExamStatsKey, ExamStats);
    }
    // Without results absentees are stored as included, whatever the member says; only a mode with
    // results stores the actual choice.
    ini.WriteBool(section, AbsenteesKey, Absentees || !mode.Results);
}
