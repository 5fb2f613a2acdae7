#pragma once

#include "foundation/ui/frmBase.h"

class TTwRichEdit;

// The hidden window created once at start-up that owns the rich-text control sheet printing borrows to lay out
// and print rich text. It is never shown.
class TfrmDummyChild final : public TfrmBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDummyChild)

public:
    explicit TfrmDummyChild(QWidget* parent = nullptr);

    TTwRichEdit* RichEdit() const;

private:
    TTwRichEdit* FRichEdit = nullptr;
};
