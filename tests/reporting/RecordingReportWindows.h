#pragma once

#include <memory>

#include <QString>
#include <QStringList>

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
