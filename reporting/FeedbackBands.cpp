/*
 * Maps a performance band to its arrow, an empty string for a value outside the enum, and names
 * their font.
 */
#include "reporting/FeedbackBands.h"

#include <array>

QString FeedbackBandSymbol(TFeedbackBand band)
{
    static constexpr std::array<char16_t, FeedbackBandCount> Arrows = {u'\u2197', u'\u2192', u'\u2198', u'\u2193'};
    return band >= 0 && band < FeedbackBandCount ? QString(QChar(Arrows[static_cast<std::size_t>(band)])) : QString();
}

QString FeedbackBandFont()
{
    return QStringLiteral("DejaVu Sans");
}
