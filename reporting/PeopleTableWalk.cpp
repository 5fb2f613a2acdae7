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
    WalkTable(table, eachRow, [] { MainWindowPort().ShowCandidateColumns(); });
}
