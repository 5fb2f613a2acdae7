#include "model/ui/frmDummyChild.h"

#include <QGuiApplication>
#include <QScreen>

#include "foundation/ui/TwRichEdit.h"

namespace
{
    // Wide enough that no line of a sheet's text wraps in the control itself; layout follows the page rectangle.
    constexpr int RichEditWidth = 32760;
    // A4 in twips, the paper the control's own printing assumes.
    constexpr int A4WidthTwips = 11906;
    constexpr int A4HeightTwips = 16838;
} // namespace

TfrmDummyChild::TfrmDummyChild(QWidget* parent)
    : TfrmBase(parent)
    , FRichEdit(new TTwRichEdit(this))
{
    setObjectName(QStringLiteral("frmDummyChild"));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->geometry());
    }
    FRichEdit->setObjectName(QStringLiteral("RichEdit"));
    FRichEdit->setVisible(false);
    FRichEdit->resize(RichEditWidth, FRichEdit->height());
    FRichEdit->SetShowPage(A4WidthTwips, A4HeightTwips, QRect());
}

TTwRichEdit* TfrmDummyChild::RichEdit() const
{
    return FRichEdit;
}
