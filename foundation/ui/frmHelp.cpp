/*
 * Shows the guide's pages in a single non-modal window that remains usable while modal dialogs
 * come and go. ShowTopic makes or reuses the window, hands it the guide's paths, attaches it to
 * the active modal dialog and then loads the page. From there links, history and the find bar work
 * on the text browser. An event filter on the application watches modal dialogs open and close,
 * and SetHost moves the window from one to the next, because a modal dialog blocks windows that
 * are not its descendants.
 */
#include "foundation/ui/frmHelp.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/StandardFolders.h"
#include "foundation/ui/DesktopHelpers.h"

namespace
{
    // Closing the window deletes it, and the QPointer then becomes null by itself, which tells
    // ShowTopic to make a new one.
    QPointer<TfrmHelp>& OpenHelpWindow()
    {
        static QPointer<TfrmHelp> window;
        return window;
    }

    bool IsGuidePage(const QUrl& url)
    {
        // The prefix test takes both "htm" and "html" in any case. The suffix is read from the
        // file path, so a fragment such as "#top" does not disturb it.
        return url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().startsWith(u"htm", Qt::CaseInsensitive);
    }

    // Whether the widget is the help window or one of its own windows (its message boxes).
    bool BelongsToHelp(const QWidget* help, const QWidget* widget)
    {
        // The parent chain crosses window borders, so a message box owned by the help window is
        // found too. A null widget skips the loop and gives false.
        for (; widget != nullptr; widget = widget->parentWidget()) {
            if (widget == help) {
                return true;
            }
        }
        return false;
    }

    QToolButton* NewFindButton(const QString& text, const QString& name, QWidget* parent)
    {
        auto* button = new QToolButton(parent);
        button->setText(text);
        button->setObjectName(name);
        button->setAutoRaise(true);
        return button;
    }
} // namespace

TfrmHelp::TfrmHelp(QWidget* parent)
    : TfrmBaseSizeableDialog(parent)
    , tbHelp(new QToolBar(this))
    , brwHelp(new QTextBrowser(this))
    , pnlFind(new QWidget(this))
    , edtFind(new QLineEdit(pnlFind))
    , btnFindNext(NewFindButton(tr("Next"), QStringLiteral("btnFindNext"), pnlFind))
    , btnFindPrevious(NewFindButton(tr("Previous"), QStringLiteral("btnFindPrevious"), pnlFind))
    , btnFindClose(NewFindButton(tr("Close"), QStringLiteral("btnFindClose"), pnlFind))
    , lbFindResult(new QLabel(pnlFind))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(GetProductName() + tr(" Help"));
    // The object is gone after closing, so a pointer from ShowTopic or Instance must not be kept
    // beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    // An open help window never keeps the program running once its main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);

    tbHelp->setObjectName(QStringLiteral("tbHelp"));
    tbHelp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // An empty key sequence leaves the action without a shortcut.
    const auto addAction = [this](const QString& text, const char* name, const char* icon, QKeySequence key) {
        QAction* action = tbHelp->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        return action;
    };
    actContents = addAction(tr("Contents"), "actContents", "go-home", QKeySequence(Qt::ALT | Qt::Key_Home));
    actBack = addAction(tr("Back"), "actBack", "go-previous", QKeySequence::Back);
    actForward = addAction(tr("Forward"), "actForward", "go-next", QKeySequence::Forward);
    actFind = addAction(tr("Find"), "actFind", "edit-find", QKeySequence::Find);
    tbHelp->addSeparator();
    actOpenInBrowser = addAction(tr("Open in Browser"), "actOpenInBrowser", "internet-web-browser", {});
    actUserGuide = addAction(GetProductName() + tr(" User Guide"), "actUserGuide", "x-office-document", {});
    actUserGuide->setToolTip(tr("The guide as a PDF file, for printing"));
    // Back and Forward follow the browser's availability signals from here on; the user guide
    // waits until SetUserGuide finds its file.
    actBack->setEnabled(false);
    actForward->setEnabled(false);
    actUserGuide->setEnabled(false);

    brwHelp->setObjectName(QStringLiteral("brwHelp"));
    // Every link passes FollowLink: the guide's pages open here, everything else on the desktop.
    brwHelp->setOpenLinks(false);

    pnlFind->setObjectName(QStringLiteral("pnlFind"));
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setPlaceholderText(tr("Find in this page"));
    edtFind->setClearButtonEnabled(true);
    lbFindResult->setObjectName(QStringLiteral("lbFindResult"));
    // Room for the message is reserved from the start, so the find bar does not shift when it
    // appears.
    lbFindResult->setMinimumWidth(lbFindResult->fontMetrics().horizontalAdvance(tr("Not found")) + 8);
    btnFindNext->setShortcut(QKeySequence::FindNext);
    btnFindPrevious->setShortcut(QKeySequence::FindPrevious);
    auto* findLayout = new QHBoxLayout(pnlFind);
    findLayout->setContentsMargins(0, 0, 0, 0);
    findLayout->addWidget(new QLabel(tr("Find:"), pnlFind));
    findLayout->addWidget(edtFind, 1);
    findLayout->addWidget(btnFindPrevious);
    findLayout->addWidget(btnFindNext);
    findLayout->addWidget(lbFindResult);
    findLayout->addWidget(btnFindClose);
    pnlFind->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tbHelp);
    layout->addWidget(brwHelp, 1);
    layout->addWidget(pnlFind);
    resize(900, 700);

    // The path is read at the click, so a later SetContents takes effect without connecting again.
    connect(actContents, &QAction::triggered, this, [this] { ShowPage(QUrl::fromLocalFile(FContents)); });
    connect(actBack, &QAction::triggered, brwHelp, &QTextBrowser::backward);
    connect(actForward, &QAction::triggered, brwHelp, &QTextBrowser::forward);
    connect(brwHelp, &QTextBrowser::backwardAvailable, actBack, &QAction::setEnabled);
    connect(brwHelp, &QTextBrowser::forwardAvailable, actForward, &QAction::setEnabled);
    connect(brwHelp, &QTextBrowser::anchorClicked, this, &TfrmHelp::FollowLink);
    connect(actFind, &QAction::triggered, this, &TfrmHelp::ShowFindBar);
    connect(actOpenInBrowser, &QAction::triggered, this, [this] {
        OpenUrlOrTell(
            this, brwHelp->source(), tr("No web browser was found to open %1.").arg(brwHelp->source().toString()));
    });
    connect(actUserGuide, &QAction::triggered, this, [this] { OpenFileOrTell(this, FUserGuide); });
    connect(edtFind, &QLineEdit::returnPressed, this, [this] { FindFromBar(false); });
    // Typing clears the result of the previous search, which no longer fits the text.
    connect(edtFind, &QLineEdit::textEdited, lbFindResult, &QLabel::clear);
    connect(btnFindNext, &QToolButton::clicked, this, [this] { FindFromBar(false); });
    connect(btnFindPrevious, &QToolButton::clicked, this, [this] { FindFromBar(true); });
    connect(btnFindClose, &QToolButton::clicked, this, [this] {
        pnlFind->hide();
        brwHelp->setFocus();
    });

    // Modal dialogs opened while help is open would block it: it follows each of them (see FollowModalDialog).
    qApp->installEventFilter(this);
}

// Reuses the open window if there is one, so a second request changes its page instead of opening
// another window. The caller gets a pointer to a window that deletes itself on closing.
TfrmHelp* TfrmHelp::ShowTopic(const QUrl& page, const QString& contents, const QString& userGuide)
{
    QPointer<TfrmHelp>& window = OpenHelpWindow();
    if (window.isNull()) {
        // A new window belongs to the active modal dialog from the start; without one it has no
        // parent.
        window = new TfrmHelp(QApplication::activeModalWidget());
    }
    window->SetContents(contents);
    window->SetUserGuide(userGuide);
    // A reused window may still belong to an earlier dialog, or to none, and would be blocked by
    // the present one.
    window->FollowModalDialog();
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    window->show();
    // Showing alone does not restore a minimised window. Only that bit is cleared, so a maximised
    // window stays maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    window->ShowPage(page);
    return window;
}

TfrmHelp* TfrmHelp::Instance()
{
    // Null when no help window is open.
    return OpenHelpWindow();
}

void TfrmHelp::SetContents(const QString& contents)
{
    FContents = contents;
    actContents->setEnabled(!contents.isEmpty());
}

void TfrmHelp::SetUserGuide(const QString& userGuide)
{
    FUserGuide = userGuide;
    // The file is looked for only here; one that appears later needs another call to enable the
    // action.
    actUserGuide->setEnabled(!userGuide.isEmpty() && QFileInfo::exists(userGuide));
}

void TfrmHelp::ShowPage(const QUrl& page)
{
    brwHelp->setSource(page);
    ScrollToFragment();
}

QUrl TfrmHelp::Source() const
{
    return brwHelp->source();
}

void TfrmHelp::ScrollToFragment()
{
    const QUrl shown = brwHelp->source();
    // A page without a fragment needs no scrolling of its own.
    if (!shown.hasFragment()) {
        return;
    }
    brwHelp->scrollToAnchor(shown.fragment());
    // A window shown just now lays its page out once its size is settled, which moves the anchor: scroll again then.
    QTimer::singleShot(0, this, [this, shown] {
        // The reader may have gone to another page before the timer runs; that page must not be
        // scrolled to the old anchor. With this as context, the call is dropped if the window is
        // deleted first.
        if (brwHelp->source() == shown) {
            brwHelp->scrollToAnchor(shown.fragment());
        }
    });
}

void TfrmHelp::FollowLink(const QUrl& link)
{
    // Links are relative to the page shown: "b.html#x" on a page in the guide's folder names
    // b.html in that folder, and "#x" alone stays on the same page.
    const QUrl target = brwHelp->source().resolved(link);
    if (IsGuidePage(target)) {
        ShowPage(target);
    } else {
        OpenUrlOrTell(this, target, tr("No program was found to open %1.").arg(target.toString()));
    }
}

// Searches from the cursor and, if that fails, once more from the other end, so the search wraps
// around. With the cursor behind the last match, a forward search fails, restarts at the top and
// selects the first match. Empty text finds nothing.
bool TfrmHelp::Find(const QString& text, bool backward)
{
    if (text.isEmpty()) {
        return false;
    }
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    if (brwHelp->find(text, flags)) {
        return true;
    }
    // Cursor and scroll position are both kept, since the reader may have scrolled away from the
    // cursor.
    const QTextCursor from = brwHelp->textCursor();
    const int shownFrom = brwHelp->verticalScrollBar()->value();
    QTextCursor cursor = from;
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    brwHelp->setTextCursor(cursor);
    if (brwHelp->find(text, flags)) {
        return true;
    }
    // Nothing found: the page stays where the reader had it, not where the cursor was last put.
    brwHelp->setTextCursor(from);
    // Comes after the cursor is put back, because setting the cursor can scroll the page to it.
    brwHelp->verticalScrollBar()->setValue(shownFrom);
    return false;
}

void TfrmHelp::ShowFindBar()
{
    // The bar must be visible before its edit can take the focus. Selecting the old text lets new
    // typing replace it.
    pnlFind->show();
    edtFind->setFocus();
    edtFind->selectAll();
}

void TfrmHelp::FindFromBar(bool backward)
{
    // The condition covers both tests: a match or an empty field clears the label, and only a
    // failed search for real text says "Not found".
    lbFindResult->setText(Find(edtFind->text(), backward) || edtFind->text().isEmpty() ? QString() : tr("Not found"));
}

void TfrmHelp::FollowModalDialog()
{
    QWidget* modal = QApplication::activeModalWidget();
    // If the active modal window is the help window's own message box, the host is cleared, as a
    // window cannot become the child of its own child. With no modal window the host is null as
    // well.
    SetHost(BelongsToHelp(this, modal) ? nullptr : modal);
}

void TfrmHelp::SetHost(QWidget* host)
{
    // Reparenting hides a window, so it is avoided when the host is already right.
    if (parentWidget() == host) {
        return;
    }
    // A window that belongs to the modal dialog is not blocked by it; it stays a window of its own, where it was.
    const bool shown = isVisible();
    // Taken before setParent, which hides the window and may lose its place.
    const QRect place = geometry();
    // The flags are passed on because setParent with a parent alone would turn the window into a
    // widget inside the dialog.
    setParent(host, windowFlags());
    if (shown) {
        setGeometry(place);
        // Following a dialog that has just opened must not take the keyboard from it.
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

// Sees the events of every object in the application's main thread, so it leaves early for objects
// that are no widgets and for the help window's own. It only watches: the event goes on to the
// base class in each case.
bool TfrmHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType()) {
        return TfrmBaseSizeableDialog::eventFilter(watched, event);
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (BelongsToHelp(this, widget)) {
        return TfrmBaseSizeableDialog::eventFilter(watched, event);
    }
    // A modal dialog matters only while help is visible; for a hidden window ShowTopic finds the
    // host itself.
    if (event->type() == QEvent::Show && widget->isWindow() && widget->isModal() && isVisible()) {
        SetHost(widget);
    } else if (event->type() == QEvent::Hide && !event->spontaneous() && widget == parentWidget()) {
        // The dialog closes: the help window leaves it rather than close with it, and follows the modal dialog
        // below it, if any, once that one is active again.
        SetHost(nullptr);
        // Waits until the current event is done before asking which dialog is modal now. The check
        // leaves out a help window that was hidden in between.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) {
                FollowModalDialog();
            }
        });
    }
    return TfrmBaseSizeableDialog::eventFilter(watched, event);
}

void TfrmHelp::keyPressEvent(QKeyEvent* event)
{
    // The first Escape closes only the find bar; with the bar hidden the key goes on to the
    // dialog, which closes.
    if (event->key() == Qt::Key_Escape && pnlFind->isVisible()) {
        pnlFind->hide();
        brwHelp->setFocus();
        event->accept();
        return;
    }
    TfrmBaseSizeableDialog::keyPressEvent(event);
}
