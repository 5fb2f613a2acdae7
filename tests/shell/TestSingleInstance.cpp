/*
 * Checks the guard that lets one copy of the program run at a time, by means of two lock files,
 * OSCE and Vantrel, in a given folder. A rival is played by a separate process, which TLockHolder
 * starts with the folder and the lock names and which answers "held" or "refused". Tests that need
 * a rival check its answer before they try Acquire, and every folder is temporary, so the tests do
 * not disturb each other.
 */
#include <csignal>

#include <gtest/gtest.h>

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include "shell/SingleInstance.h"
#include "tests/support/EventWait.h"

namespace
{
    // Another process holding the named locks in the folder.
    class TLockHolder final
    {
    public:
        TLockHolder(const QString& folder, const QStringList& names)
        {
            FProcess.start(QStringLiteral(LOCK_HOLDER), QStringList {folder} + names);
            // The holder's first output is its answer, so once the constructor returns the locks
            // are settled. If nothing arrives in time, the answer stays empty and the test's
            // comparison fails.
            FProcess.waitForReadyRead(TestSupport::EventWaitMs);
            FAnswer = QString::fromLatin1(FProcess.readAllStandardOutput()).trimmed();
        }

        ~TLockHolder()
        {
            // End of input is the holder's signal to finish. The wait lets it do so by itself,
            // since QProcess kills a process that is still running when it is destroyed.
            FProcess.closeWriteChannel();
            FProcess.waitForFinished(TestSupport::EventWaitMs);
        }

        QString Answer() const
        {
            return FAnswer;
        }

        // Ends the holder without letting it remove its lock files.
        void Kill()
        {
            ::kill(pid_t(FProcess.processId()), SIGKILL);
            // Waits until the process is gone, so that Acquire meets a dead owner and not one
            // still ending.
            FProcess.waitForFinished(TestSupport::EventWaitMs);
        }

    private:
        QProcess FProcess;
        QString FAnswer;
    };
} // namespace

TEST(SingleInstance, TheMessageIsTheSentenceAndThirtyBlanks)
{
    const QString message = TSingleInstance::AlreadyRunningMessage();
    // The sentence has 31 characters, and 31 + 30 blanks make 61.
    EXPECT_EQ(message.size(), 61);
    EXPECT_EQ(message.trimmed(), QStringLiteral("The program is already running."));
}

TEST(SingleInstance, ASecondCopyIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    auto first = std::make_unique<TSingleInstance>(dir.path());
    ASSERT_TRUE(first->Acquire());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("OSCE"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Vantrel"))));
    {
        // The inner block ends the second process before the first copy gives up its locks.
        TLockHolder second(dir.path(), {QStringLiteral("OSCE")});
        EXPECT_EQ(second.Answer(), QStringLiteral("refused"));
    }
    first.reset();
    TSingleInstance third(dir.path());
    EXPECT_TRUE(third.Acquire());
}

TEST(SingleInstance, AForeignHolderOfOSCEAloneRefusesAndVantrelIsNeverMade)
{
    QTemporaryDir dir;
    TLockHolder foreign(dir.path(), {QStringLiteral("OSCE")});
    ASSERT_EQ(foreign.Answer(), QStringLiteral("held"));
    TSingleInstance instance(dir.path());
    EXPECT_FALSE(instance.Acquire());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Vantrel"))));
}

TEST(SingleInstance, AHolderOfVantrelAloneRefusesToo)
{
    QTemporaryDir dir;
    TLockHolder foreign(dir.path(), {QStringLiteral("Vantrel")});
    ASSERT_EQ(foreign.Answer(), QStringLiteral("held"));
    TSingleInstance instance(dir.path());
    EXPECT_FALSE(instance.Acquire());
}

TEST(SingleInstance, TheLocksOfADeadCopyAreTakenOver)
{
    QTemporaryDir dir;
    TLockHolder dead(dir.path(), {QStringLiteral("OSCE"), QStringLiteral("Vantrel")});
    ASSERT_EQ(dead.Answer(), QStringLiteral("held"));
    dead.Kill();
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("OSCE")))) << "a killed copy leaves its lock files";
    TSingleInstance instance(dir.path());
    EXPECT_TRUE(instance.Acquire());
}

TEST(SingleInstance, AnOldLockOfALiveCopyStillRefuses)
{
    QTemporaryDir dir;
    TLockHolder running(dir.path(), {QStringLiteral("OSCE"), QStringLiteral("Vantrel")});
    ASSERT_EQ(running.Answer(), QStringLiteral("held"));
    // A lock file written long ago is no reason to take it over.
    QFile lock(dir.filePath(QStringLiteral("OSCE")));
    // setFileTime needs an open file, and ReadWrite leaves the content in place, where WriteOnly
    // would empty the lock file.
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    lock.close();
    TSingleInstance instance(dir.path());
    EXPECT_FALSE(instance.Acquire());
}
