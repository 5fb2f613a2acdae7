#pragma once

#include <QString>

// The four performance bands of the percentile feedback, best first.
enum TFeedbackBand : int
{
    fbUpper,
    fbMiddle,
    fbLower,
    fbBottom
};

inline constexpr int FeedbackBandCount = fbBottom + 1;

// The band's symbol as the options dialog shows it and the reports print it: the arrows ↗ → ↘ ↓.
QString FeedbackBandSymbol(TFeedbackBand band);
// The font that holds the arrows on every platform the program runs on.
QString FeedbackBandFont();
