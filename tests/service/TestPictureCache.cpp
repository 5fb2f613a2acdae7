#include <functional>

#include <QDir>
#include <QFile>
#include <QImage>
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
} // namespace

// The splash picture's cache: decoded once, mapped from its file at the next start, decoded anew when its origin
// changed or its file is damaged, and never wrong for a cache that cannot be written.
class TestPictureCache final : public QObject
{
    Q_OBJECT

private slots:
    void aKeptPictureIsMappedAndNotDecodedAgain();
    void anotherOriginIsDecodedAndReplacesTheOldFile();
    void damagedFilesAreDecodedAgainAndRewritten_data();
    void damagedFilesAreDecodedAgainAndRewritten();
    void aMappedPictureOutlivesItsReplacedFile();
    void aCacheThatCannotBeWrittenStillGivesThePicture();
    void aFailedDecodingKeepsNothing();
};

void TestPictureCache::aKeptPictureIsMappedAndNotDecodedAgain()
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

void TestPictureCache::aMappedPictureOutlivesItsReplacedFile()
{
    QTemporaryDir folder;
    TCountedDecode decode;
    TkvPictureCache cache(folder.path());
    cache.Picture(PictureName, FirstOrigin, std::ref(decode));
    const QImage mapped = cache.Picture(PictureName, FirstOrigin, std::ref(decode));
    QCOMPARE(decode.Calls, 1);

    // Another origin's file replaces it, and the folder is emptied: the picture in use keeps its pixels.
    TCountedDecode other;
    other.Picture = Sample().mirrored();
    cache.Picture(PictureName, QStringLiteral("elsewhere"), std::ref(other));
    QVERIFY(!QFile::exists(cache.FileName(PictureName, FirstOrigin)));
    QVERIFY(QDir(folder.path()).removeRecursively());
    QCOMPARE(mapped, decode.Picture);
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
