/*
 * Exercises a combo box whose items can each carry a check mark, through the texts it derives from
 * those marks. The tests fill the box with items, pair values with them by position, set the
 * checks by index, value, caption, all at once or a mouse click, and read the result back through
 * the other accessors. Each test builds its own box, so no state passes from one to the next.
 * Signal spies count how often a change is announced.
 */
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include "foundation/ui/CheckComboBox.h"
#include "tests/support/QtTestMain.h"

class TestCheckComboBox : public QObject
{
    Q_OBJECT

private slots:

    // Flag values combine with a bitwise OR: 1 and 4 give 5. Setting 6, which is 2 and 4, replaces
    // the earlier checks, so item 0 loses its mark.
    void flagsOrTogether()
    {
        TCheckComboBox box;
        box.addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("four")});
        box.SetValues({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")});
        box.SetValuesAreFlags(true);
        box.SetChecked(0, true);
        box.SetChecked(2, true);
        QCOMPARE(box.Value(), QStringLiteral("5"));
        QCOMPARE(box.Caption(), QStringLiteral("one,four"));
        QCOMPARE(box.SelectedCount(), 2);
        box.SetValue(QStringLiteral("6"));
        QVERIFY(!box.GetChecked(0));
        QVERIFY(box.GetChecked(1));
        QVERIFY(box.GetChecked(2));
    }

    // A plain test for shared bits would leave "none" unchecked, because 0 & 0 is 0. The zero flag
    // therefore has to match the value 0 itself.
    void zeroValueChecksOnlyZeroFlags()
    {
        TCheckComboBox box;
        box.addItems({QStringLiteral("none"), QStringLiteral("one"), QStringLiteral("two")});
        box.SetValues({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
        box.SetValuesAreFlags(true);
        box.SetValue(QStringLiteral("0"));
        QVERIFY(box.GetChecked(0));
        QVERIFY(!box.GetChecked(1));
        QVERIFY(!box.GetChecked(2));
        QCOMPARE(box.Value(), QStringLiteral("0"));
    }

    void captionChecksEachNamedItemWithOneChangeEach()
    {
        TCheckComboBox box;
        box.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        QSignalSpy changes(&box, &TCheckComboBox::Change);
        // The blank after the comma is accepted on the way in but is absent from the caption read
        // back. No values were set, so the two checked items contribute two empty texts, joined as
        // ",".
        box.SetCaption(QStringLiteral("b, c"));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(box.Caption(), QStringLiteral("b,c"));
        QCOMPARE(box.Value(), QStringLiteral(","));
    }

    void valuesFallBackToTheDefault()
    {
        TCheckComboBox box;
        box.addItems({QStringLiteral("a"), QStringLiteral("b")});
        // One value for two items: the second has no entry of its own and yields the default "?".
        box.SetValues({QStringLiteral("x")});
        box.SetDefaultValue(QStringLiteral("?"));
        box.SetAll(true);
        QCOMPARE(box.Value(), QStringLiteral("x,?"));
        box.SetDisplayValues(true);
        QCOMPARE(box.DisplayText(), QStringLiteral("x,?"));
    }

    void setAllRaisesOneChange()
    {
        TCheckComboBox box;
        box.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        QSignalSpy changes(&box, &TCheckComboBox::Change);
        box.SetAll(true);
        // Everything is already checked here, so the second call changes nothing and must stay
        // silent.
        box.SetAll(true);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(box.SelectedCount(), 3);
    }

    void aggregateBuildsTheValue()
    {
        TCheckComboBox box;
        box.addItems({QStringLiteral("a"), QStringLiteral("b")});
        box.SetOnAggregate([](TCheckComboBox* sender, QString& value) {
            value = QStringLiteral("count=%1").arg(sender->SelectedCount());
        });
        box.SetAll(true);
        QCOMPARE(box.Value(), QStringLiteral("count=2"));
    }

    void singleChoiceMode()
    {
        TCheckComboBox box;
        box.SetCheckCombo(false);
        box.addItems({QStringLiteral("a"), QStringLiteral("b")});
        box.SetValues({QStringLiteral("1"), QStringLiteral("2")});
        box.SetDefaultValue(QStringLiteral("d"));
        box.SetCaption(QStringLiteral("b"));
        QCOMPARE(box.currentIndex(), 1);
        QCOMPARE(box.Value(), QStringLiteral("2"));
        // With one value for two items, single-choice mode gives the default even for item 0,
        // which has an entry; check mode would fall back item by item.
        box.SetValues({QStringLiteral("1")}); // counts differ: the default
        box.setCurrentIndex(0);
        QCOMPARE(box.Value(), QStringLiteral("d"));
        box.SetValue(QStringLiteral("none"));
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(box.Caption(), QString());
    }

    void clickInTheListTogglesAndKeepsItOpen()
    {
        TCheckComboBox box;
        box.addItems({QStringLiteral("a"), QStringLiteral("b")});
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        QTRY_VERIFY(box.view()->isVisible());
        // The rectangle is taken once the list is visible, and both clicks aim at it.
        const QRect second = box.view()->visualRect(box.model()->index(1, 0));
        QTest::mouseClick(box.view()->viewport(), Qt::LeftButton, {}, second.center());
        QVERIFY(box.GetChecked(1));
        QVERIFY(box.view()->isVisible());
        QTest::mouseClick(box.view()->viewport(), Qt::LeftButton, {}, second.center());
        QVERIFY(!box.GetChecked(1));
        box.hidePopup();
    }
};

VT_QTEST_MAIN(TestCheckComboBox)
#include "TestCheckComboBox.moc"
