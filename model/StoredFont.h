#pragma once

#include <QFont>

// A font as the settings and definition files keep it: the Qt font (name, size, style flags) with what Qt does not
// hold kept beside it, so that the stored values are written back unchanged.
struct TStoredFont
{
    // The Windows character set number; 1 is the default character set.
    static constexpr int DefaultCharset = 1;
    // The window-text system colour, the default colour of a new font.
    static constexpr int WindowTextColour = -16777208;

    QFont Font;
    int Charset = DefaultCharset;
    // A colour value as stored: a red-green-blue value, or a system colour.
    int Colour = WindowTextColour;
    // 0 default, 1 variable, 2 fixed.
    int Pitch = 0;

    bool operator==(const TStoredFont&) const = default;
};
