/*
 * Exercises the rich text edits end to end: loading and saving RTF, pasting pictures under a size
 * policy, editing in a separate dialog, inserting a picture from a file, printing and failing to
 * save. Results are judged by the document's contents, the saved RTF and the message boxes
 * counted. The clipboard and the global picture policy are shared by the tests, so each test that
 * pastes fills the clipboard first, and the policy is reset before every test. Answers to message
 * boxes are queued before the call that shows them, and the scale dialog is answered by a timer.
 */
#include <random>

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QMenu>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include "foundation/PictureSizePolicy.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwCustomRichEdit.h"
#include "foundation/ui/TwRichEdit.h"
#include "foundation/ui/TwRichEditDialog.h"
#include "tests/support/QtTestMain.h"

namespace
{
    // Random pixels hardly compress, so the stored size follows the dimensions: 300 by 300 pixels
    // carry 270,000 bytes of colour, 4 by 4 only 48. The fixed seed gives the same picture on
    // every run.
    QImage Noise(int size)
    {
        std::mt19937 generator(3);
        QImage image(size, size, QImage::Format_RGB32);
        for (int y = 0; y < size; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size; ++x) {
                line[x] = 0xFF000000u | (generator() & 0xFFFFFFu);
            }
        }
        return image;
    }

    // Counts text fragments with an image format. Neighbouring pictures sharing one format could
    // form a single fragment; the tests here put in no more than one picture.
    int ImageCount(const QTextDocument& doc)
    {
        int count = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                count += it.fragment().charFormat().isImageFormat() ? 1 : 0;
            }
        }
        return count;
    }
} // namespace

class TestTwRichEdit : public QObject
{
    Q_OBJECT

private slots:

    void init()
    {
        TMessageBox::ResetCounters();
        // The policy is a global that guardedPaste() overwrites, so a strict one would otherwise
        // reach the tests after it.
        PictureSizePolicy = TPictureSizePolicy();
    }

    void streams()
    {
        TTwCustomRichEdit edit;
        // Plain-text mode governs what the user may paste. Loading must still bring in the bold
        // text and leave the mode as it was.
        edit.setAcceptRichText(false);
        QBuffer stream;
        stream.setData("{\\rtf1 plain \\b bold\\b0\\par}");
        LoadRichEditFromStream(edit, stream);
        QVERIFY(!edit.acceptRichText());
        QCOMPARE(edit.toPlainText(), QStringLiteral("plain bold"));
        QCOMPARE(edit.document()->find(QStringLiteral("bold")).charFormat().fontWeight(), int(QFont::Bold));
        QBuffer saved;
        // The old content must be replaced, not appended to, and the buffer must be left at its
        // start, ready for reading.
        saved.setData("old");
        SaveRichEditToStream(edit, saved);
        QVERIFY(saved.data().startsWith("{\\rtf1"));
        QCOMPARE(saved.pos(), 0);
        // Even action 3 with a limit of 1 passes this document, which holds no picture.
        QVERIFY(CheckRichEditPictureSize(TPictureSizePolicy {3, 1}, edit, QString()));
    }

    // Actions 0 and 1 keep the large picture without a word, 2 lets the user decide, and 3 refuses
    // it after one box. The 4-pixel row shows that action 3 leaves small pictures alone. An answer
    // of 0 stands for no box expected.
    void guardedPaste_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("imageSize");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("message");
        QTest::addRow("off") << 0 << 100 << 300 << 0 << true << 0 << QString();
        QTest::addRow("compressOnly") << 1 << 100 << 300 << 0 << true << 0 << QString();
        QTest::addRow("askYes") << 2 << 100 << 300 << int(QMessageBox::Yes) << true << 1
                                << QStringLiteral(
                                       "may affect the performance of the application.\r\nDo you want to continue?");
        QTest::addRow("askNo") << 2 << 100 << 300 << int(QMessageBox::No) << false << 1 << QString();
        QTest::addRow("refuse") << 3 << 100 << 300 << int(QMessageBox::Ok) << false << 1 << QString();
        QTest::addRow("refuseBelowLimit") << 3 << 100 << 4 << 0 << true << 0 << QString();
        QTest::addRow("refuseTwoMegabytes") << 3 << 2048 << 800 << int(QMessageBox::Ok) << false << 1
                                            << QStringLiteral("When saved to the database, the picture will be "
                                                              "over 2MB, and will not be saved.");
    }

    void guardedPaste()
    {
        QFETCH(int, action);
        QFETCH(int, limit);
        QFETCH(int, imageSize);
        QFETCH(int, answer);
        QFETCH(bool, kept);
        QFETCH(int, boxes);
        QFETCH(QString, message);
        PictureSizePolicy = TPictureSizePolicy {static_cast<std::uint8_t>(action), limit};
        if (answer != 0) {
            TMessageBox::SetNextAnswers({static_cast<QMessageBox::StandardButton>(answer)});
        }
        TTwCustomRichEdit edit;
        edit.LoadRtf(QByteArrayLiteral("{\\rtf1 before \\i text\\i0\\par}"));
        QTextCursor cursor = edit.textCursor();
        // The caret goes into the middle of "before", so a refused paste that lost the position
        // would show.
        cursor.setPosition(3);
        edit.setTextCursor(cursor);
        const QByteArray before = edit.SaveRtf();
        QGuiApplication::clipboard()->setImage(Noise(imageSize));

        GuardedPaste(edit);

        QCOMPARE(TMessageBox::ShownCount(), boxes);
        QCOMPARE(ImageCount(*edit.document()), kept ? 1 : 0);
        // A refusal must leave no trace: the same RTF byte for byte, the caret back at 3, and
        // nothing to redo that could bring the picture back.
        if (!kept) {
            QCOMPARE(edit.SaveRtf(), before);
            QCOMPARE(edit.textCursor().position(), 3);
            QVERIFY(!edit.document()->isRedoAvailable());
        }
        if (!message.isEmpty()) {
            // Only the end of the text is compared, and the whole of it is printed on failure.
            QVERIFY2(TMessageBox::LastText().endsWith(message), qPrintable(TMessageBox::LastText()));
        }
    }

    // The second edit starts empty, so the picture can reach it only through the saved RTF, where
    // it must be stored as PNG.
    void pastedPictureSurvivesRtf()
    {
        TTwCustomRichEdit edit;
        QGuiApplication::clipboard()->setImage(Noise(8));
        edit.paste();
        TTwCustomRichEdit copy;
        copy.LoadRtf(edit.SaveRtf());
        QCOMPARE(ImageCount(*copy.document()), 1);
        QVERIFY(edit.SaveRtf().contains("\\pngblip"));
    }

    void editorDialog()
    {
        TTwCustomRichEdit edit;
        edit.LoadRtf(QByteArrayLiteral("{\\rtf1 station text}"));
        int activated = 0;
        edit.SetOnActivate([&activated](TTwCustomRichEdit*) { ++activated; });
        // Set before the editor opens, because the button bar's visibility is checked on the form
        // that ShowEditor() creates.
        edit.SetShowButtons(false);
        edit.ShowEditor();
        TTwRichEditDialog* form = edit.RichEditForm();
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Edit Rich Text"));
        QCOMPARE(form->minimumSize(), QSize(640, 440));
        QVERIFY(!form->ButtonBar()->isVisible());
        QVERIFY(form->PictureAction());
        QCOMPARE(form->PictureAction()->text(), QStringLiteral("Picture"));
        QCOMPARE(form->InsertMenu()->actions().count(), 1);
        QCOMPARE(form->Editor()->toPlainText(), QStringLiteral("station text"));
        // The form's own editor must have received an activation handler from the edit that opened
        // it.
        QVERIFY(form->Editor()->OnActivate());

        // a text on the clipboard goes in as text through the dialog's paste
        QGuiApplication::clipboard()->setText(QStringLiteral(" and more"));
        // The paste goes in at the caret, which has to be at the end for the expected text.
        form->Editor()->moveCursor(QTextCursor::End);
        form->PasteAction()->trigger();
        QCOMPARE(form->Editor()->toPlainText(), QStringLiteral("station text and more"));

        form->accept();
        // The form does not have to vanish at once on accept(), so the test lets events run until
        // the edit no longer reports it.
        QTRY_VERIFY(!edit.RichEditForm());
        QCOMPARE(edit.toPlainText(), QStringLiteral("station text and more"));

        edit.ShowEditor();
        QVERIFY(edit.RichEditForm());
        // A rejected form must not write back: the edit keeps the text accepted the first time.
        edit.RichEditForm()->Editor()->setPlainText(QStringLiteral("discarded"));
        edit.RichEditForm()->reject();
        QTRY_VERIFY(!edit.RichEditForm());
        QCOMPARE(edit.toPlainText(), QStringLiteral("station text and more"));
    }

    void insertPictureAsksForTheScale()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("picture.png"));
        QVERIFY(Noise(40).save(fileName));
        TTwRichEditDialog form;
        form.AddInsertPicture();
        // InsertPictureFile() waits in a modal dialog, so the answer is scheduled beforehand and
        // runs inside that dialog's event loop.
        QTimer::singleShot(0, [] {
            auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(input);
            QCOMPARE(input->windowTitle(), QStringLiteral("Scale image"));
            input->setTextValue(QStringLiteral("50"));
            input->accept();
        });
        QVERIFY(form.InsertPictureFile(fileName));
        QCOMPARE(ImageCount(*form.Editor()->document()), 1);
        QTextCursor cursor(form.Editor()->document());
        // Selects the one character that stands for the picture, so that charFormat() gives the
        // image format. At 50 percent the 40 pixels become a width of 20.
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        QCOMPARE(cursor.charFormat().toImageFormat().width(), 20.0);
        // No timer is waiting this time: a file that cannot be read must be refused before any
        // scale is asked for.
        QVERIFY(!form.InsertPictureFile(dir.filePath(QStringLiteral("missing.png"))));
    }

    void printsPages()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("print.pdf"));
        TTwRichEdit edit;
        // \fs24 means 24 half-points, so 80 lines of 12-point text, which overflow one A4 page but
        // fit on two.
        QByteArray rtf("{\\rtf1\\fs24 ");
        for (int i = 0; i < 80; ++i) {
            rtf += "Line " + QByteArray::number(i) + "\\par ";
        }
        edit.LoadRtf(rtf + "}");
        QCOMPARE(edit.Text(), edit.toPlainText());
        QRect rect;
        rect.setCoords(1, 2, 3, 4);
        edit.SetPageRect(rect);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(fileName);
        printer.setPageSize(QPageSize(QPageSize::A4));
        edit.PrintTo(printer);
        // Printing must leave the page rectangle set by the caller unchanged.
        QCOMPARE(edit.PageRect(), rect);
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Counts the page objects in the PDF. The line break in the pattern keeps the "/Type
        // /Pages" node out of the count.
        QCOMPARE(file.readAll().count("/Type /Page\n"), 2);
    }

    void saveWithMarginsShowsItsFailure()
    {
        TTwRichEdit edit;
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        // The folder does not exist, so the file cannot be created: the call returns false and
        // shows exactly one box naming the path.
        QVERIFY(!edit.SaveWithMargins(QStringLiteral("/nonexistent/folder/x.rtf"), false));
        QCOMPARE(TMessageBox::ShownCount(), 1);
        QVERIFY(TMessageBox::LastText().startsWith(QStringLiteral("Problem creating file: /nonexistent/folder/x.rtf")));
    }
};

VT_QTEST_MAIN(TestTwRichEdit)
#include "TestTwRichEdit.moc"
