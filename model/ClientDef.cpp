/*
 * Adds the examination style, the header and feedback options and the person-sheet flags to what a
 * sheet definition loads, compares, copies and saves. Loading, copying and saving run the base
 * version first and then handle the client's own values, since the flags are worked out from the
 * areas the base class holds. The style is kept twice, as a number for the database and as a code
 * for the definition file, and both loaders set the two together.
 */
#include "model/ClientDef.h"

#include "foundation/Exceptions.h"
#include "foundation/MemIniFile.h"
#include "data/twDataset.h"
#include "model/ModelNames.h"

TClientDef::TClientDef(const QString& connectionName, const QString& questionLabel)
    : TSheetDef(dfClient, connectionName, questionLabel)
{}

void TClientDef::Assign(const TSheetDef& other)
{
    const auto* client = dynamic_cast<const TClientDef*>(&other);
    // Tested before the base copy, so a sheet of another type leaves this definition wholly
    // unchanged instead of half copied.
    if (client == nullptr || client == this) {
        return;
    }
    TSheetDef::Assign(other);
    fStyle = client->fStyle;
    fExamStyle = client->fExamStyle;
    fStationHeader = client->fStationHeader;
    fExamHeader = client->fExamHeader;
    fFeedbackReport = client->fFeedbackReport;
    fEnhancedScoring = client->fEnhancedScoring;
    // The flags are worked out again from this definition's own areas, not copied from the source.
    UpdatePersonSheets();
}

bool TClientDef::Compare(const TSheetDef& other) const
{
    // The two person-sheet flags are left out of the comparison because they are derived from the
    // areas.
    const auto* client = dynamic_cast<const TClientDef*>(&other);
    return client != nullptr && TSheetDef::Compare(other) && fStyle == client->fStyle
           && fExamStyle == client->fExamStyle && fStationHeader == client->fStationHeader
           && fExamHeader == client->fExamHeader && fFeedbackReport == client->fFeedbackReport
           && fEnhancedScoring == client->fEnhancedScoring;
}

void TClientDef::LoadFromDatabase(TtwDataset* dataset, TSheetLoadOptions options)
{
    TSheetDef::LoadFromDatabase(dataset, options);
    if (!options.Contains(sloFields) || dataset == nullptr) {
        return;
    }
    const int style = dataset->FieldByName(QStringLiteral("style")).AsInteger();
    fExamStyle = static_cast<TOSCEStyle>(style);
    // A style the program does not know keeps its number, which matches no style code.
    fStyle = style >= 0 && style <= osWritten ? OSCEStyleShortNames[static_cast<std::size_t>(style)]
                                              : QString::number(style);
    fStationHeader = dataset->FieldByName(QStringLiteral("stationheader")).AsBoolean();
    fExamHeader = dataset->FieldByName(QStringLiteral("examheader")).AsBoolean();
    fFeedbackReport = dataset->FieldByName(QStringLiteral("feedbackreport")).AsBoolean();
    fEnhancedScoring = dataset->FieldByName(QStringLiteral("enhancedscoring")).AsBoolean();
    UpdatePersonSheets();
}

void TClientDef::LoadHeader(const QString& fileName)
{
    TSheetDef::LoadHeader(fileName);
    const TMemIniFile ini(fileName);
    fStyle = ini.ReadString(QStringLiteral("Definition"), QStringLiteral("Type"), QStringLiteral("OSCE"));
    const QString code = fStyle.trimmed();
    // A code that matches no known style leaves this default standing, while fStyle keeps the text
    // as read. The match is exact in case; only surrounding blanks are ignored.
    fExamStyle = osOSCE;
    for (int style = osNone; style <= osWritten; ++style) {
        if (OSCEStyleShortNames[static_cast<std::size_t>(style)] == code) {
            fExamStyle = static_cast<TOSCEStyle>(style);
            break;
        }
    }
    const QString printing = QStringLiteral("Printing");
    fStationHeader = ini.ReadBool(printing, QStringLiteral("StationHeader"), true);
    fExamHeader = ini.ReadBool(printing, QStringLiteral("ExamHeader"), true);
    fFeedbackReport = ini.ReadBool(printing, QStringLiteral("FeedbackReport"), false);
    fEnhancedScoring = ini.ReadBool(printing, QStringLiteral("EnhancedScoring"), false);
}

void TClientDef::LoadFromFile(const QString& fileName)
{
    TSheetDef::LoadFromFile(fileName);
    // The flags depend on the areas, so they can be worked out only after the base load has
    // returned.
    UpdatePersonSheets();
}

void TClientDef::SaveParts(TtwDataset& dataset, TSheetSaveOptions options)
{
    // The options passed in do not limit the base parts; they decide only whether the client
    // columns below are written.
    TSheetDef::SaveParts(dataset, {ssoFields, ssoPages, ssoAreas, ssoExtraFields, ssoCustomReports});
    if (!options.Contains(ssoFields)) {
        return;
    }
    // Edit works on the current row, so the saved row is looked up by its ID first; otherwise the
    // values could land in another definition's row.
    if (!dataset.Locate(QStringLiteral("id"), fSheetID)) {
        throw EDatabaseError(QStringLiteral("The saved definition \"%1\" cannot be found again.").arg(fFileName));
    }
    dataset.Edit();
    dataset.FieldByName(QStringLiteral("filetype")).SetAsInteger(dfClient);
    // Only the number is written; LoadFromDatabase derives fStyle from it, so a change to fStyle
    // alone does not reach the database.
    dataset.FieldByName(QStringLiteral("style")).SetAsInteger(fExamStyle);
    dataset.FieldByName(QStringLiteral("stationheader")).SetAsBoolean(fStationHeader);
    dataset.FieldByName(QStringLiteral("examheader")).SetAsBoolean(fExamHeader);
    dataset.FieldByName(QStringLiteral("feedbackreport")).SetAsBoolean(fFeedbackReport);
    dataset.FieldByName(QStringLiteral("enhancedscoring")).SetAsBoolean(fEnhancedScoring);
    dataset.Post();
}

bool TClientDef::SupportsScoring(TPersonType person) const
{
    switch (person) {
    case ptExaminer:
        return fExaminerSheet;
    case ptRolePlayer:
        return fRolePlayerSheet;
    case ptCandidate:
        // With one examiner area and no role-player area, the examiner is scored and the candidate
        // is not. With both kinds, the examiner and the role player are scored. The answer is only
        // as current as the last UpdatePersonSheets.
        return !fExaminerSheet && !fRolePlayerSheet;
    default:
        return false;
    }
}

void TClientDef::UpdatePersonSheets()
{
    // The loop can only turn the flags on, so without this reset a flag would outlive the removal
    // of its last area. An empty area list leaves both false.
    fExaminerSheet = false;
    fRolePlayerSheet = false;
    for (const auto& area : fSheetAreas) {
        fExaminerSheet = fExaminerSheet || area->fPerson == ptExaminer;
        fRolePlayerSheet = fRolePlayerSheet || area->fPerson == ptRolePlayer;
    }
}
