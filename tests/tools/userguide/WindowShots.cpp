/*
 * Opens a window by running a command, records the captions, menu items and file endings it
 * offers, and closes it again. OnWindow drives this: a timer watches for a new top-level window
 * while the command runs, hands it to a callback and closes it. CaptureWindow passes Shoot as that
 * callback, so the record is taken while the window still exists. Message boxes met on the way are
 * written to the notes and dismissed.
 */
#include "tests/tools/userguide/WindowShots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeWidget>

#include "tests/support/EventWait.h"
#include "tests/tools/userguide/GuideMarks.h"

using GuideMarks::CleanCaption;
using WindowShots::TWindowShot;

namespace
{
    QString PlainText(const QString& text)
    {
        return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    }

    // Closes a window the test opened, without saving: a dialog as by Cancel.
    void CloseWindow(QWidget& window)
    {
        // reject() also ends the loop of a dialog run with exec(), which lets the command that
        // opened it return to OnWindow.
        if (auto* dialog = qobject_cast<QDialog*>(&window)) {
            dialog->reject();
        } else {
            window.close();
        }
    }

    QList<QWidget*> VisibleTopLevels()
    {
        QList<QWidget*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // An open menu is a top-level widget too, and would otherwise be taken for the window
            // awaited.
            if (widget->isVisible() && widget->isWindow() && qobject_cast<QMenu*>(widget) == nullptr) {
                windows << widget;
            }
        }
        return windows;
    }
} // namespace

void WindowShots::AddMenuItems(const QMenu& menu, const QString& path, TWindowShot& shot)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible()) {
            continue;
        }
        const QString caption = CleanCaption(action->text());
        const QString itemPath = path.isEmpty() ? caption : path + QStringLiteral(" > ") + caption;
        // Each item is kept under its bare caption and its path, so "PDF" in a submenu "Export" is
        // found as "PDF" and as "Export > PDF".
        shot.MenuItems << caption << itemPath;
        if (action->isEnabled()) {
            shot.Usable << caption << itemPath;
        }
        if (action->menu() != nullptr) {
            AddMenuItems(*action->menu(), itemPath, shot);
        }
    }
}

TWindowShot WindowShots::Shoot(QWidget& window)
{
    TWindowShot shot;
    shot.Title = window.windowTitle();
    QSet<QString>& texts = shot.Texts;
    const auto add = [&texts](const QString& text) {
        const QString caption = CleanCaption(PlainText(text));
        if (!caption.isEmpty()) {
            texts << caption;
        }
    };
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        add(button->text());
        // Both tests are relative: isEnabledTo() leaves out the window's own state, and isHidden()
        // is false for a button whose tab page merely isn't the current one, so such a button
        // still counts as usable.
        if (button->isEnabledTo(&window) && !button->isHidden()) {
            shot.Usable << CleanCaption(PlainText(button->text()));
        }
    }
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        add(label->text());
    }
    for (const QGroupBox* box : window.findChildren<QGroupBox*>()) {
        add(box->title());
    }
    for (const QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            add(tabs->tabText(i));
        }
    }
    for (const QComboBox* combo : window.findChildren<QComboBox*>()) {
        for (int i = 0; i < combo->count(); ++i) {
            add(combo->itemText(i));
        }
    }
    for (const QListWidget* list : window.findChildren<QListWidget*>()) {
        for (int i = 0; i < list->count(); ++i) {
            add(list->item(i)->text());
        }
    }
    for (const QTreeWidget* tree : window.findChildren<QTreeWidget*>()) {
        // The iterator takes only a non-const tree, hence the cast; the loop just reads. It also
        // reaches items under collapsed parents.
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it != nullptr; ++it) {
            for (int column = 0; column < tree->columnCount(); ++column) {
                add((*it)->text(column));
            }
        }
    }
    for (const QTableView* table : window.findChildren<QTableView*>()) {
        // A view may have no model set. Only the column headers are read, not the rows.
        if (const QAbstractItemModel* model = table->model()) {
            for (int column = 0; column < model->columnCount(); ++column) {
                add(model->headerData(column, Qt::Horizontal).toString());
            }
        }
    }
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        AddMenuItems(*menu, QString(), shot);
    }
    if (const auto* files = qobject_cast<const QFileDialog*>(&window)) {
        static const QRegularExpression pattern(QStringLiteral("\\*(?:\\.(\\w+))?"));
        for (const QString& filter : files->nameFilters()) {
            // Keeps what follows the last bracket; without one, lastIndexOf gives -1 and the whole
            // filter is searched. "Lists (*.csv *.TXT)" yields "csv" and "txt", while "*.*"
            // matches twice without an ending and yields a single "*".
            const QString patterns = filter.mid(filter.lastIndexOf(QLatin1Char('(')) + 1);
            for (const QRegularExpressionMatch& match : pattern.globalMatch(patterns)) {
                const QString ending = match.hasCaptured(1) ? match.captured(1).toLower() : QStringLiteral("*");
                if (!shot.FileEndings.contains(ending)) {
                    shot.FileEndings << ending;
                }
            }
        }
    }
    return shot;
}

std::optional<TWindowShot> WindowShots::CaptureWindow(const std::function<void()>& open, QStringList& notes)
{
    // Stays empty when OnWindow meets no window other than message boxes.
    std::optional<TWindowShot> shot;
    OnWindow(
        open, [&shot](QWidget& window) { shot = Shoot(window); }, notes);
    return shot;
}

bool WindowShots::OnWindow(const std::function<void()>& open,
                           const std::function<void(QWidget&)>& inside,
                           QStringList& notes)
{
    // Windows open before the command are neither handed to the callback nor closed.
    const QList<QWidget*> before = VisibleTopLevels();
    bool seen = false;
    // A QPointer turns null when its window is deleted, so a later window at the same address
    // isn't mistaken for one already handled.
    QList<QPointer<QWidget>> handled;
    QTimer watch;
    watch.setInterval(20);
    // open() may block in a modal dialog's own event loop. The timer still fires inside that loop,
    // so it has to be started before open() is called.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* window : VisibleTopLevels()) {
            if (before.contains(window) || handled.contains(window) || seen) {
                continue;
            }
            handled << window;
            if (auto* box = qobject_cast<QMessageBox*>(window)) {
                notes << QStringLiteral("message box: ") + box->text();
                // The watch goes on after a message box, so a window that follows it is still
                // caught.
                CloseWindow(*window);
            } else {
                seen = true;
                // What inside opens in turn is not this window's.
                watch.stop();
                inside(*window);
                CloseWindow(*window);
            }
            // Closing a window may delete others in the list, so each tick handles one window and
            // the next tick takes a fresh list.
            return;
        }
    });
    watch.start();
    open();
    QElapsedTimer waited;
    // The wait is counted from open()'s return, so time spent inside a modal dialog doesn't use it
    // up.
    waited.start();
    // A window the command opens without a loop of its own shows after it returns.
    while (!seen && waited.elapsed() < TestSupport::EventWaitMs) {
        QTest::qWait(20);
    }
    watch.stop();
    // Closes what is still open, such as windows the callback opened or ones that appeared after
    // the first.
    for (QWidget* window : VisibleTopLevels()) {
        if (!before.contains(window)) {
            CloseWindow(*window);
        }
    }
    // Lets events posted by the closing be handled before the caller goes on.
    QApplication::processEvents();
    return seen;
}
