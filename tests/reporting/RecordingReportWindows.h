#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "model/MainWindowPort.h"
#include "reporting/ReportInteraction.h"

// The report windows for tests: the scoring-style dialog answers as told (and sets the axis when confirmed),
// progress windows record their captions and are counted while open.
class TRecordingReportWindows final : public IReportInteraction
{
public:
    bool SelectScoringStyle(TOSCE& osce, TScoreSelectionOptions options, TScoreSelection& selection) override;
    std::unique_ptr<IReportProgress> ShowProgress(const QString& text) override;
    void ViewLines(const QString& caption, const QStringList& lines) override;
    bool ShiftKeyHeld() const override;

    bool ConfirmScoring = false;
    TScoreAxis Axis = saRaw;
    QStringList Progress;
    int OpenProgress = 0;
};

// The main window for tests: its status texts, enabled states and candidate-column layouts, recorded.
class TRecordingMainWindow final : public IMainWindowPort
{
public:
    void SetStatus(const QString& text) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;

    void RefreshChildActions() override {}

    void CloseChildForms() override {}

    int CurrentExam() const override;
    void ShowCandidateColumns() override;

    bool Enabled = true;
    int ExamNo = 0;
    QList<bool> EnabledStates;
    QStringList Statuses;
    int ColumnLayouts = 0;
};
