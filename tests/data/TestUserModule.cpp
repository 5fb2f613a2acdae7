/*
 * Tests the module that holds the user and login tables: it is given a connection by name, then
 * activated, and both tables open together. Naming the same connection again changes nothing,
 * while a different one closes the tables until the next activation. Both tests run on the
 * dialects of the dataset fixture.
 */
#include <gtest/gtest.h>

#include "platform/sql/SqlExec.h"
#include "foundation/Exceptions.h"
#include "data/dmUser.h"
#include "tests/data/DatasetFixture.h"

namespace
{
    class TUserModule : public TDatasetTest
    {
    };

    TEST_P(TUserModule, OpensBothTablesOnTheConnectionItIsGiven)
    {
        // Added in the opposite order of their names, so finding Administrator first below proves
        // the sorting rather than the order of insertion.
        AddUser(QStringLiteral("zoe"), 1);
        AddUser(QStringLiteral("Administrator"), 4);
        TdmUser module;
        EXPECT_EQ(TdmUser::Instance(), &module);
        EXPECT_FALSE(module.Active());
        module.SetConnection(Db().connectionName());
        module.SetActive(true);
        EXPECT_TRUE(module.Active());
        EXPECT_TRUE(module.dsADOLogin().Active());
        ASSERT_EQ(module.dsADOUser().RecordCount(), 2);
        EXPECT_EQ(module.dsADOUser().FieldByName(QStringLiteral("username")).AsString(),
                  QStringLiteral("Administrator"))
            << "users come ordered by name";

        module.SetConnection(Db().connectionName());
        EXPECT_TRUE(module.Active()) << "the same connection again leaves the tables open";

        // Another connection after the users changed: the tables reopen there and show the new rows only.
        QSqlDatabase other = Database().OpenConnection();
        // The change is made on the first connection while the module still has its two old rows
        // open, so a count of 1 later can only come from a fresh read.
        ExecSql(Db(), QStringLiteral("DELETE FROM admin"));
        ExecSql(Db(), QStringLiteral("INSERT INTO admin (username, level) VALUES ('solo', 2)"));
        module.SetConnection(other.connectionName());
        EXPECT_FALSE(module.Active()) << "a new connection closes the tables";
        module.SetActive(true);
        ASSERT_EQ(module.dsADOUser().RecordCount(), 1);
        EXPECT_EQ(module.dsADOUser().FieldByName(QStringLiteral("username")).AsString(), QStringLiteral("solo"));

        module.dsADOLogin().Append();
        module.dsADOLogin().FieldByName(QStringLiteral("windowsname")).SetAsString(QStringLiteral("me"));
        module.dsADOLogin().FieldByName(QStringLiteral("login")).SetAsDateTime(QDateTime::currentDateTime());
        module.dsADOLogin().Post();
        module.SetActive(false);
        EXPECT_FALSE(module.dsADOLogin().Active());
        // Counted on the first connection, although the row was posted through the other: it has
        // to be in the database, not just in the table that was closed.
        EXPECT_EQ(SqlScalar(Db(), QStringLiteral("SELECT COUNT(*) FROM login")).toInt(), 1);
    }

    TEST_P(TUserModule, OpeningWithoutTheTablesRaises)
    {
        // The admin table is still there, so one missing table is enough to make the activation
        // fail.
        ExecSql(Db(), QStringLiteral("DROP TABLE login"));
        TdmUser module;
        module.SetConnection(Db().connectionName());
        EXPECT_THROW(module.SetActive(true), EDatabaseError);
    }

    VT_INSTANTIATE_DIALECT_TESTS(TUserModule);
} // namespace
