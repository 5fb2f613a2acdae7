#include "reporting/PeopleTableWalk.h"

#include <QScopeGuard>
#include <QString>

#include "model/MainWindowPort.h"
#include "reporting/ReportInteraction.h"
#include "reporting/TableWalk.h"

void WalkPeopleTable(TtwDataset& table,
                     const QString& caption,
                     IReportInteraction& interaction,
                     const std::function<void(TtwDataset&)>& eachRow)
{
    std::unique_ptr<IReportProgress> progress = interaction.ShowProgress(caption);
    MainWindowPort().SetStatus(caption + QStringLiteral(" Please Wait..."));
    const auto closeProgress = qScopeGuard([&] {
        progress.reset();
        MainWindowPort().SetStatus(QString());
    });
    // By reference, not as the list window sorts its rows: a report's "Imported Order" is this order.
    WalkTable(
        table, eachRow, [] { MainWindowPort().ShowCandidateColumns(); }, QStringLiteral("candref"));
}
