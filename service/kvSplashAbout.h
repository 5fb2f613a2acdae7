#pragma once

#include <memory>

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "service/CorbelinApi.h"

namespace Ui
{
    class TkvSplashAbout;
}

class TScrollingLabel;
class TkvSplashHelper;

// The borderless splash and about window: the splash picture with the copyright, version, beta and modules lines,
// optional scrolling credits, a components button and a close mark. At most one exists at a time.
class TkvSplashAbout final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvSplashAbout)

public:
    enum TSplashFlag : int
    {
        sfFadeIn = 1,       // fade in when shown, out when closed by a click
        sfCredits = 2,      // scrolling credits
        sfClickCloses = 4,  // a click closes the window; the close mark shows
        sfComponents = 8,   // the components button
        sfNoCloseMark = 16, // no close mark even with sfClickCloses
    };

    struct TContent
    {
        QString Copyright;
        QString Version;
        QString Beta;
        QString Modules;
        QString Credits;
        QString ImageResource;                            // empty: "SplashImage"
        TkvSplashButtonCallback ButtonCallback = nullptr; // none: the credits dialog
    };

    TkvSplashAbout(QWidget* parent, int flags, const TContent& content);
    ~TkvSplashAbout() override;

    // Frees any open splash window and shows a new one over the host's window (0: none), fading in with
    // sfFadeIn; returns once the window is visible, the fade going on in the host's event loop. Empty copyright and
    // version lines take the host's "LegalCopyright" and "FileVersion"; a host without version data makes it fail
    // (ETwError) before any window is made.
    static void ShowSplash(TkvWindowHandle parent, int flags, TContent content);
    // Closes the open splash window, if any; with sfFadeIn it starts the fade out and returns, and the window
    // closes when the fade ends in the host's event loop.
    static void HideSplash(int flags);
    // The open splash window, or null.
    static TkvSplashAbout* Current();

    int Flags() const;
    // Opacity 0 to 255.
    void SetAlpha(int alpha);
    // Starts changing the opacity from one value to another over the duration, in steps that the host's event loop
    // runs; a fade under way is replaced. The first step is taken at once.
    void Fade(int from, int to, int duration);
    // Whether a fade in or out is under way.
    bool IsFading() const;
    void FadeIn();
    // Fades out, then closes.
    void FadeOut();
    // A click on the picture, the credits or the close mark: closes the window with sfClickCloses.
    void SplashClick();
    void SetCreditsVisible(bool visible);
    // The hidden text replaces the credits, which show; the components button hides.
    void RevealHiddenText();
    TScrollingLabel* CreditsLabel() const;
    TkvSplashHelper* Helper() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void btnComponentsClick();

private:
    void LoadPicture();
    void PlaceLines();
    void PlaceButton();
    void CentreOnScreen();
    void FadeStep();

    std::unique_ptr<Ui::TkvSplashAbout> FUi;
    int FFlags = 0;
    TContent FContent;
    QPointer<TScrollingLabel> FCredits;
    TkvSplashHelper* FHelper = nullptr;
    bool FFadingIn = false;
    bool FClosing = false;
    QTimer FFadeTimer;
    QElapsedTimer FFadeClock;
    int FFadeFrom = 0;
    int FFadeTo = 0;
    int FFadeDuration = 0;
};
