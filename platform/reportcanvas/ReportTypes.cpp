/*
 * Turns a percentage of black into a grey with three equal channels.
 */
#include "platform/reportcanvas/ReportTypes.h"

#include <algorithm>
#include <cmath>

QRgb ShadeColor(int percent)
{
    // 20 gives 255 - 51 = 204; 130 counts as 100 and gives 0.
    const int level = 255 - static_cast<int>(std::lround(2.55 * std::clamp(percent, 0, 100)));
    return qRgb(level, level, level);
}
