#pragma once

#include <QString>

#include "model/SheetDef.h"

// A client definition: a sheet definition that also describes an examination style of one client (a row of
// sheets with file type 2): the style code, which person sheets the style has, and its header and feedback options.
class TClientDef final : public TSheetDef
{
public:
    explicit TClientDef(const QString& connectionName = QString(), const QString& questionLabel = QString());

    // Nothing unless the other is a client definition.
    void Assign(const TSheetDef& other) override;
    // False unless the other is a client definition.
    bool Compare(const TSheetDef& other) const override;
    void LoadFromDatabase(TtwDataset* dataset, TSheetLoadOptions options) override;
    // The sheet definition's header, then the client's style and printing options.
    void LoadHeader(const QString& fileName) override;
    void LoadFromFile(const QString& fileName) override;

    // True when the client's sheets score that person: the examiner with an examiner sheet, the role player with a
    // role-player sheet, the candidate when there is neither.
    bool SupportsScoring(TPersonType person) const;
    // Works ExaminerSheet and RolePlayerSheet out from the areas.
    void UpdatePersonSheets();

    TOSCEStyle fExamStyle = osNone;
    // The style code ("MEQ", "OSCE", ...) the client lists are keyed by.
    QString fStyle;
    bool fStationHeader = false;
    bool fExamHeader = false;
    bool fFeedbackReport = false;
    bool fEnhancedScoring = false;
    // Some area is on the examiner's, the role player's sheet.
    bool fExaminerSheet = false;
    bool fRolePlayerSheet = false;

protected:
    // Always every part, then the client columns when the row is saved.
    void SaveParts(TtwDataset& dataset, TSheetSaveOptions options) override;
};
