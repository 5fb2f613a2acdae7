/*
 * Points two environment variables at folders under a temporary home for the length of one test,
 * then restores them. The tag table is reset after each change of the environment, so it does not
 * carry paths from one test to the next.
 */
#pragma once

#include <optional>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "foundation/PathTagLog.h"
#include "foundation/PathTagTable.h"
#include "tests/support/TestEnvironment.h"

// A temporary home, temporary and shared data folders, and a tag table built from them.
class TPathTagFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSavedTmp = Saved("TMP");
        FSavedCommon = Saved("VT_COMMON_APPDATA");
        QDir().mkpath(TempFolder());
        qputenv("TMP", TempFolder().toLocal8Bit());
        qputenv("VT_COMMON_APPDATA", CommonFolder().toLocal8Bit());
        // Must follow the two qputenv calls, since the table is built from these folders.
        ResetPathTagTable();
    }

    void TearDown() override
    {
        TPathTagLog::Stop();
        Restore("TMP", FSavedTmp);
        Restore("VT_COMMON_APPDATA", FSavedCommon);
        ResetPathTagTable();
    }

    QString Home() const
    {
        return FHome.Path();
    }

    QString TempFolder() const
    {
        return FHome.Path() + QStringLiteral("/tmp");
    }

    // Only a path: SetUp creates the temporary folder but not this one.
    QString CommonFolder() const
    {
        return FHome.Path() + QStringLiteral("/common");
    }

    static QString AppDir()
    {
        return QCoreApplication::applicationDirPath() + QLatin1Char('/');
    }

private:
    // An empty optional means the variable was not set, which differs from set but empty; Restore
    // then removes it again.
    static std::optional<QByteArray> Saved(const char* name)
    {
        return qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    }

    static void Restore(const char* name, const std::optional<QByteArray>& value)
    {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }

    TestSupport::TTempHome FHome;
    std::optional<QByteArray> FSavedTmp;
    std::optional<QByteArray> FSavedCommon;
};
