#include <cmath>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/InOutError.h"
#include "foundation/MemIniFile.h"

TEST(MemIniFile, KeysFoundIgnoringCaseKeepTheirSpellingAndOrder)
{
    TMemIniFile ini;
    ini.WriteString(QStringLiteral("Forms"), QStringLiteral("TfrmOptions"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("Forms"), QStringLiteral("TfrmAbout"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("FORMS"), QStringLiteral("tfrmoptions"), QStringLiteral("2"));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("forms")),
              QStringList({QStringLiteral("TfrmOptions"), QStringLiteral("TfrmAbout")}));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Forms"), QStringLiteral("TFRMOPTIONS"), QString()), QStringLiteral("2"));
    EXPECT_EQ(ini.ReadSections(), QStringList({QStringLiteral("Forms")}));
    ini.DeleteKey(QStringLiteral("forms"), QStringLiteral("TFRMABOUT"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Forms"), QStringLiteral("TfrmAbout")));
    ini.EraseSection(QStringLiteral("FoRmS"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Forms")));
}

TEST(MemIniFile, NumbersUseTheFixedFormat)
{
    TMemIniFile ini;
    ini.WriteFloat(QStringLiteral("S"), QStringLiteral("Pass"), 12.5);
    ini.WriteFloat(QStringLiteral("S"), QStringLiteral("Missing"), std::nan(""));
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("Count"), -7);
    ini.WriteBool(QStringLiteral("S"), QStringLiteral("On"), true);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Pass"), QString()), QStringLiteral("12.5"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Missing"), QString()), QStringLiteral("NAN"));
    EXPECT_TRUE(std::isnan(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Missing"), 0)));
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Pass"), 0), 12.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Absent"), 3.25), 3.25);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Count"), 0), -7);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Pass"), 9), 9);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("On"), false));
}

TEST(MemIniFile, FileRoundTripAndReadingOfForeignFiles)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("osce.def"));
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written by another program in the ANSI code page, with CRLF, a comment and blanks around the "=".
        file.write("; machine configuration\r\n[Database]\r\nType = 1\r\nFolder1=C:\\Data\\Caf\xe9\r\n");
    }
    TMemIniFile ini(name);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("database"), QStringLiteral("type"), 0), 1);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Database"), QStringLiteral("Folder1"), QString()),
              QStringLiteral("C:\\Data\\Caf\u00e9"));
    ini.WriteString(QStringLiteral("Database"), QStringLiteral("Folder2"), QStringLiteral("D:\\\u00e9t\u00e9"));
    ini.UpdateFile();
    TMemIniFile again(name);
    EXPECT_EQ(again.ReadString(QStringLiteral("Database"), QStringLiteral("Folder2"), QString()),
              QStringLiteral("D:\\\u00e9t\u00e9"));
    EXPECT_EQ(again.ReadSection(QStringLiteral("Database")),
              QStringList({QStringLiteral("Type"), QStringLiteral("Folder1"), QStringLiteral("Folder2")}));
}

TEST(MemIniFile, UnwritableFileRaisesAndKeepsTheOldContent)
{
    QTemporaryDir dir;
    TMemIniFile ini(dir.filePath(QStringLiteral("missing-folder/x.ini")));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
    EXPECT_THROW(ini.UpdateFile(), EInOutError);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("V"));
}
