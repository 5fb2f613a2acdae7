/*
 * Drives the Borders dialog from its three sides (tool buttons, menu items and the clickable edge
 * panels) and checks that a choice made in one shows in the others. Border values go in through
 * setters, the controls are then clicked or triggered, and after OK the getters are read. Two
 * lookup helpers find menu items by caption and buttons by object name, so renaming either in the
 * dialog makes these tests fail.
 */
#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "foundation/ui/fraButtons.h"
#include "model/ui/frmQnBorder.h"
#include "tests/model/ui/DialogControls.h"
#include "tests/support/QtTestMain.h"

namespace
{
    // Searches every menu below the dialog for the title and then the item text, both compared
    // exactly, including the "&" that marks the shortcut key: "Thick" would not find "Thic&k". The
    // result is null when nothing matches, and the tests use it without checking, so a caption
    // changed in the dialog must be changed here too.
    QAction* MenuItem(QWidget* dialog, const QString& menuCaption, const QString& itemCaption)
    {
        for (QMenu* menu : dialog->findChildren<QMenu*>()) {
            if (menu->title() != menuCaption) {
                continue;
            }
            for (QAction* item : menu->actions()) {
                if (item->text() == itemCaption) {
                    return item;
                }
            }
        }
        return nullptr;
    }

    // Finds the button by its object name at any depth below the dialog; null when there is none
    // of that name.
    QAbstractButton* Button(QWidget* dialog, const char* name)
    {
        return dialog->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
} // namespace

// The Borders dialog of an item: buttons, edges and menus in step, and what OK gives back.
class TTestQnBorder : public QObject
{
    Q_OBJECT

private slots:
    void widthAndStyle_data();
    void widthAndStyle();
    void sideButtonAndMenuInStep();
    void menusSetSidesAndLines();
};

// The first two columns are what is set, the next two name the buttons that must be down, and the
// last two are what the dialog returns after OK. Set and returned values differ where the dialog
// has no button for the value.
void TTestQnBorder::widthAndStyle_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("widthShown");
    QTest::addColumn<QString>("lineShown");
    QTest::addColumn<int>("widthRead");
    QTest::addColumn<int>("lineRead");
    // No width and no line show as thin and continuous, so pressing OK without touching anything
    // turns blwNone and blNone into blwThin and blContinuous.
    QTest::addRow("none_is_thin_continuous") << int(blwNone) << int(blNone) << QStringLiteral("btnThin")
                                             << QStringLiteral("btnContinuous") << int(blwThin) << int(blContinuous);
    QTest::addRow("hairline_dash") << int(blwHairline) << int(blDash) << QStringLiteral("btnHairline")
                                   << QStringLiteral("btnDash") << int(blwHairline) << int(blDash);
    QTest::addRow("thick_dot") << int(blwThick) << int(blDot) << QStringLiteral("btnThick") << QStringLiteral("btnDot")
                               << int(blwThick) << int(blDot);
    // A default width and a double line have no button here. The empty names match none of the
    // seven buttons, so all must be up, yet OK still returns thin and continuous.
    QTest::addRow("values_not_offered_select_nothing")
        << int(blwDefault) << int(blDouble) << QString() << QString() << int(blwThin) << int(blContinuous);
}

void TTestQnBorder::widthAndStyle()
{
    QFETCH(int, width);
    QFETCH(int, line);
    QFETCH(QString, widthShown);
    QFETCH(QString, lineShown);
    QFETCH(int, widthRead);
    QFETCH(int, lineRead);
    TfrmQnBorder dialog;
    dialog.SetBorderWidth(TBorderLineWidth(width));
    dialog.SetBorderLine(TBorderLine(line));
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Borders"));
    // Each button and its menu item show the same choice.
    const QList<std::tuple<const char*, const char*, const char*>> choices = {
        {"btnHairline", "&Width", "&Hairline"},
        {"btnThin", "&Width", "&Thin"},
        {"btnMedium", "&Width", "&Medium"},
        {"btnThick", "&Width", "Thic&k"},
        {"btnContinuous", "&Style", "&Continuous"},
        {"btnDot", "&Style", "&Dot"},
        {"btnDash", "&Style", "Das&h"}};
    // All seven choices are visited, so the test also fails when a second button stays down beside
    // the right one. For "thick_dot" just btnThick and btnDot, with their menu items, may be
    // checked.
    for (const auto& [name, menu, item] : choices) {
        const bool shown = QString::fromLatin1(name) == widthShown || QString::fromLatin1(name) == lineShown;
        QCOMPARE(Button(&dialog, name)->isChecked(), shown);
        QCOMPARE(MenuItem(&dialog, QString::fromLatin1(menu), QString::fromLatin1(item))->isChecked(), shown);
    }
    ClickOK(&dialog);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(int(dialog.BorderWidth()), widthRead);
    QCOMPARE(int(dialog.BorderLine()), lineRead);
}

void TTestQnBorder::sideButtonAndMenuInStep()
{
    TfrmQnBorder dialog;
    dialog.SetBorderStyle({bsLeft, bsRight, bsDefault});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The two actions are looked up once and asked again after the click, so the test follows the
    // same menu items through the change.
    QAction* right = MenuItem(&dialog, QStringLiteral("&Borders"), QStringLiteral("&Right"));
    QAction* left = MenuItem(&dialog, QStringLiteral("&Borders"), QStringLiteral("&Left"));
    QVERIFY(right->isChecked());
    QVERIFY(left->isChecked());
    QVERIFY(!MenuItem(&dialog, QStringLiteral("&Borders"), QStringLiteral("&Top"))->isChecked());

    // Turning the right side off from its button unchecks "&Right" and leaves "&Left".
    QTest::mouseClick(Button(&dialog, "btnQuestionRight"), Qt::LeftButton);
    QVERIFY(!right->isChecked());
    QVERIFY(left->isChecked());

    // The edge panel toggles the side too.
    auto* top = dialog.findChild<QWidget*>(QStringLiteral("pnlQuestionTop"));
    QTest::mouseClick(top, Qt::LeftButton, {}, top->rect().center());
    QVERIFY(MenuItem(&dialog, QStringLiteral("&Borders"), QStringLiteral("&Top"))->isChecked());
    QVERIFY(Button(&dialog, "btnQuestionTop")->isChecked());
    // An edge that is on is filled with the colour of button text, so the panel looks like a drawn
    // line.
    QCOMPARE(top->palette().color(QPalette::Window), dialog.palette().color(QPalette::ButtonText));

    ClickOK(&dialog);
    // From left, right and default, the right side was clicked off and the top clicked on. Left
    // and top must remain, with bsDefault gone from the result.
    QCOMPARE(dialog.BorderStyle().Mask(), TBorder({bsLeft, bsTop}).Mask());
}

void TTestQnBorder::menusSetSidesAndLines()
{
    TfrmQnBorder dialog;
    dialog.show();
    MenuItem(&dialog, QStringLiteral("&Borders"), QStringLiteral("&Bottom"))->trigger();
    QVERIFY(Button(&dialog, "btnQuestionBottom")->isChecked());
    // Bottom is already on here, so "&All" must set the missing sides without toggling that one
    // off.
    MenuItem(&dialog, QStringLiteral("&Borders"), QStringLiteral("&All"))->trigger();
    for (const char* item : {"&Top", "&Left", "&Bottom", "&Right"}) {
        QVERIFY(MenuItem(&dialog, QStringLiteral("&Borders"), QString::fromLatin1(item))->isChecked());
    }
    // Everything is cleared first, so the sides found after the next click come from that button
    // alone: left, top and right on, bottom still off.
    MenuItem(&dialog, QStringLiteral("&Borders"), QStringLiteral("&None"))->trigger();
    QVERIFY(!Button(&dialog, "btnQuestionLeft")->isChecked());
    QTest::mouseClick(Button(&dialog, "btnQuestionLTR"), Qt::LeftButton);
    QVERIFY(MenuItem(&dialog, QStringLiteral("&Borders"), QStringLiteral("&Top"))->isChecked());
    QVERIFY(!MenuItem(&dialog, QStringLiteral("&Borders"), QStringLiteral("&Bottom"))->isChecked());

    MenuItem(&dialog, QStringLiteral("&Width"), QStringLiteral("Thic&k"))->trigger();
    QVERIFY(Button(&dialog, "btnThick")->isChecked());
    QVERIFY(!Button(&dialog, "btnThin")->isChecked());
    // The width was last chosen from the menu and is now changed by a button. Medium must replace
    // Thick in the menu as well, since one width is held for both.
    QTest::mouseClick(Button(&dialog, "btnMedium"), Qt::LeftButton);
    QVERIFY(MenuItem(&dialog, QStringLiteral("&Width"), QStringLiteral("&Medium"))->isChecked());
    QVERIFY(!MenuItem(&dialog, QStringLiteral("&Width"), QStringLiteral("Thic&k"))->isChecked());
    // A button that is down stays down when clicked again: one width is always chosen.
    QTest::mouseClick(Button(&dialog, "btnMedium"), Qt::LeftButton);
    QVERIFY(Button(&dialog, "btnMedium")->isChecked());
    MenuItem(&dialog, QStringLiteral("&Style"), QStringLiteral("Das&h"))->trigger();
    QVERIFY(Button(&dialog, "btnDash")->isChecked());

    ClickOK(&dialog);
    // The last choice of each kind counts: the three sides from btnQuestionLTR, medium from its
    // button and dash from the menu.
    QCOMPARE(dialog.BorderStyle().Mask(), TBorder({bsLeft, bsTop, bsRight}).Mask());
    QCOMPARE(dialog.BorderWidth(), blwMedium);
    QCOMPARE(dialog.BorderLine(), blDash);
}

VT_QTEST_MAIN(TTestQnBorder)
#include "TestQnBorder.moc"
