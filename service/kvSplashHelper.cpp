/*
 * Moves the splash window after the mouse and reveals the hidden credits once the pointer has
 * changed halves often enough; the window calls TrackMouse on mouse moves, and the credits' ticks
 * call FollowMouse.
 */
#include "service/kvSplashHelper.h"

#include <QCursor>

#include "foundation/Rounding.h"
#include "service/kvSplashAbout.h"

namespace
{
    constexpr unsigned char ScrambleKey = 0x5A;
    // "Built with patience, coffee and a walking bar." scrambled with the key above.
    constexpr unsigned char ScrambledText[] = {0x18, 0x2F, 0x33, 0x36, 0x2E, 0x7A, 0x2D, 0x33, 0x2E, 0x32, 0x7A, 0x2A,
                                               0x3B, 0x2E, 0x33, 0x3F, 0x34, 0x39, 0x3F, 0x76, 0x7A, 0x39, 0x35, 0x3C,
                                               0x3C, 0x3F, 0x3F, 0x7A, 0x3B, 0x34, 0x3E, 0x7A, 0x3B, 0x7A, 0x2D, 0x3B,
                                               0x36, 0x31, 0x33, 0x34, 0x3D, 0x7A, 0x38, 0x3B, 0x28, 0x74};
} // namespace

TkvSplashHelper::TkvSplashHelper(TkvSplashAbout* splash)
    : QObject(splash)
    , FSplash(splash)
{}

void TkvSplashHelper::FollowMouse()
{
    const QRect frame = FSplash->geometry();
    const QPoint centre(frame.left() + frame.width() / 2, frame.top() + frame.height() / 2);
    const QPoint distance = QCursor::pos() - centre;
    // A distance of 300 gives a step of 10; close to the centre the step rounds to 0 and the
    // window rests.
    const auto step = [](int value) { return static_cast<int>(RoundHalfEvenToInt(value / 30.0)); };
    FSplash->move(FSplash->pos() + QPoint(step(distance.x()), step(distance.y())));
}

void TkvSplashHelper::TrackMouse(const QPoint& position)
{
    const bool leftHalf = position.x() < FSplash->width() / 2;
    // An even count waits for the left half and an odd one for the right, so moves within one half
    // count once. Starting on the left already counts as the first, and the tenth falls on the
    // right.
    if (leftHalf == (FCrossings % 2 == 0)) {
        ++FCrossings;
        if (FCrossings == HiddenThreshold) {
            FSplash->RevealHiddenText();
        }
    }
}

int TkvSplashHelper::Crossings() const
{
    return FCrossings;
}

QString TkvSplashHelper::HiddenText()
{
    QByteArray text;
    for (const unsigned char byte : ScrambledText) {
        text.append(static_cast<char>(byte ^ ScrambleKey));
    }
    return QString::fromLatin1(text);
}
