/*
 * Offers the border of the response boxes as four radio buttons, and the width and style of its
 * line as two groups of tool buttons. The checked buttons are the only state: the getters
 * translate them into enum values and the setters check the button that matches. A value without a
 * button is replaced by a fallback and not remembered, so reading it back gives the fallback.
 */
#include "model/ui/fraResponseBox.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "model/ui/BorderPictures.h"

TfraResponseBox::TfraResponseBox(QWidget* parent)
    : QFrame(parent)
    , FLabel(new QLabel(QStringLiteral("Response Box Border Style"), this))
    , FWidths(new QButtonGroup(this))
    , FLines(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("fraResponseBox"));
    setFrameShape(QFrame::StyledPanel);
    FLabel->setObjectName(QStringLiteral("lblResponse"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(FLabel, 0, 0, 1, 2);

    // One radio button with its picture. Button is the address of the member that the loop below
    // fills, so each member is set before the constructor uses it.
    struct TChoice
    {
        QRadioButton** Button;
        const char* Name;
        QString Caption;
        TResponseBorderStyle Style;
        const char* Picture;
    };

    // The order here is the order on screen, from grid row 1 down, as the caption has row 0.
    const TChoice choices[] = {
        {&FBoxAll, "rbBoxAll", QStringLiteral("&All Boxed"), rbsAll, "shpBoxAll"},
        {&FBoxEach, "rbBoxEach", QStringLiteral("&Each Boxed"), rbsEach, "shpBoxEach"},
        {&FBoxNone, "rbBoxNone", QStringLiteral("N&one Boxed"), rbsNone, "shpBoxNone"},
        {&FUnderlined, "rbUnderlined", QStringLiteral("&Underlined"), rbsBottom, "shpUnderline"},
    };
    int row = 1;
    for (const TChoice& choice : choices) {
        *choice.Button = new QRadioButton(choice.Caption, this);
        (*choice.Button)->setObjectName(QString::fromLatin1(choice.Name));
        auto* picture = new QLabel(this);
        picture->setObjectName(QString::fromLatin1(choice.Picture));
        picture->setPixmap(ResponseBoxPicture(choice.Style, palette()));
        layout->addWidget(*choice.Button, row, 0);
        layout->addWidget(picture, row, 1);
        ++row;
    }
    // Radio buttons with the same parent exclude each other, so checking one clears the others.
    // The width and line groups start with nothing checked, which their getters read as blwThin
    // and blContinuous.
    FBoxEach->setChecked(true);

    auto* border = new QFrame(this);
    border->setObjectName(QStringLiteral("pnlBorder"));
    auto* borderLayout = new QGridLayout(border);
    auto* widthLabel = new QLabel(QStringLiteral("Border Width"), border);
    widthLabel->setObjectName(QStringLiteral("lblBorderWidth"));
    auto* lineLabel = new QLabel(QStringLiteral("Border Style"), border);
    lineLabel->setObjectName(QStringLiteral("lblLineStyle"));
    borderLayout->addWidget(widthLabel, 0, 0, 1, 4);
    borderLayout->addWidget(NewLineButton(FWidths, "btnHairline", QStringLiteral("Hairline"), blwHairline), 1, 0);
    borderLayout->addWidget(NewLineButton(FWidths, "btnThin", QStringLiteral("Thin"), blwThin), 1, 1);
    borderLayout->addWidget(NewLineButton(FWidths, "btnMedium", QStringLiteral("Medium"), blwMedium), 1, 2);
    borderLayout->addWidget(NewLineButton(FWidths, "btnThick", QStringLiteral("Thick"), blwThick), 1, 3);
    borderLayout->addWidget(lineLabel, 2, 0, 1, 4);
    borderLayout->addWidget(NewLineButton(FLines, "btnContinuous", QStringLiteral("Continuous"), blContinuous), 3, 0);
    borderLayout->addWidget(NewLineButton(FLines, "btnDot", QStringLiteral("Dot"), blDot), 3, 1);
    borderLayout->addWidget(NewLineButton(FLines, "btnDash", QStringLiteral("Dash"), blDash), 3, 2);
    // After four choices row is 5, so the panel goes there, and the empty row 6 takes the spare
    // height to keep the controls together at the top.
    layout->addWidget(border, row, 0, 1, 2);
    layout->setRowStretch(row + 1, 1);
}

QAbstractButton*
TfraResponseBox::NewLineButton(QButtonGroup* group, const char* name, const QString& caption, int value)
{
    // The frame is the parent only for the moment: adding the button to the panel's layout moves
    // it to the panel.
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setCheckable(true);
    button->setAutoRaise(true);
    // The enum value serves as the button's id, which lets the getters turn checkedId() back into
    // the enum and the setters find the button by value. A QButtonGroup is exclusive by default,
    // so at most one button in it is checked.
    group->addButton(button, value);
    return button;
}

QLabel* TfraResponseBox::Label() const
{
    return FLabel;
}

TResponseBorderStyle TfraResponseBox::Border() const
{
    if (FUnderlined->isChecked()) {
        return rbsBottom;
    }
    if (FBoxNone->isChecked()) {
        return rbsNone;
    }
    if (FBoxAll->isChecked()) {
        return rbsAll;
    }
    if (FBoxEach->isChecked()) {
        return rbsEach;
    }
    return rbsNone;
}

void TfraResponseBox::SetBorder(TResponseBorderStyle value)
{
    // Checked first so that a value without a case below ends as none boxed. For rbsBottom the
    // check goes to FBoxNone and then moves on to FUnderlined, which clears FBoxNone.
    FBoxNone->setChecked(true);
    switch (value) {
    case rbsAll:
        FBoxAll->setChecked(true);
        break;
    case rbsEach:
        FBoxEach->setChecked(true);
        break;
    case rbsBottom:
        FUnderlined->setChecked(true);
        break;
    default:
        break;
    }
}

TBorderLine TfraResponseBox::BorderLine() const
{
    // This is -1 while no button is checked, and the test below turns that into blContinuous.
    const int checked = FLines->checkedId();
    return checked == blDot || checked == blDash ? TBorderLine(checked) : blContinuous;
}

void TfraResponseBox::SetBorderLine(TBorderLine value)
{
    const bool offered = value == blDot || value == blDash;
    // The value must be replaced before the lookup: button() returns null for an id that is not in
    // the group, and the call on it would crash.
    FLines->button(offered ? value : blContinuous)->setChecked(true);
}

TBorderLineWidth TfraResponseBox::BorderWidth() const
{
    const int checked = FWidths->checkedId();
    // Thin needs no test of its own, being also the answer when nothing is checked.
    return checked == blwHairline || checked == blwMedium || checked == blwThick ? TBorderLineWidth(checked) : blwThin;
}

void TfraResponseBox::SetBorderWidth(TBorderLineWidth value)
{
    const bool offered = value == blwHairline || value == blwMedium || value == blwThick;
    // As for the line style, the fallback keeps the lookup from returning null.
    FWidths->button(offered ? value : blwThin)->setChecked(true);
}
