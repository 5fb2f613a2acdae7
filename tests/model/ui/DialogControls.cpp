/*
 * Reads and fills table cells and clicks dialog controls with real mouse events, so the tests go
 * through the controls' own handlers.
 */
#include "tests/model/ui/DialogControls.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "foundation/ui/fraButtons.h"

QString CellText(const QTableWidget* grid, int row, int col)
{
    const QTableWidgetItem* item = grid->item(row, col);
    return item != nullptr ? item->text() : QString();
}

void SetCell(QTableWidget* grid, int row, int col, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, col)) {
        item->setText(text);
    } else {
        // A cell that was never filled has no item; the table owns the one given to it here.
        grid->setItem(row, col, new QTableWidgetItem(text));
    }
}

QStringList Rows(const QTableWidget* grid)
{
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        rows.append(CellText(grid, row, 0) + QLatin1Char('|') + CellText(grid, row, 1));
    }
    return rows;
}

void ClickBox(QCheckBox* box)
{
    // Near the left edge, because the middle of a wide box can lie beyond both its indicator and
    // its text.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

void ClickOK(QWidget* dialog)
{
    QTest::mouseClick(dialog->findChild<TfraButtons*>()->btnOK, Qt::LeftButton);
}

QStringList Texts(std::initializer_list<const char*> entries)
{
    QStringList list;
    for (const char* entry : entries) {
        list.append(QString::fromUtf8(entry));
    }
    return list;
}
