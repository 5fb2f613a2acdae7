/*
 * Checks how TConfigFile turns an INI file into a flat list of name=value entries, with the
 * section name put in front, while also keeping a section's raw lines. A test writes bytes to a
 * temporary folder, constructs the object from the returned path and asks for values or sections
 * by name. Names match without regard to case, blanks count as part of a name, and the mark or the
 * bytes themselves decide the encoding.
 */
#include <gtest/gtest.h>

#include "foundation/Exceptions.h"
#include "tests/tools/parse/ParseFixture.h"
#include "tools/parse/ConfigFile.h"

TEST(ConfigFile, EntriesBeforeAndAfterTheFirstSection)
{
    const TParseFolder folder;
    const TConfigFile config(folder.Write(QStringLiteral("a.ini"), "x=1\r\n[a]\r\ny=2\r\n"));
    // The list does not follow the file: a.y=2 comes ahead of x=1, which stands first there.
    EXPECT_EQ(config.Text(), QStringList({QStringLiteral("a.y=2"), QStringLiteral("x=1")}));
    EXPECT_EQ(config.Value(QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(config.Value(QStringLiteral("A.Y")), QStringLiteral("2"));
    // The entry is stored under its section prefix, so the bare name finds nothing.
    EXPECT_EQ(config.Value(QStringLiteral("y")), std::nullopt);
}

TEST(ConfigFile, BlanksAreKeptWhereTheyStand)
{
    const TParseFolder folder;
    const TConfigFile config(folder.Write(QStringLiteral("b.ini"),
                                          "  lead=1  \n\n   \t\n[s]\n  k = v  \n[ spaced name ]\nflag\n; note=x\n"));
    // Before any section a line stays as it is; in a section it is trimmed and prefixed.
    EXPECT_TRUE(config.Text().contains(QStringLiteral("  lead=1  ")));
    EXPECT_EQ(config.Value(QStringLiteral("lead")), std::nullopt);
    // The line is trimmed to "k = v", prefixed to "s.k = v" and split at "=", so the blank before
    // the sign belongs to the name and the one after it to the value.
    EXPECT_EQ(config.Value(QStringLiteral("s.k ")), QStringLiteral(" v"));
    EXPECT_EQ(config.Value(QStringLiteral("s.k")), std::nullopt);
    // Blank and whitespace-only lines disappear; a line without "=" and a comment line are entries.
    EXPECT_EQ(config.Text().size(), 4);
    EXPECT_TRUE(config.Text().contains(QStringLiteral(" spaced name .flag")));
    EXPECT_EQ(config.Value(QStringLiteral(" spaced name .; note")), QStringLiteral("x"));
    // The sections keep their raw lines.
    ASSERT_NE(config.FindSection(QStringLiteral("S")), nullptr);
    EXPECT_EQ(*config.FindSection(QStringLiteral("s")), QStringList({QStringLiteral("  k = v  ")}));
    ASSERT_NE(config.FindSection(QStringLiteral(" spaced name ")), nullptr);
    EXPECT_EQ(config.FindSection(QStringLiteral("spaced name")), nullptr);
}

TEST(ConfigFile, RepeatedSectionsGather)
{
    const TParseFolder folder;
    TConfigFile config(folder.Write(QStringLiteral("c.ini"), "[a]\none=1\n[b]\nx=0\n[A]\ntwo=2\n"));
    // [A] continues [a], and its line follows the earlier one in file order.
    EXPECT_EQ(*config.FindSection(QStringLiteral("a")),
              QStringList({QStringLiteral("one=1"), QStringLiteral("two=2")}));
    // GetSection creates a section that is absent and hands out the stored list, so the appended
    // line shows up in the later lookup.
    config.GetSection(QStringLiteral("new")).append(QStringLiteral("z"));
    EXPECT_EQ(*config.FindSection(QStringLiteral("NEW")), QStringList({QStringLiteral("z")}));
}

TEST(ConfigFile, EncodingsByByteOrderMark)
{
    const TParseFolder folder;
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2) + QByteArray("[\0s\0]\0\n\0k\0=\0\xFC\0\n\0", 18);
    EXPECT_EQ(TConfigFile(folder.Write(QStringLiteral("u16.ini"), utf16)).Value(QStringLiteral("s.k")),
              QStringLiteral("\u00FC"));
    EXPECT_EQ(TConfigFile(folder.Write(QStringLiteral("u8.ini"), "\xEF\xBB\xBF[s]\nk=\xC3\xBC\n"))
                  .Value(QStringLiteral("s.k")),
              QStringLiteral("\u00FC"));
    // Without a mark: UTF-8 when valid, else the ANSI code page (Windows-1252).
    EXPECT_EQ(TConfigFile(folder.Write(QStringLiteral("plain8.ini"), "k=\xC3\xBC\n")).Value(QStringLiteral("k")),
              QStringLiteral("\u00FC"));
    // FC cannot begin a UTF-8 sequence, so the Windows-1252 reading applies, where 80 is the euro
    // sign.
    EXPECT_EQ(TConfigFile(folder.Write(QStringLiteral("ansi.ini"), "k=\xFC\x80\n")).Value(QStringLiteral("k")),
              QStringLiteral("\u00FC\u20AC"));
}

TEST(ConfigFile, AMissingFileRaises)
{
    const TParseFolder folder;
    EXPECT_THROW(TConfigFile(folder.Path(QStringLiteral("missing.ini"))), ETwError);
}
