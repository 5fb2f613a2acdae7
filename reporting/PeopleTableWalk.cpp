#include "reporting/PeopleTableWalk.h"

#include <QScopeGuard>
#include <QString>

#include "data/twDataset.h"
#include "model/MainWindowPort.h"
#include "reporting/ReportInteraction.h"

void WalkPeopleTable(TtwDataset& table,
                     const QString& caption,
                     IReportInteraction& interaction,
                     const std::function<void(TtwDataset&)>& eachRow)
{
    std::unique_ptr<IReportProgress> progress = interaction.ShowProgress(caption);
    MainWindowPort().SetStatus(caption + QStringLiteral(" Please Wait..."));

    const bool wasOpen = table.Active();
    const QString index = table.IndexFieldNames();
    TBookmark bookmark;
    if (wasOpen) {
        bookmark = table.GetBookmark();
        table.Close();
    }
    table.DisableControls();
    const auto closeProgress = qScopeGuard([&] {
        progress.reset();
        MainWindowPort().SetStatus(QString());
    });
    // Reopening can raise (the database went away), which a scope guard must not: the table is restored here, on
    // both ways out, and a failure to restore never hides the error that ended the walk.
    const auto restoreTable = [&] {
        table.EnableControls();
        table.Close();
        if (wasOpen) {
            table.Open();
            table.SetIndexFieldNames(index);
            table.GotoBookmark(bookmark);
            MainWindowPort().ShowCandidateColumns();
        }
    };
    try {
        // The order is cleared before opening: the rows then come in the statement's natural order.
        table.SetIndexFieldNames(QString());
        table.Open();
        for (table.First(); !table.Eof(); table.Next()) {
            eachRow(table);
        }
    } catch (...) {
        try {
            restoreTable();
        } catch (...) {
        }
        throw;
    }
    restoreTable();
}
