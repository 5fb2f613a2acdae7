#pragma once

#include "reporting/ReportInteraction.h"

class QWidget;

// The windows a report shows besides its pages: the scoring-style dialog, a progress window without Cancel and the
// text viewer. The start-up installs one with SetReportInteraction.
class TReportWindows final : public IReportInteraction
{
public:
    // Dialogs open over the parent (none: the active window).
    explicit TReportWindows(QWidget* parent = nullptr);

    bool SelectScoringStyle(TOSCE& osce, TScoreSelectionOptions options, TScoreSelection& selection) override;
    std::unique_ptr<IReportProgress> ShowProgress(const QString& text) override;
    void ViewLines(const QString& caption, const QStringList& lines) override;
    bool ShiftKeyHeld() const override;

private:
    QWidget* Parent() const;

    QWidget* FParent = nullptr;
};
