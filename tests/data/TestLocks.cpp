/*
 * Tests record locks kept as rows of a database table, each naming its object, its holder, the
 * time and a key. Further connections play the part of other sessions, and plain DELETE statements
 * that of the maintenance dialog. A lock object remembers whether it holds its row, so many checks
 * turn on the difference between that memory and the table. Locks whose release met a lost
 * connection are remembered outside the lock object and deleted through a later connection. One
 * test lets threads compete for the same locks.
 */
#include <atomic>
#include <barrier>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QLocale>
#include <QSqlQuery>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/DatabaseErrors.h"
#include "foundation/DateText.h"
#include "foundation/Exceptions.h"
#include "data/Locks.h"
#include "data/LocksLeftBehind.h"
#include "data/ProgramSession.h"
#include "tests/data/UsersFixture.h"
#include "tests/support/ReadCut.h"

namespace
{
    class TLockTest : public TUsersTest
    {
    protected:
        int Rows()
        {
            return Scalar(QStringLiteral("SELECT COUNT(*) FROM locks")).toInt();
        }
    };

    TEST_P(TLockTest, TwoConnectionsCompeteForOneLock)
    {
        // The second connection makes the two locks meet in the table, as two programs would.
        QSqlDatabase second = Database().OpenConnection();
        TLock alice(Db(),
                    QStringLiteral("osce"),
                    QStringLiteral("12_3"),
                    QStringLiteral("alice"),
                    {},
                    QStringLiteral("Station"));
        TLock bob(second,
                  QStringLiteral("osce"),
                  QStringLiteral("12_3"),
                  QStringLiteral("bob"),
                  {},
                  QStringLiteral("Station"));
        ASSERT_TRUE(alice.Obtain());
        EXPECT_TRUE(alice.Message().isEmpty());
        EXPECT_FALSE(bob.Obtain());
        EXPECT_FALSE(bob.Valid());
        // A refused Obtain() brings back the holder's name and time from the row, which the
        // message then quotes. UserName() must stay bob all the same, since the later successful
        // Obtain() writes it into the row.
        EXPECT_EQ(bob.HolderName(), QStringLiteral("alice"));
        EXPECT_EQ(bob.HolderDate(), alice.HolderDate());
        EXPECT_EQ(bob.UserName(), QStringLiteral("bob")) << "the lock keeps its own user";
        const QString since = DateTimeText(alice.HolderDate());
        EXPECT_EQ(bob.Message(),
                  QStringLiteral(
                      "This Station is being edited by alice. They have been editing it since %1.\r\nIf nobody has "
                      "it open, an administrator can remove the lock with Remove Locks in Database Maintenance.")
                      .arg(since));
        EXPECT_EQ(bob.MessageReadOnly(),
                  bob.Message() + QStringLiteral("\r\nYou will not be able to make any changes."));
        EXPECT_EQ(Rows(), 1);

        EXPECT_TRUE(alice.Release());
        EXPECT_FALSE(alice.Valid());
        EXPECT_TRUE(bob.Obtain()) << "free again";
        EXPECT_EQ(Scalar(QStringLiteral("SELECT lockedby FROM locks")).toString(), QStringLiteral("bob"))
            << "the row names the user who took it, not the holder seen before";
        EXPECT_EQ(bob.HolderName(), QStringLiteral("bob"));

        // The table's key is the only guard: a second row for the same lock fails, whoever writes it.
        QString name = QStringLiteral("carol");
        QDateTime when;
        // The name and the time are passed by reference: GetLock can change them, so each call
        // here gets variables of its own.
        EXPECT_FALSE(GetLock(Db(), QStringLiteral("osce"), QStringLiteral("12_3"), name, when));
        // The type is written as OSCE here, so the table's key must ignore case to refuse the row.
        // The missing lockkey is not what makes it fail: another test inserts a row without one.
        EXPECT_THROW(Exec(QStringLiteral("INSERT INTO locks (type, object, lockedby, lockedon) VALUES "
                                         "('OSCE', '12_3', 'carol', ?)"),
                          {Dialect().DateTimeValue(QDateTime::currentDateTime())}),
                     std::exception);
    }

    TEST_P(TLockTest, ObtainAndReleaseTouchTheTableOnlyWhenNeeded)
    {
        TLock lock(Db(), QStringLiteral("cands"), QStringLiteral("1_9"), QStringLiteral("zoe"), {}, QString());
        // The result tells whether the lock was held at the time of the call, not whether a row
        // was deleted. That is why the later release returns true although the table is already
        // empty.
        EXPECT_FALSE(lock.Release()) << "never obtained";
        // An empty label is replaced by a general word, so that the messages still read as
        // sentences.
        EXPECT_EQ(lock.Label(), QStringLiteral("Record"));
        ASSERT_TRUE(lock.Obtain());
        // Removes the row behind the lock's back. If the next Obtain() went to the table, it would
        // write a new row and the count would be 1 instead of 0.
        Exec(QStringLiteral("DELETE FROM locks"));
        EXPECT_TRUE(lock.Obtain()) << "already held: the table is not read";
        EXPECT_EQ(Rows(), 0);
        EXPECT_TRUE(lock.Release()) << "it was held";
        EXPECT_TRUE(lock.Valid()) << "no row went, so the lock stays held";

        TLock other(Db(), QStringLiteral("cands"), QStringLiteral("1_8"), QStringLiteral("zoe"), {}, QString());
        // This row has no lockkey, and it must still refuse the lock and supply the holder's name
        // for the message.
        Exec(QStringLiteral("INSERT INTO locks (type, object, lockedby, lockedon) VALUES ('cands', '1_8', 'amy', ?)"),
             {Dialect().DateTimeValue(QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)))});
        EXPECT_FALSE(other.Obtain());
        EXPECT_TRUE(other.Message().startsWith(QStringLiteral("This Record is being edited by amy.")));
    }

    TEST_P(TLockTest, RemoveLockMatchesHolderAndTimeWhenGiven)
    {
        // The quote in the name shows that it reaches the statement as a value, both when the lock
        // is taken and when it is removed.
        QString user = QStringLiteral("O'Hara");
        // Half a second is given on purpose: GetLock writes the shortened time back into this
        // variable, so the same variable matches the stored row in the removal below.
        QDateTime when(QDate(2026, 5, 6), QTime(7, 8, 9, 500));
        ASSERT_TRUE(GetLock(Db(), QStringLiteral("qn"), QStringLiteral("BANK_7"), user, when));
        EXPECT_EQ(when.time().msec(), 0) << "kept to the second";
        // Without a time the name alone narrows the delete, and a wrong one removes nothing. The
        // next call has the right name but a time one second off, which also leaves the row.
        EXPECT_FALSE(RemoveLock(Db(), QStringLiteral("qn"), QStringLiteral("BANK_7"), QStringLiteral("zoe")));
        EXPECT_FALSE(RemoveLock(Db(), QStringLiteral("qn"), QStringLiteral("BANK_7"), user, when.addSecs(1)));
        EXPECT_TRUE(RemoveLock(Db(), QStringLiteral("qn"), QStringLiteral("BANK_7"), user, when));
        EXPECT_EQ(Rows(), 0);
    }

    TEST_P(TLockTest, ReleaseNeverDeletesTheNextHoldersRow)
    {
        TLock alice(Db(),
                    QStringLiteral("osce"),
                    QStringLiteral("12_3"),
                    QStringLiteral("alice"),
                    QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)),
                    QString());
        ASSERT_TRUE(alice.Obtain());
        Exec(QStringLiteral("DELETE FROM locks")); // the maintenance dialog removed every lock
        QString carol = QStringLiteral("carol");
        QDateTime since;
        // Carol's row has the same type and object as the one alice wrote, so a release that went
        // by these two alone would delete it.
        ASSERT_TRUE(GetLock(Db(), QStringLiteral("osce"), QStringLiteral("12_3"), carol, since));
        EXPECT_TRUE(alice.Release()) << "it was held";
        EXPECT_EQ(Scalar(QStringLiteral("SELECT lockedby FROM locks")).toString(), QStringLiteral("carol"));
        EXPECT_TRUE(alice.Valid()) << "its own row did not go";
    }

    // Two sessions of one user on one computer (the same name, their locks taken within the same second): after Remove
    // Locks the second session's lock is a row the first one's release must not match, whether the first releases on
    // its connection or, its connection lost, at the next connection.
    TEST_P(TLockTest, ALockOfAnotherSessionOfTheSameUserInTheSameSecondOutlivesTheFirstsRelease)
    {
        for (const bool connectionLost : {false, true}) {
            SCOPED_TRACE(connectionLost ? "released at the next connection" : "released on its connection");
            if (connectionLost && Kind() == TSqlDialectKind::skSQLite) {
                continue; // a SQLite database has no server to lose
            }
            Exec(QStringLiteral("DELETE FROM locks"));
            // With the same user and the same second in both sessions, the key is the one thing
            // left that tells their rows apart.
            const QDateTime second(QDate(2026, 3, 4), QTime(5, 6, 7));
            const QString user = QStringLiteral("Administrator");
            // The count is not tied to a connection, so the checks below compare with this
            // starting value and not with zero.
            const int before = LocksLeftBehind();
            QSqlDatabase runA = Database().OpenConnection();
            QSqlDatabase runB = Database().OpenConnection();
            // Held by pointer so that the lock can be destroyed before the final row count: its
            // destructor must not delete the other session's row either.
            auto first = std::make_unique<TLock>(
                runA, QStringLiteral("osce"), QStringLiteral("7_1"), user, second, QStringLiteral("Station"));
            ASSERT_TRUE(first->Obtain());
            if (connectionLost) {
                // The session is ended from another connection. The release then throws, and the
                // lock is added to those left behind, which raises the count by one.
                ASSERT_TRUE(TestSupport::CutSessionOf(runA, Db(), TestSupport::scTerminate));
                EXPECT_ANY_THROW(first->Release());
                ASSERT_EQ(LocksLeftBehind(), before + 1);
            }
            Exec(QStringLiteral("DELETE FROM locks")); // Remove Locks
            // Taken while the first lock still believes it holds the station, since nobody has
            // told it that its row went.
            TLock next(runB, QStringLiteral("osce"), QStringLiteral("7_1"), user, second, QStringLiteral("Station"));
            ASSERT_TRUE(next.Obtain());
            EXPECT_EQ(next.HolderDate(), first->HolderDate()) << "the same user, the same second";

            if (connectionLost) {
                QSqlDatabase reconnected = Database().OpenConnection();
                // Nothing is deleted, because the row now carries the key of the next lock. The
                // remembered entry is dropped all the same, which brings the count back to its
                // starting value.
                EXPECT_EQ(ReleaseLocksLeftBehind(reconnected), 0);
                EXPECT_EQ(LocksLeftBehind(), before);
            } else {
                EXPECT_TRUE(first->Release()) << "it was held";
            }
            first.reset();
            EXPECT_EQ(Rows(), 1) << "the second session's lock stays";
            EXPECT_EQ(Scalar(QStringLiteral("SELECT lockkey FROM locks")).toString(), next.Key());
            QSqlDatabase runC = Database().OpenConnection();
            // A new lock object has to ask the table. After the refusal its Key() is that of the
            // row it met, not one of its own.
            TLock again(runC, QStringLiteral("osce"), QStringLiteral("7_1"), user, {}, QStringLiteral("Station"));
            EXPECT_FALSE(again.Obtain()) << "and refuses the first run when it opens the station again";
            EXPECT_EQ(again.Key(), next.Key());
            EXPECT_TRUE(next.Release());
            EXPECT_EQ(Rows(), 0);
        }
    }

    // Each taking writes a key of its own that starts with the run of the program, so that a lock row tells the
    // session that wrote it.
    TEST_P(TLockTest, EachTakingWritesAKeyOfItsOwnNamingTheRun)
    {
        // User, type and run are the same for both locks, so their keys must differ in what
        // follows the run.
        TLock first(Db(), QStringLiteral("cands"), QStringLiteral("1_1"), QStringLiteral("zoe"), {}, QString());
        TLock second(Db(), QStringLiteral("cands"), QStringLiteral("1_2"), QStringLiteral("zoe"), {}, QString());
        ASSERT_TRUE(first.Obtain());
        ASSERT_TRUE(second.Obtain());
        EXPECT_NE(first.Key(), second.Key());
        EXPECT_TRUE(first.Key().startsWith(ThisProgramRun() + u'-')) << first.Key().toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("SELECT lockkey FROM locks WHERE object = '1_2'")).toString(), second.Key());
    }

    // Before a write an editor asks whether its lock is still its own: not once Remove Locks took it away, nor when
    // another session holds it now, whose row stays.
    TEST_P(TLockTest, StillHeldTellsALockRemovedOrTakenByAnotherSession)
    {
        QSqlDatabase other = Database().OpenConnection();
        TLock lock(Db(), QStringLiteral("osce"), QStringLiteral("7_2"), QStringLiteral("clerk"), {}, QString());
        EXPECT_FALSE(lock.StillHeld()) << "never obtained";
        ASSERT_TRUE(lock.Obtain());
        EXPECT_TRUE(lock.StillHeld());
        EXPECT_TRUE(lock.Valid());

        Exec(QStringLiteral("DELETE FROM locks")); // Remove Locks
        // Unlike Obtain() on a held lock, StillHeld() asks the table. When the row is gone it also
        // clears the held state, so that Obtain() below writes a new row instead of answering from
        // memory.
        EXPECT_FALSE(lock.StillHeld());
        EXPECT_FALSE(lock.Valid()) << "no longer held";
        EXPECT_TRUE(lock.LostMessage().startsWith(QStringLiteral("Your lock on this Record was removed")));

        ASSERT_TRUE(lock.Obtain());
        Exec(QStringLiteral("DELETE FROM locks"));
        // Takes over the user name and the time of the first lock, so that only the key differs.
        TLock taken(
            other, QStringLiteral("osce"), QStringLiteral("7_2"), QStringLiteral("clerk"), lock.HolderDate(), {});
        ASSERT_TRUE(taken.Obtain());
        EXPECT_FALSE(lock.StillHeld()) << "the same user's row of another taking is not this lock's";
        // The check before has already cleared the held state, so the release has nothing to do.
        // Without that check it would have returned true, as it does for a lock whose row went
        // unnoticed.
        EXPECT_FALSE(lock.Release()) << "not held: nothing to delete";
        EXPECT_EQ(Rows(), 1);
        EXPECT_TRUE(taken.StillHeld());
    }

    TEST_P(TLockTest, ConnectionsRacingForOneLockGiveOneWinnerAndNoError)
    {
        // Several programs open the same station at the same moment, round after round on fresh objects.
        constexpr int Racers = 6;
        // The round's number is the object to lock, so the rounds do not disturb each other and no
        // lock needs releasing. The table must end up with one row for each round.
        constexpr int Rounds = 15;
        const TSqlConnectionParams params = Database().Params();
        std::atomic_int errors = 0;
        std::vector<std::atomic_int> winners(Rounds);
        // Counts as many arrivals as there are threads. Each thread has to arrive in every round,
        // because one that left its loop early would keep the others waiting for good.
        std::barrier start(Racers);
        std::vector<std::thread> threads;
        for (int racer = 0; racer < Racers; ++racer) {
            threads.emplace_back([&, racer] {
                // Qt keeps connections by name for the whole process, and a second one under the
                // same name would replace the first.
                const QString connection = QStringLiteral("racer_%1").arg(racer);
                {
                    // Opened inside the thread, as Qt allows a connection to be used only in the
                    // thread that created it. The extra block ends the handle's life before the
                    // connection is closed by name below.
                    QSqlDatabase db = OpenSqlConnection(params, connection);
                    for (int round = 0; round < Rounds; ++round) {
                        start.arrive_and_wait();
                        QString user = QStringLiteral("user%1").arg(racer);
                        QDateTime since;
                        try {
                            if (GetLock(db, QStringLiteral("osce"), QString::number(round), user, since)) {
                                ++winners[size_t(round)];
                            } else if (user.isEmpty()) {
                                ++errors;
                            }
                        } catch (const std::exception&) {
                            // Counted here and not passed on: an exception leaving the thread's
                            // function would end the whole program.
                            ++errors;
                        }
                    }
                }
                CloseSqlConnection(connection);
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(errors, 0);
        for (int round = 0; round < Rounds; ++round) {
            SCOPED_TRACE(round);
            EXPECT_EQ(winners[size_t(round)], 1);
        }
        EXPECT_EQ(Rows(), Rounds);
    }

    TEST_P(TLockTest, AListReleasesInOrderUntilOneWasNotHeld)
    {
        {
            // The arguments run label, user, type, unlike those of a single lock, where the type
            // comes first and the label last.
            TLocks locks(Db(), QStringLiteral("Candidate"), QStringLiteral("zoe"), QStringLiteral("cands"));
            EXPECT_TRUE(locks.ReleaseAll()) << "an empty list";
            // AddLock only puts the lock on the list, so each one still has to be obtained. The
            // pointers are used within this block, while the list is alive.
            TLock* first = locks.AddLock(QStringLiteral("1_1"));
            TLock* second = locks.AddLock(QStringLiteral("1_2"));
            TLock* third = locks.AddLock(QStringLiteral("1_3"));
            EXPECT_EQ(first->Label(), QStringLiteral("Candidate"));
            ASSERT_TRUE(first->Obtain());
            ASSERT_TRUE(third->Obtain());
            EXPECT_FALSE(second->Valid());
            // The first lock is released, the second was not obtained and stops the run with
            // false, and the third is not reached. One row is therefore left until the list is
            // destroyed.
            EXPECT_FALSE(locks.ReleaseAll());
            EXPECT_FALSE(first->Valid());
            EXPECT_TRUE(third->Valid()) << "released later by the list";
            EXPECT_EQ(Rows(), 1);
        }
        EXPECT_EQ(Rows(), 0) << "the list released the rest when it went";
    }

    // Locks whose release met the lost connection are deleted on the next connection to the same database, each only
    // while its row is the one the lost session wrote: a row another session wrote since under the same key and name
    // has a key of its own, and stays, as does a lock of another user.
    TEST_P(TLockTest, TheLocksALostConnectionLeftGoOnTheNextConnectionAndNoOthers)
    {
        if (Kind() == TSqlDialectKind::skSQLite) {
            GTEST_SKIP() << "a SQLite database has no server to lose";
        }
        // Other tests' databases may have left theirs.
        const int before = LocksLeftBehind();
        // This connection is the one to be cut, while Db() stays usable for ending it and for
        // looking at the table afterwards.
        QSqlDatabase lost = Database().OpenConnection();
        auto locks =
            std::make_unique<TLocks>(lost, QStringLiteral("Candidate"), QStringLiteral("zoe"), QStringLiteral("cands"));
        for (const char* object : {"1_1", "1_2", "1_3"}) {
            ASSERT_TRUE(locks->AddLock(QLatin1String(object))->Obtain());
        }
        // Read now because the list is destroyed before the value is needed. Item 1 is the lock on
        // 1_2.
        const QDateTime taken = locks->Items(1)->HolderDate();
        QString other = QStringLiteral("vic");
        QDateTime since;
        ASSERT_TRUE(GetLock(Db(), QStringLiteral("cands"), QStringLiteral("1_4"), other, since));

        ASSERT_TRUE(TestSupport::CutSessionOf(lost, Db(), TestSupport::scTerminate));
        bool lostSaid = false;
        try {
            // The exception must be one that IsConnectionLost() recognises: any other leaves
            // lostSaid false and fails the check below.
            locks->ReleaseAll();
        } catch (const std::exception& error) {
            lostSaid = IsConnectionLost(error);
        }
        EXPECT_TRUE(lostSaid) << "the release says the loss";
        locks.reset();
        // All three locks are counted once the list has gone, although its release was broken off
        // by an exception. Their rows are still there and make four together with the one of vic.
        EXPECT_EQ(LocksLeftBehind(), before + 3);
        EXPECT_EQ(Rows(), 4);

        // Meanwhile maintenance removed the second lock, and another session under the same name took it again.
        ExecSql(Db(), QStringLiteral("DELETE FROM locks WHERE object = '1_2'"));
        QString sameName = QStringLiteral("zoe");
        QDateTime later = taken.addSecs(5);
        ASSERT_TRUE(GetLock(Db(), QStringLiteral("cands"), QStringLiteral("1_2"), sameName, later));

        QSqlDatabase again = Database().OpenConnection();
        // The rows of 1_1 and 1_3 are deleted. The one of 1_2 now belongs to another taking and
        // stays, but its entry is dropped too, so the count falls by three.
        EXPECT_EQ(ReleaseLocksLeftBehind(again), 2);
        EXPECT_EQ(LocksLeftBehind(), before);
        QSqlQuery rows = ExecSql(Db(), QStringLiteral("SELECT object, lockedby FROM locks ORDER BY object"));
        QStringList left;
        while (NextSqlRow(rows)) {
            left << rows.value(0).toString() + u' ' + rows.value(1).toString();
        }
        EXPECT_EQ(left, QStringList({QStringLiteral("1_2 zoe"), QStringLiteral("1_4 vic")}));
        EXPECT_EQ(ReleaseLocksLeftBehind(again), 0) << "each is released once";
    }

    VT_INSTANTIATE_DIALECT_TESTS(TLockTest);
} // namespace
