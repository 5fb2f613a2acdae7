/*
 * Checks how the float edit turns text into numbers and back, which keys it accepts, and how wide
 * the combo box opens its list. Messages and beeps are not observed on screen but through the
 * counters of the message box class, which are cleared before each test. The number tests depend
 * on the default locale, which is set before an edit is created.
 */
#include <cmath>

#include <QLocale>
#include <QTest>

#include "foundation/ui/MessageBox.h"
#include "foundation/ui/TwComboBox.h"
#include "foundation/ui/TwFloatEdit.h"
#include "tests/support/QtTestMain.h"

// The float edit and the combo box with its wide drop-down list.
class TestTwFloatEdit : public QObject
{
    Q_OBJECT

private slots:

    // Qt Test runs this before each test and each data row. It also undoes the French locale that
    // one test leaves behind.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        TMessageBox::ResetCounters();
    }

    void newBoxShowsTheDefault()
    {
        TTwFloatEdit edit;
        QCOMPARE(edit.text(), QStringLiteral("0"));
    }

    // An empty text and a lone minus quietly give the default, 7 here. A lone plus gives the
    // default too, but after an error message.
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("messages");
        QTest::addRow("empty") << QString() << 7.0 << 0;
        QTest::addRow("lone minus") << QStringLiteral("-") << 7.0 << 0;
        QTest::addRow("lone plus is an error") << QStringLiteral("+") << 7.0 << 1;
        QTest::addRow("number") << QStringLiteral("-2.75") << -2.75 << 0;
    }

    void reading()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(int, messages);
        TTwFloatEdit edit;
        edit.SetDefaultValue(7);
        edit.setText(text);
        TMessageBox::SetNextAnswers({QMessageBox::Ok});
        QCOMPARE(edit.Value(), value);
        QCOMPARE(TMessageBox::ShownCount(), messages);
        if (messages > 0) {
            QVERIFY(TMessageBox::LastText().startsWith(QStringLiteral("EConvertError\n")));
        }
    }

    // Without a format of its own the box shows up to two decimals and drops trailing zeros, so
    // 3.14159 becomes "3.14" and 4.0 becomes "4". Not-a-number empties the box.
    void writing()
    {
        TTwFloatEdit edit;
        edit.SetValue(2.5);
        QCOMPARE(edit.text(), QStringLiteral("2.5"));
        edit.SetValue(3.14159);
        QCOMPARE(edit.text(), QStringLiteral("3.14"));
        edit.SetValue(4.0);
        QCOMPARE(edit.text(), QStringLiteral("4"));
        edit.SetValue(std::nan(""));
        QCOMPARE(edit.text(), QString());
        edit.SetFormat(QStringLiteral("0.000"));
        edit.SetValue(1);
        QCOMPARE(edit.text(), QStringLiteral("1.000"));
    }

    void secondSeparatorRefusedEvenWhenTheFirstIsSelected()
    {
        TTwFloatEdit edit;
        edit.setText(QStringLiteral("1.5"));
        // Typing would replace the selected "1.5", so a point would be valid in the result. The
        // edit still refuses it, because the text holds a separator at that moment.
        edit.selectAll();
        QTest::keyClick(&edit, '.');
        QCOMPARE(edit.text(), QStringLiteral("1.5"));
        QCOMPARE(TMessageBox::BeepCount(), 1);
        QTest::keyClick(&edit, 'x');
        QCOMPARE(TMessageBox::BeepCount(), 2);
    }

    void commaUserKeepsCommaAndDropsPoint()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        TTwFloatEdit edit;
        // A new box shows "0", which would otherwise stay in front of the typed characters.
        edit.clear();
        // The point is dropped and the comma kept: "1.2,5" becomes "12,5" and reads as 12.5.
        QTest::keyClicks(&edit, QStringLiteral("1.2,5"));
        QCOMPARE(edit.text(), QStringLiteral("12,5"));
        QCOMPARE(edit.Value(), 12.5);
    }

    void comboDropsDownAtLeastAtItsOwnWidth()
    {
        TTwComboBox box;
        box.resize(300, 24);
        box.addItems({QStringLiteral("a"), QStringLiteral("b")});
        box.SetAutoDropDownWidth(true);
        QCOMPARE(box.ComputeDropDownWidth(), 300);
    }

    void comboFitsTheWidestItemWithItsMargin()
    {
        TTwComboBox box;
        box.resize(40, 24);
        // Sixty wide letters far exceed the 40 pixels of the box, so the item and not the box
        // decides the width.
        const QString wide(60, QLatin1Char('W'));
        box.addItems({QStringLiteral("a"), wide});
        box.SetAutoDropDownWidth(true);
        box.SetAutoDropDownMargin(10);
        QCOMPARE(box.ComputeDropDownWidth(), QFontMetrics(box.font()).horizontalAdvance(wide) + 10);
        box.SetAutoDropDownMargin(-200); // a percentage scale plus the scroll-bar margin
        const int scaled = box.ComputeDropDownWidth();
        // Only a lower bound is checked, as the scroll-bar part depends on the style in use.
        QVERIFY(scaled >= 2 * QFontMetrics(box.font()).horizontalAdvance(wide));
    }
};

VT_QTEST_MAIN(TestTwFloatEdit)
#include "TestTwFloatEdit.moc"
