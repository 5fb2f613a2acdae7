/*
 * Joins a QTextEdit to RTF: the text enters through TRtfReader and leaves through TRtfWriter,
 * including the trip to the larger editor dialog and back. The free functions below do the same
 * for a buffer and check the size of the resulting RTF against a picture policy. GuardedPaste
 * pastes first and measures afterwards, taking the paste back if the size is refused.
 */
#include "foundation/ui/TwCustomRichEdit.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QScopeGuard>
#include <QTextDocument>
#include <QUrl>

#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwRichEditDialog.h"

TTwCustomRichEdit::TTwCustomRichEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
}

TTwCustomRichEdit::~TTwCustomRichEdit() = default;

TTwCustomRichEdit::TActivateEvent TTwCustomRichEdit::OnActivate() const
{
    return FOnActivate;
}

void TTwCustomRichEdit::SetOnActivate(TActivateEvent event)
{
    FOnActivate = std::move(event);
}

bool TTwCustomRichEdit::ShowButtons() const
{
    return FShowButtons;
}

void TTwCustomRichEdit::SetShowButtons(bool show)
{
    FShowButtons = show;
}

TTwRichEditDialog* TTwCustomRichEdit::RichEditForm() const
{
    return FRichEditForm;
}

QByteArray TTwCustomRichEdit::SaveRtf() const
{
    return TRtfWriter::Write(*document());
}

void TTwCustomRichEdit::LoadRtf(const QByteArray& rtf)
{
    TRtfReader::Read(rtf, *document());
}

void TTwCustomRichEdit::ShowEditor()
{
    // One dialog per control: a second call only brings the open one to the front.
    if (FRichEditForm) {
        FRichEditForm->raise();
        return;
    }
    auto* form = new TTwRichEditDialog(this);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Records the form and sets it up before any text is loaded into it.
    DoCreateDialog(form);
    form->Editor()->LoadRtf(SaveRtf());
    // The dialog edits a copy, so closing it without accepting leaves this control unchanged. open
    // returns at once and the result arrives through these signals; WA_DeleteOnClose deletes the
    // form later from the event loop, so it is still alive in both slots.
    connect(form, &QDialog::accepted, this, [this, form] { LoadRtf(form->Editor()->SaveRtf()); });
    connect(form, &QDialog::finished, this, [this, form] { DoCloseDialog(form); });
    form->open();
}

void TTwCustomRichEdit::DoCreateDialog(TTwRichEditDialog* form)
{
    // ShowEditor relies on this to find the open dialog, so an override has to call this base
    // version.
    FRichEditForm = form;
    form->AddInsertPicture();
    form->setMinimumSize(640, 440);
    // The dialog's editor reports its focus to the same handler, which then receives that editor
    // and not this control.
    form->Editor()->SetOnActivate(FOnActivate);
    form->ButtonBar()->setVisible(FShowButtons);
}

void TTwCustomRichEdit::DoCloseDialog(TTwRichEditDialog* form)
{
    if (FRichEditForm == form) {
        FRichEditForm = nullptr;
    }
}

void TTwCustomRichEdit::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    if (FOnActivate) {
        FOnActivate(this);
    }
}

bool TTwCustomRichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // QTextEdit does not take bare image data by itself, so without this a copied picture could
    // not be pasted.
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

// A picture from the clipboard becomes a PNG resource of the document, which the RTF writer keeps as it is.
void TTwCustomRichEdit::insertFromMimeData(const QMimeData* source)
{
    // When the clipboard offers both a picture and text, the picture wins. A null image falls
    // through to the base class.
    if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (!image.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            // The name comes from the PNG bytes, so the same picture pasted twice shares one
            // resource.
            const QString name = QStringLiteral("rtfimage:")
                                 + QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Md5).toHex());
            document()->addResource(QTextDocument::ImageResource, QUrl(name), png);
            QTextImageFormat format;
            format.setName(name);
            format.setWidth(image.width());
            format.setHeight(image.height());
            textCursor().insertImage(format);
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

void LoadRichEditFromStream(QTextEdit& edit, QBuffer& stream)
{
    const bool acceptRichText = edit.acceptRichText();
    edit.setAcceptRichText(true);
    const auto restore = qScopeGuard([&] { edit.setAcceptRichText(acceptRichText); });
    edit.clear();
    // Takes the whole buffer, wherever its read position stands.
    TRtfReader::Read(stream.data(), *edit.document());
}

void SaveRichEditToStream(const QTextEdit& edit, QBuffer& stream)
{
    // QBuffer ignores setData while it is open. Reopening leaves the position at the start, ready
    // to be read.
    stream.close();
    stream.setData(TRtfWriter::Write(*edit.document()));
    stream.open(QIODevice::ReadWrite);
}

bool CheckPictureSize(const TPictureSizePolicy& policy, qint64 sizeInBytes, const QString& text)
{
    if (IsPictureSizeAccepted(policy, sizeInBytes)) {
        return true;
    }
    const QString title = QGuiApplication::applicationDisplayName();
    // Only Action 2 leaves the choice to the user; with any other, a size that was not accepted is
    // refused after the warning.
    if (policy.Action == 2) {
        return TMessageBox::Show(nullptr,
                                 QMessageBox::Question,
                                 title,
                                 PictureSizeMessage(policy, text),
                                 QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    }
    TMessageBox::Show(nullptr, QMessageBox::Warning, title, PictureSizeMessage(policy, text), QMessageBox::Ok);
    return false;
}

bool CheckRichEditPictureSize(const TPictureSizePolicy& policy, const QTextEdit& edit, const QString& text)
{
    // Spares writing the whole document as RTF when there is nothing to check.
    if (!IsPictureCheckActive(policy)) {
        return true;
    }
    QBuffer stream;
    SaveRichEditToStream(edit, stream);
    return CheckPictureSize(policy, stream.size(), text);
}

// The size of a paste is known only once it is in the document, so the state before it is kept in
// two forms: the count of undo steps, and the RTF for when undo cannot help.
void GuardedPaste(QTextEdit& edit)
{
    if (!IsPictureCheckActive(PictureSizePolicy)) {
        edit.paste();
        return;
    }
    QTextDocument* document = edit.document();
    const QByteArray before = TRtfWriter::Write(*document);
    const int position = edit.textCursor().position();
    const bool undoable = document->isUndoRedoEnabled();
    const int steps = document->availableUndoSteps();
    edit.paste();
    const QByteArray after = TRtfWriter::Write(*document);
    // A paste that changed nothing in the RTF raises no question, even if the text was already
    // over the limit.
    if (after == before || CheckPictureSize(PictureSizePolicy, after.size(), QString())) {
        return;
    }
    // If there were 4 steps before and 5 after, one undo is made and the user's earlier 4 remain.
    if (undoable && document->availableUndoSteps() > steps) {
        // undo gives back exactly what was there, formats the RTF cannot carry included
        while (document->availableUndoSteps() > steps) {
            document->undo();
        }
        // Otherwise Redo would bring the refused paste back.
        document->clearUndoRedoStacks(QTextDocument::RedoStack);
    } else {
        TRtfReader::Read(before, *document);
    }
    QTextCursor cursor = edit.textCursor();
    // characterCount includes the final paragraph end, so "abc" counts 4 and its last caret
    // position is 3. The limit matters when the restored text is shorter than the old one.
    cursor.setPosition(qMin(position, document->characterCount() - 1));
    edit.setTextCursor(cursor);
}
