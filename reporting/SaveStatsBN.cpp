/*
 * Writes the examination's station, question and response statistics to the question bank, and
 * notes in the examination which bank question each station belongs to. DoExecute connects to the
 * bank, forces the scoring it needs, lets the user match stations to bank questions, and
 * calculates scores and statistics before Save is called. Save then writes both databases, each in
 * its own transaction. Scope guards undo the temporary state, namely the bank connection, the
 * user's scoring style and the candidate list, on every way out. Kept decides which stations take
 * part, both when they are offered and when the references are stored.
 */
#include "reporting/SaveStatsBN.h"

#include <QScopeGuard>

#include "platform/base/TwError.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/OnLeave.h"
#include "data/ConnectionString.h"
#include "data/DatasetRoutines.h"
#include "data/dmBNADOData.h"
#include "data/dmBNData.h"
#include "data/twQuery.h"
#include "model/BankTransfer.h"
#include "model/ClientDef.h"
#include "model/Globals.h"
#include "model/ModelNames.h"
#include "model/ModelPrompt.h"
#include "model/OSCE.h"
#include "model/OSCEStationDetail.h"
#include "reporting/BankStatsChoice.h"
#include "reporting/BankStatsFile.h"
#include "reporting/BankStatsRecords.h"
#include "reporting/QuestionTemplate.h"
#include "reporting/ReportCandList.h"
#include "reporting/ReportInteraction.h"
#include "reporting/ResponseTemplate.h"
#include "reporting/StationScores.h"
#include "reporting/Statistics.h"
#include "reporting/StatsExportBN.h"

namespace
{
    // The statistics, calculated first; none gives empty figures.
    TBankStatsFigures SavedFigures(TStatistics* stats)
    {
        // Questions and responses without statistics are still saved, with default figures.
        if (stats == nullptr) {
            return {};
        }
        stats->Calculate();
        return BankStatsFiguresOf(*stats);
    }

    QString ErrorText(const std::exception& error)
    {
        // The program's own errors carry their message as a QString; what() of other exceptions is
        // taken as text in the local 8-bit encoding.
        const auto* own = dynamic_cast<const ETwError*>(&error);
        return own != nullptr ? own->Message() : QString::fromLocal8Bit(error.what());
    }

    // Builds the bank's record of one question with all its responses. The item number and sheet
    // come from the caller, as they depend on the question's place in the station and on the
    // person who marked it.
    std::unique_ptr<TOSCEItemStats> ItemOf(const QString& bankName, TQuestionTemplate& question, int itemNo, int sheet)
    {
        auto item = std::make_unique<TOSCEItemStats>(bankName, nullptr);
        const TBankStatsFigures figures = SavedFigures(question.fQuestionStats.get());
        item->fItemNo = itemNo;
        item->fSheetNo = sheet;
        item->fCandCount = figures.Cands;
        item->fNoPassed = figures.Passed;
        item->fMean = figures.Mean;
        item->fStdDev = figures.StdDev;
        item->fFacility = figures.Facility;
        item->fCorrCoeff = figures.CorrCoeff;
        for (std::size_t r = 0; r < question.fResponses.size(); ++r) {
            auto response = std::make_unique<TOSCERespStats>();
            const TBankStatsFigures answer = SavedFigures(question.fResponses[r].fResponseStats.get());
            // Responses are numbered from 1 by their place in the template, so the first, at index
            // 0, becomes response 1.
            response->fRespNo = int(r) + 1;
            response->fCandCount = answer.Cands;
            response->fNoPassed = answer.Passed;
            response->fMean = answer.Mean;
            response->fStdDev = answer.StdDev;
            response->fFacility = answer.Facility;
            response->fCorrCoeff = answer.CorrCoeff;
            item->fResps.push_back(std::move(response));
        }
        return item;
    }
} // namespace

TSaveStatsBN::TSaveStatsBN(TOSCE* osce, TReportSystem* reportSystem, TGlobals& session)
    : TOSCEReport(osce, reportSystem, session)
{}

TSaveStatsBN::~TSaveStatsBN() = default;

// Looks up the bank question's style first, since the style decides which table holds its
// statistics, then looks for this test's row there. A query passed in is left open on that result
// with its update table set, so that the caller can edit the row found or append one. When the
// question or its table is not found, the answer is false and the query is not ready for writing;
// style tells the caller which question it met.
bool TSaveStatsBN::StatsExist(const QSqlDatabase& bank,
                              const QString& bankName,
                              int number,
                              int examNo,
                              const QDate& examDate,
                              int& style,
                              TtwQuery* query)
{
    TtwQuery own;
    TtwQuery& rows = query != nullptr ? *query : own;
    rows.Close();
    rows.SetDatabaseName(bank.connectionName());
    // A query passed in may still have an update table from an earlier use; this first select is
    // for reading.
    rows.SetUpdateTable(QString());
    rows.SQL() = {QStringLiteral("SELECT style FROM qn WHERE version = -1"),
                  QStringLiteral("AND bank = ?"),
                  QStringLiteral("AND number = ?")};
    rows.Params() = {bankName, number};
    rows.Open();
    if (rows.IsEmpty()) {
        style = qsNone;
        return false;
    }
    style = rows.FieldByName(QStringLiteral("style")).AsInteger();
    // The style comes from the database, so its range is checked before it is used as an index.
    const QString table = style >= qsNone && style <= qsPMP ? QuestionStatsTableNames[std::size_t(style)] : QString();
    if (table.isEmpty()) {
        return false;
    }
    // The test's day between two bound bounds, so that both dialects compare their own date values.
    const ISqlDialect& dialect = SqlDialectOf(bank);
    rows.Close();
    rows.SQL() = {QStringLiteral("SELECT * FROM %1 WHERE version = -1").arg(table),
                  QStringLiteral("AND bank = ?"),
                  QStringLiteral("AND qnnumber = ?"),
                  QStringLiteral("AND testno = ?"),
                  QStringLiteral("AND testdate >= ? AND testdate < ?")};
    // A test on the 3rd matches from the 3rd at 0:00 up to, but not including, the 4th at 0:00, so
    // a time of day stored with the date does not matter.
    rows.Params() = {bankName,
                     number,
                     examNo,
                     dialect.DateTimeValue(QDateTime(examDate, QTime(0, 0))),
                     dialect.DateTimeValue(QDateTime(examDate.addDays(1), QTime(0, 0)))};
    rows.SetUpdateTable(table);
    rows.Open();
    return !rows.IsEmpty();
}

TQuestionStyles TSaveStatsBN::SupportedStyles()
{
    // WriteStatistics passes over bank questions of other styles.
    return {qsEssay, qsShortEssay, qsOSCE, qsPMP};
}

bool TSaveStatsBN::Saved() const
{
    return FSaved;
}

void TSaveStatsBN::GetScoreOptions(TScoreSelectionOptions& options) const
{
    TOSCEReport::GetScoreOptions(options);
    TStatsExportBN::LimitScoreOptions(options);
}

void TSaveStatsBN::DoExecute()
{
    // Reset at the start and set after Save has returned, so that Saved() is false after a
    // cancelled or failed run, even when an earlier one succeeded.
    FSaved = false;
    fTitle = QStringLiteral("Save Statistics to Brenholt");
    if (fOSCE == nullptr || !fRespsExist) {
        return;
    }
    // The bank module serves the examination database again afterwards, whatever happened.
    const auto pointBack = qScopeGuard([this] { PointBack(); });
    // The guard above is already in place, so a switch that fails halfway is pointed back too.
    if (!ConnectBank()) {
        return;
    }
    // Copied before ForceScoring changes the selection, as the guard below needs the user's own
    // style.
    const TScoreSelection own = fScoreSelection;
    TStatsExportBN::ForceScoring(fScoreSelection);
    // Locals go in reverse order: the choice first, then the user's scoring is restored, then the
    // list is freed, and the bank connection is pointed back last. Moving a declaration changes
    // that order.
    const auto release = qScopeGuard([this] { FreeCandList(fCandList); });
    const bool setUp = SetupScoring();
    // The scoring dialog stores the style it was given; the user's own is the next report's default again. Storing it
    // writes the user's settings, which a lost connection refuses.
    const auto restore = OnLeave([this, own, setUp] {
        if (setUp) {
            own.SaveToUser(fSession);
            fScoreSelection.LoadFromUser(fSession);
        }
    });
    if (!setUp) {
        return;
    }
    LoadStations();
    QStringList names;
    // Files and names match by index and are passed on as a pair.
    const QStringList files = LoadBanks(names);
    const TExamSettings& terms = fSession.ExamSettings();
    TBankStatsChoice choice(
        TdmBNADOData::Instance()->Database(), terms.ExamLabel, terms.StationLabel, fSession.User().fUserName);
    choice.SetBanks(files, names);
    choice.TestNo = fOSCE->fExamNo;
    choice.TestDate = fOSCE->fExamDate.date();
    choice.Description = fOSCE->fName;
    choice.QuestionLabel = terms.QuestionLabel;
    choice.BankDataLinkFile = fSession.BNDataLinkFile();
    for (int i = 0; i < FStations.Count(); ++i) {
        const TOSCEStation& station = *FStations.Objects(i);
        choice.AddStation(station.Header().fNumber,
                          station.Header().fTitle,
                          station.Values().fBNBankName,
                          station.Values().fBNBankNumber);
    }
    choice.CheckRows();
    // The bank questions stay locked until the choice goes, before the bank module is pointed back.
    if (!ReportInteraction().ChooseBankQuestions(choice) || !LoadCandidateList(fCandList, false)
        || !CalculateScores(fCandList.get(), false) || !CalculateStatistics()) {
        return;
    }
    Save(choice);
    FSaved = true;
}

bool TSaveStatsBN::ConnectBank()
{
    TdmBNADOData* bank = TdmBNADOData::Instance();
    // Without the bank module the run ends quietly; a failed connection is reported here, so the
    // caller just returns.
    if (bank == nullptr) {
        return false;
    }
    try {
        bank->SetDatabase(DataLinkConnection(fSession.BNDataLinkFile()), BankProductName, QString());
        // The datasets module may not exist; the connection is enough without it.
        if (TdmBNData* data = TdmBNData::Instance()) {
            data->SetDatasets(dtMSDE);
        }
        return true;
    } catch (const std::exception& error) {
        PromptErrorDetails(ErrorText(error), &error);
        return false;
    }
}

void TSaveStatsBN::PointBack()
{
    // Called from a scope guard, whose destructor must not throw: an exception that got out would
    // end the program. Errors are therefore shown here and go no further.
    try {
        ServeBankSideFromMainConnection();
    } catch (const std::exception& error) {
        PromptErrorDetails(ErrorText(error), &error);
    }
}

bool TSaveStatsBN::Kept(const TOSCEStation& station) const
{
    const TOSCEStnStyle style = station.StationDetail().fStnStyle;
    // Test stations count when the scoring includes them; stations of other styles than these
    // three are left out in any case.
    return (!station.Values().fTestQn || fScoreSelection.fIncludeTest)
           && (style == ossWritten || style == ossInteractive || style == ossRolePlay);
}

// Fills FStations with the kept stations of this examination, keyed by station number. The list
// owns them, and both the choice and WriteStatistics go through it.
void TSaveStatsBN::LoadStations()
{
    FStations.Clear();
    TtwQuery rows;
    rows.SQL() = {QStringLiteral("SELECT * FROM osce WHERE examno = ?")};
    rows.Params() = {fOSCE->fExamNo};
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto station = std::make_unique<TOSCEStation>(fOSCE);
        station->PartialLoadFromFile(&rows, TOSCEStation::LevelList);
        // A station that is not kept is destroyed at the end of this round.
        if (Kept(*station)) {
            const QString key = QString::number(station->Header().fNumber);
            FStations.AddObject(key, std::move(station));
        }
    }
}

QStringList TSaveStatsBN::LoadBanks(QStringList& names) const
{
    const std::unique_ptr<TtwQuery> banks =
        OpenBankQuery(TdmBNADOData::Instance()->Database(),
                      {QStringLiteral("SELECT filename, name FROM banks WHERE status = ?")},
                      {2});
    QStringList files;
    // Cleared so that names and files start level; each row then adds one entry to both.
    names.clear();
    for (banks->First(); !banks->Eof(); banks->Next()) {
        files << banks->FieldByName(QStringLiteral("filename")).AsString().trimmed();
        names << banks->FieldByName(QStringLiteral("name")).AsString().trimmed();
    }
    return files;
}

TStationScores* TSaveStatsBN::ReportedScores(int stationNo) const
{
    for (const auto& scores : fStationList) {
        // A station that is present but not shown in the report is treated as having no scores.
        // The pointer returned still belongs to fStationList.
        if (scores->fStationNo == stationNo && StationShown(*scores)) {
            return scores.get();
        }
    }
    return nullptr;
}

void TSaveStatsBN::Save(const TBankStatsChoice& choice)
{
    // With false, Qt returns the connection without trying to open it.
    QSqlDatabase exam = QSqlDatabase::database(MainConnectionName(), false);
    // The bank database is always another one: the schema check refuses a database of this program to the bank
    // product.
    QSqlDatabase bank = TdmBNADOData::Instance()->Database();
    TSqlTransaction statistics(bank);
    WriteStatistics(bank, choice);
    // Both writes are done before either commit, so an exception while writing leaves both
    // databases uncommitted. The commits are two separate steps, so no further work belongs
    // between them.
    TSqlTransaction references(exam);
    StoreBankQuestions(choice);
    references.Commit();
    statistics.Commit();
}

void TSaveStatsBN::WriteStatistics(const QSqlDatabase& bank, const TBankStatsChoice& choice)
{
    const QString caption =
        QStringLiteral("Saving ") + fSession.ExamSettings().StationLabel + QStringLiteral(" Statistics to Brenholt");
    std::unique_ptr<IReportProgress> progress = ReportInteraction().ShowProgress(caption);
    // The progress display is optional, hence the test at each use.
    if (progress) {
        progress->SetMaxValue(FStations.Count());
    }
    TStatistics& totals = fCandList->fCandidateStats;
    // The number of candidates read from the totals below must be worked out first.
    totals.Calculate();
    const TClientDef* client = fOSCE->fClientDef.get();
    for (int i = 0; i < FStations.Count(); ++i) {
        const TOSCEStation& station = *FStations.Objects(i);
        const int stationNo = station.Header().fNumber;
        const QString bankName = choice.FindBankName(stationNo);
        TOSCEQnStats question(bankName, nullptr);
        // A new query for each station: StatsExist opens it on the row to write, and it must stay
        // untouched until the edit or append below.
        TtwQuery row;
        int style = qsNone;
        const bool exist =
            StatsExist(bank, bankName, choice.FindBankNo(stationNo), choice.TestNo, choice.TestDate, style, &row);
        // This also catches a station whose bank question was not found, as its style is then
        // qsNone.
        if (!SupportedStyles().Contains(TQuestionStyle(style))) {
            continue;
        }
        question.fNumber = choice.FindBankNo(stationNo);
        question.fVersion = station.Header().fVersion;
        question.fTestNo = choice.TestNo;
        question.fTestDate = QDateTime(choice.TestDate, QTime(0, 0));
        question.fTestName = choice.Description;
        // The candidates of the whole examination, not those of this station.
        question.fNoOfCands = totals.fNoOfCands;
        // A station without reported scores still gets its row, with the test's details but no
        // items.
        if (TStationScores* scores = ReportedScores(stationNo)) {
            const TBankStatsFigures figures = SavedFigures(&scores->fStationStats);
            question.fTestQnNo = scores->fStationNo;
            question.fMean = figures.Mean;
            question.fStdDev = figures.StdDev;
            question.fNoPassed = figures.Passed;
            question.fFacility = figures.Facility;
            question.fCorrCoeff = figures.CorrCoeff;
            question.fPassMark = scores->fPassMark;
            const int persons = TStatsExportBN::ExtraPersons(client, station.StationDetail().fStnStyle);
            // The upper bound is included: with 2 extra persons the sheets are 0, 1 and 2, so
            // fQuestionList must have a list for each.
            for (int person = 0; person <= persons; ++person) {
                const auto& questions = scores->fQuestionList[std::size_t(person)];
                for (std::size_t q = 0; q < questions.size(); ++q) {
                    if (questions[q]->ShowQuestion()) {
                        // Numbers follow the place in the full list, so hidden questions leave
                        // gaps: with the second of three hidden, the items are 1 and 3.
                        question.fItems.push_back(ItemOf(bankName, *questions[q], int(q) + 1, person));
                    }
                }
            }
        }
        // Saving again for the same test and day overwrites the earlier row instead of adding a
        // second one.
        if (exist) {
            row.Edit();
        } else {
            row.Append();
        }
        // The record writes its fields into the row opened above, so the edit or append comes
        // before and Post after.
        question.SetTable(&row);
        question.SaveToFile();
        row.Post();
        if (progress) {
            progress->SetValue(i + 1);
        }
    }
}

void TSaveStatsBN::StoreBankQuestions(const TBankStatsChoice& choice)
{
    TtwQuery rows;
    rows.SQL() = {QStringLiteral("SELECT * FROM osce WHERE examno = ?")};
    rows.Params() = {fOSCE->fExamNo};
    // Names the table that the edited rows are written back to.
    rows.SetUpdateTable(QStringLiteral("osce"));
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TOSCEStation station(fOSCE);
        station.PartialLoadFromFile(&rows, TOSCEStation::LevelList);
        // The same test as in LoadStations, so that the choice is asked just about stations it was
        // given. The style of the bank question plays no part: the reference is stored even where
        // WriteStatistics passed the station over.
        if (!Kept(station)) {
            continue;
        }
        station.Values().fBNBankName = choice.FindBankName(station.Header().fNumber);
        station.Values().fBNBankNumber = choice.FindBankNo(station.Header().fNumber);
        rows.Edit();
        // The row only: the items stay as they are.
        station.PartialSaveToFile(&rows, 1);
        rows.Post();
    }
}
