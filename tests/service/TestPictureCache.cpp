#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include "service/kvPictureCache.h"
#include "tests/support/QtTestMain.h"

namespace
{
    const QString PictureName = QStringLiteral("SplashImage");
    const QString FirstOrigin = QStringLiteral("/lib/CorbelinResources.rcc|1000|17|SplashImage");

    // A picture whose every pixel differs from its neighbours, so that a row out of place shows.
    QImage Sample(QImage::Format format = QImage::Format_RGB32)
    {
        QImage picture(37, 23, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                picture.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) % 256));
            }
        }
        return picture.convertToFormat(format);
    }

    // Decodes the sample and counts the times it was asked to.
    struct TCountedDecode
    {
        QImage operator()()
        {
            ++Calls;
            return Picture;
        }

        QImage Picture = Sample();
        int Calls = 0;
    };

    QStringList KeptFiles(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The file's mode bits, or -1 when it cannot be read (without following a link).
    int ModeOf(const QString& path)
    {
        struct stat status
        {
        };

        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
    }

} // namespace

// The splash picture's cache: decoded once, read back from its file at the next start, decoded anew when its origin
// changed or its file is damaged or is not a file of the user's, and never wrong for a cache that cannot be written.
class TestPictureCache final : public QObject
{
    Q_OBJECT

private slots:
    void aKeptPictureIsReadBackAndNotDecodedAgain();
    void anotherOriginIsDecodedAndReplacesTheOldFile();
    void damagedFilesAreDecodedAgainAndRewritten_data();
    void damagedFilesAreDecodedAgainAndRewritten();
    void aPipeAtTheNameIsNotWaitedForAndIsReplaced();
    void aLinkAtTheNameIsNotFollowedAndIsReplaced_data();
    void aLinkAtTheNameIsNotFollowedAndIsReplaced();
    void whatTheCacheMakesIsTheUsersAloneWhateverTheUmask_data();
    void whatTheCacheMakesIsTheUsersAloneWhateverTheUmask();
    void aPictureInUseOutlivesWhatHappensToItsFile();
    void aCacheThatCannotBeWrittenStillGivesThePicture();
    void aFailedDecodingKeepsNothing();
};

void TestPictureCache::aKeptPictureIsReadBackAndNotDecodedAgain()
{
    QTemporaryDir folder;
    TCountedDecode decode;
    const QImage first = TkvPictureCache(folder.path()).Picture(PictureName, FirstOrigin, std::ref(decode));
    QCOMPARE(first, decode.Picture);
    QCOMPARE(decode.Calls, 1);
    QCOMPARE(KeptFiles(folder.path()).size(), 1);

    // Another start: the file's pixels, the same picture.
    const QImage second = TkvPictureCache(folder.path()).Picture(PictureName, FirstOrigin, std::ref(decode));
    QCOMPARE(decode.Calls, 1);
    QCOMPARE(second.format(), QImage::Format_RGB32);
    QCOMPARE(second, decode.Picture);
    QVERIFY2(second.constBits() != decode.Picture.constBits(), "read from the file, not the decoded copy");

    // Formats of other depths keep their pixels as well.
    TCountedDecode wide;
    wide.Picture = Sample(QImage::Format_RGB888);
    TkvPictureCache(folder.path()).Picture(QStringLiteral("Wide"), FirstOrigin, std::ref(wide));
    QCOMPARE(TkvPictureCache(folder.path()).Picture(QStringLiteral("Wide"), FirstOrigin, std::ref(wide)), wide.Picture);
    QCOMPARE(wide.Calls, 1);
}

void TestPictureCache::anotherOriginIsDecodedAndReplacesTheOldFile()
{
    QTemporaryDir folder;
    TCountedDecode decode;
    TkvPictureCache cache(folder.path());
    cache.Picture(PictureName, FirstOrigin, std::ref(decode));
    TCountedDecode other;
    cache.Picture(QStringLiteral("AboutImage"), FirstOrigin, std::ref(other));

    // The resource file changed: its picture is decoded again, and the file of the old one goes.
    const QString changed = QStringLiteral("/lib/CorbelinResources.rcc|1000|18|SplashImage");
    decode.Picture = Sample().mirrored();
    QCOMPARE(cache.Picture(PictureName, changed, std::ref(decode)), decode.Picture);
    QCOMPARE(decode.Calls, 2);
    const QStringList files = KeptFiles(folder.path());
    QCOMPARE(files.size(), 2);
    QVERIFY(files.contains(QFileInfo(cache.FileName(PictureName, changed)).fileName()));
    QVERIFY2(files.contains(QFileInfo(cache.FileName(QStringLiteral("AboutImage"), FirstOrigin)).fileName()),
             "another picture's file stays");
    QCOMPARE(cache.Picture(PictureName, changed, std::ref(decode)), decode.Picture);
    QCOMPARE(decode.Calls, 2);
}

void TestPictureCache::damagedFilesAreDecodedAgainAndRewritten_data()
{
    QTest::addColumn<int>("keep");
    QTest::addColumn<QByteArray>("replace");
    QTest::addColumn<int>("at");
    QTest::newRow("empty") << 0 << QByteArray() << 0;
    QTest::newRow("header only") << 64 << QByteArray() << 0;
    QTest::newRow("last row cut") << 64 + 36 * 37 * 4 << QByteArray() << 0;
    QTest::newRow("another kind of file") << -1 << QByteArray("PNG\r\n\x1a\n", 8) << 0;
    // Width, height and row length as the header stores them (native 32-bit integers after the 8-byte mark).
    QTest::newRow("width beyond the limit") << -1 << QByteArray("\x00\x00\x01\x00", 4) << 8;
    QTest::newRow("rows shorter than the width") << -1 << QByteArray("\x04\x00\x00\x00", 4) << 16;
    QTest::newRow("a format with a colour table") << -1 << QByteArray("\x03\x00\x00\x00", 4) << 20;
    QTest::newRow("no format") << -1 << QByteArray("\x00\x00\x00\x00", 4) << 20;
    QTest::newRow("pixels scrambled behind an intact header") << -1 << QByteArray("\x5a\xa5\x5a\xa5", 4) << 64 + 400;
    QTest::newRow("the last pixel changed") << -1 << QByteArray("\x01", 1) << 64 + 23 * 37 * 4 - 2;
}

void TestPictureCache::damagedFilesAreDecodedAgainAndRewritten()
{
    QFETCH(int, keep);
    QFETCH(QByteArray, replace);
    QFETCH(int, at);
    QTemporaryDir folder;
    TCountedDecode decode;
    TkvPictureCache cache(folder.path());
    cache.Picture(PictureName, FirstOrigin, std::ref(decode));
    QFile file(cache.FileName(PictureName, FirstOrigin));
    QVERIFY(file.open(QIODevice::ReadWrite));
    if (keep >= 0) {
        QVERIFY(file.resize(keep));
    }
    QVERIFY(file.seek(at));
    file.write(replace);
    file.close();

    QCOMPARE(cache.Picture(PictureName, FirstOrigin, std::ref(decode)), decode.Picture);
    QCOMPARE(decode.Calls, 2);
    // Written anew, the file serves the next start again.
    QCOMPARE(cache.Picture(PictureName, FirstOrigin, std::ref(decode)), decode.Picture);
    QCOMPARE(decode.Calls, 2);
}

void TestPictureCache::aPipeAtTheNameIsNotWaitedForAndIsReplaced()
{
    QTemporaryDir folder;
    TkvPictureCache cache(folder.path());
    const QByteArray fifo = QFile::encodeName(cache.FileName(PictureName, FirstOrigin));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);

    TCountedDecode decode;
    auto picture = std::async(std::launch::async, [&] { return cache.Picture(PictureName, FirstOrigin, std::ref(decode)); });
    if (picture.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the reader go before failing, or the test would never end.
        const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        picture.wait();
        ::close(writer);
        QFAIL("the start waited for a writer on the pipe");
    }
    QCOMPARE(picture.get(), decode.Picture);
    QCOMPARE(decode.Calls, 1);
    QVERIFY2(QFileInfo(QString::fromLocal8Bit(fifo)).isFile(), "the pipe is replaced by the kept picture");
    QCOMPARE(cache.Picture(PictureName, FirstOrigin, std::ref(decode)), decode.Picture);
    QCOMPARE(decode.Calls, 1);
}

void TestPictureCache::aLinkAtTheNameIsNotFollowedAndIsReplaced_data()
{
    QTest::addColumn<bool>("targetIsAKeptPicture");
    QTest::newRow("to a file of the user's") << false;
    QTest::newRow("to a whole kept picture") << true;
}

void TestPictureCache::aLinkAtTheNameIsNotFollowedAndIsReplaced()
{
    QFETCH(bool, targetIsAKeptPicture);
    QTemporaryDir folder;
    TkvPictureCache cache(folder.path());
    const QString target = folder.filePath(QStringLiteral("notes.txt"));
    TCountedDecode decode;
    if (targetIsAKeptPicture) {
        // A picture the cache wrote itself, elsewhere: even that is not read through a link.
        TkvPictureCache(folder.path()).Picture(QStringLiteral("Elsewhere"), FirstOrigin, std::ref(decode));
        QVERIFY(QFile::rename(TkvPictureCache(folder.path()).FileName(QStringLiteral("Elsewhere"), FirstOrigin), target));
    } else {
        QFile notes(target);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("the user's own notes\n");
    }
    QFile original(target);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray content = original.readAll();
    original.close();
    const QString link = cache.FileName(PictureName, FirstOrigin);
    QVERIFY(QFile::link(target, link));

    decode.Calls = 0;
    QCOMPARE(cache.Picture(PictureName, FirstOrigin, std::ref(decode)), decode.Picture);
    QCOMPARE(decode.Calls, 1);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), content);
    QVERIFY2(!QFileInfo(link).isSymLink() && QFileInfo(link).isFile(), "the link is replaced by the kept picture");
    QCOMPARE(cache.Picture(PictureName, FirstOrigin, std::ref(decode)), decode.Picture);
    QCOMPARE(decode.Calls, 1);
}

void TestPictureCache::whatTheCacheMakesIsTheUsersAloneWhateverTheUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 000") << 0;
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 077") << 077;
}

void TestPictureCache::whatTheCacheMakesIsTheUsersAloneWhateverTheUmask()
{
    QFETCH(int, mask);
    QTemporaryDir home;
    const QString cacheHome = home.filePath(QStringLiteral(".cache"));
    const QString folder = cacheHome + QStringLiteral("/Corbelin");
    const QString shared = home.filePath(QStringLiteral("shared"));
    QVERIFY(QDir().mkdir(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    {
        const mode_t umaskBefore = ::umask(mode_t(mask));
        const auto restoreUmask = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
        TCountedDecode decode;
        TkvPictureCache(folder).Picture(PictureName, FirstOrigin, std::ref(decode));
        TkvPictureCache(shared).Picture(PictureName, FirstOrigin, std::ref(decode));
    }
    QCOMPARE(ModeOf(cacheHome), 0700);
    QCOMPARE(ModeOf(folder), 0700);
    QCOMPARE(ModeOf(TkvPictureCache(folder).FileName(PictureName, FirstOrigin)), 0600);
    QCOMPARE(ModeOf(shared), 0755); // a folder that was there keeps its mode
    QCOMPARE(ModeOf(TkvPictureCache(shared).FileName(PictureName, FirstOrigin)), 0600);
}

void TestPictureCache::aPictureInUseOutlivesWhatHappensToItsFile()
{
    QTemporaryDir folder;
    TCountedDecode decode;
    TkvPictureCache cache(folder.path());
    cache.Picture(PictureName, FirstOrigin, std::ref(decode));
    const QImage kept = cache.Picture(PictureName, FirstOrigin, std::ref(decode));
    QCOMPARE(decode.Calls, 1);

    // Cut short and written over in place by another program: the picture in use keeps its pixels.
    const QString fileName = cache.FileName(PictureName, FirstOrigin);
    QCOMPARE(::truncate(QFile::encodeName(fileName).constData(), 64 + 37 * 4), 0);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(64));
    file.write(QByteArray(37 * 4, '\xff'));
    file.close();
    QCOMPARE(kept, decode.Picture);

    // Another origin's file replaces it, and the folder is emptied: the same.
    TCountedDecode other;
    other.Picture = Sample().mirrored();
    cache.Picture(PictureName, QStringLiteral("elsewhere"), std::ref(other));
    QVERIFY(!QFile::exists(fileName));
    QVERIFY(QDir(folder.path()).removeRecursively());
    QCOMPARE(kept, decode.Picture);
}

void TestPictureCache::aCacheThatCannotBeWrittenStillGivesThePicture()
{
    QTemporaryDir home;
    // A file where the folder should be: no folder can be made there.
    const QString blocked = home.filePath(QStringLiteral("cache"));
    QFile blocker(blocked);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TCountedDecode decode;
    const TkvPictureCache cache(blocked + QStringLiteral("/Corbelin"));
    QCOMPARE(cache.Picture(PictureName, FirstOrigin, std::ref(decode)), decode.Picture);
    QCOMPARE(cache.Picture(PictureName, FirstOrigin, std::ref(decode)), decode.Picture);
    QCOMPARE(decode.Calls, 2);
}

void TestPictureCache::aFailedDecodingKeepsNothing()
{
    QTemporaryDir folder;
    TCountedDecode decode;
    decode.Picture = QImage();
    QVERIFY(TkvPictureCache(folder.path()).Picture(PictureName, FirstOrigin, std::ref(decode)).isNull());
    QVERIFY(KeptFiles(folder.path()).isEmpty());

    // A picture with a colour table is given but not kept: its pixels alone would not be the picture.
    TCountedDecode indexed;
    indexed.Picture = Sample().convertToFormat(QImage::Format_Indexed8);
    QCOMPARE(TkvPictureCache(folder.path()).Picture(PictureName, FirstOrigin, std::ref(indexed)), indexed.Picture);
    QVERIFY(KeptFiles(folder.path()).isEmpty());
}

VT_QTEST_MAIN(TestPictureCache)
#include "TestPictureCache.moc"
