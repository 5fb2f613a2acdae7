#pragma once

#include <initializer_list>

#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QTableWidget;

// What the tests of the model's dialogs and frames do with their controls, as a user would.

// The child of that kind and name, or none.
template <class T> T* FindChild(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// The cell's text; empty where the cell has no item.
QString CellText(const QTableWidget* grid, int row, int col);
// Types the text into the cell: into its item, or into a new one.
void SetCell(QTableWidget* grid, int row, int col, const QString& text);
// Each row's first two cells, joined by "|".
QStringList Rows(const QTableWidget* grid);
// A click on the box's indicator.
void ClickBox(QCheckBox* box);
// A click on the OK button of the dialog's button frame.
void ClickOK(QWidget* dialog);
QStringList Texts(std::initializer_list<const char*> entries);
