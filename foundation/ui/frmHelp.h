#pragma once

#include <QPointer>
#include <QUrl>

#include "foundation/ui/frmBaseSizeableDialog.h"

class QAction;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolBar;
class QToolButton;
class QWidget;

// The program's help window: the user guide's pages beside the program in a browser of its own, opened at the
// topic's anchor, with Contents, Back, Forward and Find; the desktop's browser and the PDF are one click away. One
// window serves the whole program: each request moves it to the new topic and brings it to the front.
class TfrmHelp final : public TfrmBaseSizeableDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmHelp)

public:
    explicit TfrmHelp(QWidget* parent = nullptr);

    // Shows the page (at its anchor, when the address has one) in the program's help window, made on the first
    // request; contents is the guide's contents page, userGuide the PDF (empty: none installed).
    static TfrmHelp* ShowTopic(const QUrl& page, const QString& contents, const QString& userGuide);
    // The open help window, nullptr when none is open.
    static TfrmHelp* Instance();

    void SetContents(const QString& contents);
    void SetUserGuide(const QString& userGuide);
    // Opens the page and brings its anchor's heading into view.
    void ShowPage(const QUrl& page);
    QUrl Source() const;

    // Finds the text from the cursor on, going round the page's end; false when the page does not hold it.
    bool Find(const QString& text, bool backward);

    QToolBar* tbHelp;
    QAction* actContents;
    QAction* actBack;
    QAction* actForward;
    QAction* actFind;
    QAction* actOpenInBrowser;
    QAction* actUserGuide;
    QTextBrowser* brwHelp;
    QWidget* pnlFind;
    QLineEdit* edtFind;
    QToolButton* btnFindNext;
    QToolButton* btnFindPrevious;
    QToolButton* btnFindClose;
    QLabel* lbFindResult;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FollowLink(const QUrl& link);
    void ScrollToFragment();
    void ShowFindBar();
    void FindFromBar(bool backward);
    // Makes the window usable beside the modal dialog that asks for help (a modal dialog blocks every window but
    // its own), and lets it outlive that dialog.
    void FollowModalDialog();
    void SetHost(QWidget* host);

    QString FContents;
    QString FUserGuide;
};
