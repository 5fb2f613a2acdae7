/*
 * Builds a dialog around a rich-text editor, with its menus, tool bar and buttons wired in the
 * constructor. The Paste commands of the Edit menu, tool bar and context menu all lead to
 * DialogPaste, which sends pictures through GuardedPaste and leaves the rest to the editor. A
 * picture file takes the same way: it is put on the clipboard first and pasted from there. The
 * dialog does not store the text itself; the caller fills and reads it through Editor.
 */
#include "foundation/ui/TwRichEditDialog.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/PathTags.h"
#include "foundation/ui/DesktopHelpers.h"
#include "foundation/ui/TwCustomRichEdit.h"

TTwRichEditDialog::TTwRichEditDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RichEditForm"));
    setWindowTitle(QStringLiteral("Edit Rich Text"));
    FEditor = new TTwCustomRichEdit(this);
    FEditor->setObjectName(QStringLiteral("Editor"));
    // Makes a right click emit a signal instead of opening the editor's standard menu, whose Paste
    // would bypass DialogPaste.
    FEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FEditor, &QWidget::customContextMenuRequested, this, &TTwRichEditDialog::ShowEditorMenu);

    auto* menuBar = new QMenuBar(this);
    QMenu* editMenu = menuBar->addMenu(QStringLiteral("&Edit"));
    editMenu->addAction(QStringLiteral("&Undo"), FEditor, &QTextEdit::undo);
    editMenu->addAction(QStringLiteral("&Redo"), FEditor, &QTextEdit::redo);
    editMenu->addSeparator();
    editMenu->addAction(QStringLiteral("Cu&t"), FEditor, &QTextEdit::cut);
    editMenu->addAction(QStringLiteral("&Copy"), FEditor, &QTextEdit::copy);
    // Connected to the dialog, unlike the neighbouring commands, which go straight to the editor.
    FPasteAction = editMenu->addAction(QStringLiteral("&Paste"), this, &TTwRichEditDialog::DialogPaste);
    FPasteAction->setObjectName(QStringLiteral("actPaste"));
    FPasteAction->setShortcut(QKeySequence::Paste);
    editMenu->addAction(QStringLiteral("Select &All"), FEditor, &QTextEdit::selectAll);
    QMenu* formatMenu = menuBar->addMenu(QStringLiteral("F&ormat"));
    // The editor takes a font weight, not a flag, so the checked state is translated here; italic
    // and underline accept the flag directly.
    QAction* bold = formatMenu->addAction(
        QStringLiteral("&Bold"), this, [this](bool on) { FEditor->setFontWeight(on ? QFont::Bold : QFont::Normal); });
    bold->setCheckable(true);
    QAction* italic = formatMenu->addAction(QStringLiteral("&Italic"), FEditor, &QTextEdit::setFontItalic);
    italic->setCheckable(true);
    QAction* underline = formatMenu->addAction(QStringLiteral("&Underline"), FEditor, &QTextEdit::setFontUnderline);
    underline->setCheckable(true);
    FInsertMenu = menuBar->addMenu(QStringLiteral("&Insert"));
    FInsertMenu->setObjectName(QStringLiteral("mnuInsert"));

    auto* toolBar = new QToolBar(this);
    // These are the same action objects as in the menus, so a checked state shows in both places.
    toolBar->addAction(FPasteAction);
    toolBar->addAction(bold);
    toolBar->addAction(italic);
    toolBar->addAction(underline);

    FButtonBar = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    FButtonBar->setObjectName(QStringLiteral("ButtonBar"));
    connect(FButtonBar, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(FButtonBar, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);
    layout->addWidget(FEditor);
    layout->addWidget(FButtonBar);
}

TTwCustomRichEdit* TTwRichEditDialog::Editor() const
{
    return FEditor;
}

QMenu* TTwRichEditDialog::InsertMenu() const
{
    return FInsertMenu;
}

QAction* TTwRichEditDialog::PasteAction() const
{
    return FPasteAction;
}

// Null until AddInsertPicture has been called.
QAction* TTwRichEditDialog::PictureAction() const
{
    return FPictureAction;
}

QDialogButtonBox* TTwRichEditDialog::ButtonBar() const
{
    return FButtonBar;
}

void TTwRichEditDialog::AddInsertPicture()
{
    // A second call would otherwise add another "Picture" entry.
    if (FPictureAction) {
        return;
    }
    FPictureAction = FInsertMenu->addAction(QStringLiteral("Picture"), this, &TTwRichEditDialog::InsertPicture);
    FPictureAction->setObjectName(QStringLiteral("actInsertPicture"));
}

void TTwRichEditDialog::DialogPaste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may have no data object at all. When it offers a picture along with other
    // formats, the picture path is taken.
    if (data && data->hasImage()) {
        GuardedPaste(*FEditor);
    } else {
        FEditor->paste();
    }
}

bool TTwRichEditDialog::InsertPictureFile(const QString& fileName)
{
    const QImage picture(fileName);
    // The order of the two tests keeps the clipboard untouched when the file cannot be read as a
    // picture.
    if (picture.isNull() || !CopyPictureToClipboard(picture, true, this)) {
        return false;
    }
    // GuardedPaste is given only the editor, so the picture must already be on the clipboard.
    // Whatever the user had copied before is replaced by it.
    GuardedPaste(*FEditor);
    return true;
}

void TTwRichEditDialog::InsertPicture()
{
    const QString fileName = QFileDialog::getOpenFileName(this,
                                                          QStringLiteral("Insert Picture"),
                                                          PathDecode(QStringLiteral("%MyPictures%")),
                                                          QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
    // The name is empty when the user cancels the file dialog.
    if (!fileName.isEmpty()) {
        InsertPictureFile(fileName);
    }
}

// The editor's own menu, its Paste routed through the dialog paste.
void TTwRichEditDialog::ShowEditorMenu(const QPoint& position)
{
    QMenu* menu = FEditor->createStandardContextMenu(position);
    // The menu belongs to the caller, and popup returns while it is still open, so it cannot be
    // deleted at the end of this method; it deletes itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        // Qt gives the standard Paste action this object name, which does not depend on the
        // language of its caption.
        if (action->objectName() == QLatin1String("edit-paste")) {
            // Without this the editor's own paste would run as well, and the content would be
            // inserted twice.
            action->disconnect();
            connect(action, &QAction::triggered, this, &TTwRichEditDialog::DialogPaste);
        }
    }
    // The position is relative to the editor's viewport, not to its outer frame.
    menu->popup(FEditor->viewport()->mapToGlobal(position));
}
