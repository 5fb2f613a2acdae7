#pragma once

#include <QList>
#include <QWidget>

#include "shell/MainWindowRules.h"

class QButtonGroup;
class QToolButton;

// The navigation bar on the left of the main window: one column of large buttons, one per view, of which one is
// selected. Each item carries a caption, a hint ("short|long"), a tag naming its view and an image; a blank item
// (tag 0, no image) is disabled and does nothing.
class TSideBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSideBar)

public:
    explicit TSideBar(QWidget* parent = nullptr);

    int Count() const;
    TSideBarItem Item(int index) const;
    void SetItem(int index, const TSideBarItem& item);
    QToolButton* Button(int index) const;

    // The selected item, -1 for none.
    int Selected() const;
    void Select(int index);

    void SetColor(const QColor& color);

signals:
    // An enabled item was clicked.
    void ItemClicked(int index);

private:
    QList<TSideBarItem> FItems;
    QList<QToolButton*> FButtons;
    QButtonGroup* FGroup = nullptr;
};
