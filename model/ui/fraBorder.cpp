/*
 * Shows a caption above an editor for border sides and passes the border between the caller and
 * that editor, which holds what the user has set.
 */
#include "model/ui/fraBorder.h"

#include <QLabel>
#include <QVBoxLayout>

#include "model/ui/BorderSides.h"
#include "model/ui/BorderSidesEditor.h"

TfraBorder::TfraBorder(QWidget* parent, const QString& caption)
    : QFrame(parent)
    , FLabel(new QLabel(caption, this))
    , FEditor(new TBorderSidesEditor(this, QStringLiteral("btnBorder"), QStringLiteral("pnlBorder")))
{
    setFrameShape(QFrame::StyledPanel);
    FLabel->setObjectName(QStringLiteral("lblBorder"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FLabel);
    layout->addWidget(FEditor, 1);
}

QLabel* TfraBorder::Label() const
{
    return FLabel;
}

TBorderSidesEditor* TfraBorder::Editor() const
{
    return FEditor;
}

TBorder TfraBorder::Border()
{
    // The user's changes reach fBorder only here, so read the border through this method and not
    // from the field.
    fBorder = FEditor->Sides()->Sides();
    return fBorder;
}

void TfraBorder::SetBorder(TBorder value)
{
    fBorder = value;
    FEditor->Sides()->SetSides(value);
}
