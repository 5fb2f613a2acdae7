/*
 * Deletes a set of people from one table in steps that the caller drives: add each person, lock
 * them all, and delete only if locking returned no refusals. Delete does not check the locks
 * itself, so that order is the caller's duty. The table name given at construction also decides
 * whether responses are deleted. The two message builders use no object state.
 */
#include "shell/CandidateDeletion.h"

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "platform/sql/SqlTransaction.h"
#include "foundation/Plurals.h"
#include "data/Locks.h"

TCandidateDeletion::TCandidateDeletion(const QSqlDatabase& connection,
                                       const QString& tableName,
                                       const QString& lockLabel,
                                       const QString& userName)
    : FConnection(connection)
    , FTableName(tableName)
    , FLocks(std::make_unique<TLocks>(connection, lockLabel, userName, tableName))
{}

// Defined here because the header only declares TLocks, and destroying the unique_ptr needs the
// complete type.
TCandidateDeletion::~TCandidateDeletion()
{
    try {
        FLocks->ReleaseAll();
    } catch (const std::exception&) {
        // A destructor must not raise (the work's own error may be on its way): a lock the lost connection could not
        // remove goes on the next connection (LocksLeftBehind.h).
    }
}

QString TCandidateDeletion::PrintedMessage(const QString& label, int selected, int printed)
{
    if (printed <= 0) {
        return QString();
    }
    const QString prefix = selected == 1 ? QStringLiteral("Selected") : QStringLiteral("One or more of the selected");
    // Each arg call fills the lowest placeholders left: the first takes %1 and %2, the number
    // takes %3, and the last %4 and %5. Reordering the calls would mix up the sentence.
    return QStringLiteral("%1 %2 cannot be deleted because %3 %4 %5 been printed.")
        .arg(prefix, PluraliseCount(label, selected))
        .arg(printed)
        .arg(PluraliseCount(QStringLiteral("sheet"), printed),
             selected == 1 ? QStringLiteral("has") : QStringLiteral("have"));
}

QString TCandidateDeletion::ConfirmMessage(const QString& label, int selected, bool withResponses)
{
    return QStringLiteral("Are you sure you want to delete the selected ") + PluraliseCount(label, selected)
           + (withResponses ? QStringLiteral(" and all of their exam responses") : QString())
           + QStringLiteral("?\r\nThis operation is permanent and cannot be undone.");
}

bool TCandidateDeletion::Candidates() const
{
    return FTableName.compare(u"cands", Qt::CaseInsensitive) == 0;
}

void TCandidateDeletion::Add(const TPerson& person)
{
    FPeople << person;
}

const QList<TCandidateDeletion::TPerson>& TCandidateDeletion::People() const
{
    return FPeople;
}

QStringList TCandidateDeletion::Lock()
{
    QStringList held;
    for (const TPerson& person : FPeople) {
        // The key joins both numbers, as in "12_345". The underscore keeps examination 1 with
        // reference 23 apart from examination 12 with reference 3.
        TLock* lock = FLocks->AddLock(QString::number(person.ExamNo) + u'_' + QString::number(person.CandRef));
        // A refusal does not end the loop, so the user sees everyone who is held and not just the
        // first.
        if (!lock->Obtain()) {
            held << person.CandNo + QStringLiteral(": ") + lock->Refusal();
        }
    }
    if (!held.isEmpty()) {
        // Nothing will be deleted: the rows taken go back before the refusal is shown, or they would refuse the
        // other users for as long as it stays open.
        for (int i = 0; i < FLocks->Count(); ++i) {
            FLocks->Items(i)->Release();
        }
    }
    return held;
}

void TCandidateDeletion::Delete()
{
    const ISqlDialect& dialect = SqlDialectOf(FConnection);
    // A table name cannot be bound as a parameter, so it is quoted and put into the statement
    // text.
    const QString table = dialect.QuoteIdentifier(FTableName.toLower());
    TSqlTransaction transaction(FConnection);
    for (const TPerson& person : FPeople) {
        if (Candidates()) {
            ExecSql(FConnection,
                    QStringLiteral("DELETE FROM candresps WHERE examno = ? AND candref = ?"),
                    {person.ExamNo, person.CandRef});
        }
        // The id picks out one row: if two rows share examination 5 and reference 7, only the
        // selected one goes.
        ExecSql(FConnection, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(table), {person.Id});
    }
    // Reached only when every statement succeeded; an exception before this leaves the transaction
    // uncommitted.
    transaction.Commit();
}
