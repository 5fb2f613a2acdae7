/*
 * Checks TTwVersionInfo, which gives the running program the values of VersionTable and gives
 * another module no version data. The default constructor stands for the program itself, the one
 * with a file name for that module. The last test covers the static GetVersionField, which cuts
 * one field out of a dotted version string and needs no object.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "foundation/TwVersionInfo.h"
#include "foundation/VersionTable.h"

TEST(TwVersionInfo, ProgramBlockComesFromTheVersionTable)
{
    const TTwVersionInfo info;
    EXPECT_TRUE(info.HasVersionData());
    EXPECT_EQ(info.ExecutableFileName(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(info.CompanyName(), QString::fromUtf8(VersionTable::CompanyName));
    EXPECT_EQ(info.ProductName(), QString::fromUtf8(VersionTable::ProductName));
    EXPECT_EQ(info.ProductVersion(), QString::fromUtf8(VersionTable::ProductVersion));
    EXPECT_EQ(info.GetVersionString(QStringLiteral("Url")), QString::fromUtf8(VersionTable::ProductUrl));
    // Each half packs two numbers, the first in the upper 16 bits: 3 and 2 would give 3 * 65536 +
    // 2 = 196610.
    EXPECT_EQ(info.FileVersionHigh(), (VersionTable::VersionMajor << 16) | VersionTable::VersionMinor);
    EXPECT_EQ(info.ProductVersionLow(), (VersionTable::VersionRelease << 16) | VersionTable::VersionBuild);
}

TEST(TwVersionInfo, NamesAreCaseSensitive)
{
    const TTwVersionInfo info;
    EXPECT_FALSE(info.GetVersionString(QStringLiteral("ProductName")).isEmpty());
    // QString equality treats null and empty alike, so this accepts either for an unknown name.
    EXPECT_EQ(info.GetVersionString(QStringLiteral("productname")), QString());
    EXPECT_EQ(info.GetVersionString(QStringLiteral("NoSuchString")), QString());
}

TEST(TwVersionInfo, OtherModulesHaveNoBlock)
{
    const TTwVersionInfo info(QStringLiteral("/usr/lib/some-other-module.so"));
    EXPECT_FALSE(info.HasVersionData());
    EXPECT_EQ(info.ProductName(), QStringLiteral("--not available--"));
    // -1 marks the missing block, because 0 is also what a real version 0.0 packs to.
    EXPECT_EQ(info.FileVersionHigh(), -1);
    EXPECT_EQ(info.ProductVersionLow(), -1);
}

TEST(TwVersionInfo, GetVersionField)
{
    EXPECT_EQ(TTwVersionInfo::GetVersionField(QStringLiteral("05.010.2"), 0, true), QStringLiteral("5"));
    EXPECT_EQ(TTwVersionInfo::GetVersionField(QStringLiteral("05.010.2"), 1, true), QStringLiteral("10"));
    EXPECT_EQ(TTwVersionInfo::GetVersionField(QStringLiteral("05.010.2"), 1, false), QStringLiteral("010"));
    // Leading zeros go from "05" and "010", but a field of zeros alone stays as written, so it
    // does not end up empty.
    EXPECT_EQ(TTwVersionInfo::GetVersionField(QStringLiteral("1.00.2"), 1, true), QStringLiteral("00"));
    EXPECT_EQ(TTwVersionInfo::GetVersionField(QStringLiteral("1.beta"), 1, true), QStringLiteral("beta"));
    // The index counts from 0. One before the first field or past the last gives an empty string
    // instead of an error.
    EXPECT_EQ(TTwVersionInfo::GetVersionField(QStringLiteral("1.2"), -1, true), QString());
    EXPECT_EQ(TTwVersionInfo::GetVersionField(QStringLiteral("1.2"), 5, true), QString());
}
