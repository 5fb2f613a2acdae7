#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QFileDialog;
class QFont;
class QImage;
class QUrl;
class QWidget;

// Starting programs, opening documents, the standard file dialogs with their checks, message boxes with own
// captions, mail and the program's resources.

// Runs a program, or applies the verb ("open", "print", "edit") to a document with the desktop's handler. With
// wait, pumps events every 100 ms until it ends and answers its exit code; without, answers 0. Answers -1 when it
// cannot be started or its exit code cannot be read. For "print" the parameters name the printer (the default one
// when empty): office documents go to the office suite when it is installed, everything else to the spooler (lp),
// the file always as one argument.
int ShellExecuteAndWait(const QString& verb,
                        const QString& fileName,
                        const QString& parameters,
                        const QString& directory,
                        bool wait);

// Hands a web address, or a local file, to the desktop's opener (xdg-open), which finds the program for it: the
// browser for pages. The opener runs on its own and is not waited for. When it cannot be started, or ends with an
// error (as it does when it finds no program for the file), noProgram (which names the file or address) is shown in
// a box whose text can be selected and copied, so that the user can open it another way; an opener that handed the
// file on, or still runs the program it started, says nothing.
void OpenUrlOrTell(QWidget* parent, const QUrl& url, const QString& noProgram);
// Opens a local file as OpenUrlOrTell does, telling "No program was found to open <file>." when nothing opens it.
void OpenFileOrTell(QWidget* parent, const QString& fileName);

// True only when the dialog was confirmed and the chosen file exists; warns "File does not exist: %s" otherwise.
bool ExecuteOpenDialog(QFileDialog* dialog);
// True only when the dialog was confirmed and the file can be written; warns otherwise.
bool ExecuteSaveDialog(QFileDialog* dialog);
// Offers to open a file that an export has just written; Yes opens it with OpenFileOrTell.
void AskToOpenExportedFile(const QString& fileName);

// The printer to use: the default one, or the first installed (by name) when there is no default; empty when
// no printer is installed, which the caller reports.
QString CheckDefaultPrinter();

// Puts the picture on the clipboard, scaled by a percentage asked for when askScale is set. False on Cancel.
bool CopyPictureToClipboard(const QImage& picture, bool askScale, QWidget* parent = nullptr);

// Gives the box's buttons, in their order, the captions, each as wide as its caption plus 10 pixels; a button whose
// caption no longer names its standard meaning loses the icon of that meaning.
void ApplyCustomCaptions(QMessageBox& box, const QStringList& captions, int width, const QFont* font);
// A message box with own button captions; answers the button pressed.
QMessageBox::StandardButton CustomMessageDlg(const QString& message,
                                             QMessageBox::Icon type,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton,
                                             const QStringList& captions,
                                             int width = 0,
                                             const QFont* font = nullptr);

// Hands one message to the desktop's mail program (xdg-email; UTF-8) with an optional attachment and recipient.
// Answers xdg-email's exit code, -1 when it cannot be started; any code but 0 is shown as "Error sending mail (n)."
// The sender is the mail program's own: xdg-email cannot set another.
int SendMail(const QString& subject,
             const QString& body,
             const QString& attachmentPath,
             const QString& recipientAddress,
             const QString& recipientName);

// The names of the program's resources of one type (the files under ":/<type>/"), in order.
QStringList GetResourceNames(const QString& resourceType);
