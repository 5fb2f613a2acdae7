/*
 * These tests fix the behaviour of an INI store that keeps a file as ordered lines, looks up
 * sections and keys without regard to case, and writes the text back with as little change as
 * possible. Edits stay in memory until UpdateFile saves them, so file tests write raw bytes, load,
 * edit, save, and then compare bytes or load the file into a second object. Later tests cover
 * encodings, line breaks, permissions and failed saves. A failed save must raise EInOutError and
 * lose neither the edits in memory nor the old file.
 */
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/AnsiCodec.h"
#include "foundation/InOutError.h"
#include "foundation/MemIniFile.h"
#include "tests/support/TestEnvironment.h"

TEST(MemIniFile, KeysFoundIgnoringCaseKeepTheirSpellingAndOrder)
{
    TMemIniFile ini;
    ini.WriteString(QStringLiteral("Forms"), QStringLiteral("TfrmOptions"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("Forms"), QStringLiteral("TfrmAbout"), QStringLiteral("1"));
    // Finds the existing section and key despite the other spelling and replaces only the value;
    // the names first written stay, and no second key appears.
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

// Sections and keys are found through an index beside the ordered lines: every edit that moves lines (a key added
// above trailing comments, a key deleted, a section erased, a section written twice) must leave each key naming
// its own line.
TEST(MemIniFile, KeysStayFoundAfterEditsThatMoveLines)
{
    TMemIniFile ini;
    // Section A is opened twice, the second time as [a], with B in between. The key k1 occurs in
    // A, in B and again in [a], so a lookup that loses track of its section or line returns a
    // visibly wrong value.
    ini.SetStrings({QStringLiteral("[A]"),
                    QStringLiteral("k1=a1"),
                    QStringLiteral("k2=a2"),
                    QStringLiteral("; about B"),
                    QStringLiteral("[B]"),
                    QStringLiteral("k1=b1"),
                    QStringLiteral("[a]"),
                    QStringLiteral("k3=a3"),
                    QStringLiteral("k1=repeated"),
                    QStringLiteral("[\u00c4rzte]")});
    // k3 stands only under the second header, yet it is read as a key of A. For k1 the first line
    // counts, giving a1 and not "repeated".
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k3"), QString()), QStringLiteral("a3"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("K1"), QString()), QStringLiteral("a1"));
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k0"), QStringLiteral("a0")); // above the repeated k1
    ini.WriteString(QStringLiteral("A"), QStringLiteral("K2"), QStringLiteral("a2'"));
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("k1")); // the first line and its repetition go
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k3"), QStringLiteral("a3'"));
    ini.EraseSection(QStringLiteral("b"));
    // Creates the key under the existing section, so case is ignored for letters outside ASCII
    // too. The next write, spelled with a capital, must find this key and keep its lower-case
    // name.
    ini.WriteString(QStringLiteral("\u00e4RZTE"), QStringLiteral("\u00f6l"), QStringLiteral("x"));
    ini.WriteString(QStringLiteral("\u00c4rzte"), QStringLiteral("\u00d6L"), QStringLiteral("y"));
    // The second header [a] is gone and its keys follow those of the first. The comment about B
    // outlives the erased section, because it stands above B's header.
    EXPECT_EQ(ini.GetStrings(),
              QStringList({QStringLiteral("[A]"),
                           QStringLiteral("k2=a2'"),
                           QStringLiteral("; about B"),
                           QStringLiteral("k3=a3'"),
                           QStringLiteral("k0=a0"),
                           QStringLiteral("[\u00c4rzte]"),
                           QStringLiteral("\u00f6l=y")}));
    // Reads each remaining key of A in another case after all the moves; an index off by one line
    // would return a neighbour's value.
    for (const auto& [key, value] : {std::pair {"K0", "a0"}, {"k2", "a2'"}, {"K3", "a3'"}}) {
        EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QString::fromLatin1(key), QString()), QString::fromLatin1(value))
            << key;
    }
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("k1")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("B")));
    EXPECT_EQ(ini.ReadSections(), QStringList({QStringLiteral("A"), QStringLiteral("\u00c4rzte")}));

    // A copy shares the lines until one side writes; then each keeps its own.
    const TMemIniFile copy = ini;
    ini.WriteString(QStringLiteral("a"), QStringLiteral("k2"), QStringLiteral("changed"));
    EXPECT_EQ(copy.ReadString(QStringLiteral("A"), QStringLiteral("k2"), QString()), QStringLiteral("a2'"));
}

TEST(MemIniFile, NumbersUseTheFixedFormat)
{
    TMemIniFile ini;
    ini.WriteFloat(QStringLiteral("S"), QStringLiteral("Pass"), 12.5);
    // A missing number is stored as the text NAN and reads back as NaN, not as the caller's
    // default of 0.
    ini.WriteFloat(QStringLiteral("S"), QStringLiteral("Missing"), std::nan(""));
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("Count"), -7);
    ini.WriteBool(QStringLiteral("S"), QStringLiteral("On"), true);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Pass"), QString()), QStringLiteral("12.5"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Missing"), QString()), QStringLiteral("NAN"));
    EXPECT_TRUE(std::isnan(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Missing"), 0)));
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Pass"), 0), 12.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("S"), QStringLiteral("Absent"), 3.25), 3.25);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Count"), 0), -7);
    // The stored text is 12.5, which is no whole number, so the default 9 comes back instead of a
    // truncated 12.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Pass"), 9), 9);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("On"), false));
}

TEST(MemIniFile, FileRoundTripAndReadingOfForeignFiles)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("osce.def"));
    {
        // The inner block closes the file, which flushes it to disk before the store reads it.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written by another program in the ANSI code page, with CRLF, a comment and blanks around the "=".
        file.write("; machine configuration\r\n[Database]\r\nType = 1\r\nFolder1=C:\\Data\\Caf\xe9\r\n");
    }
    TMemIniFile ini(name);
    // The blanks around "=" belong to neither name nor value, so "Type = 1" is found as "type" and
    // converts to 1.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("database"), QStringLiteral("type"), 0), 1);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Database"), QStringLiteral("Folder1"), QString()),
              QStringLiteral("C:\\Data\\Caf\u00e9"));
    ini.WriteString(QStringLiteral("Database"), QStringLiteral("Folder2"), QStringLiteral("D:\\\u00e9t\u00e9"));
    ini.UpdateFile();
    // A second object has only the disk to read from, so it shows what was really saved; the first
    // would answer from memory.
    TMemIniFile again(name);
    EXPECT_EQ(again.ReadString(QStringLiteral("Database"), QStringLiteral("Folder2"), QString()),
              QStringLiteral("D:\\\u00e9t\u00e9"));
    EXPECT_EQ(again.ReadSection(QStringLiteral("Database")),
              QStringList({QStringLiteral("Type"), QStringLiteral("Folder1"), QStringLiteral("Folder2")}));
}

TEST(MemIniFile, UnwritableFileRaisesAndKeepsTheOldContent)
{
    QTemporaryDir dir;
    // Loading from a path that does not exist raises nothing and starts empty; only saving fails,
    // because the folder is missing. The edit remains in memory after that.
    TMemIniFile ini(dir.filePath(QStringLiteral("missing-folder/x.ini")));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
    EXPECT_THROW(ini.UpdateFile(), EInOutError);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QStringLiteral("V"));
}

namespace
{
    // Opens without the Text flag, so line breaks arrive untranslated. A file that cannot be
    // opened gives an empty array, which then fails the comparison with the expected bytes.
    QByteArray ReadBytes(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Replaces the previous content. ASSERT_TRUE needs a void function and leaves only this
    // helper, so the calling test goes on after a failure here.
    void WriteBytes(const QString& name, const QByteArray& bytes)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    struct TKeptFile
    {
        const char* Name;
        QByteArray Bytes;
        // The encoding the store must recognise from the bytes alone.
        TIniEncoding Encoding;
    };

    QByteArray Utf16LE(const QString& text)
    {
        QByteArray bytes("\xFF\xFE");
        for (const QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        }
        return bytes;
    }
} // namespace

// Other programs share these files: what is not a key (comments, blank lines, a preamble, spacing, a repeated key,
// the encoding, the line breaks, a missing final line break) comes back byte for byte when nothing changed.
TEST(MemIniFile, AFileSavedUnchangedKeepsEveryByte)
{
    const QString text = QStringLiteral("; shared OMR settings\r\n"
                                        "\r\n"
                                        "[Scanner]\r\n"
                                        "Type = Kendata XR5\r\n"
                                        "# heads of the reader\r\n"
                                        "Heads=1\r\n"
                                        "Heads=2\r\n"
                                        "\r\n"
                                        "; [Printer Alignment Old]\r\n"
                                        ";Left=3\r\n"
                                        "[Printer Alignment Caf\u00e9]\r\n"
                                        "Left=12");
    const TKeptFile files[] = {
        {"ANSI, CRLF, no final line break", StringToAnsi(text), TIniEncoding::ieAnsi},
        {"UTF-8 with byte-order mark, LF",
         "\xEF\xBB\xBF" + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8() + "\n",
         TIniEncoding::ieUtf8Bom},
        {"UTF-16LE", Utf16LE(text + QStringLiteral("\r\n")), TIniEncoding::ieUtf16LE},
        {"plain ASCII", "[A]\nx=1\n\n\n[B]\n", TIniEncoding::ieUtf8},
    };
    QTemporaryDir dir;
    for (const TKeptFile& kept : files) {
        SCOPED_TRACE(kept.Name);
        const QString name = dir.filePath(QStringLiteral("tarnomr.ini"));
        WriteBytes(name, kept.Bytes);
        TMemIniFile ini(name);
        EXPECT_EQ(ini.Encoding(), kept.Encoding);
        // Saves straight after loading, so a difference in the bytes comes from reading or writing
        // and not from an edit.
        ini.UpdateFile();
        EXPECT_EQ(ReadBytes(name), kept.Bytes);
        // Writing a value it already has changes nothing either.
        for (const QString& section : ini.ReadSections()) {
            for (const QString& key : ini.ReadSection(section)) {
                // For the repeated key Heads this reads 1 from the first line and writes 1 back
                // there; the second line, with 2, must stay as it is.
                ini.WriteString(section, key, ini.ReadString(section, key, QString()));
            }
        }
        ini.UpdateFile();
        EXPECT_EQ(ReadBytes(name), kept.Bytes);
    }
}

TEST(MemIniFile, EditsTouchOnlyTheirOwnLines)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("tarnomr.ini"));
    WriteBytes(name,
               "; written by the alignment program\n"
               "[Scanner]\n"
               "Type=Kendata XR5\n"
               "Config = 0\n"
               "\n"
               "; the port\n"
               "[Communications]\n"
               "; no keys yet\n"
               "\n"
               "; Old printer, kept for reference\n"
               "[Printer Alignment HP]\n"
               "Left=4\n"
               "Left=5\n");
    TMemIniFile ini(name);
    // Of two lines with the same key the first one gives the value.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Printer Alignment HP"), QStringLiteral("Left"), QString()),
              QStringLiteral("4"));
    ini.WriteString(QStringLiteral("scanner"), QStringLiteral("TYPE"), QStringLiteral("DRS CD & OMR"));
    // A new key goes right after the section's last key, Config, and above the blank line. The
    // blank line and the comment about the port thus stay next to the following header.
    ini.WriteString(QStringLiteral("Scanner"), QStringLiteral("Heads"), QStringLiteral("2"));
    // This section has no key to follow, so the new one goes below its own comment and still above
    // the blank line.
    ini.WriteInteger(QStringLiteral("Communications"), QStringLiteral("Baud"), 9600);
    // A section that does not exist yet is added at the end, with a blank line before its header.
    ini.WriteString(QStringLiteral("Extra"), QStringLiteral("New"), QStringLiteral("yes"));
    // Removes both Left lines; if only the first went, the value 5 would come to light as the
    // key's new value.
    ini.DeleteKey(QStringLiteral("Printer Alignment HP"), QStringLiteral("Left"));
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(name),
              QByteArray("; written by the alignment program\n"
                         "[Scanner]\n"
                         "Type=DRS CD & OMR\n"
                         "Config = 0\n"
                         "Heads=2\n"
                         "\n"
                         "; the port\n"
                         "[Communications]\n"
                         "; no keys yet\n"
                         "Baud=9600\n"
                         "\n"
                         "; Old printer, kept for reference\n"
                         "[Printer Alignment HP]\n"
                         "\n"
                         "[Extra]\n"
                         "New=yes\n"));

    // An erased section takes its own lines along; the comment above the next section stays with that section.
    TMemIniFile again(name);
    // The blank line that closed the section goes too, while the comment on the first line stays
    // because it stands above the header. Erasing Communications likewise takes "; no keys yet"
    // and Baud but leaves "; the port".
    again.EraseSection(QStringLiteral("Scanner"));
    again.EraseSection(QStringLiteral("Communications"));
    again.UpdateFile();
    EXPECT_EQ(ReadBytes(name),
              QByteArray("; written by the alignment program\n"
                         "; the port\n"
                         "; Old printer, kept for reference\n"
                         "[Printer Alignment HP]\n"
                         "\n"
                         "[Extra]\n"
                         "New=yes\n"));
}

TEST(MemIniFile, RepeatedSavesAddNoBlankLines)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("new.ini"));
    {
        TMemIniFile ini(name);
        ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2"));
        ini.UpdateFile();
    }
    const QByteArray first = ReadBytes(name);
    // A file created by the store gets CRLF line breaks and one blank line between sections, with
    // none after the last.
    EXPECT_EQ(first, QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"));
    // Each pass loads what the previous one saved. If saving added the separating blank line again
    // instead of keeping the one already there, the file would grow with each pass.
    for (int save = 0; save < 3; ++save) {
        TMemIniFile ini(name);
        ini.UpdateFile();
    }
    EXPECT_EQ(ReadBytes(name), first);
}

TEST(MemIniFile, AnAnsiFileStaysAnsiUnlessATextNeedsMore)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("ansi.ini"));
    // A \\x escape takes in all hex digits that follow it, so the text after \xe9 must not begin
    // with one; here the backslash ends it.
    WriteBytes(name, "[S]\r\nName=Caf\xe9\r\n");
    TMemIniFile ini(name);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Other"), QStringLiteral("\u00e9t\u00e9"));
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(name), QByteArray("[S]\r\nName=Caf\xe9\r\nOther=\xe9t\xe9\r\n"));
    // A character the code page lacks would be lost as "?": the file becomes UTF-8 instead.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Other"), QStringLiteral("\u0142\u00f3d\u017a"));
    ini.UpdateFile();
    TMemIniFile again(name);
    EXPECT_EQ(again.ReadString(QStringLiteral("S"), QStringLiteral("Other"), QString()),
              QStringLiteral("\u0142\u00f3d\u017a"));
    // The older value was read from an ANSI byte and must survive the switch, so the whole file is
    // converted and not just the changed line.
    EXPECT_EQ(again.ReadString(QStringLiteral("S"), QStringLiteral("Name"), QString()), QStringLiteral("Caf\u00e9"));
}

TEST(MemIniFile, SavingKeepsPermissionsAndWritesInPlaceWhereTheFolderRefusesNewFiles)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = folder + QStringLiteral("/tarnomr.ini");
    WriteBytes(name, "[S]\nK=1\n");
    // Qt reports the rights of the current user separately from those of the owner, so the exact
    // comparison below needs both sets of flags.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                             | QFile::ReadOther | QFile::WriteOther | QFile::ReadUser | QFile::WriteUser;
    ASSERT_TRUE(QFile::setPermissions(name, permissions));
    {
        TMemIniFile ini(name);
        ini.WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 2);
        ini.UpdateFile();
    }
    // A save that puts a new file in the old one's place would give it default rights unless they
    // are carried over.
    EXPECT_EQ(QFile::permissions(name), permissions);

    // Without write permission on the folder no temporary file can be created beside the original,
    // while the file itself stays writable. Saving must then fall back to writing into the
    // existing file.
    ASSERT_TRUE(QFile::setPermissions(folder,
                                      QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser
                                          | QFile::ReadOther | QFile::ExeOther));
    // A superuser is not held back by permission bits, so the folder would refuse nothing. The
    // guard is declared after the folder is prepared and lasts until the test ends.
    TestSupport::TWithoutSuperuser user({dir.path()});
    TMemIniFile ini(name);
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 3);
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(name), QByteArray("[S]\nK=3\n"));
}

TEST(MemIniFile, ASaveCutShortRaisesAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("large.ini"));
    // The 300 lines of 16 to 18 bytes come to 5294 bytes with the header, well over the 2048 set
    // below, so the save breaks off partway.
    QByteArray old = "[S]\n";
    for (int line = 0; line < 300; ++line) {
        old += "Key" + QByteArray::number(line) + "=1234567890\n";
    }
    WriteBytes(name, old);
    TMemIniFile ini(name);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Key0"), QStringLiteral("changed"));
    {
        // The limit applies only within this block and is lifted before the file is read back.
        const TestSupport::TFileSizeLimit diskFull(2048);
        EXPECT_THROW(ini.UpdateFile(), EInOutError);
    }
    // The old bytes are complete, so a failing save must not have cut the file short before the
    // new content was fully written.
    EXPECT_EQ(ReadBytes(name), old);
}
