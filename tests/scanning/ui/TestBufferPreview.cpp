/*
 * Checks the text TBufferPreviewForm builds from a decoded buffer and a scanner's raw rows, and
 * that TSheet calls its preview callback for accepted and rejected sheets alike. Images encoded by
 * TNCSReader go through TFedNCS::Receive into the driver's receive handling, with no device to
 * wait for. The first test hands the driver and a buffer straight to the form; in the second,
 * BufferDecode triggers the callback, which builds a form and keeps one line of it.
 */
#include <QTest>

#include "model/ModelPrompt.h"
#include "model/ScriptedPrompt.h"
#include "scanning/Decode.h"
#include "scanning/NCSScanner.h"
#include "scanning/Sheet.h"
#include "scanning/ui/frmBufferPreview.h"
#include "tests/scanning/DecodeLines.h"
#include "tests/scanning/MemoryLink.h"
#include "tests/scanning/NCSReader.h"
#include "tests/scanning/ScanEnvironment.h"
#include "tests/support/QtTestMain.h"

namespace
{
    // An NCS driver whose sheet arrives straight through the receive handling.
    class TFedNCS final : public TNCSScanner
    {
    public:
        // The link goes to the base and is also kept here for Receive to feed. It is not owned and
        // must outlive the driver, so the tests declare it first.
        TFedNCS(TMemoryLink* link, bool doubleSided)
            : TNCSScanner(link)
            , FLink(link)
        {
            SetConfig(ncsTarnwick);
            SetChars();
            fDoubleSided = doubleSided;
        }

        // The order matters: state from the previous sheet is cleared first, and the reply must be
        // in the link before GotSheetData handles it. That lets one driver take several sheets in
        // turn.
        void Receive(const QByteArray& reply)
        {
            ResetSheetReceive();
            FLink->Feed(reply);
            GotSheetData(fDoubleSided);
        }

    private:
        TMemoryLink* FLink;
    };
} // namespace

// The dump window: the decoded buffer ten positions a line, and the raw rows of an NCS sheet.
class TTestBufferPreview : public QObject
{
    Q_OBJECT

private slots:

    void init()
    {
        FEnvironment = std::make_unique<TScanEnvironment>();
        ResetScannerTimerTrigger();
    }

    void cleanup()
    {
        FEnvironment.reset();
    }

    void showsTheBufferAndTheRawRows()
    {
        TMemoryLink link;
        TFedNCS driver(&link, true);
        TNCSReader::TImage image;
        // Different characters at the two ends show the print direction: the F at index 47 must
        // open the front line and the 1 at index 0 must close it.
        QByteArray top = TNCSReader::Row('0');
        top[0] = '1';
        top[47] = 'F';
        image.Front = {top, TNCSReader::Row('2')};
        QByteArray rear = TNCSReader::Row('0');
        rear[0] = '9';
        image.Rear = {rear};
        driver.Receive(TNCSReader::Encode(ncsTarnwick, image));

        // Thirteen bytes fill one line and three places of the next, whose other seven are padded
        // with xx. Byte 01 has no printable form and shows as a dot. The space also ends the
        // escape, since C to F are hex digits and would be read as part of it.
        const QByteArray buffer = QByteArray("AB\x01 CDEFGHIJK");
        TBufferPreviewForm form(driver, buffer, 1, static_cast<int>(buffer.size()));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Buffer Preview"));
        const QStringList lines = form.Contents().split(QLatin1Char('\n'));
        const QStringList expected {
            QStringLiteral("Decoded buffer: "),
            QString(),
            QStringLiteral("1        41420120434445464748 AB. CDEFGH"),
            QStringLiteral("11       494A4Bxxxxxxxxxxxxxx IJK"),
            QString(),
            QStringLiteral("Raw buffer: "),
            QString(),
            // The reader's last row is decode row 1; the tracks fall from 48 with a space at every tenth.
            QStringLiteral("1        F0000000 0000000000 0000000000 0000000000 0000000001"),
            QStringLiteral("2        22222222 2222222222 2222222222 2222222222 2222222222"),
            // Rear rows with rising tracks.
            QStringLiteral("1        9000000000 0000000000 0000000000 0000000000 00000000"),
        };
        QCOMPARE(lines, expected);
    }

    void isShownAfterEverySheetWhenAsked()
    {
        TScriptedPrompt prompt;
        TPromptScope scope(prompt);
        TMemoryLink link;
        auto driver = std::make_unique<TFedNCS>(&link, false);
        // Taken before the move below; the sheet then owns the driver, but the object stays where
        // it is and the reference remains valid.
        TFedNCS& fed = *driver;
        TSheet sheet;
        sheet.SetDecodeList({DecodeLines::P(DecodeLines::TPage {}),
                             DecodeLines::Field('H', QStringLiteral("1"), 1, 2, QStringLiteral("AB"))});
        sheet.Decode().Process();
        sheet.SetScanner(std::move(driver));
        sheet.SetShowBuffer(true);
        QStringList shown;
        sheet.SetBufferPreview([&](const TScanner& scanner, const QByteArray& buffer, int start, int length) {
            TBufferPreviewForm form(scanner, buffer, start, length);
            form.show();
            // Index 2 is the line after the heading and the empty line, the first ten positions of
            // the buffer.
            shown.append(form.Contents().section(QLatin1Char('\n'), 2, 2));
        });
        TNCSReader::TImage image;
        image.Front = QList<QByteArray>(40, TNCSReader::Row());
        // Decode row 1, track 1: the field's second position.
        image.Front[0][0] = 'C';
        fed.Receive(TNCSReader::Encode(ncsTarnwick, image));
        QVERIFY(sheet.BufferDecode());
        // A sheet of the wrong length is rejected and shown too.
        image.Front.removeLast();
        // Dropping the last of the 40 rows keeps the marked row 0, so the same line is expected
        // although decoding fails.
        fed.Receive(TNCSReader::Encode(ncsTarnwick, image));
        QVERIFY(!sheet.BufferDecode());
        // 42 is B, the field's value for its second position, not the C that the reader sent; the
        // other nine positions are spaces.
        const QString line = QStringLiteral("1        42202020202020202020 B         ");
        QCOMPARE(shown, QStringList({line, line}));
    }

private:
    std::unique_ptr<TScanEnvironment> FEnvironment;
};

VT_QTEST_MAIN(TTestBufferPreview)
#include "TestBufferPreview.moc"
