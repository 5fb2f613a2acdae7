// The station list's commands through the reports: pass marks by borderline regression and the station list.
#include <limits>

#include <QDateTime>
#include <QScopeGuard>

#include "foundation/NumberFormat.h"
#include "foundation/Plurals.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/frmViewFile.h"
#include "data/Lock.h"
#include "data/twExamTable.h"
#include "model/ExamSettings.h"
#include "model/OSCE.h"
#include "model/OSCEStation.h"
#include "model/OSCEStationDetail.h"
#include "reporting/StationScores.h"
#include "reporting/ui/ReportingPort.h"
#include "shell/StationRenumbering.h"
#include "shell/ui/SessionFacts.h"
#include "shell/ui/frmStationChild.h"

namespace
{
    QString PassMarkText(float value)
    {
        return FormatFloatText(value, 4);
    }

    // The stations' borderline pass marks beside their current ones, asked before they are overwritten.
    QStringList PassMarkProposal(const IGradeStatistics& statistics)
    {
        // Builds the text in three parts: a heading, one line for each scored station, and the
        // question. It only reads the statistics and changes no mark.
        const QString station = SessionTerms().StationLabel;
        QStringList lines {QStringLiteral("This operation will overwrite the Pass Mark"),
                           QStringLiteral("in following %1 %2:").arg(SessionTerms().ExamLabel, Pluralise(station)),
                           QString()};
        for (const TStationScores* scores : statistics.StationScores()) {
            const TOSCEStation& definition = *scores->fStation;
            // The rating comes from the station's own score detail, so two stations in one list
            // can use different borderline ratings.
            const float rating = definition.StationDetail().ScoreDetail().fBorderlineRating;
            lines << QStringLiteral("%1 %2: %3 (currently %4)")
                         .arg(station)
                         .arg(scores->fStationNo)
                         .arg(PassMarkText(scores->GetBorderlinePassMark(rating)), PassMarkText(definition.PassMark()));
        }
        lines << QString() << QStringLiteral("Would you like to continue?");
        return lines;
    }
} // namespace

// Works out the statistics once, has the proposed marks confirmed, then writes station by station,
// each under its own lock. A station that is locked, gone or without scores is skipped and the
// others are still updated, so the run may change only some marks.
void TfrmStationChild::CalculatePassMarks()
{
    IReportingPort* reports = ReportingPort();
    if (reports == nullptr || fTable == nullptr || fExam == nullptr) {
        return;
    }
    const std::unique_ptr<IGradeStatistics> statistics = reports->NewGradeStatistics(*fExam);
    if (statistics == nullptr) {
        return;
    }
    // Must come before IsValid and before any scores are read: the proposal and the marks written
    // below both use this one calculation.
    statistics->Execute();
    if (!statistics->IsValid()) {
        return;
    }
    {
        // The dialog lives in its own block, so it is destroyed before the table is touched. Any
        // result other than Accepted leaves all marks as they are.
        TfrmViewFile proposal(this);
        proposal.setWindowTitle(QStringLiteral("Calculate Pass Marks"));
        proposal.SetShowFileName(false);
        proposal.SetReadOnly(true);
        proposal.SetShowCancel(true);
        proposal.SetStrings(PassMarkProposal(*statistics));
        if (proposal.exec() != QDialog::Accepted) {
            return;
        }
    }
    const int number = CurrentNumber();
    fTable->DisableControls();
    // Controls come back first, then the list is read again, and the row is located last because
    // the refresh may move the current row.
    const auto end = qScopeGuard([this, number] {
        fTable->EnableControls();
        RefreshData(this);
        LocateStation(number);
    });
    // Saving a row may move the table, so the rows are visited by their numbers.
    for (const TStationRow& row : Rows()) {
        if (!fTable->Locate(QStringLiteral("qnnumber"), row.Number)) {
            continue;
        }
        TOSCEStation station(fExam);
        station.fExamNo = fExam->fExamNo;
        // This first load supplies what the lock is named by. The values that get changed are
        // loaded again further down, once the lock is held.
        station.PartialLoadFromFile(fTable, 2);
        TLock lock(fTable->Database(),
                   QStringLiteral("osce"),
                   station.LockObject(),
                   SessionUserName(),
                   QDateTime(),
                   SessionTerms().StationLabel);
        // A refused lock is reported and only this station keeps its mark. The lock object lasts
        // until the end of the loop's turn, so it covers the read, the change and the Post.
        if (!lock.Obtain()) {
            TMessageBox::Warning(this, lock.MessageReadOnly());
            continue;
        }
        // The mark goes into the row as stored now, not the list's copy: another user may have changed it since.
        if (!fTable->RefreshRecord()) {
            continue;
        }
        station.PartialLoadFromFile(fTable, 2);
        const TStationScores* scores = statistics->FindStationScores(station.Header().fNumber);
        if (scores == nullptr) {
            continue;
        }
        // Not set first, so that a mark equal to the examination's default is stored as taken from it.
        station.SetPassMark(std::numeric_limits<float>::quiet_NaN());
        // The rating is taken from the row just read again, so the mark follows a rating changed
        // since the proposal was shown.
        station.SetPassMark(scores->GetBorderlinePassMark(station.StationDetail().ScoreDetail().fBorderlineRating));
        fTable->Edit();
        // Made afresh for each row and destroyed before the lock, so a failed save is cancelled
        // while the station is still locked. After a successful Post it does nothing.
        const auto cancel = qScopeGuard([this] {
            if (fTable->State() != dsBrowse) {
                fTable->Cancel();
            }
        });
        station.PartialSaveToFile(fTable, 1);
        fTable->Post();
    }
}

void TfrmStationChild::PrintStationList()
{
    // Without the reports or an examination the command does nothing. The reports get the
    // examination itself, not the rows of this list.
    if (IReportingPort* reports = ReportingPort(); reports != nullptr && fExam != nullptr) {
        reports->PrintStationList(*fExam);
    }
}
