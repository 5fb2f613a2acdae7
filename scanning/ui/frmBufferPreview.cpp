/*
 * Shows a text dump of part of a sheet buffer in a modal dialog. The dialog keeps the scanner and
 * the range it is given, and builds the text each time it is shown.
 */
#include "scanning/ui/frmBufferPreview.h"

#include <QFontDatabase>

#include "scanning/BufferDump.h"
#include "ui_frmBufferPreview.h"

TBufferPreviewForm::TBufferPreviewForm(const TScanner& scanner,
                                       const QByteArray& buffer,
                                       int start,
                                       int length,
                                       QWidget* parent)
    : QDialog(parent)
    , FUi(std::make_unique<Ui::TBufferPreviewForm>())
    , FScanner(scanner)
    , FBuffer(buffer)
    , FStart(start)
    , FLength(length)
{
    FUi->setupUi(this);
    FUi->mContents->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

// Defined here, where the Ui class is complete, as unique_ptr needs that to delete it.
TBufferPreviewForm::~TBufferPreviewForm() = default;

QString TBufferPreviewForm::Contents() const
{
    return FUi->mContents->toPlainText();
}

void TBufferPreviewForm::showEvent(QShowEvent* event)
{
    // Contents gives the dump only after this has run.
    Refill();
    QDialog::showEvent(event);
}

void TBufferPreviewForm::Refill()
{
    FUi->mContents->setPlainText(BufferDumpLines(FScanner, FBuffer, FStart, FLength).join(QLatin1Char('\n')));
}

void ShowBufferPreview(const TScanner& scanner, const QByteArray& buffer, int start, int length)
{
    // The dialog holds the scanner by reference; exec returns before that reference can end.
    TBufferPreviewForm form(scanner, buffer, start, length);
    form.exec();
}
