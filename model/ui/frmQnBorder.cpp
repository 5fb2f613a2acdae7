/*
 * Builds the border dialog in code: a sides editor, two rows of exclusive buttons for width and
 * style, and a menu bar that mirrors them. The setters only fill fields; showEvent calls Prepare,
 * which puts them into the controls, and AcceptDialog reads the controls back into the same
 * fields. Values therefore have to be set before the dialog is shown, and closing it without OK
 * leaves the fields as they were.
 */
#include "model/ui/frmQnBorder.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/ui/fraButtons.h"
#include "model/ui/BorderSides.h"
#include "model/ui/BorderSidesEditor.h"

namespace
{
    // The menu item that goes with a width or style button.
    constexpr const char* MenuItemProperty = "menuItem";
} // namespace

TfrmQnBorder::TfrmQnBorder(QWidget* parent)
    : TfrmBaseDialog(parent)
    , FSides(new TBorderSidesEditor(this, QStringLiteral("btnQuestion"), QStringLiteral("pnlQuestion")))
    , FWidths(new QButtonGroup(this))
    , FLines(new QButtonGroup(this))
    , fraButtons(new TfraButtons(this))
{
    setObjectName(QStringLiteral("frmQnBorder"));
    setWindowTitle(QStringLiteral("Borders"));
    auto* menuBar = new QMenuBar(this);
    QMenu* borders = menuBar->addMenu(QStringLiteral("&Borders"));
    const std::pair<TBorderStyle, QString> sideItems[] = {{bsTop, QStringLiteral("&Top")},
                                                          {bsLeft, QStringLiteral("&Left")},
                                                          {bsBottom, QStringLiteral("&Bottom")},
                                                          {bsRight, QStringLiteral("&Right")}};
    // The sides object holds the state. The menu items act on it and take their check marks from
    // its SideChanged signal.
    TBorderSides* sides = FSides->Sides();
    for (const auto& [side, caption] : sideItems) {
        QAction* item = borders->addAction(caption);
        item->setCheckable(true);
        // A plain copy for the lambda, since older language standards do not let it capture a
        // structured binding.
        const TBorderStyle which = side;
        connect(item, &QAction::triggered, sides, [sides, which] { sides->Toggle(which); });
        // The side's enum value is the array index, so the four sides must lie in 0 to 3; at()
        // throws for anything else.
        FSideItems.at(side) = item;
    }
    connect(sides, &TBorderSides::SideChanged, this, [this](TBorderStyle side, bool on) {
        FSideItems.at(side)->setChecked(on);
    });
    borders->addSeparator();
    connect(borders->addAction(QStringLiteral("&All")), &QAction::triggered, sides, [sides] {
        sides->SetSides({bsLeft, bsRight, bsTop, bsBottom});
    });
    connect(borders->addAction(QStringLiteral("&None")), &QAction::triggered, sides, [sides] { sides->SetSides({}); });

    // The enum values become the button ids by which SelectLine and AcceptDialog find the buttons
    // again. Mnemonics must differ within a menu: Thick takes k because Thin has t, and Dash takes
    // h because Dot has d.
    QWidget* widths = NewLineChoices(FWidths,
                                     menuBar->addMenu(QStringLiteral("&Width")),
                                     QStringLiteral("Border Width"),
                                     {{blwHairline, "btnHairline", QStringLiteral("&Hairline")},
                                      {blwThin, "btnThin", QStringLiteral("&Thin")},
                                      {blwMedium, "btnMedium", QStringLiteral("&Medium")},
                                      {blwThick, "btnThick", QStringLiteral("Thic&k")}});
    QWidget* lines = NewLineChoices(FLines,
                                    menuBar->addMenu(QStringLiteral("&Style")),
                                    QStringLiteral("Border Style"),
                                    {{blContinuous, "btnContinuous", QStringLiteral("&Continuous")},
                                     {blDot, "btnDot", QStringLiteral("&Dot")},
                                     {blDash, "btnDash", QStringLiteral("Das&h")}});

    auto* label = new QLabel(QStringLiteral("Borders"), this);
    label->setObjectName(QStringLiteral("lblQuestion"));
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(label);
    layout->addWidget(FSides, 1);
    layout->addWidget(widths);
    layout->addWidget(lines);
    layout->addWidget(fraButtons);
}

// Makes a button and a menu item for each choice and links the pair both ways. clicked and
// triggered come from the user and not from setChecked, so the two handlers do not set each other
// off.
QWidget* TfrmQnBorder::NewLineChoices(QButtonGroup* group,
                                      QMenu* menu,
                                      const QString& caption,
                                      const QList<TLineChoice>& choices)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, row));
    auto* items = new QActionGroup(menu);
    // Checking one item unchecks the rest of its menu, as the button group, exclusive by default,
    // does for the buttons. Each handler therefore only has to check its own partner.
    items->setExclusive(true);
    for (const TLineChoice& choice : choices) {
        QAction* item = menu->addAction(choice.MenuCaption);
        item->setCheckable(true);
        items->addAction(item);
        auto* button = new QToolButton(row);
        button->setObjectName(QString::fromLatin1(choice.Name));
        // The mnemonic stays with the menu item: "Thic&k" becomes "Thick" on the button.
        button->setText(QString(choice.MenuCaption).remove(QLatin1Char('&')));
        button->setCheckable(true);
        button->setAutoRaise(true);
        // Lets SelectLine, which is static and gets only the group, reach the menu item.
        button->setProperty(MenuItemProperty, QVariant::fromValue(item));
        // No choice may have the value -1: QButtonGroup would then assign an id of its own.
        group->addButton(button, choice.Value);
        layout->addWidget(button);
        connect(button, &QToolButton::clicked, item, [item] { item->setChecked(true); });
        connect(item, &QAction::triggered, button, [button] { button->setChecked(true); });
    }
    layout->addStretch(1);
    return row;
}

TBorder TfrmQnBorder::BorderStyle() const
{
    return fBorderStyle;
}

void TfrmQnBorder::SetBorderStyle(TBorder value)
{
    fBorderStyle = value;
}

TBorderLine TfrmQnBorder::BorderLine() const
{
    return fBorderLine;
}

void TfrmQnBorder::SetBorderLine(TBorderLine value)
{
    fBorderLine = value;
}

TBorderLineWidth TfrmQnBorder::BorderWidth() const
{
    return fBorderWidth;
}

void TfrmQnBorder::SetBorderWidth(TBorderLineWidth value)
{
    fBorderWidth = value;
}

void TfrmQnBorder::showEvent(QShowEvent* event)
{
    Prepare();
    TfrmBaseDialog::showEvent(event);
}

void TfrmQnBorder::Prepare()
{
    FSides->Sides()->SetSides(fBorderStyle);
    // None has no button, so without the replacement the row would open with nothing selected.
    SelectLine(FWidths, fBorderWidth == blwNone ? blwThin : fBorderWidth);
    SelectLine(FLines, fBorderLine == blNone ? blContinuous : fBorderLine);
}

void TfrmQnBorder::SelectLine(QButtonGroup* group, int value)
{
    // Null for a value that is not offered; the comparison below then fails for every button and
    // clears them all.
    QAbstractButton* button = group->button(value);
    // An exclusive group cannot be emptied by unchecking its button.
    group->setExclusive(false);
    for (QAbstractButton* other : group->buttons()) {
        other->setChecked(other == button);
        // setChecked does not emit clicked, so the button's handler does not run and the menu item
        // has to be set here too.
        other->property(MenuItemProperty).value<QAction*>()->setChecked(other == button);
    }
    group->setExclusive(true);
}

void TfrmQnBorder::AcceptDialog()
{
    fBorderStyle = FSides->Sides()->Sides();
    // Stands when no button of the group is checked.
    fBorderWidth = blwThin;
    for (const TBorderLineWidth width : {blwHairline, blwThin, blwMedium, blwThick}) {
        // Every value listed here needs a button from the constructor, because button() returns
        // null for an unknown id. A new width or style has to be added in both places.
        if (FWidths->button(width)->isChecked()) {
            fBorderWidth = width;
            break;
        }
    }
    fBorderLine = blContinuous;
    for (const TBorderLine line : {blContinuous, blDot, blDash}) {
        if (FLines->button(line)->isChecked()) {
            fBorderLine = line;
            break;
        }
    }
    TfrmBaseDialog::AcceptDialog();
}
