#pragma once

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
        FSavedTmp = qgetenv("TMP");
        FSavedCommon = qgetenv("VT_COMMON_APPDATA");
        QDir().mkpath(TempFolder());
        qputenv("TMP", TempFolder().toLocal8Bit());
        qputenv("VT_COMMON_APPDATA", CommonFolder().toLocal8Bit());
        ResetPathTagTable();
    }

    void TearDown() override
    {
        TPathTagLog::Stop();
        qputenv("TMP", FSavedTmp);
        qputenv("VT_COMMON_APPDATA", FSavedCommon);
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

    QString CommonFolder() const
    {
        return FHome.Path() + QStringLiteral("/common");
    }

    static QString AppDir()
    {
        return QCoreApplication::applicationDirPath() + QLatin1Char('/');
    }

private:
    TestSupport::TTempHome FHome;
    QByteArray FSavedTmp;
    QByteArray FSavedCommon;
};
