#pragma once

// Lengths inside a QTextDocument are in layout pixels of 1/96 inch; RTF measures in twips (1/1440 inch).
namespace RtfUnits
{
    constexpr double TwipsPerPixel = 15.0;
    // The longest length a table edge or width may have, 1,000 inches: a damaged document's longer ones are cut to
    // it, so that the sums and differences of a table's lengths stay within an int.
    constexpr int MaxTwips = 1440000;

    constexpr double TwipsToPixels(double twips)
    {
        return twips / TwipsPerPixel;
    }

    constexpr double PixelsToTwips(double pixels)
    {
        return pixels * TwipsPerPixel;
    }
} // namespace RtfUnits
