/*
 * Builds a small but complete legacy folder on disk, so the conversion tests can run on real
 * Paradox tables. Write creates the tables one after another, then the sheet definition and the
 * template settings as text files. The contents hang together: examination 5 is the prefix of its
 * tables' file names, and its sheetdef names the sheet file. Several values are there to reach a
 * special path, such as an empty field, a column with no counterpart, a compressed memo or a row
 * that the database refuses.
 */
#include "tests/conversion/LegacyFolder.h"

#include <QDir>
#include <QFile>

#include "foundation/AnsiCodec.h"
#include "conversion/LegacyPasswordTable.h"
#include "tests/support/ParadoxWriter.h"

namespace LegacyFolder
{
    namespace
    {
        using TestSupport::TParadoxColumn;
        using Type = TParadoxFieldType;

        // Opens without text translation, so the bytes arrive as given and callers spell out the
        // carriage returns. An existing file is replaced.
        void WriteText(const QString& fileName, const QByteArray& text)
        {
            QFile file(fileName);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(text);
            }
        }
    } // namespace

    // The length that qCompress writes first takes four bytes, which mid(4) drops: ten bytes of
    // text would begin 00 00 00 0A, and only what follows is kept behind "TWV1". The result
    // becomes a string because the table writer takes memo values as text.
    QString Compressed(const QByteArray& text)
    {
        // qCompress puts the length before the zlib stream.
        return AnsiToString(QByteArray("TWV1") + qCompress(text, 1).mid(4));
    }

    void Write(const QString& folder, int failingRow)
    {
        const QDir dir(folder);
        // The standard table scrambles the passwords, so a conversion has to use the same table
        // for the log-on to succeed.
        const TLegacyPasswordTable passwords;
        // The two users differ in level, 4 against 2, and in their flags, so a test can tell an
        // administrator from a user who merely knows a password.
        TestSupport::WriteParadoxTable(dir.filePath(QStringLiteral("ADMIN.DB")),
                                       {{QStringLiteral("UserName"), Type::pftAlpha, 20},
                                        {QStringLiteral("Password"), Type::pftAlpha, 20},
                                        {QStringLiteral("Level"), Type::pftShort, 0},
                                        {QStringLiteral("Description"), Type::pftAlpha, 50},
                                        {QStringLiteral("ExpiryCycle"), Type::pftShort, 0},
                                        {QStringLiteral("EditUser"), Type::pftLogical, 0},
                                        {QStringLiteral("Master"), Type::pftLogical, 0}},
                                       {{QString::fromLatin1(AdminName),
                                         passwords.Scramble(QString::fromLatin1(AdminPassword)),
                                         4,
                                         QStringLiteral("Ann Smith"),
                                         0,
                                         true,
                                         true},
                                        {QStringLiteral("Anna"),
                                         passwords.Scramble(QStringLiteral("other22")),
                                         2,
                                         QStringLiteral("Anna Jones"),
                                         0,
                                         false,
                                         false}});
        // The label and the topic reappear in the tests as settings of exam5, which shows that the
        // memo was unpacked and read.
        const QByteArray config = "[Labels]\r\nExam=Assessment\r\n[Topics]\r\n1=Anatomy\r\n";
        TestSupport::WriteParadoxTable(dir.filePath(QStringLiteral("EXAMS.DB")),
                                       {{QStringLiteral("examno"), Type::pftLong, 0},
                                        {QStringLiteral("examname"), Type::pftAlpha, 40},
                                        {QStringLiteral("directory"), Type::pftAlpha, 80},
                                        {QStringLiteral("sheetdef"), Type::pftAlpha, 20},
                                        {QStringLiteral("clientdef"), Type::pftAlpha, 20},
                                        {QStringLiteral("configuration"), Type::pftMemo, 20}},
                                       {{5,
                                         QStringLiteral("Finals"),
                                         QStringLiteral("C:\\OSCE\\DATA\\"),
                                         QStringLiteral("MYSHEET"),
                                         QVariant(),
                                         Compressed(config)}});
        // One row names a bank and the other has none, so both a filled and an empty field pass
        // through the conversion.
        TestSupport::WriteParadoxTable(
            dir.filePath(QStringLiteral("5osce.db")),
            {{QStringLiteral("qnnumber"), Type::pftLong, 0}, {QStringLiteral("bankname"), Type::pftAlpha, 8}},
            {{1, QStringLiteral("BANK1")}, {2, QVariant()}});
        // One item text is compressed and the other plain, since a memo may hold either form. The
        // memo column also gives the table a companion .mb file, which the backup test expects in
        // the archive.
        TestSupport::WriteParadoxTable(
            dir.filePath(QStringLiteral("5osceit.db")),
            {{QStringLiteral("qnnumber"), Type::pftLong, 0},
             {QStringLiteral("itemnumber"), Type::pftLong, 0},
             {QStringLiteral("text"), Type::pftMemo, 12}},
            {{1, 0, Compressed("{\\rtf1 Take a history}")}, {1, 1, QStringLiteral("plain")}});
        // The ward is filled for one candidate and empty for the other: the first yields an extra
        // field, the second none. The "ë" checks that names survive the ANSI encoding.
        TestSupport::WriteParadoxTable(
            dir.filePath(QStringLiteral("5CANDS.DB")),
            {{QStringLiteral("candref"), Type::pftLong, 0},
             {QStringLiteral("candname"), Type::pftAlpha, 40},
             {QStringLiteral("ward"), Type::pftAlpha, 20}},
            {{1, QStringLiteral("Zoë Brown"), QStringLiteral("North")}, {2, QStringLiteral("Li Wei"), QVariant()}});
        QList<QVariantList> responses;
        for (int row = 0; row < 3; ++row) {
            // With failingRow 1 the references are 1, empty and 3, while the scores stay 0, 2.5
            // and 5. The default of -1 matches no row, so all three are complete.
            responses.append({row == failingRow ? QVariant() : QVariant(row + 1), 1, true, 2.5 * row});
        }
        TestSupport::WriteParadoxTable(dir.filePath(QStringLiteral("5candresps.db")),
                                       {{QStringLiteral("candref"), Type::pftLong, 0},
                                        {QStringLiteral("qnnumber"), Type::pftLong, 0},
                                        {QStringLiteral("scanned"), Type::pftLogical, 0},
                                        {QStringLiteral("score"), Type::pftNumber, 0}},
                                       responses);
        // The name has the examination's prefix but no known table behind it, so the conversion
        // has to report it and pass over it.
        TestSupport::WriteParadoxTable(dir.filePath(QStringLiteral("5notes.db")),
                                       {{QStringLiteral("line"), Type::pftAlpha, 20}},
                                       {{QStringLiteral("a note")}});
        // The file name and its File entry both match the sheetdef of the examination row above.
        WriteText(dir.filePath(QStringLiteral("MYSHEET.sdi")),
                  "[Definition]\r\nFile=MYSHEET\r\nDescription=My Sheet\r\n[Decode]\r\nNoOfColumns=5\r\n");
        WriteText(dir.filePath(QStringLiteral("OSCE.def")), "[Topics]\r\n1=General\r\n2=Ethics\r\n");
    }
} // namespace LegacyFolder
