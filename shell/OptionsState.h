#pragma once

#include <array>

#include <QString>

#include "foundation/PictureSizePolicy.h"
#include "model/ExamSettings.h"
#include "model/Globals.h"
#include "shell/OptionMappings.h"

// The values of the options dialog as its controls hold them. The window moves them between its controls and this
// record; loading from and storing into the session work on the record alone.
struct TOptionsState
{
    // Folders
    QString ImportDir;
    QString ExportDir;
    // Security
    bool Logon = true;
    bool AuditEnabled = true;
    bool ShowScanSummary = true;
    TCompressionControls Compression;
    // Exams
    bool ShowStyles = false;
    bool DeletedVisible = false;
    bool AutoExamMaxScore = false;
    bool EnhancedScoring = false;
    bool AllowGradeChange = false;
    int DesignerColor = 0;
    int ShadingPosition = 0;
    // Questions
    bool KeepTogether = false;
    bool StripSpaces = false;
    double QuestionIndent = 0;
    double ResponseIndent = 0;
    // Statistics
    bool PointMeasure = true;
    // Fonts: the working copies, in the order text, read area, station header, cover sheet.
    std::array<TStoredFont, 4> Fonts;
    // Names: exam, station, question, response, candidate, session, circuit, topic, pass mark, predicted mark.
    std::array<QString, 10> Names;
    // Header sheet: title, synopsis, skill, subject, personnel, time, equipment.
    std::array<QString, 7> HeaderLabels;
    // Cover sheet
    QString LogoFile;
    QString AdditionalText;
    // Examiners: the action lists as entries (-1: none chosen).
    bool ReadExaminerNo = true;
    bool MultipleExaminers = false;
    int ExaminerAction = -1;
    bool MultipleRolePlayers = false;
    int RolePlayerAction = -1;
    int ExaminerRolePlayerAction = -1;
    // General
    bool LegacyDesigner = true;
};

// Loads the record from the session. No groups loads everything; otherwise only the pages of the groups given
// (the application pages only with everything).
void LoadOptionsState(const TGlobals& session, TExamTemplateOptions groups, TOptionsState& state);
// Copies every value into the session (nothing is saved).
void StoreOptionsState(const TOptionsState& state, TGlobals& session);
// "Defaults": the group's page reloaded from the examination template; the session and the other pages keep their
// values.
void LoadTemplateDefaults(TGlobals& session, TExamTemplateOption group, TOptionsState& state);

// What StoreOptionsState changes in the session, taken before and put back when the dialog's OK fails, so that a
// cancelled dialog leaves the session as it found it.
class TOptionsSnapshot
{
public:
    explicit TOptionsSnapshot(const TGlobals& session);
    void Restore(TGlobals& session) const;

private:
    TExamSettings FExamSettings;
    TSessionOptions FOptions;
    TPictureSizePolicy FPictureSize;
    QString FImportDir;
    QString FExportDir;
    bool FLogon = true;
    bool FDeletedVisible = false;
};

// Saves what OK copied into the session: every store, and the examination's settings when an examination's pages
// were shown. In template mode the caller keeps the template, and the current examination's store is not touched.
void SaveOptions(TGlobals& session, bool editTemplate, bool examShown);
