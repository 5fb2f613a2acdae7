#pragma once

#include <functional>
#include <optional>

#include <QSet>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

// What the guide's check sees of a window: its title and captions, read from its widgets.
namespace WindowShots
{
    // What a window shows: its title, the captions of its buttons, labels, boxes, pages, lists and columns, and the
    // items of its menus (each alone and by its path from the menu's own caption).
    struct TWindowShot
    {
        QString Title;
        QSet<QString> Texts;
        QSet<QString> MenuItems;
        // The buttons (check boxes too) and menu items among them that can be used: shown and not greyed.
        QSet<QString> Usable;
        // For a file dialog, the endings of the files its types offer ("csv", "xlsx"; "*" for all files).
        QStringList FileEndings;
    };

    // Adds the menu's visible items, each alone and by its path from the path given.
    void AddMenuItems(const QMenu& menu, const QString& path, TWindowShot& shot);

    // What the window shows, shown or not.
    TWindowShot Shoot(QWidget& window);

    // Runs the command that opens a window and takes the first new window shown; closes it again. A message box
    // shown instead is told in notes.
    std::optional<TWindowShot> CaptureWindow(const std::function<void()>& open, QStringList& notes);

    // Runs the command that opens a window and calls inside on the first new window shown, then closes it; false
    // when none was shown. A message box shown instead is told in notes.
    bool OnWindow(const std::function<void()>& open, const std::function<void(QWidget&)>& inside, QStringList& notes);
} // namespace WindowShots
