#pragma once

#include <QObject>
#include <QPoint>

class TkvSplashAbout;

// The splash window's companion: drifts the window towards the mouse while credits scroll, and counts the
// crossings of the mouse between the picture's halves for the hidden sequence.
class TkvSplashHelper final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvSplashHelper)

public:
    // Crossings that reveal the hidden text.
    static constexpr int HiddenThreshold = 10;

    explicit TkvSplashHelper(TkvSplashAbout* splash);

    // Moves the window by a thirtieth of the distance from its centre to the mouse pointer.
    void FollowMouse();
    // Counts a crossing when the pointer (in window coordinates) is in the half the count expects.
    void TrackMouse(const QPoint& position);
    int Crossings() const;

    // The hidden text, kept scrambled in the library.
    static QString HiddenText();

private:
    TkvSplashAbout* FSplash;
    int FCrossings = 0;
};
