#pragma once

#include <QDialog>

class QAction;
class QDialogButtonBox;
class QMenu;
class TTwCustomRichEdit;

// The pop-up editor of a rich-text control ("Edit Rich Text"): a larger editor with menus, a tool bar and
// a button bar. Paste goes through the picture size check; Insert Picture loads a picture file.
class TTwRichEditDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTwRichEditDialog)

public:
    explicit TTwRichEditDialog(QWidget* parent = nullptr);

    TTwCustomRichEdit* Editor() const;
    QMenu* InsertMenu() const;
    QAction* PasteAction() const;
    QAction* PictureAction() const;
    QDialogButtonBox* ButtonBar() const;
    // Appends "Picture" to the Insert menu (once).
    void AddInsertPicture();

    // Paste from the clipboard: a picture through the guarded paste, anything else as the editor's paste.
    void DialogPaste();
    // Puts the picture file on the clipboard (asking for the scale) and pastes it guarded; false when the file
    // is not a picture or the scale was cancelled.
    bool InsertPictureFile(const QString& fileName);

private:
    void InsertPicture();
    void ShowEditorMenu(const QPoint& position);

    TTwCustomRichEdit* FEditor = nullptr;
    QMenu* FInsertMenu = nullptr;
    QAction* FPasteAction = nullptr;
    QAction* FPictureAction = nullptr;
    QDialogButtonBox* FButtonBar = nullptr;
};
