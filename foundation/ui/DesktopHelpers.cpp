/*
 * Connects the windows to the desktop: programs, documents, mail, printers, the clipboard and
 * message boxes. A verb and a file are first turned into a program with its argument list, which
 * is then either started detached or run while events are pumped; mail takes the second path too.
 * Opening a document goes another way: the opener is a process object that reports failure through
 * its signals and deletes itself. Arguments are passed as lists and no shell is involved, so
 * spaces in file names need no quoting.
 */
#include "foundation/ui/DesktopHelpers.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QInputDialog>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include "foundation/FileUtils.h"
#include "foundation/ui/MessageBox.h"

namespace
{
    // Office documents are printed by the office suite when it is installed; the spooler prints the rest.
    std::pair<QString, QStringList> PrintCommand(const QFileInfo& info, const QString& printer)
    {
        static const QStringList office {QStringLiteral("doc"),
                                         QStringLiteral("docx"),
                                         QStringLiteral("dot"),
                                         QStringLiteral("odt"),
                                         QStringLiteral("rtf"),
                                         QStringLiteral("xls"),
                                         QStringLiteral("xlsx"),
                                         QStringLiteral("ods"),
                                         QStringLiteral("ppt"),
                                         QStringLiteral("pptx"),
                                         QStringLiteral("odp")};
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        // Only the part after the last dot counts, in whatever case: "Plan.v2.DOCX" is taken as
        // docx.
        if (!soffice.isEmpty() && office.contains(info.suffix().toLower())) {
            if (printer.isEmpty()) {
                return {soffice, {QStringLiteral("--headless"), QStringLiteral("-p"), info.filePath()}};
            }
            // Here the printer's name must come directly before the file; the -p form above prints
            // on the default printer.
            return {soffice, {QStringLiteral("--headless"), QStringLiteral("--pt"), printer, info.filePath()}};
        }
        // Without -d, lp chooses its default destination itself.
        QStringList arguments;
        if (!printer.isEmpty()) {
            arguments << QStringLiteral("-d") << printer;
        }
        return {QStringLiteral("lp"), arguments << info.filePath()};
    }

    // The program and arguments that carry out a verb on a file.
    std::pair<QString, QStringList> CommandFor(const QString& verb, const QString& fileName, const QString& parameters)
    {
        // What the parameters mean depends on the branch: a command line for an executable, the
        // printer's name for "print", and nothing for the rest, which xdg-open receives as the
        // file name alone.
        const QFileInfo info(fileName);
        const QString action = verb.isEmpty() ? QStringLiteral("open") : verb.toLower();
        // Directories usually carry the execute permission as well; without isFile, opening a
        // folder would try to run it instead of handing it to xdg-open.
        if (action == QLatin1String("open") && info.isFile() && info.isExecutable()) {
            // Double quotes keep words together: -a "b c" becomes the two arguments -a and b c.
            return {fileName, QProcess::splitCommand(parameters)};
        }
        if (action == QLatin1String("print")) {
            return PrintCommand(info, parameters);
        }
        return {QStringLiteral("xdg-open"), {fileName}};
    }

    // Starts the program and pumps events every 100 ms until it ends: its exit code, -1 when it could not be
    // started or did not end normally.
    int RunPumpingEvents(const QString& program, const QStringList& arguments, const QString& directory)
    {
        QProcess process;
        process.setWorkingDirectory(directory);
        process.start(program, arguments);
        if (!process.waitForStarted()) {
            return -1;
        }
        // waitForFinished answers false both on its timeout and when the process is no longer
        // running. The end may already have been noticed while events were pumped, so the state
        // check is what leaves the loop then; without it the loop would never end.
        while (!process.waitForFinished(100)) {
            if (process.state() == QProcess::NotRunning) {
                break;
            }
            // This keeps the windows painting, but it also delivers clicks and timers while the
            // caller is still on the stack. A caller must be ready for its own command to be
            // started again, or for its window to be closed, before this returns.
            QApplication::processEvents();
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
} // namespace

int ShellExecuteAndWait(const QString& verb,
                        const QString& fileName,
                        const QString& parameters,
                        const QString& directory,
                        bool wait)
{
    const auto [program, arguments] = CommandFor(verb, fileName, parameters);
    // Here 0 says only that the program was started; its own exit code is never seen.
    if (!wait) {
        return QProcess::startDetached(program, arguments, directory) ? 0 : -1;
    }
    return RunPumpingEvents(program, arguments, directory);
}

void OpenUrlOrTell(QWidget* parent, const QUrl& url, const QString& noProgram)
{
    // The opener belongs to the application, not to the window: closing the window neither stops it nor loses its
    // answer. Without a desktop of its own it runs the program it found until that program ends, so it is never
    // waited for, and it shares no pipe with the program, which may outlive this one.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    // This becomes null once the window is destroyed, so a late failure shows its box without a
    // parent instead of reaching for a deleted widget.
    const QPointer<QWidget> window(parent);
    const auto tell = [opener, window, noProgram] {
        TMessageBox::Show(window,
                          QMessageBox::Warning,
                          QString(),
                          noProgram,
                          QMessageBox::Ok,
                          QMessageBox::NoButton,
                          [](QMessageBox& box) {
                              box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
                          });
        // The opener is deleted later, not at once, because this runs inside one of its own
        // signals.
        opener->deleteLater();
    };
    // A process that fails to start never emits finished, so this is the one place where that case
    // is told and the opener released. A crash raises both signals; passing over it here keeps the
    // box from appearing twice.
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, tell](QProcess::ProcessError error) {
        // A crash is answered by finished.
        if (error == QProcess::FailedToStart) {
            tell();
        }
    });
    QObject::connect(
        opener, &QProcess::finished, opener, [opener, tell](int exitCode, QProcess::ExitStatus exitStatus) {
            if (exitStatus != QProcess::NormalExit || exitCode != 0) {
                tell();
            } else {
                opener->deleteLater();
            }
        });
    const bool plainFile = url.isLocalFile() && !url.hasFragment() && !url.hasQuery();
    opener->start(QStringLiteral("xdg-open"), {plainFile ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
}

void OpenFileOrTell(QWidget* parent, const QString& fileName)
{
    // fromLocalFile takes a # or ? in the name as part of the path, so such a file still counts as
    // a plain one in OpenUrlOrTell.
    OpenUrlOrTell(parent,
                  QUrl::fromLocalFile(fileName),
                  QStringLiteral("No program was found to open %1.").arg(QDir::toNativeSeparators(fileName)));
}

bool ExecuteOpenDialog(QFileDialog* dialog)
{
    // Where the dialog lets the user choose several files, only the first is checked.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return false;
    }
    const QString file = dialog->selectedFiles().constFirst();
    if (!QFileInfo::exists(file)) {
        TMessageBox::Warning(dialog->parentWidget(), QStringLiteral("File does not exist: %1").arg(file));
        return false;
    }
    return true;
}

// After the warning the dialog is not shown again: the caller gets the same false as for Cancel
// and cannot tell the two apart.
bool ExecuteSaveDialog(QFileDialog* dialog)
{
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return false;
    }
    const QString file = dialog->selectedFiles().constFirst();
    if (!CanWriteFile(file)) {
        TMessageBox::Warning(dialog->parentWidget(),
                             QStringLiteral("Cannot write to: %1. Please check if you have sufficient permissions to "
                                            "write to this file.")
                                 .arg(file));
        return false;
    }
    return true;
}

void AskToOpenExportedFile(const QString& fileName)
{
    // An export that was cancelled or left no file behind passes without a question.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) {
        return;
    }
    const auto answer = TMessageBox::Show(
        nullptr,
        QMessageBox::Question,
        QString(),
        QStringLiteral("Export complete.\r\n\r\n%1\r\n\r\nWould you like to open this document?").arg(fileName),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        OpenFileOrTell(nullptr, fileName);
    }
}

QString CheckDefaultPrinter()
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull()) {
        return defaultPrinter.printerName();
    }
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Sorting makes the fallback the same printer whatever order the system lists them in.
    names.sort(Qt::CaseInsensitive);
    return names.isEmpty() ? QString() : names.constFirst();
}

bool CopyPictureToClipboard(const QImage& picture, bool askScale, QWidget* parent)
{
    int scale = 100;
    if (askScale) {
        // Anything that is not a whole number of at least 1 brings the question back, offering 100
        // again, since scale changes only on a valid answer. Cancel leaves the clipboard as it
        // was.
        for (;;) {
            bool ok = false;
            const QString text = QInputDialog::getText(parent,
                                                       QStringLiteral("Scale image"),
                                                       QStringLiteral("Scale (1 - 100%)"),
                                                       QLineEdit::Normal,
                                                       QString::number(scale),
                                                       &ok);
            if (!ok) {
                return false;
            }
            bool number = false;
            const int value = text.trimmed().toInt(&number);
            if (number && value >= 1) {
                scale = value;
                break;
            }
        }
    }
    // At 100 percent the picture keeps its own pixel format; a null picture has nothing to convert
    // or scale and takes this path too.
    if (scale == 100 || picture.isNull()) {
        QApplication::clipboard()->setImage(picture);
    } else {
        // RGB888 has no alpha channel, so a scaled copy loses any transparency. The size is
        // multiplied before it is divided, because scale / 100 in whole numbers would be 0 below
        // 100: 640 x 480 at 50 becomes 320 x 240.
        QApplication::clipboard()->setImage(
            picture.convertToFormat(QImage::Format_RGB888)
                .scaled(picture.size() * scale / 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return true;
}

// Captions are matched by position after the buttons are sorted, not by the order in which the
// caller combined the flags. For a box with Cancel, No and Yes, the captions "Replace" and
// "Append" go to Yes and No, and Cancel keeps its own text.
void ApplyCustomCaptions(QMessageBox& box, const QStringList& captions, int width, const QFont* font)
{
    if (font != nullptr) {
        box.setFont(*font);
    }
    // The captions follow the buttons in the classic order of message-box buttons, whatever order Qt made them in.
    static const QList<QMessageBox::StandardButton> ClassicOrder = {QMessageBox::Yes,
                                                                    QMessageBox::No,
                                                                    QMessageBox::Ok,
                                                                    QMessageBox::Cancel,
                                                                    QMessageBox::Abort,
                                                                    QMessageBox::Retry,
                                                                    QMessageBox::Ignore,
                                                                    QMessageBox::NoToAll,
                                                                    QMessageBox::YesToAll,
                                                                    QMessageBox::Help,
                                                                    QMessageBox::Close};
    QList<QAbstractButton*> buttons = box.buttons();
    std::stable_sort(buttons.begin(), buttons.end(), [&box](QAbstractButton* a, QAbstractButton* b) {
        const auto rank = [&box](QAbstractButton* button) {
            // A button that is not in the list, such as one added with a text of its own, ranks
            // after all listed ones; the stable sort keeps such buttons in the box's order.
            const qsizetype index = ClassicOrder.indexOf(box.standardButton(button));
            return index < 0 ? ClassicOrder.size() : index;
        };
        return rank(a) < rank(b);
    });
    // Accelerators do not count in the comparison, so "&No" on the No button still keeps its icon.
    const auto plain = [](QString caption) { return caption.remove(u'&').trimmed(); };
    // The shorter of the two lists ends the loop: surplus captions are ignored, and buttons
    // without one stay unchanged.
    for (int i = 0; i < buttons.size() && i < captions.size(); ++i) {
        QAbstractButton* button = buttons.at(i);
        // A style's icon shows what the standard button does (No's red cross): a button that now does something else
        // (Append on No) shows none.
        if (plain(captions.at(i)).compare(plain(button->text()), Qt::CaseInsensitive) != 0) {
            button->setIcon(QIcon());
        }
        button->setText(captions.at(i));
        button->setMinimumWidth(QFontMetrics(button->font()).horizontalAdvance(captions.at(i)) + 10);
    }
    if (width > 0) {
        box.setMinimumWidth(width);
    }
}

QMessageBox::StandardButton CustomMessageDlg(const QString& message,
                                             QMessageBox::Icon type,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton,
                                             const QStringList& captions,
                                             int width,
                                             const QFont* font)
{
    // The answer is still the standard button whatever its caption says: pressing "Append" placed
    // on No answers No.
    return TMessageBox::Show(nullptr, type, QString(), message, buttons, defaultButton, [&](QMessageBox& box) {
        ApplyCustomCaptions(box, captions, width, font);
    });
}

int SendMail(const QString& subject,
             const QString& body,
             const QString& attachmentPath,
             const QString& recipientAddress,
             const QString& recipientName)
{
    // Subject and body are arguments of their own, so quotes and line breaks in them need no
    // escaping.
    QStringList arguments = {
        QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"), body};
    if (!attachmentPath.isEmpty()) {
        arguments << QStringLiteral("--attach") << attachmentPath;
    }
    if (!recipientAddress.isEmpty()) {
        // A name without an address is dropped, as the name only decorates the address.
        arguments << (recipientName.isEmpty() ? recipientAddress
                                              : QStringLiteral("%1 <%2>").arg(recipientName, recipientAddress));
    }
    // The call returns only when xdg-email has ended, and events are pumped meanwhile.
    const int code = RunPumpingEvents(QStringLiteral("xdg-email"), arguments, QString());
    if (code != 0) {
        TMessageBox::Error(nullptr, QStringLiteral("Error sending mail (%1).").arg(code));
    }
    return code;
}

QStringList GetResourceNames(const QString& resourceType)
{
    // Only files directly in the type's folder are listed, not those in folders below it; a type
    // without a folder gives an empty list.
    return QDir(QStringLiteral(":/") + resourceType).entryList(QDir::Files, QDir::NoSort);
}
