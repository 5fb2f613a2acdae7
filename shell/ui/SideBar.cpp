/*
 * Shows a column of checkable buttons, of which one at most is selected, and reports clicks by
 * index. The constructor makes a fixed number of buttons, and SetItem then gives them their
 * caption, hints, image and state. One index addresses the button, its item and its id in the
 * button group, so the three have to stay in step.
 */
#include "shell/ui/SideBar.h"

#include <QButtonGroup>
#include <QToolButton>
#include <QVBoxLayout>

#include "shell/ActionCatalogue.h"
#include "shell/ui/ProgramIcons.h"

namespace
{
    constexpr int BarWidth = 97;
    constexpr int ImageSize = 48;
} // namespace

TSideBar::TSideBar(QWidget* parent)
    : QWidget(parent)
    , FGroup(new QButtonGroup(this))
{
    setFixedWidth(BarWidth);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 4);
    layout->setSpacing(4);
    FGroup->setExclusive(true);
    for (int i = 0; i < SideBarItemCount; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("sbItem%1").arg(i));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(ImageSize, ImageSize));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(button);
        FGroup->addButton(button, i);
        FButtons.append(button);
        // An empty item holds the place until SetItem replaces it, so every button has an entry
        // from the start.
        FItems.append(TSideBarItem());
    }
    layout->addStretch();
    // idClicked follows a user's click or a call of click(), but not setChecked(), so Select moves
    // the selection without emitting ItemClicked.
    connect(FGroup, &QButtonGroup::idClicked, this, [this](int index) {
        if (FItems.at(index).Enabled) {
            emit ItemClicked(index);
        }
    });
}

int TSideBar::Count() const
{
    return int(FItems.size());
}

TSideBarItem TSideBar::Item(int index) const
{
    return FItems.at(index);
}

void TSideBar::SetItem(int index, const TSideBarItem& item)
{
    FItems[index] = item;
    QToolButton* button = FButtons.at(index);
    button->setText(item.Caption);
    button->setToolTip(ShortHint(item.Hint));
    button->setStatusTip(LongHint(item.Hint));
    button->setIcon(SideBarImage(item.Image));
    button->setEnabled(item.Enabled);
}

QToolButton* TSideBar::Button(int index) const
{
    return FButtons.at(index);
}

int TSideBar::Selected() const
{
    // The result is -1 while no button is checked.
    return FGroup->checkedId();
}

void TSideBar::Select(int index)
{
    // An index outside the bar, such as -1, leaves the selection as it is.
    if (index >= 0 && index < Count()) {
        FButtons.at(index)->setChecked(true);
    }
}

void TSideBar::SetColor(const QColor& color)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    colours.setColor(QPalette::Button, color);
    // Light captions on the dark bar; a disabled item stays greyed.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // Both groups get the same colours, so the captions stay white when the window loses the
        // focus.
        colours.setColor(group, QPalette::ButtonText, Qt::white);
        colours.setColor(group, QPalette::WindowText, Qt::white);
    }
    colours.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    colours.setColor(QPalette::Disabled, QPalette::WindowText, Qt::gray);
    setPalette(colours);
}
