/*
 * Sends a rich text of about three megabytes with a picture through a real database and checks
 * that nothing is lost on the way. RichTextWithPicture builds the text, and RoundTrip compresses
 * it, stores it, reads it back, expands it and compares the picture pixel by pixel. The same steps
 * run against SQLite in a temporary folder and against PostgreSQL in a database created for the
 * run; the latter is skipped without a test server. TConnection keeps each connection registered
 * with Qt just as long as it is needed.
 */
#include <random>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "foundation/RichTextValue.h"
#include "tests/support/TestEnvironment.h"

namespace
{
    // About 3 MB of RTF: a noisy picture (hex-encoded PNG) between two paragraphs.
    QByteArray RichTextWithPicture(QImage& picture)
    {
        // Noise keeps the PNG from shrinking: 720 * 720 pixels of 3 bytes are 1555200 bytes, and
        // two hex digits per byte make more than 3 million characters. The fixed seed repeats the
        // same picture in every run.
        std::mt19937 generator(7);
        picture = QImage(720, 720, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                // The top byte makes the pixel opaque, and the lower 24 bits are random colour.
                line[x] = 0xFF000000u | (generator() & 0xFFFFFFu);
            }
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QTextDocument doc;
        // The image format below refers to the picture by this name, so both names must be the
        // same.
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("rtfimage:noise")), png);
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("Station text before the picture"));
        cursor.insertBlock();
        QTextImageFormat image;
        image.setName(QStringLiteral("rtfimage:noise"));
        // This is the displayed size. The pixels are not scaled, which the comparison at the end
        // of RoundTrip relies on.
        image.setWidth(290);
        image.setHeight(290);
        cursor.insertImage(image);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("and after it"));
        return TRtfWriter::Write(doc);
    }

    // Owns a connection under a random name, so that several can be open at once, as in the
    // PostgreSQL test.
    class TConnection
    {
    public:
        explicit TConnection(const QString& driver)
            : FName(QStringLiteral("richtext_%1").arg(QRandomGenerator::global()->generate()))
        {
            FDatabase = QSqlDatabase::addDatabase(driver, FName);
        }

        ~TConnection()
        {
            // Qt expects that no QSqlDatabase object still refers to a connection when it is
            // removed. The member is therefore emptied first; queries on the connection must be
            // gone by then as well.
            FDatabase = QSqlDatabase();
            QSqlDatabase::removeDatabase(FName);
        }

        // Returns a reference, because a copy kept by the caller would still hold the connection
        // when the destructor removes it.
        QSqlDatabase& Database()
        {
            return FDatabase;
        }

    private:
        QString FName;
        QSqlDatabase FDatabase;
    };

    // A failed ASSERT leaves just this function, so the callers still go on to close and drop
    // their databases. The column type is a parameter because binary columns are called BLOB in
    // SQLite and BYTEA in PostgreSQL.
    void RoundTrip(QSqlDatabase& db, const QString& blobType)
    {
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QImage picture;
        const QByteArray rtf = RichTextWithPicture(picture);
        ASSERT_GT(rtf.size(), 3 * 1000 * 1000);
        // The limit of 2048 KB is below the size of the text, so compression is due. Hex digits
        // carry only four bits per character, so even a noisy picture gets smaller.
        const QByteArray stored = TRichTextValue::Compress(rtf, TPictureSizePolicy {1, 2048});
        ASSERT_TRUE(TRichTextValue::IsCompressed(stored));
        ASSERT_TRUE(stored.contains('\0')); // the compressed bytes hold NULs, which a text column would lose

        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(
            QStringLiteral("CREATE TABLE richtext_roundtrip (id INTEGER PRIMARY KEY, text %1)").arg(blobType)))
            << query.lastError().text().toStdString();
        ASSERT_TRUE(query.prepare(QStringLiteral("INSERT INTO richtext_roundtrip (id, text) VALUES (?, ?)")));
        query.addBindValue(1);
        query.addBindValue(stored);
        ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();

        ASSERT_TRUE(query.exec(QStringLiteral("SELECT text FROM richtext_roundtrip WHERE id = 1")));
        ASSERT_TRUE(query.next());
        const QVariant field = query.value(0);
        // Compared before expanding, so that a loss in the database can be told from a fault in
        // the expansion.
        EXPECT_EQ(field.toByteArray(), stored);
        QBuffer stream;
        FieldToStream(field, stream);
        EXPECT_EQ(stream.data(), rtf);

        QTextDocument doc;
        TRtfReader::Read(stream.data(), doc);
        EXPECT_TRUE(doc.toPlainText().startsWith(QStringLiteral("Station text before the picture")));
        // Stays null if no fragment holds an image, and the comparison below then fails.
        QImage back;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat()) {
                    const QVariant resource = doc.resource(QTextDocument::ImageResource,
                                                           QUrl(it.fragment().charFormat().toImageFormat().name()));
                    back = QImage::fromData(resource.toByteArray());
                }
            }
        }
        // Decoding the PNG may give another pixel format, so the image is brought to that of the
        // original before comparing.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture);
        query.exec(QStringLiteral("DROP TABLE richtext_roundtrip"));
    }
} // namespace

TEST(RichTextValueDatabase, ThreeMegabytesWithPictureThroughSqlite)
{
    // Declared before the connection and so destroyed after it: the database file is released
    // before its folder is deleted.
    QTemporaryDir dir;
    TConnection connection(QStringLiteral("QSQLITE"));
    connection.Database().setDatabaseName(dir.filePath(QStringLiteral("richtext.db")));
    RoundTrip(connection.Database(), QStringLiteral("BLOB"));
    connection.Database().close();
}

TEST(RichTextValueDatabase, ThreeMegabytesWithPictureThroughPostgres)
{
    const auto server = TestSupport::PostgresServer();
    if (!server) {
        GTEST_SKIP() << "no PostgreSQL test server";
    }
    // The process number and a random number keep runs on the same server apart. The name has only
    // lower-case letters, digits and underscores, so it needs no quotes in the statements below,
    // where it cannot be bound as a value.
    const QString name = QStringLiteral("vt_richtext_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate());
    TConnection admin(QStringLiteral("QPSQL"));
    admin.Database().setHostName(server->Host);
    admin.Database().setPort(server->Port);
    admin.Database().setUserName(server->User);
    // A new database has to be created from a connection to an existing one; postgres is the usual
    // one for this.
    admin.Database().setDatabaseName(QStringLiteral("postgres"));
    ASSERT_TRUE(admin.Database().open()) << admin.Database().lastError().text().toStdString();
    QSqlQuery create(admin.Database());
    ASSERT_TRUE(create.exec(QStringLiteral("CREATE DATABASE ") + name)) << create.lastError().text().toStdString();
    {
        // The inner block ends this connection before the drop, because PostgreSQL refuses to drop
        // a database that still has sessions.
        TConnection connection(QStringLiteral("QPSQL"));
        connection.Database().setHostName(server->Host);
        connection.Database().setPort(server->Port);
        connection.Database().setUserName(server->User);
        connection.Database().setDatabaseName(name);
        RoundTrip(connection.Database(), QStringLiteral("BYTEA"));
        connection.Database().close();
    }
    QSqlQuery drop(admin.Database());
    EXPECT_TRUE(drop.exec(QStringLiteral("DROP DATABASE ") + name)) << drop.lastError().text().toStdString();
    admin.Database().close();
}
