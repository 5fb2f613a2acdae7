/*
 * Builds an editor with two rows of tool buttons on the left and the border preview on the right.
 * The four side buttons are paired with the preview's edges and handed to a TBorderSides, which
 * does their wiring; the combination buttons are wired here and set all four sides at once through
 * SetSides. The preview has to exist first, since its edges and centre go into that pairing.
 */
#include "model/ui/BorderSidesEditor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/ui/BorderPictures.h"
#include "model/ui/BorderPreview.h"
#include "model/ui/BorderSides.h"

TBorderSidesEditor::TBorderSidesEditor(QWidget* parent, const QString& buttonPrefix, const QString& panelPrefix)
    : QWidget(parent)
    , FPreview(new TBorderPreview(this, panelPrefix))
{
    // The icon is drawn once, from the palette the editor has during construction.
    const auto newButton = [this, &buttonPrefix](const QString& name, const QString& hint, TBorder picture) {
        auto* button = new QToolButton(this);
        button->setObjectName(buttonPrefix + name);
        button->setToolTip(hint);
        button->setAutoRaise(true);
        button->setIcon(BorderSidesIcon(picture, palette()));
        return button;
    };
    // All four entries must be filled before TBorderSides is made, because its constructor uses
    // each button and edge at once. They are stored by side number, so the order of these
    // statements does not matter.
    TBorderSides::TSides sides;
    sides.at(bsTop) = {newButton(QStringLiteral("Top"), QStringLiteral("Top Border"), {bsTop}), FPreview->Edge(bsTop)};
    sides.at(bsBottom) = {newButton(QStringLiteral("Bottom"), QStringLiteral("Bottom Border"), {bsBottom}),
                          FPreview->Edge(bsBottom)};
    sides.at(bsLeft) = {newButton(QStringLiteral("Left"), QStringLiteral("Left Border"), {bsLeft}),
                        FPreview->Edge(bsLeft)};
    sides.at(bsRight) = {newButton(QStringLiteral("Right"), QStringLiteral("Right Border"), {bsRight}),
                         FPreview->Edge(bsRight)};
    // The preview becomes the parent and deletes the object, so FSides is not an owning pointer.
    FSides = new TBorderSides(FPreview, FPreview->Centre(), sides);

    struct TCombination
    {
        QString Name;
        QString Hint;
        TBorder Sides;
    };

    const TCombination combinations[] = {
        {QStringLiteral("LTR"), QStringLiteral("Left, Top and Right Borders"), {bsLeft, bsTop, bsRight}},
        {QStringLiteral("LBR"), QStringLiteral("Left, Bottom and Right Borders"), {bsLeft, bsBottom, bsRight}},
        {QStringLiteral("LR"), QStringLiteral("Left and Right Borders"), {bsLeft, bsRight}},
        {QStringLiteral("All"), QStringLiteral("All Borders"), {bsLeft, bsRight, bsTop, bsBottom}},
        {QStringLiteral("None"), QStringLiteral("No Borders"), {}},
    };
    auto* sideRow = new QHBoxLayout;
    // This is the order on screen, which differs from the index order of the sides.
    for (const TBorderStyle side : {bsTop, bsBottom, bsLeft, bsRight}) {
        sideRow->addWidget(sides.at(side).Button);
    }
    sideRow->addStretch(1);
    auto* combinationRow = new QHBoxLayout;
    for (const TCombination& combination : combinations) {
        QToolButton* button = newButton(combination.Name, combination.Hint, combination.Sides);
        // The lambda needs its own copy, because the combinations array is gone when the
        // constructor returns. For "None" the set is empty, so a click turns every side off.
        const TBorder set = combination.Sides;
        connect(button, &QToolButton::clicked, FSides, [this, set] { FSides->SetSides(set); });
        combinationRow->addWidget(button);
    }
    combinationRow->addStretch(1);

    auto* buttons = new QVBoxLayout;
    buttons->addLayout(sideRow);
    buttons->addLayout(combinationRow);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    // The preview has the only stretch factor in this row, so it takes the extra width while the
    // buttons keep theirs.
    layout->addWidget(FPreview, 1);
}

TBorderSides* TBorderSidesEditor::Sides() const
{
    return FSides;
}

TBorderPreview* TBorderSidesEditor::Preview() const
{
    return FPreview;
}
