/*
 * Checks where the user name comes from when USER and LOGNAME are set or missing, and that the
 * computer name matches Qt's. The tests change the environment of the whole process, so a scoped
 * guard puts each variable back.
 */
#include <optional>

#include <gtest/gtest.h>

#include <QSysInfo>

#include "platform/base/SystemNames.h"

namespace
{
    // Sets or removes an environment variable for the lifetime of the object.
    class TEnvironmentValue final
    {
    public:
        // A null value removes the variable. The name is kept as a pointer without a copy, so it
        // must outlive the object; the tests pass literals.
        TEnvironmentValue(const char* name, const char* value)
            : FName(name)
        {
            if (qEnvironmentVariableIsSet(name)) {
                FSaved = qgetenv(name);
            }
            if (value != nullptr) {
                qputenv(name, value);
            } else {
                qunsetenv(name);
            }
        }

        ~TEnvironmentValue()
        {
            // An empty optional means the variable was not set before, which differs from one set
            // to an empty text: the first is removed again, the second restored.
            if (FSaved) {
                qputenv(FName, *FSaved);
            } else {
                qunsetenv(FName);
            }
        }

        // A copy would restore the variable a second time, at the end of its own life.
        TEnvironmentValue(const TEnvironmentValue&) = delete;
        TEnvironmentValue& operator=(const TEnvironmentValue&) = delete;

    private:
        const char* FName;
        std::optional<QByteArray> FSaved;
    };

    TEST(SystemNames, UserNameFromTheEnvironmentThenThePasswordDatabase)
    {
        {
            const TEnvironmentValue user("USER", "clinic-user");
            const TEnvironmentValue logName("LOGNAME", "other");
            EXPECT_EQ(SystemUserName(), QStringLiteral("clinic-user"));
        }
        {
            // LOGNAME counts only once USER is gone; in the block above both are set and USER
            // wins.
            const TEnvironmentValue user("USER", nullptr);
            const TEnvironmentValue logName("LOGNAME", "from-logname");
            EXPECT_EQ(SystemUserName(), QStringLiteral("from-logname"));
        }
        const TEnvironmentValue user("USER", nullptr);
        const TEnvironmentValue logName("LOGNAME", nullptr);
        // With both variables removed the account's name depends on the machine, so the test can
        // only ask that there is one.
        EXPECT_FALSE(SystemUserName().isEmpty()) << "the account of this process";
    }

    TEST(SystemNames, ComputerNameIsWhole)
    {
        // A stored column cuts the name to its own width; the helper gives all of it.
        EXPECT_EQ(SystemComputerName(), QSysInfo::machineHostName());
    }
} // namespace
