#pragma once

#include <functional>

#include <QPointer>
#include <QTextEdit>

#include "foundation/PictureSizePolicy.h"

class QBuffer;
class TTwRichEditDialog;

// The rich-text editor control used everywhere: a QTextEdit that reads and writes RTF, takes pictures from
// the clipboard, and opens a larger editor dialog with an Insert Picture command and a guarded paste.
class TTwCustomRichEdit : public QTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTwCustomRichEdit)

public:
    using TActivateEvent = std::function<void(TTwCustomRichEdit*)>;

    explicit TTwCustomRichEdit(QWidget* parent = nullptr);
    ~TTwCustomRichEdit() override;

    TActivateEvent OnActivate() const;
    void SetOnActivate(TActivateEvent event);
    bool ShowButtons() const;
    void SetShowButtons(bool show);

    // The editor dialog while it is open, else none.
    TTwRichEditDialog* RichEditForm() const;
    // Opens the editor dialog on this control's text; OK copies the edited text back.
    void ShowEditor();

    QByteArray SaveRtf() const;
    void LoadRtf(const QByteArray& rtf);

protected:
    // The editor dialog is created and extended, and forgotten when it closes.
    virtual void DoCreateDialog(TTwRichEditDialog* form);
    virtual void DoCloseDialog(TTwRichEditDialog* form);

    void focusInEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    TActivateEvent FOnActivate;
    QPointer<TTwRichEditDialog> FRichEditForm;
    bool FShowButtons = true;
};

// Clears the editor and loads the whole stream as rich text (plain text when it is not RTF).
void LoadRichEditFromStream(QTextEdit& edit, QBuffer& stream);
// Empties the stream and saves the editor's text into it as RTF.
void SaveRichEditToStream(const QTextEdit& edit, QBuffer& stream);

// True when a rich text of this size may be kept: silently when the check is off or the size is below the limit,
// else after the question (Action 2) or never, after the refusal (Action 3).
bool CheckPictureSize(const TPictureSizePolicy& policy, qint64 sizeInBytes, const QString& text);
// CheckPictureSize with the size of the editor's text as RTF.
bool CheckRichEditPictureSize(const TPictureSizePolicy& policy, const QTextEdit& edit, const QString& text);
// Pastes the clipboard into the editor; under an active picture check a paste that makes the text too large
// and is refused is undone, leaving the editor exactly as it was.
void GuardedPaste(QTextEdit& edit);
