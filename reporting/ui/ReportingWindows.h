/*
 * Implements the reporting port, so that code holding only an IReportingPort can open the report
 * windows without including them. The New methods hand back their object in a unique_ptr, which
 * makes the caller its owner. The Offers and Can queries let a caller find out beforehand whether
 * a function is there. The examination comes in as a TOSCE reference with the calls that need it,
 * and the parent widget is the one thing kept between calls.
 */
#pragma once

#include "reporting/ui/ReportingPort.h"

class QWidget;
class TfrmPleaseWait;
// Declared only, although ShowArchiveProgress returns it by value: a declaration accepts an
// incomplete type, but a source file that defines or calls that method needs the full definition.
struct TArchiveSettings;

// The report windows the shell opens itself. The start-up registers one with SetReportingPort.
class TReportingWindows final : public IReportingPort
{
public:
    // Dialogs open over the parent (none: the active window).
    explicit TReportingWindows(QWidget* parent = nullptr);

    void ConfigureScoring(TOSCE& osce) override;
    bool OffersGradeStatistics() const override;
    std::unique_ptr<IGradeStatistics> NewGradeStatistics(TOSCE& osce) override;
    bool SelectStation(const QString& title,
                       const QString& purpose,
                       const std::vector<TOSCEStation*>& stations,
                       int& option) override;
    void PrintStationList(TOSCE& osce) override;
    std::unique_ptr<TOSCEReport> NewStationScoresReport(TOSCE& osce) override;
    std::unique_ptr<TOSCEReport> NewScoresExport(TOSCE& osce) override;
    std::unique_ptr<TOSCEReport> NewResultsListReport(TOSCE& osce) override;
    std::unique_ptr<TOSCEReport> NewExaminerScoresExport(TOSCE& osce) override;
    std::unique_ptr<TOSCEReport> NewCustomExport(TOSCE& osce, const QString& customName) override;
    bool ExportStatistics(TOSCE& osce) override;
    // An empty optional means there is no result, so test it before reading the value.
    std::optional<TExportDialogResult> ShowExportOptions(TOSCE& osce, const TExportDialogRequest& request) override;
    bool OffersFeedback() const override;
    std::unique_ptr<TOSCEReport> NewFeedbackReport(TOSCE& osce) override;
    void ConfigureFeedback(TOSCE& osce) override;
    std::unique_ptr<TOSCEReport> NewMissingPapersReport(TOSCE& osce) override;
    std::unique_ptr<TOSCEReport> NewStatisticsReport(TOSCE& osce) override;
    std::unique_ptr<TOSCEReport> NewHistogramsReport(TOSCE& osce, bool examinersView) override;
    std::unique_ptr<TOSCEReport> NewBoxPlotReport(TOSCE& osce) override;
    std::unique_ptr<TOSCEReport> NewGradesReport(TOSCE& osce) override;
    std::unique_ptr<TOSCEReport> NewEssentialsReport(TOSCE& osce) override;
    std::unique_ptr<TOSCEReport> NewComparativeReport(TOSCE& osce) override;
    void RunPercentileFeedback(TOSCE& osce, TCandSortType order) override;
    std::unique_ptr<TOSCEReport> NewDomainReport(TOSCE& osce, TCandSortType order) override;
    bool CanPrintCandidateList() const override;
    void PrintCandidateList(TOSCE& osce, bool examiners) override;
    bool CanPrintCheckList() const override;
    void PrintCheckList(TOSCE& osce, bool examiners, TCandSortType order) override;
    bool CanExportDataSet() const override;
    void ExportDataSetWithDialog(TtwDataset& dataset) override;

    // The grids' export and the examination archives.
    bool AddExportMenu(QAbstractItemView* grid, const QString& caption) override;
    bool OffersExamArchives() const override;
    bool ExportExamArchive(const QString& fileName, int examNo) override;
    int ImportExamArchive(const QString& fileName) override;

private:
    // Use this instead of FParent when a dialog needs its parent, as FParent may be null.
    QWidget* Parent() const;
    // Shows the progress window and answers the session's archive settings telling it how far the archive is.
    TArchiveSettings ShowArchiveProgress(TfrmPleaseWait& wait) const;

    // A plain pointer that isn't cleared when the widget is destroyed, so the widget has to
    // outlive every use of it here.
    QWidget* FParent = nullptr;
};
