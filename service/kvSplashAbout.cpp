/*
 * Builds, shows and closes the single splash window, which OpenSplash tracks for the static
 * methods. The constructor fills the labels, loads the picture that gives the window its size, and
 * then places the lines, the button and the credits, with configured values going before the
 * built-in ones. ShowSplash and HideSplash act at once or start a fade, which a timer in the
 * host's event loop carries through FadeStep to its end. A click, a finished fade out and
 * HideSplash close the window through closeEvent, which forgets it before Qt deletes it.
 */
#include "service/kvSplashAbout.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include "foundation/Exceptions.h"
#include "foundation/Rounding.h"
#include "service/ScrollingLabel.h"
#include "service/kvConfiguration.h"
#include "service/kvCreditsForm.h"
#include "service/kvHostVersion.h"
#include "service/kvMessages.h"
#include "service/kvPictureCache.h"
#include "service/kvResources.h"
#include "service/kvSplashHelper.h"
#include "ui_kvSplashAbout.h"

namespace
{
    // In milliseconds. A fade has about 50 steps, fewer when the event loop is busy, as FadeStep
    // reckons the opacity from the clock and not from a count of steps.
    constexpr int FadeDuration = 500;
    // Between two steps of a fade.
    constexpr int FadeStepInterval = 10;

    // Empties itself when the window is destroyed, even when its owner takes it along, so it never
    // points to a dead window. UnloadGuard is declared after it and is therefore destroyed first,
    // while this pointer can still be read.
    QPointer<TkvSplashAbout> OpenSplash;

    // Frees the open splash window when the library is unloaded while the host still runs.
    struct TUnloadGuard
    {
        TUnloadGuard() = default;
        TUnloadGuard(const TUnloadGuard&) = delete;
        TUnloadGuard& operator=(const TUnloadGuard&) = delete;

        ~TUnloadGuard()
        {
            // Widgets may be deleted only on the GUI thread; an unload on another thread leaves
            // the window alone.
            if (TkvMessages::IsGuiThread()) {
                delete OpenSplash.data();
            }
        }
    } UnloadGuard;

    int ConfigInt(const char* key, int defaultValue)
    {
        return TkvConfiguration::Instance().ConfigInt(QString::fromLatin1(key), defaultValue);
    }

    // A colour written as a Windows colour value (0x00BBGGRR); the default when missing or not a plain colour.
    QColor ConfigColor(const char* key, const QColor& defaultValue)
    {
        // -1 lies outside the range of colours, so a missing entry ends in the default as well.
        // The lowest byte is red: 0xFF8000 gives red 0, green 128 and blue 255.
        const int value = ConfigInt(key, -1);
        if (value < 0 || value > 0xFFFFFF) {
            return defaultValue;
        }
        return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    }

    // The picture of the resource entry, read as the PNG it is: left to find the format, the reader would first load
    // every image plug-in of the system (and the libraries they need) to ask each whether it reads PNG, which costs
    // the start more than the picture itself. Null when there is no such entry or it is no PNG.
    QImage DecodePicture(const QString& name)
    {
        std::optional<QByteArray> data = TkvResources::Instance().Data(name);
        if (!data) {
            return {};
        }
        QBuffer buffer(&*data);
        QImageReader reader(&buffer, "png");
        reader.setAutoDetectImageFormat(false);
        return reader.read();
    }

    void SetTextColor(QWidget* widget, const QColor& color)
    {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::ButtonText, color);
        widget->setPalette(palette);
    }
} // namespace

TkvSplashAbout::TkvSplashAbout(QWidget* parent, int flags, const TContent& content)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , FUi(std::make_unique<Ui::TkvSplashAbout>())
    , FFlags(flags)
    , FContent(content)
{
    FUi->setupUi(this);
    setObjectName(QStringLiteral("TkvSplashAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    for (QLabel* label : {FUi->lblBetaInfo, FUi->lblSplashCopyright, FUi->lblVersion, FUi->lblModules, FUi->lblClose}) {
        SetTextColor(label, Qt::white);
    }
    // White text on the picture needs a see-through button; a plain one would be white on white. Only a window that
    // shows the button pays for the style sheet.
    if ((flags & sfComponents) != 0) {
        FUi->btnComponents->setStyleSheet(
            QStringLiteral("QPushButton { color: white; background-color: rgba(255, 255, 255, 40);"
                           " border: 1px solid rgba(255, 255, 255, 140); border-radius: 3px; }"
                           "QPushButton:hover { background-color: rgba(255, 255, 255, 70); }"
                           "QPushButton:pressed { background-color: rgba(0, 0, 0, 60); }"));
    }
    FHelper = new TkvSplashHelper(this);
    FUi->Image->setMouseTracking(true);
    FUi->Image->installEventFilter(this);
    connect(FUi->btnComponents, &QPushButton::clicked, this, &TkvSplashAbout::btnComponentsClick);
    FFadeTimer.setInterval(FadeStepInterval);
    connect(&FFadeTimer, &QTimer::timeout, this, &TkvSplashAbout::FadeStep);

    // PlaceLines sizes the labels to these texts, and the credits and the centring need the width
    // and height that LoadPicture sets, so the order of these calls has to stay.
    FUi->lblSplashCopyright->setText(content.Copyright);
    FUi->lblVersion->setText(content.Version);
    FUi->lblBetaInfo->setText(content.Beta);
    FUi->lblModules->setText(content.Modules);
    LoadPicture();
    PlaceLines();
    PlaceButton();
    SetCreditsVisible((flags & sfCredits) != 0);
    FUi->btnComponents->setVisible((flags & sfComponents) != 0);
    // With flags 4 the mark shows; with 20 (4 + 16) it is hidden, though a click still closes the
    // window.
    FUi->lblClose->setVisible((flags & sfClickCloses) != 0 && (flags & sfNoCloseMark) == 0);
    CentreOnScreen();
}

// Defined here, where the Ui class is complete, as the unique_ptr needs the full type to delete
// it.
TkvSplashAbout::~TkvSplashAbout() = default;

void TkvSplashAbout::ShowSplash(TkvWindowHandle parent, int flags, TContent content)
{
    // The old window goes first, so a failure below leaves no splash window open. The version data
    // is required even when the content brings both texts.
    delete OpenSplash.data();
    const std::optional<TkvHostVersion> host = TkvHostVersion::Read();
    if (!host) {
        throw ETwError(QStringLiteral("The program has no version information."));
    }
    if (content.Copyright.isEmpty()) {
        content.Copyright = host->Value(QStringLiteral("LegalCopyright"));
    }
    if (content.Version.isEmpty()) {
        content.Version = host->Value(QStringLiteral("FileVersion"));
    }
    QWidget* owner = parent != 0 ? QWidget::find(static_cast<WId>(parent)) : nullptr;
    auto* splash = new TkvSplashAbout(owner, flags, content);
    OpenSplash = splash;
    if ((flags & sfFadeIn) != 0) {
        splash->FadeIn();
    } else {
        splash->show();
        splash->raise();
    }
}

void TkvSplashAbout::HideSplash(int flags)
{
    TkvSplashAbout* splash = OpenSplash.data();
    if (splash == nullptr) {
        return;
    }
    // The flags of this call decide, not those the window was shown with.
    if ((flags & sfFadeIn) != 0) {
        splash->FadeOut();
    } else {
        splash->close();
    }
}

TkvSplashAbout* TkvSplashAbout::Current()
{
    return OpenSplash.data();
}

int TkvSplashAbout::Flags() const
{
    return FFlags;
}

void TkvSplashAbout::SetAlpha(int alpha)
{
    setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

void TkvSplashAbout::Fade(int from, int to, int duration)
{
    FFadeFrom = from;
    FFadeTo = to;
    FFadeDuration = duration;
    FFadeClock.start();
    FFadeTimer.start();
    // Sets the starting opacity without waiting for the timer. With a duration of 0 this step
    // already sets the end value and stops the timer again.
    FadeStep();
}

bool TkvSplashAbout::IsFading() const
{
    return FFadeTimer.isActive();
}

void TkvSplashAbout::FadeStep()
{
    // The elapsed time is capped at the duration, so the last step lands exactly on FFadeTo even
    // when the timer comes late. Halfway from 0 to 255, at 250 of 500 ms, 0.5 * 255 + 0 = 127.5
    // becomes 128. A duration of 0 counts as complete, which also avoids dividing by it.
    const qint64 elapsed = std::min<qint64>(FFadeClock.elapsed(), FFadeDuration);
    const double share = FFadeDuration > 0 ? static_cast<double>(elapsed) / FFadeDuration : 1.0;
    SetAlpha(static_cast<int>(RoundHalfEvenToInt(share * (FFadeTo - FFadeFrom) + FFadeFrom)));
    if (elapsed < FFadeDuration) {
        return;
    }
    FFadeTimer.stop();
    FFadingIn = false;
    if (FClosing) {
        close();
    }
}

void TkvSplashAbout::FadeIn()
{
    if (FFadingIn || FClosing) {
        return;
    }
    FFadingIn = true;
    SetAlpha(0);
    show();
    raise();
    Fade(0, 255, FadeDuration);
}

void TkvSplashAbout::FadeOut()
{
    if (FClosing) {
        return;
    }
    // A fade in still under way gives way to this one.
    FFadingIn = false;
    // From here on FadeIn and FadeOut return at once, so a second click cannot start the fade
    // over, and FadeStep closes the window at the end.
    FClosing = true;
    Fade(255, 0, FadeDuration);
}

void TkvSplashAbout::SplashClick()
{
    if ((FFlags & sfClickCloses) == 0) {
        return;
    }
    if ((FFlags & sfFadeIn) != 0) {
        FadeOut();
    } else {
        close();
    }
}

void TkvSplashAbout::SetCreditsVisible(bool visible)
{
    if (!visible) {
        delete FCredits.data();
        return;
    }
    if (FCredits) {
        return;
    }
    auto* credits = new TScrollingLabel(this);
    credits->setObjectName(QStringLiteral("lblCredits"));
    // Unless configured otherwise, the credits take the upper part of the right half: a window of
    // 400 by 300 gives left 200, top 8, width 184 and height 134.
    credits->setGeometry(ConfigInt("SplashCreditsLeft", width() / 2),
                         ConfigInt("SplashCreditsTop", 8),
                         ConfigInt("SplashCreditsWidth", width() / 2 - 16),
                         ConfigInt("SplashCreditsHeight", height() / 2 - 16));
    credits->SetTextColor(ConfigColor("SplashCreditsTextColor", Qt::white));
    credits->SetText(FContent.Credits);
    const int textHeight = ConfigInt("SplashCreditsTextHeight", 0);
    if (textHeight != 0) {
        credits->SetTextHeight(textHeight);
    }
    credits->SetOffset(ConfigInt("SplashCreditsStartPosition", credits->height()));
    credits->SetDelay(ConfigInt("SplashCreditsDelay", 20));
    // The ticks of the scrolling label also drive the window's drift, so without credits it stays
    // put.
    connect(credits, &TScrollingLabel::Ticked, FHelper, &TkvSplashHelper::FollowMouse);
    connect(credits, &TScrollingLabel::Clicked, this, &TkvSplashAbout::SplashClick);
    credits->show();
    FCredits = credits;
}

void TkvSplashAbout::RevealHiddenText()
{
    // Stored first, as a label made by SetCreditsVisible takes its text from here. A label already
    // there is changed directly, because SetCreditsVisible then returns without touching it.
    FContent.Credits = TkvSplashHelper::HiddenText();
    if (FCredits) {
        FCredits->SetText(FContent.Credits);
    }
    SetCreditsVisible(true);
    FUi->btnComponents->hide();
}

TScrollingLabel* TkvSplashAbout::CreditsLabel() const
{
    return FCredits.data();
}

TkvSplashHelper* TkvSplashAbout::Helper() const
{
    return FHelper;
}

// A label leaves a press unhandled and Qt passes it up, so clicks on the picture and the close
// mark land here; the credits report theirs through the Clicked signal.
void TkvSplashAbout::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    SplashClick();
}

void TkvSplashAbout::closeEvent(QCloseEvent* event)
{
    // Closed before a fade ended (at once, or by the host): the window is released and takes no more steps.
    FFadeTimer.stop();
    // WA_DeleteOnClose deletes the window only later, so it is forgotten now; Current and
    // HideSplash must not reach a window that has closed.
    if (OpenSplash == this) {
        OpenSplash = nullptr;
    }
    QWidget::closeEvent(event);
}

bool TkvSplashAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FUi->Image && event->type() == QEvent::MouseMove) {
        FHelper->TrackMouse(FUi->Image->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
    }
    return QWidget::eventFilter(watched, event);
}

void TkvSplashAbout::btnComponentsClick()
{
    if (FContent.ButtonCallback != nullptr) {
        FContent.ButtonCallback(static_cast<TkvWindowHandle>(winId()));
    } else {
        TkvCreditsForm::ShowCreditsDialog(this);
    }
}

void TkvSplashAbout::LoadPicture()
{
    const QString name = FContent.ImageResource.isEmpty() ? QStringLiteral("SplashImage") : FContent.ImageResource;
    QPixmap picture;
    if (const std::optional<QString> origin = TkvResources::Instance().Origin(name)) {
        // Decoded at the first start, then read back from the user's cache folder; the pixmap takes over its pixels.
        picture = QPixmap::fromImage(TkvPictureCache().Picture(name, *origin, [&name] { return DecodePicture(name); }));
    }
    if (!picture.isNull()) {
        FUi->Image->setPixmap(picture);
        FUi->Image->resize(picture.size());
        setFixedSize(picture.size());
    } else {
        setFixedSize(FUi->Image->size());
    }
    FUi->lblClose->move(width() - 16, -1);
}

void TkvSplashAbout::PlaceLines()
{
    const int spacing = ConfigInt("SplashLineSpacing", 18);
    const int betaTop = ConfigInt("SplashBetaTop", FUi->lblBetaInfo->y());
    const int betaLeft = ConfigInt("SplashBetaLeft", FUi->lblBetaInfo->x());
    // The labels get their size before they are moved, because the modules line starts after the
    // width of the version line.
    for (QLabel* label : {FUi->lblBetaInfo, FUi->lblSplashCopyright, FUi->lblVersion, FUi->lblModules}) {
        label->adjustSize();
        SetTextColor(label, ConfigColor("SplashTextColor", label->palette().color(QPalette::WindowText)));
    }
    FUi->lblBetaInfo->move(betaLeft, betaTop);
    FUi->lblSplashCopyright->move(ConfigInt("SplashCopyrightLeft", betaLeft),
                                  ConfigInt("SplashCopyrightTop", betaTop + 2 * spacing));
    FUi->lblVersion->move(ConfigInt("SplashVersionLeft", betaLeft),
                          ConfigInt("SplashVersionTop", betaTop + 3 * spacing));
    FUi->lblModules->move(ConfigInt("SplashModulesLeft", betaLeft + FUi->lblVersion->width() + spacing),
                          ConfigInt("SplashModulesTop", betaTop + 3 * spacing));
}

void TkvSplashAbout::PlaceButton()
{
    QPushButton* button = FUi->btnComponents;
    button->setText(TkvConfiguration::Instance().ConfigValue(QStringLiteral("SplashButtonText"), button->text()));
    button->setGeometry(ConfigInt("SplashButtonLeft", button->x()),
                        ConfigInt("SplashButtonTop", button->y()),
                        ConfigInt("SplashButtonWidth", button->width()),
                        ConfigInt("SplashButtonHeight", button->height()));
}

void TkvSplashAbout::CentreOnScreen()
{
    // Centres on the screen the owner is on, not over the owner itself, and within the area that
    // task bars leave free.
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}
