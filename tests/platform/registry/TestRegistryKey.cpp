/*
 * Tests TRegistryKey, which keeps registry keys and their named values in INI files called hives,
 * one for the user and one for the machine. Each test first makes a TTempHome, and its hives then
 * lie below that folder. Where a test needs given content it writes the hive file by hand;
 * elsewhere it creates keys through Open and reads them back through the same class. Environment
 * variables decide where the hives are, so tests that need other folders set them before the first
 * call.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "platform/registry/RegistryError.h"
#include "platform/registry/RegistryKey.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    const QString OmrKey = QStringLiteral("Software\\Tarnwick\\OMR");

    // A file that cannot be opened gives empty bytes, so a search for text in them fails.
    QByteArray ReadFile(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void WriteFile(const QString& fileName, const QByteArray& bytes)
    {
        // QFile does not create folders, so the path without its last part is made first:
        // /a/b/registry.ini gives /a/b.
        QDir().mkpath(fileName.section(u'/', 0, -2));
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Gives the permission bits together with the set-id and sticky bits, so an extra bit shows
    // too. A missing path gives -1, which equals no mode.
    int Mode(const QString& path)
    {
        // The word struct is needed because a function has the same name.
        struct stat status
        {
        };

        return stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
    }
} // namespace

TEST(RegistryKey, HivesLiveInTheXdgFolders)
{
    const TestSupport::TTempHome home;
    EXPECT_EQ(TRegistryKey::HiveFileName(TRegistryRoot::rrCurrentUser),
              home.Path() + QStringLiteral("/.config/Tarnwick/registry.ini"));
    // The machine hive is the first folder of XDG_CONFIG_DIRS that has one, else the first folder.
    qputenv("XDG_CONFIG_DIRS", (home.Path() + QStringLiteral("/a:") + home.Path() + QStringLiteral("/b")).toUtf8());
    // Neither folder has a hive yet, so the first one is named, as the place for a new hive.
    EXPECT_EQ(TRegistryKey::HiveFileName(TRegistryRoot::rrLocalMachine),
              home.Path() + QStringLiteral("/a/Tarnwick/registry.ini"));
    WriteFile(home.Path() + QStringLiteral("/b/Tarnwick/registry.ini"), "[Software\\Tarnwick\\OMR]\nPort=COM2\n");
    // Now /b has a file and /a has none, so /b wins although it comes second.
    EXPECT_EQ(TRegistryKey::HiveFileName(TRegistryRoot::rrLocalMachine),
              home.Path() + QStringLiteral("/b/Tarnwick/registry.ini"));
    const auto key = TRegistryKey::Open(TRegistryRoot::rrLocalMachine, OmrKey);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->ReadString(QStringLiteral("port")), QStringLiteral("COM2"));
    // The key is in the machine hive, and looking in the user's hive must not fall back to it.
    EXPECT_FALSE(TRegistryKey::KeyExists(TRegistryRoot::rrCurrentUser, OmrKey));
}

TEST(RegistryKey, OpenCreatesOnlyWhenAsked)
{
    const TestSupport::TTempHome home;
    EXPECT_FALSE(TRegistryKey::Open(TRegistryRoot::rrCurrentUser, OmrKey).has_value());
    // The key object is gone at the end of this line. The checks below find the key again, so its
    // creation does not depend on the object.
    ASSERT_TRUE(TRegistryKey::Open(TRegistryRoot::rrCurrentUser, OmrKey, true).has_value());
    EXPECT_TRUE(TRegistryKey::KeyExists(TRegistryRoot::rrCurrentUser, OmrKey));
    // Paths compare without regard to case and doubled or outer backslashes; a parent key exists with its child.
    EXPECT_TRUE(TRegistryKey::KeyExists(TRegistryRoot::rrCurrentUser, QStringLiteral("\\software\\\\TARNWICK\\omr\\")));
    EXPECT_TRUE(TRegistryKey::KeyExists(TRegistryRoot::rrCurrentUser, QStringLiteral("Software\\Tarnwick")));
    // Names compare by whole parts between backslashes: Tarn is the beginning of Tarnwick but not
    // a key.
    EXPECT_FALSE(TRegistryKey::KeyExists(TRegistryRoot::rrCurrentUser, QStringLiteral("Software\\Tarn")));
    // The literal is two backslashes. Without them no name is left, and a key with no name cannot
    // be created.
    EXPECT_THROW(TRegistryKey::Open(TRegistryRoot::rrCurrentUser, QStringLiteral("\\\\"), true), ERegistryError);
}

// The machine hive's folder is read by every user and written by its owner, the user's is the user's alone,
// whatever the umask.
TEST(RegistryKey, HiveFoldersGetTheirModeWhateverTheUmask)
{
    // A umask takes bits away from the mode asked for: under 0077 a folder made with 0755 would
    // end up as 0700, and under 0000 one made with 0777 would stay open to everyone. The folders
    // must come out the same in all three cases.
    for (const mode_t mask : {0000, 0022, 0077}) {
        SCOPED_TRACE(mask);
        const TestSupport::TTempHome home;
        const QString config = home.Path() + QStringLiteral("/config");
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
        qputenv("XDG_CONFIG_DIRS", (home.Path() + QStringLiteral("/machine/xdg")).toUtf8());
        // The umask belongs to the whole process, so it is changed just for the two calls. It is
        // put back before the ASSERT, which would leave the test at once and keep the changed
        // mask.
        const mode_t before = umask(mask);
        const bool created = TRegistryKey::Open(TRegistryRoot::rrCurrentUser, OmrKey, true).has_value()
                             && TRegistryKey::Open(TRegistryRoot::rrLocalMachine, OmrKey, true).has_value();
        umask(before);
        ASSERT_TRUE(created);
        EXPECT_EQ(Mode(config), 0700);
        EXPECT_EQ(Mode(config + QStringLiteral("/Tarnwick")), 0700);
        // The folders above the hive's own one did not exist either, and they must get the same
        // mode.
        EXPECT_EQ(Mode(home.Path() + QStringLiteral("/machine")), 0755);
        EXPECT_EQ(Mode(home.Path() + QStringLiteral("/machine/xdg/Tarnwick")), 0755);
    }
}

TEST(RegistryKey, ValuesRoundTripExactly)
{
    const TestSupport::TTempHome home;
    const auto key = TRegistryKey::Open(TRegistryRoot::rrCurrentUser, OmrKey, true);
    ASSERT_TRUE(key.has_value());
    // Each entry could upset a line-based file: line breaks would end the entry, outer blanks
    // could be trimmed, and a backslash followed by n could come back as a line break. Names with
    // =, [ or ; look like the file's own syntax.
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("Plain"), QStringLiteral("COM1")},
        {QStringLiteral("Lines"), QStringLiteral("one\r\ntwo\nthree\r\n")},
        {QStringLiteral("Blanks"), QStringLiteral("  both ends\t ")},
        {QStringLiteral("Backslashes"), QStringLiteral("C:\\path\\n\\")},
        {QStringLiteral("Empty"), QString()},
        {QStringLiteral("a=b"), QStringLiteral("=x=")},
        {QStringLiteral("[section]"), QStringLiteral("[not a key]")},
        {QStringLiteral(";comment"), QStringLiteral("kept")},
        {QStringLiteral("Unicode"), QStringLiteral("Prüfung €")},
    };
    // All values are written before the first is read, so an entry that spoils its neighbours is
    // noticed.
    for (const auto& [name, value] : values) {
        key->WriteString(name, value);
    }
    for (const auto& [name, value] : values) {
        EXPECT_EQ(key->ReadString(name), value) << name.toStdString();
    }
    // The count shows that no value was split into two entries or taken for a key or a comment.
    EXPECT_EQ(key->ValueNames().size(), values.size());
    // Overwriting keeps one value; names compare without regard to case.
    key->WriteString(QStringLiteral("PLAIN"), QStringLiteral("COM3"));
    EXPECT_EQ(key->ReadString(QStringLiteral("plain")), QStringLiteral("COM3"));
    EXPECT_EQ(key->ValueNames().size(), values.size());
}

TEST(RegistryKey, IntegersAndDeletion)
{
    const TestSupport::TTempHome home;
    const auto key = TRegistryKey::Open(TRegistryRoot::rrCurrentUser, OmrKey, true);
    ASSERT_TRUE(key.has_value());
    key->WriteInteger(QStringLiteral("Baud"), 9600);
    key->WriteInteger(QStringLiteral("Offset"), -12);
    key->WriteString(QStringLiteral("Name"), QStringLiteral("XR5"));
    EXPECT_EQ(key->ReadInteger(QStringLiteral("Baud")), 9600);
    EXPECT_EQ(key->ReadInteger(QStringLiteral("Offset")), -12);
    // Text that is not a number gives the same empty result as a missing value; ValueExists tells
    // the two apart.
    EXPECT_EQ(key->ReadInteger(QStringLiteral("Name")), std::nullopt);
    EXPECT_EQ(key->ReadInteger(QStringLiteral("Missing")), std::nullopt);
    EXPECT_TRUE(key->ValueExists(QStringLiteral("baud")));
    EXPECT_TRUE(key->DeleteValue(QStringLiteral("BAUD")));
    // The result says whether there was a value to delete, so a second call for the same name
    // gives false and raises nothing.
    EXPECT_FALSE(key->DeleteValue(QStringLiteral("Baud")));
    EXPECT_FALSE(key->ValueExists(QStringLiteral("Baud")));
    EXPECT_EQ(key->ReadString(QStringLiteral("Name")), QStringLiteral("XR5"));
}

TEST(RegistryKey, ReadsAHandWrittenFileAndKeepsOtherKeys)
{
    const TestSupport::TTempHome home;
    const QString hive = TRegistryKey::HiveFileName(TRegistryRoot::rrCurrentUser);
    WriteFile(
        hive,
        "; written by hand\r\n[Environment]\r\nPATH_EXTRA=/opt/bin\r\n\r\n[Software\\Tarnwick\\OMR]\r\nPort=COM4\r\n");
    const auto omr = TRegistryKey::Open(TRegistryRoot::rrCurrentUser, OmrKey);
    ASSERT_TRUE(omr.has_value());
    EXPECT_EQ(omr->ReadString(QStringLiteral("Port")), QStringLiteral("COM4"));
    // Saving one value must keep the other sections of the file, which the Environment key opened
    // afterwards shows.
    omr->WriteString(QStringLiteral("Port"), QStringLiteral("COM5"));
    const auto environment = TRegistryKey::Open(TRegistryRoot::rrCurrentUser, QStringLiteral("Environment"));
    ASSERT_TRUE(environment.has_value());
    EXPECT_EQ(environment->ReadString(QStringLiteral("PATH_EXTRA")), QStringLiteral("/opt/bin"));
    // The file came with \r\n, but the saved line ends in \n alone; a \r left before it would make
    // this search fail.
    EXPECT_TRUE(ReadFile(hive).contains("Port=COM5\n"));
}

TEST(RegistryKey, AnUnwritableHiveRaises)
{
    const TestSupport::TTempHome home;
    // A file where the hive's folder should be makes every write fail.
    WriteFile(home.Path() + QStringLiteral("/.config/Tarnwick"), "not a folder");
    EXPECT_THROW(TRegistryKey::Open(TRegistryRoot::rrCurrentUser, OmrKey, true), ERegistryError);
    // Without the request to create, the same blocked path is no error: the key just does not
    // exist.
    EXPECT_FALSE(TRegistryKey::Open(TRegistryRoot::rrCurrentUser, OmrKey).has_value());
}

TEST(RegistryKey, ConcurrentWritersLoseNothing)
{
    const TestSupport::TTempHome home;
    const auto key = TRegistryKey::Open(TRegistryRoot::rrCurrentUser, OmrKey, true);
    ASSERT_TRUE(key.has_value());
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 4; ++writer) {
        // The writer's number is copied because the loop goes on changing it. The key is shared by
        // reference and outlives the threads, as they are joined below.
        writers.emplace_back([&key, writer] {
            for (int i = 0; i < 10; ++i) {
                key->WriteInteger(QStringLiteral("w%1_%2").arg(writer).arg(i), i);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // Four threads write ten names each, w0_0 to w3_9, none of them twice. If one thread saved the
    // file from a state read before another's write, that value would be lost and the count would
    // fall below 40.
    EXPECT_EQ(key->ValueNames().size(), 40);
}
