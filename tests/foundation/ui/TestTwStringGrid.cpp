/*
 * Checks when the string grid reports a changed cell and how its background hooks take part in
 * painting. A change, typed or made by code, is to be reported once, when the current cell is
 * left, and leaving an unchanged cell reports nothing. The painting test renders the grid to an
 * image and compares the order of the hooks and the colour of a pixel.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "foundation/ui/TwStringGrid.h"
#include "tests/support/QtTestMain.h"

class TestTwStringGrid : public QObject
{
    Q_OBJECT

private:
    // Each text names the column first, then the row, so row 2, column 0 holds "0-2". The grid
    // takes ownership of the items.
    static void Fill(TTwStringGrid& grid)
    {
        grid.setRowCount(3);
        grid.setColumnCount(3);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                grid.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1-%2").arg(c).arg(r)));
            }
        }
    }

private slots:

    void editedCellReportsOnceWhenLeft()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* grid = new TTwStringGrid(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        Fill(*grid);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changes(grid, &TTwStringGrid::CellChanged);

        grid->setFocus();
        grid->setCurrentCell(1, 1);
        QTest::keyClick(grid, Qt::Key_F2);
        // The editor opens and gains focus through events, so the test waits for both before
        // typing.
        QTRY_VERIFY(grid->findChild<QLineEdit*>() != nullptr && grid->findChild<QLineEdit*>()->hasFocus());
        QLineEdit* editor = grid->findChild<QLineEdit*>();
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("new"));
        // Tab commits the text and moves on to column 2, and that move is what triggers the
        // report.
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_COMPARE(grid->currentColumn(), 2);
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("new"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), 1);
        QCOMPARE(changes.at(0).at(1).toInt(), 1);

        // Entered and left unchanged: nothing.
        grid->setCurrentCell(2, 0);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(changes.count(), 1);
        // Once focus has left the grid no cell is remembered, which -1 expresses.
        QCOMPARE(grid->RememberedCol(), -1);
    }

    void changeByCodeIsReportedWhenTheCellIsLeft()
    {
        TTwStringGrid grid;
        Fill(grid);
        QSignalSpy changes(&grid, &TTwStringGrid::CellChanged);
        grid.setCurrentCell(0, 0);
        grid.item(0, 0)->setText(QStringLiteral("changed"));
        grid.setCurrentCell(0, 1);
        // The first move leaves the changed cell and reports it. This one leaves the untouched
        // cell (0, 1), so the count stays at 1.
        grid.setCurrentCell(0, 2);
        QCOMPARE(changes.count(), 1);
    }

    void backgroundHooksRunAroundTheFill()
    {
        TTwStringGrid grid;
        Fill(grid);
        QStringList calls;
        // The colour comes by reference: red set here is used for the fill and seen again by the
        // later hook. Other cells call the hooks too, hence the test for one cell.
        grid.SetBeforeDrawBackground([&](TTwStringGrid*, QPainter*, const QRect&, QColor& color, bool, int c, int r) {
            if (c == 1 && r == 1) {
                calls << QStringLiteral("before");
                color = Qt::red;
            }
        });
        grid.SetAfterDrawBackground([&](TTwStringGrid*, QPainter*, const QRect&, QColor& color, bool, int c, int r) {
            if (c == 1 && r == 1) {
                calls << QStringLiteral("after:") + color.name();
            }
        });
        QSignalSpy painted(&grid, &TTwStringGrid::AfterPaint);
        grid.resize(400, 200);
        const QImage image = grid.grab().toImage();
        QCOMPARE(calls.value(0), QStringLiteral("before"));
        QCOMPARE(calls.value(1), QStringLiteral("after:#ff0000"));
        QVERIFY(painted.count() >= 1);
        const QRect cell = grid.visualItemRect(grid.item(1, 1));
        // The image covers the whole grid with its headers, while the cell's rectangle is relative
        // to the viewport, so the point is mapped. One pixel in from the corner avoids the text.
        const QPoint inside = grid.viewport()->mapTo(&grid, cell.topLeft() + QPoint(1, 1));
        QCOMPARE(image.pixelColor(inside), QColor(Qt::red));
    }
};

VT_QTEST_MAIN(TestTwStringGrid)
#include "TestTwStringGrid.moc"
