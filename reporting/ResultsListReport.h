#pragma once

#include <QList>
#include <QString>

#include "reporting/OSCEReport.h"

class TExtraField;
class TReportCand;

// One line per candidate (or examiner) on landscape pages with the detail columns chosen in the list options; the
// results list adds the examination totals and grade, optionally under the examination's mean and standard
// deviation on the first page.
class TResultsListReport final : public TOSCEReport
{
public:
    using TOSCEReport::TOSCEReport;

    // The results list (totals, scoring style, statistics) instead of the plain list.
    void SetResults(bool value);
    // The examiners instead of the candidates.
    void SetExaminers(bool value);

    // The settings section of the list's columns for the choice.
    static QString Section(bool results, bool examiners);

protected:
    bool GetShowScoreSetup() const override;
    void BeforePrint(TReportCanvas& canvas) override;
    void DoExecute() override;
    void Print(TReportCanvas& canvas) override;
    void GetScoreOptions(TScoreSelectionOptions& options) const override;
    void LoadFieldOptions(const QString& section, bool examiners) override;

private:
    // A chosen column: its heading, width and a candidate's cell.
    struct TColumn
    {
        QString Heading;
        double Width = 0;
        QString (*Value)(const TReportCand&, const QString&) = nullptr;
        // The extra field's name for an extra column.
        QString Field;
    };

    void MeasureColumns(TReportCanvas& canvas);
    void PrintHeading(TReportCanvas& canvas);

    QList<const TExtraField*> fExtraFields;
    bool fAbsentees = false;
    bool fExaminers = false;
    bool fResults = false;
    bool fShowStats = false;
    QList<TColumn> fColumns;
};
