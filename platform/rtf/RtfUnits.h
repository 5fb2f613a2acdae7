#pragma once

// Lengths inside a QTextDocument are in layout pixels of 1/96 inch; RTF measures in twips (1/1440 inch).
namespace RtfUnits
{
    constexpr double TwipsPerPixel = 15.0;

    constexpr double TwipsToPixels(double twips)
    {
        return twips / TwipsPerPixel;
    }

    constexpr double PixelsToTwips(double pixels)
    {
        return pixels * TwipsPerPixel;
    }
} // namespace RtfUnits
