#pragma once

#include <memory>

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TLocks;

// The deletion of the candidates or examiners selected in the list: the messages that stop or confirm it, a lock
// on every person, and the deletion of the rows (with a candidate's responses) as one transaction, so that a
// failure deletes nothing. The locks go with the object.
class TCandidateDeletion final
{
public:
    // One person to delete.
    struct TPerson
    {
        // The row's own number: converted data may repeat a reference within an examination.
        qint64 Id = 0;
        int ExamNo = 0;
        int CandRef = 0;
        QString CandNo;
    };

    // "cands" or "examiners", the lock label ("Candidate", "Examiner") and the user who takes the locks.
    TCandidateDeletion(const QSqlDatabase& connection,
                       const QString& tableName,
                       const QString& lockLabel,
                       const QString& userName);
    ~TCandidateDeletion();
    TCandidateDeletion(const TCandidateDeletion&) = delete;
    TCandidateDeletion& operator=(const TCandidateDeletion&) = delete;

    // Why nothing can be deleted when printed rows are selected: "Selected Candidate cannot be deleted because 1
    // sheet has been printed." (one row), "One or more of the selected Candidates cannot be ... have been
    // printed." (more); empty when none is printed.
    static QString PrintedMessage(const QString& label, int selected, int printed);
    // The question before deleting; with responses it says that they go too.
    static QString ConfirmMessage(const QString& label, int selected, bool withResponses);

    void Add(const TPerson& person);
    const QList<TPerson>& People() const;
    // Takes a lock on every person: the lines "number: who holds it" (TLock::Refusal) of the ones held elsewhere;
    // empty when every lock is held. When any is held elsewhere, the locks it did take are released again.
    QStringList Lock();
    // Deletes the people's rows, and for candidates their rows of candresps first (by reference), in one
    // transaction. Raises
    // what the database raises, having deleted nothing.
    void Delete();

private:
    bool Candidates() const;

    QSqlDatabase FConnection;
    QString FTableName;
    std::unique_ptr<TLocks> FLocks;
    QList<TPerson> FPeople;
};
