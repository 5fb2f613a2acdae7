#pragma once

#include <memory>

#include <QByteArray>
#include <QDialog>

class TScanner;

namespace Ui
{
    class TBufferPreviewForm;
}

// The dump of the sheet data buffer, with the raw rows of drivers that send the sheet's image, in a monospace memo.
class TBufferPreviewForm final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBufferPreviewForm)

public:
    // Copies what it shows: the buffer from the start position over the length.
    TBufferPreviewForm(const TScanner& scanner,
                       const QByteArray& buffer,
                       int start,
                       int length,
                       QWidget* parent = nullptr);
    ~TBufferPreviewForm() override;

    QString Contents() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refill();

    std::unique_ptr<Ui::TBufferPreviewForm> FUi;
    const TScanner& FScanner;
    QByteArray FBuffer;
    int FStart = 1;
    int FLength = 0;
};

// Shows the dump window modally; the sheet object calls it after every sheet when asked.
void ShowBufferPreview(const TScanner& scanner, const QByteArray& buffer, int start, int length);
