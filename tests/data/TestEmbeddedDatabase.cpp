/*
 * Runs CreateEmbeddedDatabase on data link files written into a temporary directory and checks its
 * outcomes: true when it made the database, false when there was nothing for it to make, an
 * exception when the file cannot be made. Each test has its own directory, so no database is
 * carried from one to the next.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExec.h"
#include "foundation/UdlFile.h"
#include "data/EmbeddedDatabase.h"
#include "data/UpgradeDatabase.h"

namespace
{
    class TEmbeddedDatabase : public testing::Test
    {
    protected:
        // The file name is fixed, so a second call in one test replaces the first link.
        QString WriteDataLink(const QString& provider, const QString& dataSource)
        {
            TUdlFile udl;
            udl.SetProviderName(provider);
            udl.SetDataSource(dataSource);
            udl.SetInitialCatalog(QStringLiteral("Vantrel"));
            const QString fileName = FDir.filePath(QStringLiteral("Vantrel.udl"));
            udl.SaveToFile(fileName);
            return fileName;
        }

        QTemporaryDir FDir;
    };

    // The permission bits alone, without the file type; -1 when the file cannot be read, which
    // equals no mode a test expects.
    int Mode(const QString& fileName)
    {
        // The word struct is needed because stat is also the name of the function; the empty
        // braces zero the variable.
        struct stat status
        {
        };

        return stat(QFile::encodeName(fileName).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
    }
} // namespace

TEST_F(TEmbeddedDatabase, AFirstStartMakesTheFileWithTheSchemaAndTheDefaultAdministrator)
{
    const QString file = FDir.filePath(QStringLiteral("data/Vantrel.db"));
    // With a umask of 0 nothing is taken off the modes asked for, so those checked below are the
    // code's own doing. The data link is written under it too. It is put back before the first
    // ASSERT, which could leave the test early.
    const mode_t umaskBefore = umask(0);
    const bool made = CreateEmbeddedDatabase(WriteDataLink(QStringLiteral("SQLite"), file));
    umask(umaskBefore);
    ASSERT_TRUE(made);
    ASSERT_TRUE(QFile::exists(file));
    // Password hashes and results: the owner's only, whatever the umask.
    EXPECT_EQ(Mode(file), 0600);
    EXPECT_EQ(Mode(FDir.filePath(QStringLiteral("data"))), 0700);
    EXPECT_EQ(Mode(FDir.filePath(QStringLiteral("Vantrel.udl"))), 0600);
    TSqlConnectionParams params;
    params.DataSource = file;
    QSqlDatabase db = OpenSqlConnection(params, QStringLiteral("check"));
    {
        // The block ends the upgrade object, and the handle is then emptied, before the connection
        // is closed: Qt wants no handle in use when a connection is removed.
        TUpgradeDatabase upgrade(db);
        EXPECT_FALSE(upgrade.NeedsUpgrade());
        EXPECT_EQ(SqlScalar(db,
                            QStringLiteral("SELECT COUNT(*) FROM admin WHERE username = 'Administrator' AND "
                                           "password IS NULL AND level = 4"))
                      .toInt(),
                  1);
    }
    db = QSqlDatabase();
    CloseSqlConnection(QStringLiteral("check"));
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("vtEmbeddedDefault")));
}

TEST_F(TEmbeddedDatabase, AnExistingDatabaseIsLeftAlone)
{
    const QString file = FDir.filePath(QStringLiteral("Vantrel.db"));
    const QString dataLink = WriteDataLink(QStringLiteral("SQLite"), file);
    ASSERT_TRUE(CreateEmbeddedDatabase(dataLink));
    const QDateTime written = QFileInfo(file).lastModified();
    EXPECT_FALSE(CreateEmbeddedDatabase(dataLink));
    EXPECT_EQ(QFileInfo(file).lastModified(), written);
}

TEST_F(TEmbeddedDatabase, AServerDatabaseIsNeverMadeHere)
{
    EXPECT_FALSE(CreateEmbeddedDatabase(WriteDataLink(QStringLiteral("PostgreSQL"), QStringLiteral("127.0.0.1:1"))));
}

TEST_F(TEmbeddedDatabase, AFileThatCannotBeMadeRaises)
{
    // A plain file stands where the path needs a directory, so file/x.db cannot be made, whatever
    // rights the user running the test has.
    QFile blocker(FDir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_ANY_THROW(
        CreateEmbeddedDatabase(WriteDataLink(QStringLiteral("SQLite"), FDir.filePath(QStringLiteral("file/x.db")))));
}
