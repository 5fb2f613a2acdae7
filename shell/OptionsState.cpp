/*
 * Carries option values between the session and the record that the dialog's controls are filled
 * from. A load fills the record whole or by settings group, a store writes all of it back, and
 * both go through the same member-pointer tables, so an array slot means the same setting in
 * either direction. The snapshot has to be taken before the store if it is to undo it, and saving
 * comes after the store because it works on what the session then holds. PictureSizePolicy lives
 * outside the session, so load, store and snapshot each handle it separately.
 */
#include "shell/OptionsState.h"

#include <QScopeGuard>

namespace
{
    using TLabel = QString TExamSettings::*;

    // Slot order is that of TOptionsState::Names: slot 0 is the examination's label, slot 9 the
    // predicted mark's. Load and store would still agree after a reorder here, but whoever reads
    // the record by slot would get another label.
    constexpr std::array<TLabel, 10> NameLabels {&TExamSettings::ExamLabel,
                                                 &TExamSettings::StationLabel,
                                                 &TExamSettings::QuestionLabel,
                                                 &TExamSettings::ItemLabel,
                                                 &TExamSettings::CandLabel,
                                                 &TExamSettings::SessionLabel,
                                                 &TExamSettings::CircuitLabel,
                                                 &TExamSettings::TopicsLabel,
                                                 &TExamSettings::PassMarkLabel,
                                                 &TExamSettings::PredictedLabel};

    // The size has to match both the entries listed and the record's array. A larger size without
    // a new entry leaves a null member pointer, and a table longer than the record's array makes
    // at() throw in the loops below.
    constexpr std::array<TLabel, 7> HeaderLabels {&TExamSettings::TitleLabel,
                                                  &TExamSettings::SynopsisLabel,
                                                  &TExamSettings::SkillLabel,
                                                  &TExamSettings::SubjectLabel,
                                                  &TExamSettings::PersonnelLabel,
                                                  &TExamSettings::TimeLabel,
                                                  &TExamSettings::EquipmentLabel};

    constexpr std::array<TStoredFont TExamSettings::*, 4> Fonts {&TExamSettings::Font,
                                                                 &TExamSettings::ReadAreaFont,
                                                                 &TExamSettings::HeaderFont,
                                                                 &TExamSettings::CoverFont};

    // Reads what belongs to the program rather than to an examination. Some values come through
    // the session's own accessors and the rest from its options structure; StoreApplication has to
    // mirror each line, or a value would be shown and then lost on OK.
    void LoadApplication(const TGlobals& session, TOptionsState& state)
    {
        const TSessionOptions& options = session.Options();
        state.ImportDir = session.ImportDir();
        state.ExportDir = session.ExportDir();
        state.Logon = session.Logon();
        state.AuditEnabled = options.AuditEnabled;
        state.ShowScanSummary = options.ShowScanSummary;
        state.Compression = CompressionControls(PictureSizePolicy);
        state.ShowStyles = options.ShowStyles;
        state.DeletedVisible = session.DeletedVisible();
        state.AutoExamMaxScore = options.AutoExamMaxScore;
        state.EnhancedScoring = options.EnhancedScoring;
        state.AllowGradeChange = options.AllowGradeChange;
        state.DesignerColor = options.DesignerColor;
        // The record holds a position where the session holds a colour; StoreApplication converts
        // back with ShadingColour.
        state.ShadingPosition = ShadingPosition(options.ShadingColor);
        state.PointMeasure = options.PointMeasure;
    }

    void StoreApplication(const TOptionsState& state, TGlobals& session)
    {
        TSessionOptions& options = session.Options();
        session.SetImportDir(state.ImportDir);
        session.SetExportDir(state.ExportDir);
        session.SetLogon(state.Logon);
        options.AuditEnabled = state.AuditEnabled;
        options.ShowScanSummary = state.ShowScanSummary;
        PictureSizePolicy = CompressionPolicy(state.Compression);
        options.ShowStyles = state.ShowStyles;
        session.SetDeletedVisible(state.DeletedVisible);
        options.AutoExamMaxScore = state.AutoExamMaxScore;
        options.EnhancedScoring = state.EnhancedScoring;
        options.AllowGradeChange = state.AllowGradeChange;
        options.DesignerColor = state.DesignerColor;
        options.ShadingColor = ShadingColour(state.ShadingPosition);
        options.PointMeasure = state.PointMeasure;
    }
} // namespace

void LoadOptionsState(const TGlobals& session, TExamTemplateOptions groups, TOptionsState& state)
{
    // An empty set stands for everything, so a caller that wants a single page must name its
    // group.
    const bool all = groups.IsEmpty();
    const auto wanted = [all, groups](TExamTemplateOption group) { return all || groups.Contains(group); };
    const TExamSettings& exam = session.ExamSettings();
    // The application values have no group of their own. Reloading one examination page therefore
    // leaves whatever the user has already changed on the application pages.
    if (all) {
        LoadApplication(session, state);
    }
    if (wanted(etoQuestions)) {
        state.KeepTogether = exam.KeepTogether;
        state.StripSpaces = exam.StripSpaces;
        state.QuestionIndent = exam.QuestionIndent;
        state.ResponseIndent = exam.ResponseIndent;
    }
    if (wanted(etoFonts)) {
        for (std::size_t index = 0; index < Fonts.size(); ++index) {
            state.Fonts.at(index) = exam.*Fonts.at(index);
        }
    }
    if (wanted(etoNames)) {
        for (std::size_t index = 0; index < NameLabels.size(); ++index) {
            state.Names.at(index) = exam.*NameLabels.at(index);
        }
    }
    if (wanted(etoHeader)) {
        for (std::size_t index = 0; index < HeaderLabels.size(); ++index) {
            state.HeaderLabels.at(index) = exam.*HeaderLabels.at(index);
        }
    }
    if (wanted(etoCover)) {
        state.LogoFile = exam.LogoFile;
        state.AdditionalText = exam.AdditionalText;
    }
    if (wanted(etoExaminers)) {
        state.ReadExaminerNo = exam.ReadExaminerNo;
        state.MultipleExaminers = exam.MultipleExaminers;
        // Actions are held as list indexes, where -1 means no entry is chosen.
        // MultipleActionOfIndex turns them back when storing.
        state.ExaminerAction = MultipleActionIndex(exam.ExaminerAction);
        state.MultipleRolePlayers = exam.MultipleRolePlayers;
        state.RolePlayerAction = MultipleActionIndex(exam.RolePlayerAction);
        state.ExaminerRolePlayerAction = MultipleActionIndex(exam.ExaminerRolePlayerAction);
    }
    if (wanted(etoGeneral)) {
        state.LegacyDesigner = exam.LegacyDesigner;
    }
}

// There is no group filter here, so the record must have been loaded in full at least once.
// Storing a record filled for the fonts group alone would overwrite the session's labels with
// empty strings and its other settings with the record's initial values.
void StoreOptionsState(const TOptionsState& state, TGlobals& session)
{
    StoreApplication(state, session);
    TExamSettings& exam = session.ExamSettings();
    exam.KeepTogether = state.KeepTogether;
    exam.StripSpaces = state.StripSpaces;
    // The record keeps indents as double and the cast narrows them to float, so 0.1 comes back
    // from the session as about 0.100000001. Compare indents with a tolerance, not for equality.
    exam.QuestionIndent = static_cast<float>(state.QuestionIndent);
    exam.ResponseIndent = static_cast<float>(state.ResponseIndent);
    for (std::size_t index = 0; index < Fonts.size(); ++index) {
        exam.*Fonts.at(index) = state.Fonts.at(index);
    }
    for (std::size_t index = 0; index < NameLabels.size(); ++index) {
        exam.*NameLabels.at(index) = state.Names.at(index);
    }
    for (std::size_t index = 0; index < HeaderLabels.size(); ++index) {
        exam.*HeaderLabels.at(index) = state.HeaderLabels.at(index);
    }
    exam.LogoFile = state.LogoFile;
    exam.AdditionalText = state.AdditionalText;
    exam.ReadExaminerNo = state.ReadExaminerNo;
    exam.MultipleExaminers = state.MultipleExaminers;
    exam.ExaminerAction = MultipleActionOfIndex(state.ExaminerAction);
    exam.MultipleRolePlayers = state.MultipleRolePlayers;
    exam.RolePlayerAction = MultipleActionOfIndex(state.RolePlayerAction);
    exam.ExaminerRolePlayerAction = MultipleActionOfIndex(state.ExaminerRolePlayerAction);
    exam.LegacyDesigner = state.LegacyDesigner;
}

void LoadTemplateDefaults(TGlobals& session, TExamTemplateOption group, TOptionsState& state)
{
    // The template's values reach the session only to be read here: until OK the session keeps its own.
    const TExamSettings kept = session.ExamSettings();
    // Runs on every way out, including an exception from the two calls below. The copy is declared
    // before the guard and so is still alive when the guard puts it back.
    const auto restore = qScopeGuard([&session, &kept] { session.ExamSettings() = kept; });
    session.GetExamGlobals(session.CurrentExam(), {group}, false);
    // Naming the group keeps this from being a full load, so only that page's fields in the record
    // change.
    LoadOptionsState(session, {group}, state);
}

// Takes copies, not references, so later changes to the session do not reach the snapshot. A new
// application value stored outside the options structure needs its own member here and a line in
// Restore.
TOptionsSnapshot::TOptionsSnapshot(const TGlobals& session)
    : FExamSettings(session.ExamSettings())
    , FOptions(session.Options())
    , FPictureSize(PictureSizePolicy)
    , FImportDir(session.ImportDir())
    , FExportDir(session.ExportDir())
    , FLogon(session.Logon())
    , FDeletedVisible(session.DeletedVisible())
{}

// Puts whole structures back, so a change made to the session's settings or options by anything
// else since the snapshot is lost too. The snapshot itself stays unchanged.
void TOptionsSnapshot::Restore(TGlobals& session) const
{
    session.ExamSettings() = FExamSettings;
    session.Options() = FOptions;
    PictureSizePolicy = FPictureSize;
    session.SetImportDir(FImportDir);
    session.SetExportDir(FExportDir);
    session.SetLogon(FLogon);
    session.SetDeletedVisible(FDeletedVisible);
}

void SaveOptions(TGlobals& session, bool editTemplate, bool examShown)
{
    // The session holds the template's settings in template mode, and its stores would write them into the
    // current examination's root, which has moved away from it.
    if (editTemplate) {
        return;
    }
    // Runs whether or not an examination is shown, since the application pages can be changed
    // without one.
    session.SetGlobals(true);
    // The session writes the examination's settings only when its store has moved away from the current
    // examination, which it never has while the dialog shows that examination.
    if (examShown && session.CurrentExam() != 0) {
        session.SetExamGlobals(session.CurrentExam());
    }
}
