/*
 * Holds, per station, the bank and question that exam statistics go to, and decides whether they
 * may be saved. Rows refer to banks by index, so SetBanks comes first, then AddStation, then
 * CheckRows once TestNo and TestDate are set. ChooseBank and SetQuestionNo run CheckRow on the
 * rows they change; it stores State and Style in the row, and Remark and Validate work from these
 * stored results. A successful Validate leaves one lock per row in FLocks, after which
 * FindBankName and FindBankNo give a station's target.
 */
#include "reporting/BankStatsChoice.h"

#include <QSet>

#include "platform/base/TwError.h"
#include "foundation/Plurals.h"
#include "data/Lock.h"
#include "model/BankTransfer.h"
#include "model/ModelDefs.h"
#include "model/ModelPrompt.h"
#include "reporting/SaveStatsBN.h"

namespace
{
    // The key of a bank question's lock and of its uniqueness: the bank file name, "_" and the number.
    QString BankQuestionKey(const QString& bankName, int number)
    {
        // Bank "ABC" with question 12 gives "ABC_12".
        return bankName + u'_' + QString::number(number);
    }
} // namespace

// The connection is looked up by name at each use, so it must still be registered under that name
// whenever CheckRow or Lock runs.
TBankStatsChoice::TBankStatsChoice(const QSqlDatabase& bank,
                                   const QString& examLabel,
                                   const QString& stationLabel,
                                   const QString& userName)
    : FConnectionName(bank.connectionName())
    , FExamLabel(examLabel)
    , FStationLabel(stationLabel)
    , FUserName(userName)
{}

// Defined here because destroying a unique_ptr<TLock> needs the complete type, which the header
// only declares.
TBankStatsChoice::~TBankStatsChoice() = default;

// Rows keep indexes into FBankFiles, so replacing the lists after rows were added would make those
// indexes mean other banks.
void TBankStatsChoice::SetBanks(const QStringList& fileNames, const QStringList& names)
{
    FBankFiles = fileNames;
    FBankNames = names;
}

const QStringList& TBankStatsChoice::BankNames() const
{
    return FBankNames;
}

QString TBankStatsChoice::BankFileName(int bank) const
{
    // value() answers an empty string for -1, which Validate relies on: it builds a key even for a
    // row without a bank.
    return FBankFiles.value(bank);
}

// The row is added unchecked with State still brsNotFound, so Validate refuses it until CheckRow
// or CheckRows has run.
void TBankStatsChoice::AddStation(int stationNo, const QString& title, const QString& bankFileName, int questionNo)
{
    TBankStatsRow row;
    row.StationNo = stationNo;
    row.Title = title;
    // The lookup is exact, case included. With banks "A" and "B", " B " gives 1 while "b" and "C"
    // give -1.
    row.Bank = bankFileName.trimmed().isEmpty() ? -1 : int(FBankFiles.indexOf(bankFileName.trimmed()));
    row.QuestionNo = questionNo >= 1 ? questionNo : 0;
    FRows.push_back(row);
}

int TBankStatsChoice::RowCount() const
{
    return int(FRows.size());
}

// The reference points into FRows, so a later AddStation may invalidate it. An index out of range
// throws, and so does a negative one, which becomes a huge std::size_t.
const TBankStatsRow& TBankStatsChoice::Row(int row) const
{
    return FRows.at(std::size_t(row));
}

QString TBankStatsChoice::Remark(int row) const
{
    const TBankStatsRow& r = Row(row);
    const QString otherStyle = r.Style != qsOSCE ? QStringLiteral(" *") : QString();
    switch (r.State) {
    case brsNotFound:
        return QStringLiteral("Not found");
    case brsWrongStyle:
        return QStringLiteral("Wrong Style");
    case brsExists:
        return QStringLiteral("Statistics Exist") + otherStyle;
    case brsOK:
        return QStringLiteral("OK") + otherStyle;
    }
    return QString();
}

void TBankStatsChoice::CheckRow(int row)
{
    TBankStatsRow& r = FRows.at(std::size_t(row));
    // Both results are reset first, so each early return below leaves the row as not found rather
    // than with the result of its former bank or number.
    r.State = brsNotFound;
    r.Style = 0;
    if (r.Bank < 0 || r.QuestionNo <= 0 || TestNo <= 0 || !TestDate.isValid()) {
        return;
    }
    // The false keeps the lookup from opening a closed connection. The question's style comes back
    // through the last argument, separately from the answer whether statistics exist.
    const bool exist = TSaveStatsBN::StatsExist(
        QSqlDatabase::database(FConnectionName, false), BankFileName(r.Bank), r.QuestionNo, TestNo, TestDate, r.Style);
    if (r.Style == qsNone) {
        return;
    }
    // The style is judged before the statistics, so a question of an unsupported style is
    // brsWrongStyle even when it has statistics.
    if (!TSaveStatsBN::SupportedStyles().Contains(TQuestionStyle(r.Style))) {
        r.State = brsWrongStyle;
    } else {
        r.State = exist ? brsExists : brsOK;
    }
}

void TBankStatsChoice::CheckRows()
{
    for (int row = 0; row < RowCount(); ++row) {
        CheckRow(row);
    }
}

void TBankStatsChoice::ChooseBank(int row, int bank)
{
    FRows.at(std::size_t(row)).Bank = bank >= 0 && bank < FBankFiles.size() ? bank : -1;
    CheckRow(row);
    // Each row looks at the one directly above, already filled, so a bank runs down until a row
    // has its own. Banks -1, -1, 2, -1 with bank 0 chosen in row 0 become 0, 0, 2, 2.
    for (int later = std::max(row + 1, 1); later < RowCount(); ++later) {
        TBankStatsRow& r = FRows[std::size_t(later)];
        const int above = FRows[std::size_t(later - 1)].Bank;
        if (r.Bank < 0 && above >= 0) {
            r.Bank = above;
            CheckRow(later);
        }
    }
}

void TBankStatsChoice::SetQuestionNo(int row, int number, bool continueNumbers)
{
    FRows.at(std::size_t(row)).QuestionNo = number >= 1 ? number : 0;
    CheckRow(row);
    if (!continueNumbers) {
        return;
    }
    // The first candidate is row 2 because two rows above are read. Numbers 3, 4, 0, 0 become 3,
    // 4, 5, 6 after row 1 is set to 4: row 2 follows 3 and 4, then row 3 follows 4 and 5. With 3,
    // 7, 0 nothing is filled.
    for (int later = std::max(row + 1, 2); later < RowCount(); ++later) {
        TBankStatsRow& r = FRows[std::size_t(later)];
        const int above = FRows[std::size_t(later - 1)].QuestionNo;
        const int twoAbove = FRows[std::size_t(later - 2)].QuestionNo;
        if (r.QuestionNo == 0 && above > 0 && twoAbove > 0 && twoAbove == above - 1) {
            r.QuestionNo = above + 1;
            CheckRow(later);
        }
    }
}

// The rows are not checked again here, so after a change of TestNo or TestDate the caller must run
// CheckRows first.
bool TBankStatsChoice::Validate(TBankStatsField& field, int& row)
{
    ReleaseLocks();
    field = bsfNone;
    row = -1;
    if (Description.trimmed().isEmpty()) {
        PromptWarning(FExamLabel + QStringLiteral(" description must be specified."));
        field = bsfDescription;
        return false;
    }
    if (TestNo <= 0) {
        PromptWarning(FExamLabel + QStringLiteral(" number must be specified."));
        field = bsfNumber;
        return false;
    }
    const QString stations = Pluralise(FStationLabel);
    QSet<QString> chosen;
    bool exist = false;
    bool otherStyle = false;
    for (int r = 0; r < RowCount(); ++r) {
        const TBankStatsRow& current = FRows[std::size_t(r)];
        const QString key = BankQuestionKey(BankFileName(current.Bank), current.QuestionNo);
        QString warning;
        if (current.State == brsNotFound) {
            warning = QStringLiteral("Bank name and number must be specified and point to an existing ") + FStationLabel
                      + u'.';
            field = bsfBank;
        } else if (current.State == brsWrongStyle) {
            warning = QStringLiteral("OSCE %1 Statistics are incompatibile with %2 style questions.")
                          .arg(stations, QuestionStyleText(current.Style));
            // Setting field marks the row as refused; the common exit below tests it for all four
            // cases.
            field = bsfBank;
        } else if (chosen.contains(key)) {
            warning = QStringLiteral("Bank name and number must be unique.");
            field = bsfQuestion;
        } else if (!Lock(key)) {
            field = bsfQuestion;
        }
        if (field != bsfNone) {
            if (!warning.isEmpty()) {
                PromptWarning(warning);
            }
            row = r;
            // Drops the locks of the earlier, accepted rows too, so a refused choice keeps none.
            ReleaseLocks();
            return false;
        }
        chosen.insert(key);
        exist = exist || current.State == brsExists;
        otherStyle = otherStyle || current.Style != qsOSCE;
    }
    // A No to the first question skips the second. The locks are already held while the user
    // answers, so they must be dropped after a No.
    const bool confirmed = (!exist
                            || PromptConfirm(QStringLiteral("Some ") + stations
                                             + QStringLiteral(" already have statistics.\r\nDo you want to overwrite "
                                                              "existing statistics for this ")
                                             + FExamLabel + u'?'))
                           && (!otherStyle
                               || PromptConfirm(QStringLiteral("Some ") + stations
                                                + QStringLiteral(" statistics are exported to questions having a "
                                                                 "different style.\r\nDetailed statistical "
                                                                 "information might not be exported, do you want to "
                                                                 "continue?")));
    if (!confirmed) {
        ReleaseLocks();
    }
    return confirmed;
}

bool TBankStatsChoice::Lock(const QString& object)
{
    auto lock = std::make_unique<TLock>(QSqlDatabase::database(FConnectionName, false),
                                        QStringLiteral("qn"),
                                        object,
                                        FUserName,
                                        QDateTime(),
                                        FStationLabel);
    if (!lock->Obtain()) {
        PromptWarning(lock->Message());
        return false;
    }
    // Only an obtained lock is kept; a refused one is destroyed on the return above.
    FLocks.push_back(std::move(lock));
    return true;
}

void TBankStatsChoice::ReleaseLocks()
{
    // Destroying the TLock objects is how the locks are given up.
    FLocks.clear();
}

const TBankStatsRow* TBankStatsChoice::StationRow(int stationNo) const
{
    // With several rows for one station number the first wins. The pointer is good only until
    // FRows grows.
    for (const TBankStatsRow& row : FRows) {
        if (row.StationNo == stationNo) {
            return &row;
        }
    }
    return nullptr;
}

QString TBankStatsChoice::FindBankName(int stationNo) const
{
    const TBankStatsRow* row = StationRow(stationNo);
    if (row == nullptr) {
        throw ETwError(QStringLiteral("Bank name not found for %1 %2").arg(FStationLabel).arg(stationNo));
    }
    // A row without a bank gives an empty name and does not raise; only a missing row does.
    // FindBankNo likewise gives 0 for a row without a number.
    return BankFileName(row->Bank);
}

int TBankStatsChoice::FindBankNo(int stationNo) const
{
    const TBankStatsRow* row = StationRow(stationNo);
    if (row == nullptr) {
        throw ETwError(QStringLiteral("Bank number not found for %1 %2").arg(FStationLabel).arg(stationNo));
    }
    return row->QuestionNo;
}

QString TBankStatsChoice::ExamLabel() const
{
    return FExamLabel;
}

QString TBankStatsChoice::StationLabel() const
{
    return FStationLabel;
}
