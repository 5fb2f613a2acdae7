/*
 * Pins down which directory entries DeleteMatchingFiles removes and when it throws. Each test
 * starts from a new temporary folder that SetUp fills with four files and a subfolder, calls the
 * function with a mask, and compares the names that Left still finds. The working directory and
 * the file permissions outlive a test, so the tests that change them put them back themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "foundation/InOutError.h"
#include "model/MatchingFiles.h"

namespace
{
    void Touch(const QString& fileName)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    class DeleteMatchingFilesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE(FDir.isValid());
            Touch(Path(QStringLiteral("a.txt")));
            Touch(Path(QStringLiteral("b.log")));
            Touch(Path(QStringLiteral("noextension")));
            Touch(Path(QStringLiteral(".hidden.txt")));
            // The folder's own name matches *.txt, so the masks below would catch it if folders
            // were not passed over.
            ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("sub.txt")));
            Touch(Path(QStringLiteral("sub.txt/inner.txt")));
        }

        QString Path(const QString& name) const
        {
            return FDir.filePath(name);
        }

        QStringList Left() const
        {
            // Without QDir::Hidden a leftover .hidden.txt would go unnoticed. Sorting by name lets
            // the tests compare against a fixed list.
            return QDir(FDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        }

        QTemporaryDir FDir;
    };

    TEST_F(DeleteMatchingFilesTest, DeletesEveryFileButNoFolder)
    {
        const QString workingDir = QDir::currentPath();
        DeleteMatchingFiles(Path(QStringLiteral("*.*")));
        EXPECT_EQ(Left(), QStringList {QStringLiteral("sub.txt")});
        EXPECT_TRUE(QFile::exists(Path(QStringLiteral("sub.txt/inner.txt"))));
        EXPECT_EQ(QDir::currentPath(), workingDir);
    }

    TEST_F(DeleteMatchingFilesTest, DeletesWhatTheMaskMatches)
    {
        // The mask goes in with backslashes, so this also covers splitting folder from mask at
        // that separator.
        DeleteMatchingFiles(QDir::toNativeSeparators(Path(QStringLiteral("*.txt"))).replace(u'/', u'\\'));
        EXPECT_EQ(Left(),
                  (QStringList {QStringLiteral("b.log"), QStringLiteral("noextension"), QStringLiteral("sub.txt")}));
    }

    TEST_F(DeleteMatchingFilesTest, ABareMaskOrAMissingFolderDoesNothing)
    {
        const QString workingDir = QDir::currentPath();
        // From inside the folder, a bare *.* resolved against the working directory would delete
        // the files and bring the count below 5.
        ASSERT_TRUE(QDir::setCurrent(FDir.path()));
        DeleteMatchingFiles(QStringLiteral("*.*"));
        DeleteMatchingFiles(QStringLiteral("/*.txt"));
        DeleteMatchingFiles(Path(QStringLiteral("missing/*.*")));
        QDir::setCurrent(workingDir);
        EXPECT_EQ(Left().size(), 5);
    }

    TEST_F(DeleteMatchingFilesTest, AFileThatCannotBeDeletedRaises)
    {
        const QString locked = Path(QStringLiteral("b.log"));
        // The owner of a read-only folder cannot delete its files; root can, unless the file is immutable.
        const bool root = geteuid() == 0;
        if (root) {
            if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), locked}) != 0) {
                GTEST_SKIP() << "cannot make a file undeletable here";
            }
        } else {
            // Deleting a file needs write permission on its folder, not on the file.
            QFile::setPermissions(FDir.path(), QFile::ReadOwner | QFile::ExeOwner);
        }
        EXPECT_THROW(DeleteMatchingFiles(Path(QStringLiteral("*.log"))), EInOutError);
        // EXPECT_THROW does not end the test when it fails, so this undo still runs and the
        // temporary folder can be removed afterwards.
        if (root) {
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), locked});
        } else {
            QFile::setPermissions(FDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        EXPECT_TRUE(QFile::exists(locked));
    }
} // namespace
